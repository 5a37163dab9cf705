#pragma once

// An ordered map from a place in a file to a value, for the many keys of the
// writes a file holds back. The keys go in buckets by the span of the file
// they fall in (kSpanBits), each bucket a sorted vector: finding a key reads
// its bucket instead of walking a tree over every key, and an entry takes
// about half the room of a tree node. The part of std::map's interface that
// the file layer uses; an insert or erase moves the entries after it in its
// bucket, so only the iterator it returns stays good.

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <type_traits>
#include <utility>
#include <vector>

namespace xbase
{

template <class V> class OffsetMap
{
  public:
    struct Entry {
        uint64_t first;
        V second;
    };

  private:
    static constexpr unsigned kSpanBits = 16;
    static constexpr size_t kNone = ~size_t(0);
    using Bucket = std::vector<Entry>;

    template <bool Const> class Iter
    {
        using Map = std::conditional_t<Const, const OffsetMap, OffsetMap>;
        using Ref = std::conditional_t<Const, const Entry &, Entry &>;
        using Ptr = std::conditional_t<Const, const Entry *, Entry *>;

      public:
        using iterator_category = std::bidirectional_iterator_tag;
        using value_type = Entry;
        using difference_type = std::ptrdiff_t;
        using pointer = Ptr;
        using reference = Ref;

        Iter() = default;
        Iter(Map *m, size_t b, size_t i) : m_(m), b_(b), i_(i) {}
        template <bool C = Const, class = std::enable_if_t<C>>
        Iter(const Iter<false> &other) : m_(other.m_), b_(other.b_), i_(other.i_)
        {
        }
        Ref operator*() const { return m_->buckets_[b_][i_]; }
        Ptr operator->() const { return &m_->buckets_[b_][i_]; }
        Iter &operator++()
        {
            if (++i_ >= m_->buckets_[b_].size()) {
                b_ = m_->usedFrom(b_ + 1);
                i_ = 0;
            }
            return *this;
        }
        Iter &operator--()
        {
            if (b_ != kNone && i_ > 0) {
                --i_;
                return *this;
            }
            b_ = m_->usedUpTo(b_ == kNone ? m_->buckets_.size() - 1 : b_ - 1);
            i_ = m_->buckets_[b_].size() - 1;
            return *this;
        }
        Iter operator++(int)
        {
            Iter was = *this;
            ++*this;
            return was;
        }
        Iter operator--(int)
        {
            Iter was = *this;
            --*this;
            return was;
        }
        bool operator==(const Iter &o) const { return b_ == o.b_ && i_ == o.i_; }

      private:
        friend class OffsetMap;
        friend class Iter<true>;
        Map *m_ = nullptr;
        size_t b_ = kNone;
        size_t i_ = 0;
    };

  public:
    using iterator = Iter<false>;
    using const_iterator = Iter<true>;

    iterator begin() { return {this, usedFrom(0), 0}; }
    const_iterator begin() const { return {this, usedFrom(0), 0}; }
    iterator end() { return {this, kNone, 0}; }
    const_iterator end() const { return {this, kNone, 0}; }

    iterator lower_bound(uint64_t key) { return bound(key, false); }
    iterator upper_bound(uint64_t key) { return bound(key, true); }
    const_iterator lower_bound(uint64_t key) const
    {
        return const_cast<OffsetMap *>(this)->bound(key, false);
    }
    const_iterator upper_bound(uint64_t key) const
    {
        return const_cast<OffsetMap *>(this)->bound(key, true);
    }

    // Puts (key, value) in its place, or leaves the entry the key has; the
    // hint is not needed.
    iterator emplace_hint(const_iterator, uint64_t key, V value)
    {
        const size_t b = size_t(key >> kSpanBits);
        if (b >= buckets_.size()) {
            buckets_.resize(b + 1);
            used_.resize(buckets_.size() / 64 + 1, 0);
        }
        Bucket &bucket = buckets_[b];
        const size_t i = position(bucket, key, false);
        if (i < bucket.size() && bucket[i].first == key)
            return {this, b, i};
        bucket.insert(bucket.begin() + std::ptrdiff_t(i), Entry{key, std::move(value)});
        used_[b / 64] |= uint64_t(1) << (b % 64);
        return {this, b, i};
    }

    // Takes the entry out; gives the one after it.
    iterator erase(iterator it)
    {
        Bucket &bucket = buckets_[it.b_];
        bucket.erase(bucket.begin() + std::ptrdiff_t(it.i_));
        if (bucket.empty()) {
            used_[it.b_ / 64] &= ~(uint64_t(1) << (it.b_ % 64));
            Bucket().swap(bucket);
        }
        if (it.i_ < bucket.size())
            return it;
        return {this, usedFrom(it.b_ + 1), 0};
    }

    void clear()
    {
        buckets_.clear();
        used_.clear();
    }

    void swap(OffsetMap &other) noexcept
    {
        buckets_.swap(other.buckets_);
        used_.swap(other.used_);
    }

  private:
    // The first entry of the bucket not below `key` (above it: `after`).
    static size_t position(const Bucket &bucket, uint64_t key, bool after)
    {
        size_t lo = 0, hi = bucket.size();
        while (lo < hi) {
            const size_t mid = (lo + hi) / 2;
            if (bucket[mid].first < key || (after && bucket[mid].first == key))
                lo = mid + 1;
            else
                hi = mid;
        }
        return lo;
    }

    iterator bound(uint64_t key, bool after)
    {
        const size_t b = size_t(key >> kSpanBits);
        if (b >= buckets_.size())
            return end();
        const size_t i = position(buckets_[b], key, after);
        if (i < buckets_[b].size())
            return {this, b, i};
        return {this, usedFrom(b + 1), 0};
    }

    // The first bucket from `b` on that holds entries (kNone: none).
    size_t usedFrom(size_t b) const
    {
        for (size_t w = b / 64; w < used_.size(); ++w) {
            uint64_t bits = used_[w];
            if (w == b / 64)
                bits &= ~uint64_t(0) << (b % 64);
            if (bits)
                return w * 64 + size_t(std::countr_zero(bits));
        }
        return kNone;
    }

    // The last bucket up to `b` that holds entries.
    size_t usedUpTo(size_t b) const
    {
        if (used_.empty())
            return kNone;
        for (size_t w = std::min(b / 64, used_.size() - 1);; --w) {
            uint64_t bits = used_[w];
            if (w == b / 64 && b % 64 != 63)
                bits &= (uint64_t(1) << (b % 64 + 1)) - 1;
            if (bits)
                return w * 64 + 63 - size_t(std::countl_zero(bits));
            if (w == 0)
                return kNone;
        }
    }

    std::vector<Bucket> buckets_;
    std::vector<uint64_t> used_; // a bit per bucket that holds entries
};

} // namespace xbase
