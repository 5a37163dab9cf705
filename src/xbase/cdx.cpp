#include "xbase/cdx.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <functional>
#include <mutex>
#include <unordered_map>
#include <unordered_set>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include "xbase/byteorder.h"
#include "xbase/file.h"
#include "xbase/journal.h"
#include "xbase/service.h"

namespace xbase
{

namespace
{

constexpr uint32_t kPageSize = 512;
constexpr uint32_t kHeaderSize = 1024;
constexpr uint32_t kNone = 0xFFFFFFFFu;
constexpr uint32_t kLeafSpace = 488;     // bytes 24..511 of a leaf
constexpr uint32_t kInteriorSpace = 500; // bytes 12..511 of an interior node
constexpr uint64_t kLockOffset = 0x7FFFFFFEu;
constexpr size_t kMaxDepth = 64;
constexpr size_t kReadAhead = 16 * 512; // pages read at once on a cache miss (sequential walks)
// Memory an open index file may use for pages as the file holds them.
constexpr size_t kPageCacheBudget = size_t(48) << 20;
// Pages kept decoded (keys in full) for the tree code; more only while one
// operation or the unit being made holds them. Enough for the upper levels
// and a good share of the leaves of a million-record table's orders (a few
// kilobytes each), so that random seeks seldom decode a page again.
constexpr size_t kDecodedPages = 16384;
// An opener that changes keys (exclusive or shared) reaches pages all over its trees
// (each new record puts a key in every order), so large caches gain it
// little: the system's cache serves the pages it reads again. Once it
// changes a key, the page cache and the decoded pages stop growing at
// these. The page cache keeps the upper levels every change passes through
// (the leaves stay in their nodes only); the decoded pages are few, so
// that the ones in use stay in the processor's caches (a decoded leaf takes
// kilobytes).
constexpr size_t kWriterPageCacheBudget = size_t(20) << 20;
constexpr size_t kWriterDecodedPages = 256;
// Changed pages an exclusive opener without a table unit keeps before
// writing them out.
constexpr size_t kMaxDirtyPages = 4096;
// Other stations hold the index lock only while they read a run of keys or
// write one update, so a busy lock is waited for this long before giving up.
constexpr double kLockWaitSeconds = 2;
constexpr size_t kTagNameLength = 10;

// Header fields (file header and tag headers alike).
constexpr size_t kHdrRoot = 0;
constexpr size_t kHdrFree = 4;
constexpr size_t kHdrCounter = 8;
constexpr size_t kHdrKeyLength = 12;
constexpr size_t kHdrOptions = 14;
constexpr size_t kHdrSignature = 15;
constexpr size_t kHdrOrder = 502;
// The expression pool at 512 holds the key expression, then the FOR
// expression, each with its terminating zero; the header gives each one's
// offset in the pool and its length there.
constexpr size_t kHdrForOffset = 504;
constexpr size_t kHdrForPool = 506;
constexpr size_t kHdrKeyOffset = 508;
constexpr size_t kHdrKeyPool = 510;
constexpr size_t kHdrPool = 512;

constexpr unsigned char kOptUnique = 0x01;
constexpr unsigned char kOptFor = 0x08;
constexpr unsigned char kOptCompact = 0x20;
constexpr unsigned char kOptCompound = 0x40;
constexpr unsigned char kOptStructural = 0x80;

int bitsFor(uint64_t v)
{
    int b = 0;
    while (v) {
        ++b;
        v >>= 1;
    }
    return b;
}

inline uint32_t lowMask(int bits)
{
    return bits >= 32 ? 0xFFFFFFFFu : (1u << bits) - 1;
}

// Bit widths of a leaf's entries: duplicate and trailing counts get the bits
// that hold the key length, the record number the rest of the smallest entry
// size (at least 3 bytes) that holds the node's largest record number.
struct Widths {
    int recBits;
    int dupBits;
    int trailBits;
    int bytes;
};

Widths widthsFor(uint32_t keyLength, uint32_t maxRecno)
{
    int countBits = bitsFor(keyLength);
    int need = bitsFor(maxRecno);
    int bytes = 3;
    while (bytes * 8 - 2 * countBits < need)
        ++bytes;
    return {std::min(bytes * 8 - 2 * countBits, 32), countBits, countBits, bytes};
}

inline uint32_t entryBytes(uint32_t keyLength, uint32_t maxRecno)
{
    return uint32_t(widthsFor(keyLength, maxRecno).bytes);
}

inline uint32_t interiorCapacity(uint32_t keyLength)
{
    return kInteriorSpace / (keyLength + 8);
}

// Entry `i` of an interior page: the key, then its record number and child
// page, big-endian.
template <class Byte> inline Byte *interiorEntry(Byte *page, uint32_t keyLength, uint32_t i)
{
    return page + 12 + size_t(i) * (keyLength + 8);
}

// Bulk builds fill buffers of hundreds of megabytes once, front to back:
// large pages spare most of the page faults of first touching them.
void adviseLargePages(void *data, size_t bytes)
{
#ifdef MADV_HUGEPAGE
    constexpr uintptr_t kLarge = uintptr_t(2) << 20;
    if (bytes < 2 * kLarge)
        return;
    const uintptr_t begin = (reinterpret_cast<uintptr_t>(data) + kLarge - 1) & ~(kLarge - 1);
    const uintptr_t end = (reinterpret_cast<uintptr_t>(data) + bytes) & ~(kLarge - 1);
    if (end > begin)
        (void)::madvise(reinterpret_cast<void *>(begin), end - begin, MADV_HUGEPAGE);
#else
    (void)data;
    (void)bytes;
#endif
}

inline uint64_t load64(const char *p)
{
    uint64_t v;
    std::memcpy(&v, p, 8);
    return v;
}

inline uint32_t trailOf(const char *k, uint32_t K, char fill)
{
    const uint64_t fill8 = uint64_t(uint8_t(fill)) * 0x0101010101010101ull;
    uint32_t t = 0;
    while (t + 8 <= K && load64(k + K - 8 - t) == fill8)
        t += 8;
    while (t < K && k[K - 1 - t] == fill)
        ++t;
    return t;
}

inline uint32_t dupOf(const char *a, const char *b, uint32_t K)
{
    uint32_t d = 0;
    if constexpr (std::endian::native == std::endian::little) {
        for (; d + 8 <= K; d += 8) {
            const uint64_t x = load64(a + d) ^ load64(b + d);
            if (x)
                return d + uint32_t(std::countr_zero(x) / 8);
        }
    }
    while (d < K && a[d] == b[d])
        ++d;
    return d;
}

// Counts of a leaf entry: the bytes shared with the previous key (0 for the
// first of a node) and the trailing fill bytes; they never overlap.
inline void countsOf(const char *prev, const char *cur, uint32_t K, char fill, uint32_t &dup,
                     uint32_t &trail)
{
    trail = trailOf(cur, K, fill);
    dup = prev ? std::min(dupOf(prev, cur, K), K - trail) : 0;
}

char fillFor(char keyType)
{
    return keyType == 'C' ? ' ' : '\0';
}

std::string tagNameOf(std::string_view name)
{
    size_t b = 0, e = name.size();
    while (b < e && name[b] == ' ')
        ++b;
    while (e > b && (name[e - 1] == ' ' || name[e - 1] == '\0'))
        --e;
    std::string out(name.substr(b, std::min(e - b, kTagNameLength)));
    for (char &c : out)
        if (c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
    while (!out.empty() && out.back() == ' ')
        out.pop_back();
    return out;
}

// A tag name as the directory stores it: a letter or an underscore, then
// letters, digits and underscores, in capitals, padded with blanks or zeros.
bool validTagName(std::string_view raw)
{
    size_t n = 0;
    while (n < raw.size() && raw[n] != ' ' && raw[n] != '\0')
        ++n;
    if (n == 0 || (raw[0] >= '0' && raw[0] <= '9'))
        return false;
    for (size_t i = 0; i < raw.size(); ++i) {
        const char c = raw[i];
        const bool nameChar = (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
        if (i < n ? !nameChar : (c != ' ' && c != '\0'))
            return false;
    }
    return true;
}

// Key type of a tag of an existing file: 8-byte keys are Numeric or Date
// unless the expression obviously makes text.
char guessKeyType(uint16_t keyLength, const std::string &expr)
{
    if (keyLength != 8)
        return 'C';
    std::string up = expr;
    for (char &c : up)
        if (c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
    static const char *const textMarks[] = {"STR(",   "DTOS(", "DTOC(", "TTOC(",  "UPPER(",
                                            "LOWER(", "SUBS",  "LEFT(", "RIGHT(", "TRIM(",
                                            "PADR(",  "PADL(", "PADC(", "CHR(",   "TRANSFORM(",
                                            "SPACE(", "REPLI", "\"",    "'",      "["};
    for (const char *m : textMarks)
        if (up.find(m) != std::string::npos)
            return 'C';
    return 'N';
}

// memcmp's order of two keys, a word at a time: keys mostly differ in their
// first bytes, and a call of memcmp costs more than such a compare.
inline int compareKeys(const char *a, const char *b, size_t n)
{
    if constexpr (std::endian::native == std::endian::little) {
        for (; n >= 8; n -= 8, a += 8, b += 8) {
            uint64_t x, y;
            std::memcpy(&x, a, 8);
            std::memcpy(&y, b, 8);
            if (x != y)
                return __builtin_bswap64(x) < __builtin_bswap64(y) ? -1 : 1;
        }
    }
    return n ? std::memcmp(a, b, n) : 0;
}

// Comparison predicates for lower-bound searches: true when the entry is at or
// after the target.
struct PrefixGE {
    const char *key;
    size_t size;
    bool operator()(const char *k, uint32_t) const { return compareKeys(k, key, size) >= 0; }
};
struct PrefixGT {
    const char *key;
    size_t size;
    bool operator()(const char *k, uint32_t) const { return compareKeys(k, key, size) > 0; }
};
struct EntryGE {
    const char *key;
    size_t size;
    uint32_t recno;
    bool operator()(const char *k, uint32_t r) const
    {
        int c = compareKeys(k, key, size);
        return c > 0 || (c == 0 && r >= recno);
    }
};
struct EntryGT {
    const char *key;
    size_t size;
    uint32_t recno;
    bool operator()(const char *k, uint32_t r) const
    {
        int c = compareKeys(k, key, size);
        return c > 0 || (c == 0 && r > recno);
    }
};

} // namespace

namespace cdx_detail
{

// Buffers of decoded pages grow without clearing the bytes they gain (every
// byte is written before it is read).
template <class T> struct UninitAllocator : std::allocator<T> {
    template <class U> struct rebind {
        using other = UninitAllocator<U>;
    };
    UninitAllocator() = default;
    template <class U> UninitAllocator(const UninitAllocator<U> &) {}
    template <class U, class... Args> void construct(U *p, Args &&...args)
    {
        if constexpr (sizeof...(Args) == 0)
            ::new (static_cast<void *>(p)) U;
        else
            ::new (static_cast<void *>(p)) U(std::forward<Args>(args)...);
    }
};
template <class T> using RawVector = std::vector<T, UninitAllocator<T>>;

// A decoded page: full keys, flat.
struct Node {
    uint32_t page = kNone;
    uint16_t keyLength = 0;
    char fill = ' ';
    bool leaf = true;
    bool root = false;
    bool dirty = false;
    bool storedKnown = true; // leaf: `stored`, `dups` and `trails` are up to date (computed
                             // lazily after reading)
    uint32_t left = kNone;
    uint32_t right = kNone;
    uint32_t count = 0;
    uint32_t stored = 0;   // leaf: key bytes the page stores
    uint32_t maxRecno = 0; // leaf: at least the largest record number
    // Its place among the decoded pages: the pool slot, the clock's
    // reference bit, the operation that last used it (which keeps it) and a
    // generation that moves on whenever it is given to another page.
    int32_t slot = -1;
    bool ref = false;
    uint64_t op = 0;
    uint64_t gen = 1;
    RawVector<char> keys;
    RawVector<uint32_t> recnos;
    RawVector<uint32_t> children; // interior: child page of each entry
    // Leaf: each entry's duplicate and trailing counts as this file encodes
    // them, kept current by inserts and deletes so that encoding a page does
    // not compare every key again.
    std::vector<uint8_t> dups, trails;
    // The page's bytes as they are in the file (empty when unknown: a new
    // page, or one reused from the free list). A dirty page that encodes to
    // these bytes again is not written.
    std::vector<unsigned char> image;
    // Change tracking: `seq` goes up with every change (markDirty); while it
    // equals `imageSeq` the node holds what the file holds. `undoSeq` and
    // `undoIdx` remember an insert made into such a node, so that deleting
    // that same entry right after restores the unchanged state without
    // encoding the page again (a record appended blank, then given its key).
    uint64_t seq = 0;
    uint64_t imageSeq = ~uint64_t(0);
    uint64_t undoSeq = ~uint64_t(0);
    uint32_t undoIdx = 0;

    const char *key(uint32_t i) const { return keys.data() + size_t(i) * keyLength; }
    char *key(uint32_t i) { return keys.data() + size_t(i) * keyLength; }
    bool equals(uint32_t i, const char *k, uint32_t r) const
    {
        return recnos[i] == r && std::memcmp(key(i), k, keyLength) == 0;
    }
    // Back to an unused node; the buffers keep their room.
    void reset()
    {
        page = kNone;
        leaf = true;
        root = dirty = false;
        storedKnown = true;
        left = right = kNone;
        count = stored = maxRecno = 0;
        keys.clear();
        recnos.clear();
        children.clear();
        dups.clear();
        trails.clear();
        image.clear();
        seq = 0;
        imageSeq = undoSeq = ~uint64_t(0);
        undoIdx = 0;
        ref = false;
        ++gen;
    }
};

// Pages as the file holds them, in fixed 512-byte slots allocated a block at
// a time up to a memory budget, found through a hash of the page offset and
// reused by a clock: no allocation per page and O(1) eviction.
class PageSlots
{
  public:
    void setBudget(size_t bytes)
    {
        max_ = std::max<size_t>(64, bytes / (kPageSize + sizeof(Meta)));
    }

    const unsigned char *find(uint32_t page)
    {
        const uint32_t i = lookup(page);
        if (i == kNoSlot)
            return nullptr;
        meta_[i].ref = meta_[i].lives;
        return at(i);
    }
    bool contains(uint32_t page) const { return lookup(page) != kNoSlot; }

    void put(uint32_t page, const unsigned char *bytes)
    {
        uint32_t i = lookup(page);
        if (i == kNoSlot) {
            i = take();
            meta_[i].page = page;
            link(i);
        }
        std::memcpy(at(i), bytes, kPageSize);
        // An interior page (its attributes without the leaf bit) leads to
        // many leaves and is passed on every way down through it: the clock
        // passes it over more times than a leaf before it goes.
        meta_[i].lives = (getLe16(bytes) & 2) ? 1 : kInteriorLives;
        meta_[i].ref = meta_[i].lives;
    }

    void drop(uint32_t page)
    {
        const uint32_t i = lookup(page);
        if (i == kNoSlot)
            return;
        unlink(i);
        meta_[i].page = kNone;
        spare_.push_back(i);
    }

    // Drops every page that [from, from + size) touches.
    void dropRange(uint64_t from, uint64_t size)
    {
        if (meta_.empty() || size == 0)
            return;
        for (uint64_t p = from / kPageSize * kPageSize; p < from + size; p += kPageSize)
            drop(uint32_t(p));
    }

    void clear()
    {
        std::fill(buckets_.begin(), buckets_.end(), kNoSlot);
        spare_.clear();
        for (uint32_t i = 0; i < meta_.size(); ++i) {
            meta_[i].page = kNone;
            spare_.push_back(i);
        }
    }

  private:
    static constexpr uint32_t kNoSlot = 0xFFFFFFFFu;
    static constexpr uint32_t kBlock = 1024; // slots allocated at once
    static constexpr uint8_t kInteriorLives = 8;
    struct Meta {
        uint32_t page = kNone;
        uint32_t next = kNoSlot;
        uint8_t ref = 0;   // passes of the clock left before the slot goes
        uint8_t lives = 1; // what a use gives it back
    };

    unsigned char *at(uint32_t i)
    {
        return blocks_[i / kBlock].get() + size_t(i % kBlock) * kPageSize;
    }
    uint32_t bucketOf(uint32_t page) const
    {
        return uint32_t(((page / kPageSize) * 0x9E3779B1u) >> shift_);
    }
    uint32_t lookup(uint32_t page) const
    {
        if (buckets_.empty())
            return kNoSlot;
        for (uint32_t i = buckets_[bucketOf(page)]; i != kNoSlot; i = meta_[i].next)
            if (meta_[i].page == page)
                return i;
        return kNoSlot;
    }
    void link(uint32_t i)
    {
        uint32_t &head = buckets_[bucketOf(meta_[i].page)];
        meta_[i].next = head;
        head = i;
    }
    void unlink(uint32_t i)
    {
        uint32_t *p = &buckets_[bucketOf(meta_[i].page)];
        while (*p != i)
            p = &meta_[*p].next;
        *p = meta_[i].next;
    }
    uint32_t take()
    {
        if (!spare_.empty()) {
            const uint32_t i = spare_.back();
            spare_.pop_back();
            return i;
        }
        if (meta_.size() < max_) {
            const uint32_t i = uint32_t(meta_.size());
            if (i % kBlock == 0)
                blocks_.push_back(std::make_unique<unsigned char[]>(size_t(kBlock) * kPageSize));
            meta_.emplace_back();
            if (meta_.size() * 2 > buckets_.size())
                rehash();
            return i;
        }
        for (;;) {
            const uint32_t i = hand_;
            hand_ = (hand_ + 1) % uint32_t(meta_.size());
            if (meta_[i].ref) {
                --meta_[i].ref;
                continue;
            }
            unlink(i);
            meta_[i].page = kNone;
            return i;
        }
    }
    void rehash()
    {
        size_t n = 64;
        while (n < meta_.size() * 4)
            n *= 2;
        buckets_.assign(n, kNoSlot);
        shift_ = 32 - uint32_t(std::countr_zero(n));
        for (uint32_t i = 0; i < meta_.size(); ++i)
            if (meta_[i].page != kNone)
                link(i);
    }

    std::vector<std::unique_ptr<unsigned char[]>> blocks_;
    std::vector<Meta> meta_;
    std::vector<uint32_t> buckets_;
    std::vector<uint32_t> spare_;
    uint32_t shift_ = 26;
    uint32_t hand_ = 0;
    size_t max_ = 64;
};

} // namespace cdx_detail

using cdx_detail::Node;
using cdx_detail::PageSlots;

namespace
{

template <class Pred> uint32_t lowerBoundIn(const Node &n, const Pred &pred)
{
    uint32_t lo = 0, hi = n.count;
    while (lo < hi) {
        uint32_t mid = (lo + hi) / 2;
        if (pred(n.key(mid), n.recnos[mid]))
            hi = mid;
        else
            lo = mid + 1;
    }
    return lo;
}

void recountLeaf(Node &n)
{
    n.storedKnown = true;
    n.stored = 0;
    n.maxRecno = 0;
    n.dups.resize(n.count);
    n.trails.resize(n.count);
    const uint32_t K = n.keyLength;
    for (uint32_t i = 0; i < n.count; ++i) {
        uint32_t dup, trail;
        countsOf(i ? n.key(i - 1) : nullptr, n.key(i), K, n.fill, dup, trail);
        n.dups[i] = uint8_t(dup);
        n.trails[i] = uint8_t(trail);
        n.stored += K - dup - trail;
        n.maxRecno = std::max(n.maxRecno, n.recnos[i]);
    }
}

inline void ensureStored(Node &n)
{
    if (!n.storedKnown)
        recountLeaf(n);
}

// Only the inserted entry's counts and its successor's duplicate count
// change; the trailing count depends on the key alone.
void leafInsert(Node &n, uint32_t i, const char *key, uint32_t recno)
{
    ensureStored(n);
    const uint32_t K = n.keyLength;
    const char *prev = i > 0 ? n.key(i - 1) : nullptr;
    uint32_t dup, trail;
    countsOf(prev, key, K, n.fill, dup, trail);
    int64_t delta = int64_t(K - dup - trail);
    if (i < n.count) {
        const uint32_t nextDup = std::min(dupOf(key, n.key(i), K), K - n.trails[i]);
        delta += int64_t(n.dups[i]) - int64_t(nextDup);
        n.dups[i] = uint8_t(nextDup);
    }
    n.keys.insert(n.keys.begin() + ptrdiff_t(size_t(i) * K), key, key + K);
    n.recnos.insert(n.recnos.begin() + i, recno);
    n.dups.insert(n.dups.begin() + i, uint8_t(dup));
    n.trails.insert(n.trails.begin() + i, uint8_t(trail));
    ++n.count;
    n.stored = uint32_t(int64_t(n.stored) + delta);
    n.maxRecno = std::max(n.maxRecno, recno);
}

void leafErase(Node &n, uint32_t i)
{
    ensureStored(n);
    const uint32_t K = n.keyLength;
    int64_t delta = -int64_t(K - n.dups[i] - n.trails[i]);
    if (i + 1 < n.count) {
        const uint32_t nextDup =
            i > 0 ? std::min(dupOf(n.key(i - 1), n.key(i + 1), K), K - n.trails[i + 1]) : 0;
        delta += int64_t(n.dups[i + 1]) - int64_t(nextDup);
        n.dups[i + 1] = uint8_t(nextDup);
    }
    n.keys.erase(n.keys.begin() + ptrdiff_t(size_t(i) * K),
                 n.keys.begin() + ptrdiff_t(size_t(i + 1) * K));
    n.recnos.erase(n.recnos.begin() + i);
    n.dups.erase(n.dups.begin() + i);
    n.trails.erase(n.trails.begin() + i);
    --n.count;
    n.stored = uint32_t(int64_t(n.stored) + delta);
}

void interiorInsert(Node &n, uint32_t i, const char *key, uint32_t recno, uint32_t child)
{
    const uint32_t K = n.keyLength;
    n.keys.insert(n.keys.begin() + ptrdiff_t(size_t(i) * K), key, key + K);
    n.recnos.insert(n.recnos.begin() + i, recno);
    n.children.insert(n.children.begin() + i, child);
    ++n.count;
}

void interiorErase(Node &n, uint32_t i)
{
    const uint32_t K = n.keyLength;
    n.keys.erase(n.keys.begin() + ptrdiff_t(size_t(i) * K),
                 n.keys.begin() + ptrdiff_t(size_t(i + 1) * K));
    n.recnos.erase(n.recnos.begin() + i);
    n.children.erase(n.children.begin() + i);
    --n.count;
}

bool overflows(Node &n)
{
    ensureStored(n);
    if (n.leaf)
        return n.count * entryBytes(n.keyLength, n.maxRecno) + n.stored > kLeafSpace;
    return n.count > interiorCapacity(n.keyLength);
}

// Moves entries [from, count) of `src` to the empty node `dst`.
void moveTail(Node &src, uint32_t from, Node &dst)
{
    const size_t K = src.keyLength;
    dst.keys.assign(src.keys.begin() + ptrdiff_t(from * K), src.keys.end());
    dst.recnos.assign(src.recnos.begin() + from, src.recnos.end());
    src.keys.resize(from * K);
    src.recnos.resize(from);
    if (!src.leaf) {
        dst.children.assign(src.children.begin() + from, src.children.end());
        src.children.resize(from);
    }
    dst.count = src.count - from;
    src.count = from;
    if (src.leaf) {
        recountLeaf(src);
        recountLeaf(dst);
    }
}

// Page encoding. Both return false when the node does not fit (never for the
// nodes this file builds). A leaf's counts must be current (ensureStored).
bool encodeLeaf(const Node &n, unsigned char *p)
{
    std::memset(p, 0, kPageSize);
    const uint32_t K = n.keyLength;
    uint32_t maxRecno = 0;
    for (uint32_t r : n.recnos)
        maxRecno = std::max(maxRecno, r);
    const Widths w = widthsFor(K, maxRecno);
    putLe16(p, n.root ? 3 : 2);
    putLe16(p + 2, uint16_t(n.count));
    putLe32(p + 4, n.left);
    putLe32(p + 8, n.right);
    putLe32(p + 14, lowMask(w.recBits));
    p[18] = uint8_t(lowMask(w.dupBits));
    p[19] = uint8_t(lowMask(w.trailBits));
    p[20] = uint8_t(w.recBits);
    p[21] = uint8_t(w.dupBits);
    p[22] = uint8_t(w.trailBits);
    p[23] = uint8_t(w.bytes);
    const size_t entriesEnd = 24 + size_t(n.count) * size_t(w.bytes);
    if (entriesEnd > kPageSize)
        return false;
    size_t keyPos = kPageSize;
    const int dupShift = w.recBits, trailShift = w.recBits + w.dupBits;
    for (uint32_t i = 0; i < n.count; ++i) {
        const uint32_t dup = n.dups[i], trail = n.trails[i];
        const size_t stored = K - dup - trail;
        if (keyPos < entriesEnd + stored)
            return false;
        keyPos -= stored;
        std::memcpy(p + keyPos, n.key(i) + dup, stored);
        const uint64_t v =
            uint64_t(n.recnos[i]) | uint64_t(dup) << dupShift | uint64_t(trail) << trailShift;
        unsigned char *e = p + 24 + size_t(i) * size_t(w.bytes);
        if constexpr (std::endian::native == std::endian::little) {
            std::memcpy(e, &v, size_t(w.bytes)); // the low bytes first
        } else {
            for (int b = 0; b < w.bytes; ++b)
                e[b] = uint8_t(v >> (8 * b));
        }
    }
    putLe16(p + 12, uint16_t(keyPos - entriesEnd));
    return true;
}

bool encodeInterior(const Node &n, unsigned char *p)
{
    std::memset(p, 0, kPageSize);
    const uint32_t K = n.keyLength;
    if (n.count > interiorCapacity(K))
        return false;
    putLe16(p, n.root ? 1 : 0);
    putLe16(p + 2, uint16_t(n.count));
    putLe32(p + 4, n.left);
    putLe32(p + 8, n.right);
    for (uint32_t i = 0; i < n.count; ++i) {
        unsigned char *e = interiorEntry(p, K, i);
        std::memcpy(e, n.key(i), K);
        putBe32(e + K, n.recnos[i]);
        putBe32(e + K + 4, n.children[i]);
    }
    return true;
}

bool encodeNode(const Node &n, unsigned char *p)
{
    return n.leaf ? encodeLeaf(n, p) : encodeInterior(n, p);
}

// Copies the few bytes of a key part (the areas do not overlap) in words:
// for lengths this short, a general copy costs more to start than it moves.
inline void copyShort(char *dst, const char *src, uint32_t n)
{
    for (; n >= 8; n -= 8, dst += 8, src += 8)
        std::memcpy(dst, src, 8);
    for (; n > 0; --n)
        *dst++ = *src++;
}

// Page decoding with every field checked; false when the page is damaged.
// `withCounts`: each entry's counts are kept as the page stores them (for
// an opener that changes keys; others never need them, and their loop does
// no more than it did without).
template <bool withCounts> bool decodeLeafAs(const unsigned char *p, Node &n)
{
    const uint32_t K = n.keyLength;
    n.leaf = true;
    n.count = getLe16(p + 2);
    n.left = getLe32(p + 4);
    n.right = getLe32(p + 8);
    const uint32_t recMask = getLe32(p + 14);
    const int recBits = p[20], dupBits = p[21], trailBits = p[22], bytes = p[23];
    if (bytes < 1 || bytes > 8 || recBits > 32 || dupBits > 8 || trailBits > 8 ||
        recBits + dupBits + trailBits > bytes * 8)
        return false;
    if (recMask != lowMask(recBits) || p[18] != lowMask(dupBits) || p[19] != lowMask(trailBits))
        return false;
    const size_t entriesEnd = 24 + size_t(n.count) * size_t(bytes);
    if (entriesEnd > kPageSize)
        return false;
    n.keys.resize(size_t(n.count) * K);
    n.recnos.resize(n.count);
    if constexpr (withCounts) {
        n.dups.resize(n.count);
        n.trails.resize(n.count);
    }
    size_t keyPos = kPageSize;
    uint32_t maxRecno = 0;
    [[maybe_unused]] uint32_t storedBytes = 0;
    const uint64_t entryMask = bytes == 8 ? ~uint64_t(0) : (uint64_t(1) << (8 * bytes)) - 1;
    const uint32_t dupMask = p[18], trailMask = p[19];
    const int trailShift = recBits + dupBits;
    const char fill = n.fill;
    char *dst = n.keys.data();
    for (uint32_t i = 0; i < n.count; ++i, dst += K) {
        const unsigned char *e = p + 24 + size_t(i) * size_t(bytes);
        uint64_t v = 0;
        if (std::endian::native == std::endian::little && size_t(e - p) + 8 <= kPageSize) {
            std::memcpy(&v, e, 8); // the low bytes first
            v &= entryMask;
        } else {
            for (int b = bytes - 1; b >= 0; --b)
                v = (v << 8) | e[b];
        }
        const uint32_t recno = uint32_t(v & recMask);
        const uint32_t dup = uint32_t(v >> recBits) & dupMask;
        const uint32_t trail = uint32_t(v >> trailShift) & trailMask;
        if ((i == 0 && dup != 0) || dup + trail > K)
            return false;
        const uint32_t stored = K - dup - trail;
        if (keyPos < entriesEnd + stored)
            return false;
        keyPos -= stored;
        // The bytes shared with the previous key, then the stored ones, then
        // the dropped fill bytes.
        if (dup != 0)
            copyShort(dst, dst - K, dup);
        copyShort(dst + dup, reinterpret_cast<const char *>(p) + keyPos, stored);
        for (uint32_t j = K - trail; j < K; ++j)
            dst[j] = fill;
        n.recnos[i] = recno;
        if constexpr (withCounts) {
            n.dups[i] = uint8_t(dup);
            n.trails[i] = uint8_t(trail);
            storedBytes += stored;
        }
        maxRecno = std::max(maxRecno, recno);
    }
    n.maxRecno = maxRecno;
    // The file's own counts describe the keys as decoded (the duplicate
    // bytes were copied from the key before, the trailing ones are fill),
    // though another program may compress less than this file would: they
    // are kept, and encoding the page again gives its bytes back.
    if constexpr (withCounts)
        n.stored = storedBytes;
    n.storedKnown = withCounts;
    return true;
}

bool decodeLeaf(const unsigned char *p, Node &n, bool withCounts = false)
{
    return withCounts ? decodeLeafAs<true>(p, n) : decodeLeafAs<false>(p, n);
}

bool decodeInterior(const unsigned char *p, Node &n)
{
    const uint32_t K = n.keyLength;
    n.leaf = false;
    n.count = getLe16(p + 2);
    n.left = getLe32(p + 4);
    n.right = getLe32(p + 8);
    if (n.count > interiorCapacity(K))
        return false;
    n.keys.resize(size_t(n.count) * K);
    n.recnos.resize(n.count);
    n.children.resize(n.count);
    for (uint32_t i = 0; i < n.count; ++i) {
        const unsigned char *e = interiorEntry(p, K, i);
        std::memcpy(n.key(i), e, K);
        n.recnos[i] = getBe32(e + K);
        n.children[i] = getBe32(e + K + 4);
    }
    return true;
}

// Sorting for bulk builds: items carry the key's first 16 bytes as two
// big-endian words, so most keys are sorted without touching the buffer. The
// first word is sorted by radix; runs of equal words are refined on the next
// 8 bytes (loaded from the keys only from the third word on), and runs of
// equal keys by record number.
constexpr size_t kPrefetch = 16;

// `prefix` holds the 8 key bytes a level sorts on, `next` the 8 after them.
using SortItem = cdx_detail::SortItem;

inline uint64_t prefixAt(const char *key, uint32_t K, uint32_t off)
{
    uint64_t v = 0;
    if (std::endian::native == std::endian::little && off + 8 <= K) {
        std::memcpy(&v, key + off, 8);
        return __builtin_bswap64(v);
    }
    for (uint32_t b = 0; b < 8; ++b)
        v = (v << 8) | (off + b < K ? uint64_t(uint8_t(key[off + b])) : 0);
    return v;
}

void radixSort(SortItem *a, size_t n, std::vector<SortItem> &tmpBuf)
{
    uint64_t all = ~uint64_t(0), any = 0;
    for (size_t i = 0; i < n; ++i) {
        all &= a[i].prefix;
        any |= a[i].prefix;
    }
    const uint64_t varying = all ^ any; // bytes that are not the same in every item
    int bytes[8], used = 0;
    for (int b = 0; b < 8; ++b)
        if ((varying >> (8 * b)) & 0xFF)
            bytes[used++] = b;
    if (used == 0)
        return;
    if (tmpBuf.size() < n) {
        tmpBuf.reserve(n);
        adviseLargePages(tmpBuf.data(), n * sizeof(SortItem));
        tmpBuf.resize(n);
    }
    std::vector<std::array<size_t, 256>> counts(static_cast<size_t>(used));
    for (auto &c : counts)
        c.fill(0);
    for (size_t i = 0; i < n; ++i)
        for (int u = 0; u < used; ++u)
            ++counts[size_t(u)][(a[i].prefix >> (8 * bytes[u])) & 0xFF];
    SortItem *src = a, *dst = tmpBuf.data();
    for (int u = 0; u < used; ++u) {
        auto &c = counts[size_t(u)];
        size_t sum = 0;
        for (size_t &x : c) {
            size_t t = x;
            x = sum;
            sum += t;
        }
        const int shift = 8 * bytes[u];
        for (size_t i = 0; i < n; ++i)
            dst[c[(src[i].prefix >> shift) & 0xFF]++] = src[i];
        std::swap(src, dst);
    }
    if (src != a)
        std::memcpy(a, src, n * sizeof(SortItem));
}

// Sorts items that agree on the key bytes before `off`; `prefix` holds bytes
// [off, off + 8) and `next` the 8 after (when off is 0; deeper levels load
// them).
void refineSort(SortItem *a, size_t n, uint32_t off, const CdxKeyBuffer &buf,
                std::vector<SortItem> &tmp)
{
    const uint32_t K = buf.keyLength;
    if (off >= K) {
        auto byRecno = [](const SortItem &x, const SortItem &y) { return x.recno < y.recno; };
        if (!std::is_sorted(a, a + n, byRecno))
            std::sort(a, a + n, byRecno);
        return;
    }
    if (n > 512)
        radixSort(a, n, tmp);
    else
        std::sort(a, a + n,
                  [](const SortItem &x, const SortItem &y) { return x.prefix < y.prefix; });
    const char *keys = buf.keys.data();
    for (size_t i = 0; i < n;) {
        size_t j = i + 1;
        while (j < n && a[j].prefix == a[i].prefix)
            ++j;
        if (j - i > 1 && off + 8 < K) {
            for (size_t k = i; k < j; ++k) {
                if (off > 0) {
                    if (k + kPrefetch < j)
                        __builtin_prefetch(keys + size_t(a[k + kPrefetch].index) * K + off + 8);
                    a[k].next = prefixAt(keys + size_t(a[k].index) * K, K, off + 8);
                }
                a[k].prefix = a[k].next;
            }
            refineSort(a + i, j - i, off + 8, buf, tmp);
        } else if (j - i > 1) {
            refineSort(a + i, j - i, off + 8, buf, tmp);
        }
        i = j;
    }
}

// Sorts entries from .. from + n - 1 of `buf` into `items` (by key, then
// record number); `tmp` is the radix sort's room. Both keep their memory
// for the next sort.
void sortBuffer(const CdxKeyBuffer &buf, size_t from, size_t n, std::vector<SortItem> &items,
                std::vector<SortItem> &tmp)
{
    const uint32_t K = buf.keyLength;
    if (items.capacity() < n) {
        items = std::vector<SortItem>();
        items.reserve(n);
        adviseLargePages(items.data(), n * sizeof(SortItem));
    }
    items.resize(n);
    for (size_t i = 0; i < n; ++i) {
        const char *key = buf.keys.data() + (from + i) * K;
        items[i] = {prefixAt(key, K, 0), prefixAt(key, K, 8), uint32_t(from + i),
                    buf.recnos[from + i]};
    }
    refineSort(items.data(), n, 0, buf, tmp);
}

// A run's entry in the temporary file: the key, then its record number
// (little-endian).
inline size_t runEntryBytes(uint32_t K)
{
    return size_t(K) + 4;
}

// The sorted runs of a spilled build, merged into one sorted stream of
// entries; an entry given twice comes once, and on a unique tag only the
// first record of each key.
class RunMerge
{
  public:
    RunMerge(const CdxSpill &spill, const std::vector<CdxKeyBuffer::Run> &runs, uint32_t K,
             bool unique)
        : spill_(spill), K_(K), unique_(unique), last_(K, '\0')
    {
        readers_.resize(runs.size());
        for (size_t r = 0; r < runs.size(); ++r) {
            readers_[r].at = runs[r].offset;
            readers_[r].left = runs[r].count;
        }
    }

    // Reads the first entry of every run.
    Status start()
    {
        for (size_t r = 0; r < readers_.size(); ++r) {
            bool has = false;
            Status s = load(readers_[r], has);
            if (!s)
                return s;
            if (has)
                heap_.push_back(uint32_t(r));
        }
        for (size_t i = heap_.size() / 2; i-- > 0;)
            siftDown(i);
        return settle();
    }
    bool more() const { return current_ != nullptr; }
    const char *key() const { return current_; }
    uint32_t recno() const { return recno_; }
    Status next()
    {
        std::memcpy(last_.data(), current_, K_);
        lastRecno_ = recno_;
        haveLast_ = true;
        Status s = pop();
        return s ? settle() : s;
    }

  private:
    struct Reader {
        uint64_t at = 0;   // the next unread byte of the run in the file
        uint64_t left = 0; // entries not yet loaded into `buffer`
        std::vector<char> buffer;
        size_t pos = 0, end = 0; // the current entry and the end of what is loaded
        uint64_t prefix = 0;     // the current entry's first 8 key bytes, big-endian
        const char *entry() const { return buffer.data() + pos; }
    };
    static constexpr size_t kReadBytes = size_t(64) << 10;

    uint32_t recnoOf(const Reader &r) const
    {
        uint32_t v;
        std::memcpy(&v, r.entry() + K_, 4);
        return v;
    }
    // Whether reader a's entry goes before reader b's.
    bool before(uint32_t a, uint32_t b) const
    {
        const Reader &x = readers_[a], &y = readers_[b];
        if (x.prefix != y.prefix)
            return x.prefix < y.prefix;
        if (K_ > 8)
            if (int c = std::memcmp(x.entry() + 8, y.entry() + 8, K_ - 8); c != 0)
                return c < 0;
        return recnoOf(x) < recnoOf(y);
    }
    void siftDown(size_t i)
    {
        const size_t n = heap_.size();
        for (;;) {
            size_t least = i;
            const size_t l = 2 * i + 1, r = l + 1;
            if (l < n && before(heap_[l], heap_[least]))
                least = l;
            if (r < n && before(heap_[r], heap_[least]))
                least = r;
            if (least == i)
                return;
            std::swap(heap_[i], heap_[least]);
            i = least;
        }
    }
    // Moves the reader on to its next entry (loading more of the run when
    // it has none in memory); `has` false when the run is done.
    Status load(Reader &r, bool &has)
    {
        const size_t E = runEntryBytes(K_);
        if (r.pos + E < r.end) {
            r.pos += E;
        } else {
            has = r.left > 0;
            if (!has)
                return {};
            const size_t n =
                size_t(std::min<uint64_t>(r.left, std::max<size_t>(1, kReadBytes / E)));
            r.buffer.resize(n * E);
            Status s = spill_.read(r.at, r.buffer.data(), n * E);
            if (!s)
                return s;
            r.at += n * E;
            r.left -= n;
            r.pos = 0;
            r.end = n * E;
        }
        has = true;
        r.prefix = prefixAt(r.entry(), K_, 0);
        return {};
    }
    // The least entry leaves the heap.
    Status pop()
    {
        Reader &r = readers_[heap_[0]];
        bool has = r.pos + runEntryBytes(K_) < r.end;
        if (has) {
            r.pos += runEntryBytes(K_);
            r.prefix = prefixAt(r.entry(), K_, 0);
        } else {
            Status s = load(r, has);
            if (!s)
                return s;
        }
        if (!has) {
            heap_[0] = heap_.back();
            heap_.pop_back();
        }
        if (!heap_.empty())
            siftDown(0);
        return {};
    }
    // Makes the heap's least entry the current one, past the entries that
    // repeat the last one given.
    Status settle()
    {
        while (!heap_.empty()) {
            const Reader &r = readers_[heap_[0]];
            const uint32_t recno = recnoOf(r);
            if (haveLast_ && (unique_ || recno == lastRecno_) &&
                std::memcmp(r.entry(), last_.data(), K_) == 0) {
                Status s = pop();
                if (!s)
                    return s;
                continue;
            }
            current_ = r.entry();
            recno_ = recno;
            return {};
        }
        current_ = nullptr;
        return {};
    }

    const CdxSpill &spill_;
    const uint32_t K_;
    const bool unique_;
    std::vector<Reader> readers_;
    std::vector<uint32_t> heap_; // readers with entries left, least entry first
    const char *current_ = nullptr;
    uint32_t recno_ = 0;
    std::string last_;
    uint32_t lastRecno_ = 0;
    bool haveLast_ = false;
};

// Collects page writes of a bulk build into contiguous runs.
class BatchWriter
{
  public:
    explicit BatchWriter(File &file) : file_(file) { buf_.reserve(kBatch); }
    Status add(uint32_t page, const unsigned char *data)
    {
        if (!buf_.empty() && (page != start_ + buf_.size() || buf_.size() >= kBatch)) {
            Status s = flush();
            if (!s)
                return s;
        }
        if (buf_.empty())
            start_ = page;
        buf_.insert(buf_.end(), data, data + kPageSize);
        return {};
    }
    Status flush()
    {
        if (buf_.empty())
            return {};
        Status s = file_.writeAt(start_, buf_.data(), buf_.size());
        buf_.clear();
        return s;
    }

  private:
    static constexpr size_t kBatch = 256 * kPageSize;
    File &file_;
    uint64_t start_ = 0;
    std::vector<unsigned char> buf_;
};

struct Tree {
    uint32_t header = 0; // offset of its header; 0 for the tag directory
    uint32_t root = kNone;
    CdxTagInfo info;
    char fill = ' ';
    uint64_t version = 0;
    bool headerDirty = false;
    std::array<unsigned char, kHeaderSize> raw{}; // the header as in the file
    uint32_t K() const { return info.keyLength; }
};

struct Pos {
    Node *node = nullptr;
    uint32_t idx = 0;
};

// One level of a descent: the interior page, the entry followed, and the
// page's node once it is decoded (a page only passed through is not).
struct Step {
    Node *node;
    uint32_t idx;
    uint32_t page;
};

// Where a descent goes from one interior page: the entry it follows and that
// entry's child; `node` is the page's node when it was decoded (always for
// a leaf, then `leaf` is set).
struct Hop {
    Node *node = nullptr;
    bool leaf = false;
    uint32_t count = 0;
    uint32_t idx = 0;
    uint32_t child = 0;
};

} // namespace

struct CdxFile::Impl {
    // Takes part in the table's unit for this file.
    struct UnitHook : JournalParticipant {
        Impl *d = nullptr;
        Status queueWrites(Journal &j) override { return d->queueUnitWrites(j); }
        void unitEnded(bool made) override { d->unitEnded(made); }
    };

    File file;
    std::string path;
    bool open = false;
    bool readOnly = false;
    bool shared = false;
    int updateDepth = 0;
    int readDepth = 0;       // open read brackets
    bool readLocked = false; // the outermost read bracket holds the shared lock
    // Shared: a read made without the lock because the change counter showed
    // that nothing changed since the pages in memory were read. It may use
    // only what is in memory; a page it must read from the file ends it
    // (`missed`), and it is made again under the lock.
    bool unlockedRead = false;
    bool missed = false;
    bool damaged = false;
    bool attached = false;       // counted among the file's openers (attach)
    bool markedOpen = false;     // the mark says open for this opener's writes
    std::string directoryDamage; // what loading found wrong with the tag names
    bool changed = false;        // something to commit
    uint64_t mods = 0;           // counts changes, to tell whether a failed call changed anything
    uint32_t counter = 0;
    uint32_t freeHead = kNone;
    uint64_t fileSize = 0;
    std::array<unsigned char, kHeaderSize> header{};
    bool headerDirty = false;
    Tree dir;
    std::vector<std::unique_ptr<Tree>> tags;
    // The pages of the file: as stored (slots), and decoded for the tree
    // code (a pool of nodes reused by a clock; the nodes one operation or the
    // unit being made holds are kept).
    PageSlots slots;
    std::vector<std::unique_ptr<Node>> pool;
    std::vector<int32_t> nodeBuckets;
    std::vector<uint32_t> nodePage; // by pool slot
    std::vector<int32_t> nodeChain; // by pool slot
    uint32_t nodeShift = 32;
    uint32_t nodeHand = 0;
    uint64_t opSeq = 1; // the current operation
    size_t decodedCap = kDecodedPages;
    bool keysChanged = false;   // keys were inserted or deleted since the file was opened
    bool writerBudgets = false; // the caches are held to the exclusive writer's sizes
    std::vector<unsigned char> readBuf_;
    std::vector<uint32_t> dirtyPages;             // pages marked dirty since the last write
    std::unordered_map<uint32_t, uint32_t> freed; // freed pages -> next link, not yet written
    std::unordered_set<uint32_t> takenFromFreeList;
    std::unordered_set<uint32_t> headerPages;
    uint64_t versionSeq = 1; // source of tree versions
    std::vector<Step> path_;
    std::vector<Node *> row_;
    std::vector<unsigned char> runBuf_;    // writeDirtyNodes: pages of one contiguous write
    std::vector<unsigned char> runBefore_; // and what the file holds there
    Journal *journal = nullptr;            // the table's unit, when the table has one
    bool inUnit = false;                   // changes of the active unit are cached
    bool unitLockHeld = false;             // shared: the lock is kept until the unit ends
    UnitHook unitHook;
    std::vector<Node *> runNodes_;
    std::vector<SortItem> sortItems_, sortTmp_; // bulk build scratch, released by flush

    void releaseBuildScratch()
    {
        sortItems_ = std::vector<SortItem>();
        sortTmp_ = std::vector<SortItem>();
    }

    // --- errors -----------------------------------------------------------

    Status corrupt(const std::string &what, uint64_t at) const
    {
        return Status::error(ErrorCode::Corrupt, "Index file " + path + " is damaged (" + what +
                                                     " at " + std::to_string(at) + ")");
    }
    Status corrupt(const std::string &what) const
    {
        return Status::error(ErrorCode::Corrupt,
                             "Index file " + path + " is damaged (" + what + ")");
    }
    Status notOpen() const
    {
        return Status::error(ErrorCode::InvalidArgument, "The index file is not open");
    }
    Status checkWritable() const
    {
        if (!open)
            return notOpen();
        if (readOnly)
            return Status::error(ErrorCode::ReadOnly, "Index file " + path + " is open read-only");
        if (damaged)
            return Status::error(ErrorCode::Corrupt,
                                 "Index file " + path + " is damaged and must be rebuilt");
        return {};
    }
    Status badTag(int tag) const
    {
        return Status::error(ErrorCode::NotFound, "Tag " + std::to_string(tag + 1) +
                                                      " does not exist in index file " + path);
    }

    Tree *tree(int tag)
    {
        return tag >= 0 && size_t(tag) < tags.size() ? tags[size_t(tag)].get() : nullptr;
    }

    void bump(Tree &t) { t.version = ++versionSeq; }

    // --- pages --------------------------------------------------------------

    bool validPage(uint32_t page) const
    {
        return page != kNone && page % kPageSize == 0 && page >= kHeaderSize &&
               uint64_t(page) + kPageSize <= fileSize && !headerPages.count(page);
    }

    uint64_t maxSteps() const { return fileSize / kPageSize + 2; }

    // --- the decoded pages ------------------------------------------------------

    uint32_t nodeBucket(uint32_t page) const
    {
        return uint32_t(((page / kPageSize) * 0x9E3779B1u) >> nodeShift);
    }

    // The chains are walked in two arrays of their own (the page and the
    // next slot of each node), so that a lookup reads no node but the one
    // it finds.
    Node *findNode(uint32_t page) const
    {
        if (nodeBuckets.empty())
            return nullptr;
        for (int32_t i = nodeBuckets[nodeBucket(page)]; i >= 0; i = nodeChain[size_t(i)])
            if (nodePage[size_t(i)] == page)
                return pool[size_t(i)].get();
        return nullptr;
    }

    void linkNode(Node *n)
    {
        int32_t &head = nodeBuckets[nodeBucket(n->page)];
        nodePage[size_t(n->slot)] = n->page;
        nodeChain[size_t(n->slot)] = head;
        head = n->slot;
    }

    void unlinkNode(Node *n)
    {
        int32_t *p = &nodeBuckets[nodeBucket(n->page)];
        while (*p != n->slot)
            p = &nodeChain[size_t(*p)];
        *p = nodeChain[size_t(n->slot)];
        nodePage[size_t(n->slot)] = kNone;
    }

    void rehashNodes()
    {
        size_t n = 64;
        while (n < pool.size() * 2)
            n *= 2;
        nodeBuckets.assign(n, -1);
        nodeShift = 32 - uint32_t(std::countr_zero(n));
        for (auto &node : pool)
            if (node->page != kNone)
                linkNode(node.get());
    }

    // A node to give to `page`: an unused one, one the clock passes over
    // twice, or a new one while every node is held.
    Node *takeNode(uint32_t page)
    {
        Node *n = nullptr;
        if (pool.size() >= decodedCap) {
            for (size_t tries = 0; tries < 2 * pool.size() && !n; ++tries) {
                Node *c = pool[nodeHand].get();
                nodeHand = uint32_t((nodeHand + 1) % pool.size());
                if (c->page != kNone && (c->dirty || c->op == opSeq))
                    continue;
                if (c->page != kNone && c->ref) {
                    c->ref = false;
                    continue;
                }
                if (c->page != kNone)
                    unlinkNode(c);
                c->reset();
                n = c;
            }
        }
        if (!n) {
            pool.push_back(std::make_unique<Node>());
            nodePage.push_back(kNone);
            nodeChain.push_back(-1);
            n = pool.back().get();
            n->slot = int32_t(pool.size() - 1);
            if (pool.size() * 2 > nodeBuckets.size())
                rehashNodes();
        }
        n->page = page;
        n->op = opSeq;
        n->ref = true;
        linkNode(n);
        return n;
    }

    void dropFromCache(uint32_t page)
    {
        slots.drop(page);
        if (Node *n = findNode(page)) {
            unlinkNode(n);
            n->reset();
        }
    }

    void clearCache()
    {
        for (auto &n : pool)
            if (n->page != kNone)
                n->reset();
        std::fill(nodeBuckets.begin(), nodeBuckets.end(), -1);
        slots.clear();
        dirtyPages.clear();
    }

    // `walking`: the page is reached through a right-sibling link, so the
    // pages after it are probably wanted next and are read with it.
    // A page's decoded node, found: kept by this operation.
    Status useNode(Tree &t, Node *hit, Node *&out)
    {
        if (hit->keyLength != t.K() || hit->fill != t.fill)
            return corrupt("page shared by two tags", hit->page);
        hit->ref = true;
        hit->op = opSeq;
        out = hit;
        return {};
    }

    Status getNode(Tree &t, uint32_t page, Node *&out, bool walking = false)
    {
        if (Node *hit = findNode(page))
            return useNode(t, hit, out);
        if (!validPage(page))
            return corrupt("bad page pointer", page == kNone ? uint64_t(-1) : page);
        const unsigned char *buf = slots.find(page);
        bool keptByNode = false;
        if (!buf && unlockedRead) {
            missed = true;
            return Status::error(ErrorCode::Busy, "Index page not in memory");
        }
        if (!buf) {
            const size_t want = walking ? kReadAhead : kPageSize;
            readBuf_.resize(want);
            size_t got = 0;
            Status s = file.readSomeAt(page, readBuf_.data(), want, got);
            if (!s)
                return s;
            if (got < kPageSize)
                return Status::error(ErrorCode::Corrupt, "Unexpected end of file in " + path);
            keptByNode = leafKeptByNode(readBuf_.data(), walking);
            for (size_t at = 0; at + kPageSize <= got; at += kPageSize)
                if (at == 0 ? !keptByNode : !slots.contains(uint32_t(page + at)))
                    slots.put(uint32_t(page + at), readBuf_.data() + at);
            buf = readBuf_.data();
        }
        const uint16_t attr = getLe16(buf);
        if (attr > 3)
            return corrupt("bad page", page);
        Node *node = takeNode(page);
        node->keyLength = uint16_t(t.K());
        node->fill = t.fill;
        node->imageSeq = node->seq; // the page's bytes are kept once it changes
        if (keptByNode)
            node->image.assign(buf, buf + kPageSize);
        const bool decoded =
            (attr & 2) ? decodeLeaf(buf, *node, keysChanged) : decodeInterior(buf, *node);
        if (!decoded) {
            dropFromCache(page);
            return corrupt(attr & 2 ? "bad leaf page" : "bad interior page", page);
        }
        node->root = page == t.root;
        out = node;
        return {};
    }

    // The step of a descent from `page` towards the first entry for which
    // `pred` holds (the last entry when none does and `clamp` is set). An
    // interior page that has no decoded node is searched in the page
    // cache's bytes, where its entries lie at a fixed size: descending
    // decodes only the leaf and the pages it changes.
    template <class Pred> Status hop(Tree &t, uint32_t page, const Pred &pred, bool clamp, Hop &h)
    {
        h = {};
        const uint32_t K = t.K();
        Node *decoded = findNode(page);
        const unsigned char *buf = !decoded && validPage(page) ? slots.find(page) : nullptr;
        const bool inPlace = buf && getLe16(buf) <= 1;
        uint32_t lo = 0;
        if (inPlace) {
            h.count = getLe16(buf + 2);
            if (h.count > interiorCapacity(K))
                return corrupt("bad interior page", page);
            for (uint32_t hi = h.count; lo < hi;) {
                const uint32_t mid = (lo + hi) / 2;
                const unsigned char *e = interiorEntry(buf, K, mid);
                if (pred(reinterpret_cast<const char *>(e), getBe32(e + K)))
                    hi = mid;
                else
                    lo = mid + 1;
            }
        } else {
            Status s = decoded ? useNode(t, decoded, h.node) : getNode(t, page, h.node);
            if (!s)
                return s;
            h.leaf = h.node->leaf;
            h.count = h.node->count;
            if (h.leaf)
                return {};
            lo = lowerBoundIn(*h.node, pred);
        }
        h.idx = clamp && lo == h.count && lo > 0 ? lo - 1 : lo;
        if (h.idx < h.count)
            h.child =
                inPlace ? getBe32(interiorEntry(buf, K, h.idx) + K + 4) : h.node->children[h.idx];
        return {};
    }

    // The node of a step of the descent, decoded now if the descent only
    // passed through its page.
    Status stepNode(Tree &t, Step &st, Node *&out)
    {
        if (!st.node) {
            Status s = getNode(t, st.page, st.node);
            if (!s)
                return s;
            if (st.node->leaf)
                return corrupt("bad interior page", st.page);
        }
        out = st.node;
        return {};
    }

    // A writer's leaves hardly ever come back before the page
    // cache would let them go (its changes go all over the orders): a leaf
    // it reads or writes alone is kept by its node only, and the page cache
    // is left to the interior pages, which every change passes through.
    bool leafKeptByNode(const unsigned char *bytes, bool walking) const
    {
        return writerBudgets && !walking && (getLe16(bytes) & 2);
    }

    Status writeAt(uint64_t at, const void *data, size_t size)
    {
        Status s = markOpen();
        if (!s)
            return s;
        slots.dropRange(at, size);
        return file.writeAt(at, data, size);
    }

    void markDirty(Node *n)
    {
        // A page as the file holds it changes for the first time: its bytes
        // are kept (the unit's journal needs them, and a page changed back is
        // not written), taken from the page cache while it still has them.
        if (n->seq == n->imageSeq && n->image.empty())
            if (const unsigned char *held = slots.find(n->page))
                n->image.assign(held, held + kPageSize);
        ++n->seq;
        if (!n->dirty) {
            n->dirty = true;
            dirtyPages.push_back(n->page);
        }
        ++mods;
        changed = true;
    }

    Status allocPage(uint32_t &page)
    {
        while (freeHead != kNone) {
            const uint32_t p = freeHead;
            if (!validPage(p) || findNode(p) || takenFromFreeList.count(p)) {
                freeHead = kNone; // a damaged free list is abandoned, its pages lost
                headerDirty = true;
                break;
            }
            uint32_t next = 0;
            auto f = freed.find(p);
            if (f != freed.end()) {
                next = f->second;
                freed.erase(f);
            } else {
                unsigned char b[4];
                Status s = file.readAt(uint64_t(p) + 4, b, 4);
                if (!s)
                    return s;
                next = getLe32(b);
            }
            takenFromFreeList.insert(p);
            freeHead = next;
            headerDirty = true;
            ++mods;
            changed = true;
            page = p;
            return {};
        }
        uint64_t at = (fileSize + kPageSize - 1) / kPageSize * kPageSize;
        if (at + kPageSize > 0xFFFFFE00u)
            return Status::error(ErrorCode::Overflow, "Index file " + path + " is full");
        page = uint32_t(at);
        fileSize = at + kPageSize;
        ++mods;
        changed = true;
        return {};
    }

    void freePage(uint32_t page)
    {
        dropFromCache(page);
        freed[page] = freeHead;
        freeHead = page;
        takenFromFreeList.erase(page);
        headerDirty = true;
        ++mods;
        changed = true;
    }

    Status newNode(Tree &t, bool leaf, Node *&out)
    {
        uint32_t page = 0;
        Status s = allocPage(page);
        if (!s)
            return s;
        slots.drop(page);
        Node *node = takeNode(page);
        node->keyLength = uint16_t(t.K());
        node->fill = t.fill;
        node->leaf = leaf;
        out = node;
        markDirty(out);
        return {};
    }

    void setRoot(Tree &t, uint32_t page)
    {
        t.root = page;
        if (&t == &dir)
            headerDirty = true;
        else
            t.headerDirty = true;
        ++mods;
        changed = true;
    }

    // --- writing ------------------------------------------------------------

    // Where the pages of a commit go: straight to the file, or into the
    // table's unit. `before` is what the file holds there now, when known.
    using PageSink = std::function<Status(uint64_t at, const unsigned char *data, size_t size,
                                          const unsigned char *before)>;

    PageSink directSink()
    {
        return [this](uint64_t at, const unsigned char *data, size_t size, const unsigned char *) {
            return writeAt(at, data, size);
        };
    }

    Status writeDirtyNodes() { return writeDirtyNodes(directSink()); }

    Status writeDirtyNodes(const PageSink &sink)
    {
        // Pages freed since they were marked are no longer cached (or are
        // cached anew, then marked again).
        std::sort(dirtyPages.begin(), dirtyPages.end());
        dirtyPages.erase(std::unique(dirtyPages.begin(), dirtyPages.end()), dirtyPages.end());
        // Neighbouring pages go out in one write: a split or a growing tree
        // dirties runs of consecutive pages.
        // A page that encodes to the bytes the file already holds (an entry
        // added and removed again) is not written. A node's image is updated
        // only once its bytes are in the file.
        std::vector<unsigned char> &run = runBuf_;
        std::vector<unsigned char> &runBefore = runBefore_;
        std::vector<Node *> &runNodes = runNodes_;
        run.clear();
        runBefore.clear();
        runNodes.clear();
        bool beforeKnown = true;
        uint32_t runStart = 0;
        auto writeRun = [&]() -> Status {
            if (run.empty())
                return {};
            Status s =
                sink(runStart, run.data(), run.size(), beforeKnown ? runBefore.data() : nullptr);
            if (s)
                for (size_t j = 0; j < runNodes.size(); ++j) {
                    if (!leafKeptByNode(run.data() + j * kPageSize, false) ||
                        slots.contains(runNodes[j]->page))
                        slots.put(runNodes[j]->page, run.data() + j * kPageSize);
                    runNodes[j]->image.assign(run.data() + j * kPageSize,
                                              run.data() + (j + 1) * kPageSize);
                    runNodes[j]->imageSeq = runNodes[j]->seq;
                    runNodes[j]->undoSeq = ~uint64_t(0); // the file now has the insert
                }
            run.clear();
            runBefore.clear();
            runNodes.clear();
            beforeKnown = true;
            return s;
        };
        unsigned char page[kPageSize];
        for (uint32_t pageAt : dirtyPages) {
            Node *n = findNode(pageAt);
            if (!n || !n->dirty)
                continue;
            if (n->seq == n->imageSeq) {
                n->dirty = false; // changed and changed back: the file has it
                continue;
            }
            if (n->leaf)
                ensureStored(*n);
            if (!encodeNode(*n, page))
                return Status::error(ErrorCode::Corrupt, "Index file " + path + ": page " +
                                                             std::to_string(n->page) +
                                                             " overflows");
            n->dirty = false;
            if (n->image.size() == kPageSize &&
                std::memcmp(n->image.data(), page, kPageSize) == 0) {
                n->imageSeq = n->seq;
                n->undoSeq = ~uint64_t(0);
                continue;
            }
            if (!run.empty() && runStart + run.size() != n->page) {
                Status s = writeRun();
                if (!s)
                    return s;
            }
            if (run.empty())
                runStart = n->page;
            run.insert(run.end(), page, page + kPageSize);
            // What the file holds there saves a shared unit reading it; an
            // exclusive opener's units keep no old bytes.
            if (shared && n->image.size() == kPageSize)
                runBefore.insert(runBefore.end(), n->image.begin(), n->image.end());
            else
                beforeKnown = false;
            runNodes.push_back(n);
        }
        Status written = writeRun();
        if (!written)
            return written;
        dirtyPages.clear();
        unsigned char buf[kPageSize];
        std::vector<std::pair<uint32_t, uint32_t>> links(freed.begin(), freed.end());
        std::sort(links.begin(), links.end());
        for (auto &l : links) {
            std::memset(buf, 0, kPageSize);
            putLe32(buf + 4, l.second);
            slots.drop(l.first);
            Status s = sink(l.first, buf, kPageSize, nullptr);
            if (!s)
                return s;
            freed.erase(l.first);
        }
        return {};
    }

    Status writeTagHeaders(const PageSink &sink)
    {
        for (auto &t : tags) {
            if (!t->headerDirty)
                continue;
            putLe32(t->raw.data() + kHdrRoot, t->root);
            Status s = sink(t->header, t->raw.data(), kHeaderSize, nullptr);
            if (!s)
                return s;
            t->headerDirty = false;
        }
        return {};
    }

    Status writeFileHeader(const PageSink &sink)
    {
        if (!headerDirty)
            return {};
        // `header` holds what the file holds until it is patched here.
        const std::array<unsigned char, kHeaderSize> before = header;
        putLe32(header.data() + kHdrRoot, dir.root);
        putLe32(header.data() + kHdrFree, freeHead);
        putLe32(header.data() + kHdrCounter, counter);
        Status s = sink(0, header.data(), kHeaderSize, before.data());
        if (s)
            headerDirty = false;
        return s;
    }

    Status writeHeaders()
    {
        Status s = writeTagHeaders(directSink());
        return s ? writeFileHeader(directSink()) : s;
    }

    Status commit()
    {
        if (!changed)
            return {};
        Status s = writeDirtyNodes();
        if (!s)
            return s;
        // The change counter tells other stations to reload; a file opened
        // exclusively has none.
        if (shared) {
            ++counter;
            headerDirty = true;
        }
        s = writeHeaders();
        if (!s)
            return s;
        changed = false;
        return {};
    }

    // --- the table's unit ---------------------------------------------------

    // Changes made while the table's unit is active are part of it.
    void joinUnit()
    {
        if (journal && journal->active() && !inUnit) {
            journal->join(&unitHook);
            inUnit = true;
        }
    }

    // Everything this unit changed goes into the journal's queue: the file
    // header first (its change counter tells other stations the pages
    // changed), then the pages, the freed pages and the tag headers.
    Status queueUnitWrites(Journal &j)
    {
        j.markIndex(file);
        if (!changed)
            return {};
        if (Status m = markOpen(); !m)
            return m;
        PageSink sink = [this, &j](uint64_t at, const unsigned char *data, size_t size,
                                   const unsigned char *before) {
            j.write(file, at, std::string_view(reinterpret_cast<const char *>(data), size),
                    before ? std::string_view(reinterpret_cast<const char *>(before), size)
                           : std::string_view());
            return Status();
        };
        if (shared) {
            ++counter;
            headerDirty = true;
        }
        Status s = writeFileHeader(sink);
        if (s)
            s = writeDirtyNodes(sink);
        if (s)
            s = writeTagHeaders(sink);
        return s;
    }

    void unitEnded(bool made)
    {
        inUnit = false;
        if (made) {
            changed = false;
        } else {
            // Nothing of the unit is in the file (a failed write was put
            // back): the cached changes go.
            damaged = false;
            Status s = loadAll();
            (void)s; // reads report the damage themselves
        }
        if (unitLockHeld) {
            unitLockHeld = false;
            updateDepth = 0;
            (void)file.unlock(kLockOffset, 1);
        }
        maybeTrim();
    }

    // Between operations: an exclusive opener without a table unit writes
    // its changed pages out once they are many (the decoded pages they hold
    // are kept until then).
    void maybeTrim()
    {
        if (inUnit || dirtyPages.size() <= kMaxDirtyPages)
            return;
        (void)writeDirtyNodes(); // a failure comes back at flush
    }

    // --- loading ------------------------------------------------------------

    Status readCounter(uint32_t &out)
    {
        unsigned char b[4];
        Status s = file.readAt(kHdrCounter, b, 4);
        if (!s)
            return s;
        out = getLe32(b);
        return {};
    }

    static std::string poolText(const unsigned char *p, size_t len)
    {
        const void *z = std::memchr(p, 0, len);
        return std::string(reinterpret_cast<const char *>(p),
                           z ? size_t(static_cast<const unsigned char *>(z) - p) : len);
    }

    void resetState()
    {
        clearCache();
        freed.clear();
        takenFromFreeList.clear();
        headerPages.clear();
        tags.clear();
        dir = Tree();
        freeHead = kNone;
        headerDirty = false;
        changed = false;
    }

    // Reads the headers and the tag directory from the file; everything cached
    // is dropped. Key types set by the table survive for unchanged tags.
    Status loadAll()
    {
        std::unordered_map<uint32_t, std::pair<std::string, char>> keyTypes;
        for (auto &t : tags)
            keyTypes[t->header] = {t->info.name, t->info.keyType};
        resetState();
        Status s = file.size(fileSize);
        if (!s)
            return s;
        if (fileSize < kHeaderSize + kPageSize)
            return corrupt("file too short");
        s = file.readAt(0, header.data(), kHeaderSize);
        if (!s)
            return s;
        const unsigned char *h = header.data();
        const uint16_t K = getLe16(h + kHdrKeyLength);
        if ((h[kHdrOptions] & (kOptCompact | kOptCompound)) != (kOptCompact | kOptCompound) ||
            K < 1 || K > 240)
            return corrupt("bad file header", 0);
        counter = getLe32(h + kHdrCounter);
        freeHead = getLe32(h + kHdrFree);
        headerPages = {0, kPageSize};
        dir.header = 0;
        dir.root = getLe32(h + kHdrRoot);
        dir.info.keyLength = K;
        dir.fill = ' ';
        dir.version = ++versionSeq;

        std::vector<std::pair<uint32_t, std::string>> found;
        Pos p;
        uint64_t steps = 0;
        s = first(dir, p, steps);
        std::string previous;
        directoryDamage.clear();
        while (s && p.node) {
            const std::string_view raw(p.node->key(p.idx), K);
            if (directoryDamage.empty()) {
                if (!validTagName(raw))
                    directoryDamage = "the tag directory holds the name \"" +
                                      std::string(raw.substr(0, raw.find_last_not_of(" ") + 1)) +
                                      "\", which is no tag name";
                else if (!found.empty() && std::string_view(previous) >= raw)
                    directoryDamage = "the tag directory is out of order";
            }
            previous.assign(raw);
            found.emplace_back(p.node->recnos[p.idx], tagNameOf(raw));
            s = stepNext(dir, p, steps);
        }
        if (!s)
            return s;
        std::sort(found.begin(), found.end());
        for (auto &f : found) {
            const uint32_t at = f.first;
            if (at % kPageSize != 0 || at < kHeaderSize || uint64_t(at) + kHeaderSize > fileSize ||
                headerPages.count(at) || headerPages.count(at + kPageSize))
                return corrupt("bad tag header pointer", at);
            auto t = std::make_unique<Tree>();
            s = file.readAt(at, t->raw.data(), kHeaderSize);
            if (!s)
                return s;
            const unsigned char *r = t->raw.data();
            const uint16_t tk = getLe16(r + kHdrKeyLength);
            const size_t forLen = getLe16(r + kHdrForPool), keyLen = getLe16(r + kHdrKeyPool);
            size_t keyAt = getLe16(r + kHdrKeyOffset), forAt = getLe16(r + kHdrForOffset);
            // Files of earlier versions of this program left both offsets 0:
            // their FOR expression follows the key expression.
            if (keyAt == 0 && forAt == 0)
                forAt = keyLen;
            if (tk < 1 || tk > 240 || !(r[kHdrOptions] & kOptCompact) ||
                kHdrPool + keyAt + keyLen > kHeaderSize || kHdrPool + forAt + forLen > kHeaderSize)
                return corrupt("bad tag header", at);
            t->header = at;
            t->root = getLe32(r + kHdrRoot);
            t->info.name = f.second;
            t->info.keyLength = tk;
            t->info.keyExpr = poolText(r + kHdrPool + keyAt, keyLen);
            t->info.forExpr = poolText(r + kHdrPool + forAt, forLen);
            t->info.unique = r[kHdrOptions] & kOptUnique;
            t->info.descending = getLe16(r + kHdrOrder) != 0;
            auto kt = keyTypes.find(at);
            t->info.keyType = kt != keyTypes.end() && kt->second.first == t->info.name
                                  ? kt->second.second
                                  : guessKeyType(tk, t->info.keyExpr);
            t->fill = fillFor(t->info.keyType);
            t->version = ++versionSeq;
            headerPages.insert(at);
            headerPages.insert(at + kPageSize);
            tags.push_back(std::move(t));
        }
        for (auto &n : pool)
            if (n->page != kNone && headerPages.count(n->page))
                return corrupt("tag directory overlaps a tag header", n->page);
        return {};
    }

    // --- the structure check ---------------------------------------------------

    // Reads the whole file once and checks every tag's tree without decoding
    // a key: each level's pages lie in the file, none is reached twice (in
    // one tag or in two), no link points at its own page, the sibling links
    // of each level agree with each other and with the parents, and the
    // leaves hold record numbers 1..records, as many as the table has
    // records (at most as many for tags with a FOR condition or UNIQUE).
    //
    // The image is the file as this opener sees it: what the file holds,
    // with the changes not yet written (pages, freed pages) laid over it.
    Status readImage(std::vector<unsigned char> &img)
    {
        img.assign(static_cast<size_t>(fileSize), 0);
        uint64_t held = 0;
        Status s = file.size(held);
        if (!s)
            return s;
        const size_t stored = static_cast<size_t>(std::min<uint64_t>(held, fileSize));
        constexpr size_t kChunk = size_t(1) << 20;
        for (size_t at = 0; at < stored; at += kChunk) {
            s = file.readAt(at, img.data() + at, std::min(kChunk, stored - at));
            if (!s)
                return s;
        }
        for (uint32_t pageAt : dirtyPages) {
            Node *n = findNode(pageAt);
            if (!n || !n->dirty || n->seq == n->imageSeq ||
                uint64_t(pageAt) + kPageSize > img.size())
                continue;
            if (n->leaf)
                ensureStored(*n);
            if (!encodeNode(*n, img.data() + pageAt))
                return corrupt("page overflows", pageAt);
        }
        for (const auto &f : freed) {
            if (uint64_t(f.first) + kPageSize > img.size())
                continue;
            std::memset(img.data() + f.first, 0, kPageSize);
            putLe32(img.data() + f.first + 4, f.second);
        }
        return {};
    }

    Status checkStructure(uint32_t records, const CdxFile::RecordTest &inProgress)
    {
        std::vector<unsigned char> img;
        Status read = readImage(img);
        if (!read)
            return read;
        return checkStructure(img, records, inProgress);
    }

    //
    // `inUse` (when given) receives, by page, whether the file uses it: the
    // file header, the tag directory and the tag headers, and every page an
    // order reaches.
    // `listedAgain` (when given) names records an order may list twice:
    // those a change a program that stopped left unfinished wrote, which the
    // opener's repair makes whole; each counts once among the keys.
    Status checkStructure(const std::vector<unsigned char> &img, uint32_t records,
                          const CdxFile::RecordTest &inProgress,
                          std::vector<uint8_t> *inUse = nullptr,
                          std::vector<bool> *excused = nullptr,
                          const CdxFile::RecordTest &listedAgain = {})
    {
        if (excused)
            excused->assign(size_t(records) + 1, false);
        std::vector<uint8_t> seen(img.size() / kPageSize, 0);
        for (uint32_t at : headerPages)
            if (at / kPageSize < seen.size())
                seen[at / kPageSize] = 1;
        std::vector<bool> listed;
        // The tag directory's tree first, then each tag's.
        for (size_t tn = 0; tn <= tags.size(); ++tn) {
            Tree &t = tn == 0 ? dir : *tags[tn - 1];
            const uint32_t K = t.K();
            auto bad = [&](const std::string &what, uint64_t at) {
                return corrupt((tn == 0 ? "tag directory: " : "order " + t.info.name + ": ") + what,
                               at);
            };
            auto visit = [&](uint32_t page, uint32_t from) -> Status {
                if (page == from)
                    return bad("page linked to itself", page);
                if (!validPage(page))
                    return bad("link out of the file", page == kNone ? uint64_t(-1) : page);
                if (seen[page / kPageSize]++)
                    return bad("page reached twice", page);
                return {};
            };
            Status s = visit(t.root, kNone);
            std::vector<uint32_t> level{t.root};
            for (size_t depth = 0; s; ++depth) {
                const bool leaves = getLe16(img.data() + level[0]) & 2;
                // The level's sibling chain, left to right, against the pages
                // the level above lists.
                for (size_t i = 0; s && i < level.size(); ++i) {
                    const unsigned char *p = img.data() + level[i];
                    const uint32_t left = getLe32(p + 4), right = getLe32(p + 8);
                    if (bool(getLe16(p) & 2) != leaves || getLe16(p) > 3)
                        s = bad("pages of one level of different kinds", level[i]);
                    else if (left == level[i] || right == level[i])
                        s = bad("page linked to itself", level[i]);
                    else if (left != (i > 0 ? level[i - 1] : kNone) ||
                             right != (i + 1 < level.size() ? level[i + 1] : kNone))
                        s = bad("sibling links that disagree with the tree", level[i]);
                }
                if (!s || leaves)
                    break;
                if (depth >= kMaxDepth)
                    return bad("index tree too deep", level[0]);
                std::vector<uint32_t> below;
                for (uint32_t at : level) {
                    const unsigned char *p = img.data() + at;
                    const uint32_t count = getLe16(p + 2);
                    if (count == 0 || count > interiorCapacity(K))
                        return bad("bad interior page", at);
                    for (uint32_t i = 0; s && i < count; ++i) {
                        const uint32_t child = getBe32(interiorEntry(p, K, i) + K + 4);
                        s = visit(child, at);
                        below.push_back(child);
                    }
                }
                level.swap(below);
            }
            if (!s)
                return s;
            if (tn == 0)
                continue; // the directory lists tag headers, not records
            uint64_t keys = 0, again = 0;
            listed.assign(size_t(records) + 1, false);
            for (uint32_t at : level) {
                const unsigned char *p = img.data() + at;
                const uint32_t count = getLe16(p + 2);
                const int bytes = p[23];
                const uint32_t mask = getLe32(p + 14);
                if (bytes < 1 || bytes > 8 || 24 + size_t(count) * size_t(bytes) > kPageSize)
                    return bad("bad leaf page", at);
                for (uint32_t i = 0; i < count; ++i) {
                    const unsigned char *e = p + 24 + size_t(i) * size_t(bytes);
                    uint64_t v = 0;
                    for (int b = bytes - 1; b >= 0; --b)
                        v = (v << 8) | e[b];
                    const uint32_t recno = uint32_t(v & mask);
                    if (recno == 0 || recno > records)
                        return bad("record " + std::to_string(recno) + " listed in a table of " +
                                       std::to_string(records) + " records",
                                   at);
                    if (listed[recno] && !(listedAgain && listedAgain(recno)))
                        return bad("record " + std::to_string(recno) + " listed twice", at);
                    again += listed[recno];
                    listed[recno] = true;
                }
                keys += count;
            }
            keys -= again;
            if (!t.info.forExpr.empty() || t.info.unique)
                continue; // keys <= records: each record is listed at most once
            // Every record is listed, but those another station is still
            // appending: their keys come when the record is written back.
            uint64_t missing = records - keys;
            for (uint32_t r = records; missing > 0 && r >= 1; --r) {
                if (listed[r])
                    continue;
                if (!inProgress || !inProgress(r))
                    return corrupt("order " + t.info.name + " holds " + std::to_string(keys) +
                                   " keys for the " + std::to_string(records) +
                                   " records of its table");
                if (excused)
                    (*excused)[r] = true;
                --missing;
            }
        }
        if (inUse)
            inUse->swap(seen);
        return {};
    }

    // Every interior page's keys against its children's: each page's
    // entries ascend, and lie above the entry before the page's own in its
    // parent and at or below that own entry (which copies the child's last
    // entry). Run on an image that passed checkStructure.
    //
    // With `excused` (by record number), an entry of such a record may lie
    // outside its bounds: a program that stopped while it added the
    // record's key wrote the page that holds it and not yet the pages above,
    // whose entries still give the bounds of before. `mends` receives, for
    // each page where that was found, the tag and the way down to the page
    // (each interior page and the entry followed), for mendBounds. So does
    // each page that holds an entry of a record `listedAgain` names (one a
    // change left unfinished wrote) outside its bounds, or whose entry above
    // names such a record without copying the page's last entry: the change
    // wrote the page above and not the page, or the page and not the one
    // above. Other programs' seeks refuse such an entry.
    struct BoundsMend {
        Tree *tree = nullptr;
        std::vector<std::pair<uint32_t, uint32_t>> path;
    };
    Status checkKeys(const std::vector<unsigned char> &img,
                     const std::vector<bool> *excused = nullptr,
                     std::vector<BoundsMend> *mends = nullptr,
                     const CdxFile::RecordTest &listedAgain = {})
    {
        if (!directoryDamage.empty())
            return corrupt(directoryDamage);
        std::vector<Node> nodes(kMaxDepth + 1);
        std::vector<std::pair<uint32_t, uint32_t>> path;
        for (auto &tp : tags) {
            Tree &t = *tp;
            for (Node &n : nodes) {
                n.keyLength = uint16_t(t.K());
                n.fill = t.fill;
            }
            KeyCheck c{t, img, nodes, excused, mends, path, listedAgain};
            Status s = checkPageKeys(c, t.root, nullptr, 0, nullptr, 0, 0);
            if (!s)
                return s;
        }
        return {};
    }

    struct KeyCheck {
        Tree &t;
        const std::vector<unsigned char> &img;
        std::vector<Node> &nodes;
        const std::vector<bool> *excused;
        std::vector<BoundsMend> *mends;
        std::vector<std::pair<uint32_t, uint32_t>> &path;
        const CdxFile::RecordTest &listedAgain;
    };

    Status checkPageKeys(KeyCheck &c, uint32_t page, const char *lo, uint32_t loRecno,
                         const char *hi, uint32_t hiRecno, size_t depth)
    {
        Tree &t = c.t;
        const std::vector<unsigned char> &img = c.img;
        std::vector<Node> &nodes = c.nodes;
        auto bad = [&](const std::string &what) {
            return corrupt("order " + t.info.name + ": " + what, page);
        };
        if (depth >= nodes.size())
            return bad("index tree too deep");
        Node &n = nodes[depth];
        const unsigned char *p = img.data() + page;
        const bool decoded = (getLe16(p) & 2) ? decodeLeaf(p, n) : decodeInterior(p, n);
        if (!decoded)
            return bad(getLe16(p) & 2 ? "bad leaf page" : "bad interior page");
        const uint32_t K = t.K();
        auto mend = [&] {
            if (c.mends->empty() || c.mends->back().tree != &t || c.mends->back().path != c.path)
                c.mends->push_back({&t, c.path});
        };
        for (uint32_t i = 0; i < n.count; ++i) {
            const char *k = n.key(i);
            const uint32_t r = n.recnos[i];
            if (i > 0 && !EntryGT{n.key(i - 1), K, n.recnos[i - 1]}(k, r))
                return bad("keys out of order in a page");
            if ((lo && !EntryGT{lo, K, loRecno}(k, r)) || (hi && EntryGT{hi, K, hiRecno}(k, r))) {
                const bool excused = (c.excused && r < c.excused->size() && (*c.excused)[r]) ||
                                     (c.listedAgain && c.listedAgain(r));
                if (!excused || !c.mends)
                    return bad("keys outside the bounds of the page above");
                mend();
            }
        }
        if (hi && n.count > 0 && c.mends && c.listedAgain && c.listedAgain(hiRecno) &&
            !n.equals(n.count - 1, hi, hiRecno))
            mend();
        if (n.leaf)
            return {};
        for (uint32_t i = 0; i < n.count; ++i) {
            c.path.emplace_back(page, i);
            Status s =
                checkPageKeys(c, n.children[i], i > 0 ? n.key(i - 1) : lo,
                              i > 0 ? n.recnos[i - 1] : loRecno, n.key(i), n.recnos[i], depth + 1);
            c.path.pop_back();
            if (!s)
                return s;
        }
        return {};
    }

    // Makes the entries on the way down to a page (BoundsMend) copy the
    // last entry of the page each one leads to, from the page up: the
    // bounds the pages above would have had if the program that stopped had
    // written them.
    Status mendBounds(const BoundsMend &m)
    {
        Tree &t = *m.tree;
        for (size_t j = m.path.size(); j-- > 0;) {
            Node *above = nullptr, *below = nullptr;
            Status s = getNode(t, m.path[j].first, above);
            const uint32_t i = m.path[j].second;
            if (s && (above->leaf || i >= above->count))
                s = corrupt("order " + t.info.name + ": bad interior page", m.path[j].first);
            if (s)
                s = getNode(t, above->children[i], below);
            if (s && below->count == 0)
                s = corrupt("order " + t.info.name + ": empty page", above->children[i]);
            if (!s)
                return s;
            const uint32_t last = below->count - 1;
            if (above->equals(i, below->key(last), below->recnos[last]))
                continue;
            std::memcpy(above->key(i), below->key(last), t.K());
            above->recnos[i] = below->recnos[last];
            markDirty(above);
            bump(t);
        }
        return {};
    }

    // --- the openers and the mark of a clean close ---------------------------

    // The mark: "TOLV", the state ('O' open, 'C' closed cleanly), three zero
    // bytes, the table's record count and the change counter at the clean
    // close. Bytes 32..47 of the file header lie in its reserved part.
    static constexpr size_t kMarkAt = 32;
    static constexpr size_t kMarkSize = 16;
    static constexpr uint64_t kOpenerLock = 0x7FFFFFFDu;

    // Before an opener's first change to the file: the file says it is
    // open for writing (once it does, the opener is the one to mark it
    // closed cleanly when it goes last).
    Status markOpen()
    {
        if (!attached || markedOpen || readOnly)
            return {};
        Status s = writeMark('O', 0);
        markedOpen = s.ok();
        return s;
    }

    Status writeMark(char state, uint32_t records)
    {
        unsigned char m[kMarkSize] = {'T', 'O', 'L', 'V'};
        m[4] = static_cast<unsigned char>(state);
        putLe32(m + 8, state == 'C' ? records : 0);
        putLe32(m + 12, state == 'C' ? counter : 0);
        if (std::memcmp(header.data() + kMarkAt, m, kMarkSize) == 0) {
            unsigned char now[kMarkSize];
            Status r = file.readAt(kMarkAt, now, kMarkSize);
            if (r && std::memcmp(now, m, kMarkSize) == 0)
                return {};
        }
        std::memcpy(header.data() + kMarkAt, m, kMarkSize);
        return file.writeAt(kMarkAt, m, kMarkSize);
    }

    // The mark the file holds says `state`.
    Status markSays(char state, bool &says)
    {
        unsigned char m[kMarkSize];
        Status s = file.readAt(kMarkAt, m, kMarkSize);
        says =
            s.ok() && std::memcmp(m, "TOLV", 4) == 0 && m[4] == static_cast<unsigned char>(state);
        return s;
    }

    Status closedCleanlyAt(uint32_t records, bool &clean)
    {
        clean = false;
        unsigned char m[kMarkSize];
        Status s = file.readAt(kMarkAt, m, kMarkSize);
        uint32_t now = 0;
        if (s)
            s = readCounter(now);
        if (s)
            clean = std::memcmp(m, "TOLVC", 5) == 0 && getLe32(m + 8) == records &&
                    getLe32(m + 12) == now;
        return s;
    }

    Status checkRoot(Tree &t)
    {
        if (!validPage(t.root))
            return corrupt("order " + t.info.name + ": bad root page",
                           t.root == kNone ? uint64_t(-1) : t.root);
        unsigned char p[kPageSize];
        Status s = file.readAt(t.root, p, kPageSize);
        if (!s)
            return s;
        Node n;
        n.keyLength = uint16_t(t.K());
        n.fill = t.fill;
        const bool leaf = getLe16(p) & 2;
        if (!(getLe16(p) & 1) || getLe32(p + 4) != kNone || getLe32(p + 8) != kNone ||
            !(leaf ? decodeLeaf(p, n) : decodeInterior(p, n)))
            return corrupt("order " + t.info.name + ": bad root page", t.root);
        return {};
    }

    // Before this opener takes a page from the free list, the list is made
    // sure of against the pages in use (`inUse`, from checkStructure on
    // `img`): another program that stopped in the middle of a split may
    // have put the list's head into a tree before writing the header that
    // takes it off. A list that reaches a page in use, leaves the file or
    // comes back on itself is made again from the pages nothing reaches.
    void settleFreeList(const std::vector<unsigned char> &img, const std::vector<uint8_t> &inUse)
    {
        std::vector<bool> listed(inUse.size(), false);
        bool sound = true;
        // Other programs end the list with zero.
        uint32_t p = freeHead;
        while (sound && p != kNone && p != 0) {
            sound = validPage(p) && !inUse[p / kPageSize] && !listed[p / kPageSize];
            if (sound) {
                listed[p / kPageSize] = true;
                p = getLe32(img.data() + p + 4);
            }
        }
        if (sound)
            return;
        freeHead = kNone;
        headerDirty = true;
        ++mods;
        changed = true;
        for (size_t i = inUse.size(); i-- > kHeaderSize / kPageSize;)
            if (!inUse[i])
                freePage(uint32_t(i * kPageSize));
    }

    // Runs `finish` inside an update that the lock attach holds covers, and
    // writes what it changed before that lock goes: the free list first
    // made sure of (settleFreeList), the bounds moved up, then what `finish`
    // inserts. With the table's journal they are one unit of it, begun here,
    // which `finish` makes (with writes of the table's own) under the
    // table's commit lock; a unit it leaves holds nothing to write. When
    // `finish` fails, nothing of it or of the free list is written.
    Status finishUnderLock(const std::vector<unsigned char> &img, const std::vector<uint8_t> &inUse,
                           const std::vector<BoundsMend> &mends,
                           const std::function<Status()> &finish)
    {
        const uint64_t before = mods;
        const bool unit = journal && !journal->active();
        if (unit)
            journal->begin();
        joinUnit();
        ++updateDepth;
        ++opSeq;
        settleFreeList(img, inUse);
        Status s;
        for (size_t i = 0; s && i < mends.size(); ++i)
            s = mendBounds(mends[i]);
        if (s && finish)
            s = finish();
        --updateDepth;
        if (!s) {
            if (unit && journal->active())
                journal->abandon(); // what the file holds is read again
            if (mods != before)
                discardChanges();
            return s;
        }
        if (unit && journal->active())
            s = journal->commit();
        else if (!journal && shared && !damaged)
            s = commit();
        return s;
    }

    // Said by a reader's `finish` (CdxFile::lacksKeys).
    bool lacksKeys = false;

    // A reader's `finish`: it reads the file under the lock attach holds
    // and changes nothing (the bounds found short stay as they are).
    Status verifyUnderLock(const std::function<Status()> &finish)
    {
        ++updateDepth;
        ++opSeq;
        Status s = finish();
        --updateDepth;
        return s;
    }

    bool heldByOtherOpeners() const
    {
        return shared && file.lockedByOthers(kOpenerLock, 1, File::LockKind::Exclusive);
    }

    Status attach(const CdxFile::RecordCounter &countRecords, const CdxFile::RecordTest &inProgress,
                  bool wholeCheck, bool &checked, const std::function<Status()> &finish,
                  const CdxFile::RecordTest &listedAgain)
    {
        checked = false;
        const File::LockKind kind = readOnly ? File::LockKind::Shared : File::LockKind::Exclusive;
        bool locked = false;
        lacksKeys = false;
        Status s;
        if (shared) {
            s = lockWait(kind);
            locked = s.ok();
            if (s)
                s = syncWithFile(kind, locked);
        }
        if (s && countRecords) {
            uint32_t records = 0;
            s = countRecords(records);
            bool trusted = false;
            if (s && !wholeCheck)
                trusted = heldByOtherOpeners();
            if (s && !wholeCheck && !trusted)
                s = closedCleanlyAt(records, trusted);
            if (s && !trusted) {
                checked = true;
                std::vector<unsigned char> img;
                std::vector<uint8_t> inUse;
                std::vector<bool> excused;
                std::vector<BoundsMend> mends;
                s = readImage(img);
                if (s)
                    s = checkStructure(img, records, inProgress, &inUse, &excused,
                                       readOnly ? CdxFile::RecordTest() : listedAgain);
                if (s)
                    s = checkKeys(img, &excused, &mends,
                                  readOnly ? CdxFile::RecordTest() : listedAgain);
                // Sound now: a mark left open by an opener that stopped is
                // this opener's to clear when it goes last.
                markedOpen = s.ok();
                if (s && !readOnly)
                    s = finishUnderLock(img, inUse, mends, finish);
                else if (s && finish)
                    s = verifyUnderLock(finish);
            }
        } else if (s) {
            markedOpen = true; // just built from the table
        }
        // Each tag's root page is read: a root that is not a page of the
        // tree is found now rather than by the first seek.
        for (size_t i = 0; s && i < tags.size(); ++i)
            s = checkRoot(*tags[i]);
        // A reader that found keys missing, which a writer is to add, does
        // not make the file sure for the next opener.
        if (s && shared && !(readOnly && lacksKeys))
            s = file.tryLock(kOpenerLock, 1, File::LockKind::Shared);
        attached = s.ok();
        if (locked)
            (void)file.unlock(kLockOffset, 1);
        return s;
    }

    Status detach(const CdxFile::RecordCounter &countRecords)
    {
        if (!open || !attached)
            return {};
        Status s;
        bool locked = false;
        if (shared && !readOnly) {
            // Busy: the file keeps its open mark, and the next opener checks it.
            locked = lockWait(File::LockKind::Exclusive).ok();
            if (locked)
                s = syncWithFile(File::LockKind::Exclusive, locked);
        }
        if (s && !shared && !readOnly && !damaged)
            s = commit();
        // What this opener wrote reaches the disk before any mark may say
        // the file was closed cleanly.
        if (s && markedOpen && !readOnly && file.changedSinceSync())
            s = file.sync();
        if (shared)
            (void)file.unlock(kOpenerLock, 1);
        attached = false;
        if (shared && !readOnly && !locked)
            return s;
        // The last opener marks the file closed cleanly, unless it is marked
        // open by another opener that stopped (the next opener checks it).
        bool clean = false;
        if (s && !readOnly && !damaged && !heldByOtherOpeners() && !markedOpen)
            s = markSays('C', clean);
        if (s && !readOnly && !damaged && !heldByOtherOpeners() && (markedOpen || clean)) {
            uint32_t records = 0;
            s = countRecords(records);
            if (s)
                s = writeMark('C', records);
        }
        markedOpen = false;
        if (locked)
            (void)file.unlock(kLockOffset, 1);
        return s;
    }

    // Throws away what was changed since the last commit after a failed
    // update, so that nothing half-done is ever written.
    void discardChanges()
    {
        damaged = true;
        Status s = loadAll();
        (void)s; // reads report the damage themselves
    }

    // --- locking ------------------------------------------------------------

    Status lockWait(File::LockKind kind)
    {
        Status s = file.lockWithin(kLockOffset, 1, kind, kLockWaitSeconds);
        if (s.code() == ErrorCode::Busy)
            return Status::error(ErrorCode::Busy,
                                 "Index file " + path + " is locked by another user");
        return s;
    }

    // A rebuilt file was renamed into our file's place: the new one is
    // opened and locked as the old one is, and the old one let go.
    Status reopenIfReplaced(File::LockKind kind)
    {
        struct stat named {
        }, held{};
        if (::stat(path.c_str(), &named) != 0 || ::fstat(file.descriptor(), &held) != 0 ||
            (named.st_ino == held.st_ino && named.st_dev == held.st_dev))
            return {};
        File fresh;
        Status s = fresh.open(path, readOnly ? File::Access::ReadOnly : File::Access::ReadWrite);
        if (s)
            s = fresh.lockWithin(kLockOffset, 1, kind, kLockWaitSeconds);
        if (s && attached)
            s = fresh.tryLock(kOpenerLock, 1, File::LockKind::Shared);
        if (!s)
            return s;
        file = std::move(fresh);
        counter = ~counter; // reload whatever the new file's counter says
        return {};
    }

    // Reloads when another station committed since we last looked. A reader
    // (holding the shared lock) that finds another station's unit left half
    // done lets go of the lock, has the unit undone under the table's commit
    // lock, and takes its lock again; `locked` turns false when that fails.
    Status syncWithFile(File::LockKind kind, bool &locked)
    {
        uint32_t now = 0;
        Status s = readCounter(now);
        if (!s || now == counter)
            return s;
        s = reopenIfReplaced(kind);
        if (!s)
            return s;
        if (journal && !inUnit && kind == File::LockKind::Shared) {
            bool hot = false;
            s = journal->isHot(hot);
            if (!s)
                return s;
            if (hot) {
                (void)file.unlock(kLockOffset, 1);
                const Status recovered = journal->recoverUnderLock();
                s = lockWait(kind);
                if (!s) {
                    locked = false;
                    return s;
                }
                if (!recovered)
                    return recovered;
            }
        }
        return loadAll();
    }

    struct ReadGuard {
        Impl *d = nullptr;
        bool locked = false;
        ~ReadGuard()
        {
            if (!d)
                return;
            d->maybeTrim();
            if (locked)
                (void)d->file.unlock(kLockOffset, 1);
        }
    };

    Status enterRead(ReadGuard &g)
    {
        g.d = this;
        ++opSeq; // a new operation: the nodes of the last one may be reused
        if (!shared || updateDepth > 0 || readLocked || unlockedRead)
            return {};
        Status s = lockWait(File::LockKind::Shared);
        if (!s)
            return s;
        g.locked = true;
        return syncWithFile(File::LockKind::Shared, g.locked);
    }

    Status beginRead()
    {
        if (!open)
            return notOpen();
        if (readDepth++ > 0 || !shared || updateDepth > 0)
            return {};
        Status s = lockWait(File::LockKind::Shared);
        if (!s) {
            --readDepth;
            return s;
        }
        readLocked = true;
        s = syncWithFile(File::LockKind::Shared, readLocked);
        if (!s)
            endRead();
        return s;
    }

    void endRead()
    {
        if (readDepth == 0 || --readDepth > 0)
            return;
        if (readLocked) {
            readLocked = false;
            (void)file.unlock(kLockOffset, 1);
        }
    }

    // Whether a read may be made without the lock: shared, no bracket open,
    // and the file's change counter is the one the pages in memory were read
    // at. Every writer moves the counter on under the exclusive lock, so the
    // pages in memory are the file as it was before any change still being
    // written; such a read never reads a page from the file.
    bool mayReadUnlocked()
    {
        if (!shared || updateDepth > 0 || readLocked || unlockedRead || damaged || inUnit)
            return false;
        uint32_t now = 0;
        return readCounter(now).ok() && now == counter;
    }

    Status beginUpdate()
    {
        if (!open)
            return notOpen();
        if (readOnly)
            return checkWritable();
        if (!shared)
            return {};
        joinUnit();
        if (updateDepth++ > 0 || unitLockHeld)
            return {}; // locked (and brought up to date) already
        Status s = lockWait(File::LockKind::Exclusive);
        bool locked = s.ok();
        if (s)
            s = syncWithFile(File::LockKind::Exclusive, locked);
        if (!s) {
            updateDepth = 0;
            if (locked)
                (void)file.unlock(kLockOffset, 1);
        }
        return s;
    }

    Status endUpdate()
    {
        if (!open)
            return notOpen();
        if (!shared || updateDepth == 0)
            return {};
        if (--updateDepth > 0)
            return {};
        if (inUnit) {
            // Written, and the lock let go, when the unit is made.
            unitLockHeld = true;
            return {};
        }
        Status s = damaged ? Status() : commit();
        Status u = file.unlock(kLockOffset, 1);
        return s ? u : s;
    }

    // --- navigation -----------------------------------------------------------

    // Walks to the next leaf with entries. Every step must go on in key
    // order (a link back to an earlier page, its own page among them, is
    // damage found at once), and a walk takes at most as many hops as the
    // file has pages.
    Status moveRightFrom(Tree &t, const Node *n, Pos &p, uint64_t &steps)
    {
        std::string lastKey;
        uint32_t lastRecno = 0;
        const bool ordered = n->count > 0;
        if (ordered) {
            lastKey.assign(n->key(n->count - 1), t.K());
            lastRecno = n->recnos[n->count - 1];
        }
        uint32_t from = n->page, page = n->right;
        while (page != kNone) {
            if (++steps > maxSteps())
                return corrupt("loop in sibling links", page);
            if (page == from)
                return corrupt("page linked to itself", page);
            Node *m = nullptr;
            Status s = getNode(t, page, m, true);
            if (!s)
                return s;
            if (!m->leaf)
                return corrupt("bad sibling link", page);
            if (m->count > 0) {
                if (ordered && !EntryGT{lastKey.data(), t.K(), lastRecno}(m->key(0), m->recnos[0]))
                    return corrupt("keys out of order across pages", page);
                p = {m, 0};
                return {};
            }
            from = page;
            page = m->right;
        }
        p = {};
        return {};
    }

    Status moveLeftFrom(Tree &t, const Node *n, Pos &p, uint64_t &steps)
    {
        std::string firstKey;
        uint32_t firstRecno = 0;
        const bool ordered = n->count > 0;
        if (ordered) {
            firstKey.assign(n->key(0), t.K());
            firstRecno = n->recnos[0];
        }
        uint32_t from = n->page, page = n->left;
        while (page != kNone) {
            if (++steps > maxSteps())
                return corrupt("loop in sibling links", page);
            if (page == from)
                return corrupt("page linked to itself", page);
            Node *m = nullptr;
            Status s = getNode(t, page, m);
            if (!s)
                return s;
            if (!m->leaf)
                return corrupt("bad sibling link", page);
            if (m->count > 0) {
                const uint32_t last = m->count - 1;
                if (ordered &&
                    EntryGE{firstKey.data(), t.K(), firstRecno}(m->key(last), m->recnos[last]))
                    return corrupt("keys out of order across pages", page);
                p = {m, last};
                return {};
            }
            from = page;
            page = m->left;
        }
        p = {};
        return {};
    }

    Status stepNext(Tree &t, Pos &p, uint64_t &steps)
    {
        if (p.idx + 1 < p.node->count) {
            ++p.idx;
            return {};
        }
        return moveRightFrom(t, p.node, p, steps);
    }

    Status stepPrev(Tree &t, Pos &p, uint64_t &steps)
    {
        if (p.idx > 0 && p.idx <= p.node->count) {
            --p.idx;
            return {};
        }
        return moveLeftFrom(t, p.node, p, steps);
    }

    Status edgeLeaf(Tree &t, bool leftmost, Node *&n)
    {
        Status s = getNode(t, t.root, n);
        for (size_t depth = 0; s && !n->leaf; ++depth) {
            if (n->count == 0)
                return corrupt("empty interior page", n->page);
            if (depth >= kMaxDepth)
                return corrupt("index tree too deep", n->page);
            s = getNode(t, n->children[leftmost ? 0 : n->count - 1], n);
        }
        return s;
    }

    Status first(Tree &t, Pos &p, uint64_t &steps)
    {
        Node *n = nullptr;
        Status s = edgeLeaf(t, true, n);
        if (!s)
            return s;
        if (n->count > 0) {
            p = {n, 0};
            return {};
        }
        return moveRightFrom(t, n, p, steps);
    }

    Status last(Tree &t, Pos &p, uint64_t &steps)
    {
        Node *n = nullptr;
        Status s = edgeLeaf(t, false, n);
        if (!s)
            return s;
        if (n->count > 0) {
            p = {n, n->count - 1};
            return {};
        }
        return moveLeftFrom(t, n, p, steps);
    }

    // First entry for which `pred` holds (entries before it all fail it).
    template <class Pred> Status lowerBound(Tree &t, const Pred &pred, Pos &p, uint64_t &steps)
    {
        Hop h;
        uint32_t page = t.root;
        Status s = hop(t, page, pred, false, h);
        for (size_t depth = 0; s && !h.leaf; ++depth) {
            if (depth >= kMaxDepth)
                return corrupt("index tree too deep", page);
            if (h.idx == h.count) {
                p = {};
                return {};
            }
            page = h.child;
            s = hop(t, page, pred, false, h);
        }
        if (!s)
            return s;
        Node *n = h.node;
        uint32_t i = lowerBoundIn(*n, pred);
        if (i < n->count) {
            p = {n, i};
            return {};
        }
        return moveRightFrom(t, n, p, steps);
    }

    // Last entry for which `after` fails (the entry before lowerBound(after)).
    template <class Pred> Status lastBefore(Tree &t, const Pred &after, Pos &p, uint64_t &steps)
    {
        Status s = lowerBound(t, after, p, steps);
        if (!s)
            return s;
        if (!p.node)
            return last(t, p, steps);
        return stepPrev(t, p, steps);
    }

    // --- updates --------------------------------------------------------------

    Status descendForUpdate(Tree &t, const char *key, uint32_t recno, Node *&leaf)
    {
        path_.clear();
        const EntryGE pred{key, t.K(), recno};
        Hop h;
        uint32_t page = t.root;
        Status s = hop(t, page, pred, true, h);
        while (s && !h.leaf) {
            if (h.count == 0)
                return corrupt("empty interior page", page);
            if (path_.size() >= kMaxDepth)
                return corrupt("index tree too deep", page);
            path_.push_back({h.node, h.idx, page});
            page = h.child;
            for (const Step &st : path_)
                if (st.page == page)
                    return corrupt("loop in index tree", page);
            s = hop(t, page, pred, true, h);
        }
        if (!s)
            return s;
        leaf = h.node;
        return {};
    }

    Status unlinkAndFree(Tree &t, Node *n)
    {
        Node *l = nullptr, *r = nullptr;
        Status s;
        if (n->left != kNone && !(s = getNode(t, n->left, l)))
            return s;
        if (n->right != kNone && !(s = getNode(t, n->right, r)))
            return s;
        if (l == n || r == n)
            return corrupt("bad sibling link", n->page);
        if (l) {
            l->right = n->right;
            markDirty(l);
        }
        if (r) {
            r->left = n->left;
            markDirty(r);
        }
        freePage(n->page);
        return {};
    }

    // Where to cut an overflowing leaf: two halves as even as possible, or
    // (when no two halves fit) as many full nodes as needed.
    void leafCuts(Node &n, std::vector<uint32_t> &cuts)
    {
        ensureStored(n);
        const uint32_t K = n.keyLength, c = n.count;
        std::vector<uint32_t> withPrev(c), alone(c), sum(c + 1, 0), maxLeft(c + 1, 0),
            maxRight(c + 1, 0);
        for (uint32_t i = 0; i < c; ++i) {
            withPrev[i] = K - n.dups[i] - n.trails[i];
            alone[i] = K - n.trails[i];
            sum[i + 1] = sum[i] + withPrev[i];
            maxLeft[i + 1] = std::max(maxLeft[i], n.recnos[i]);
        }
        for (uint32_t i = c; i-- > 0;)
            maxRight[i] = std::max(maxRight[i + 1], n.recnos[i]);
        uint32_t best = 0, bestSize = kNone;
        for (uint32_t m = 1; m < c; ++m) {
            uint32_t left = m * entryBytes(K, maxLeft[m]) + sum[m];
            uint32_t right = (c - m) * entryBytes(K, maxRight[m]) + alone[m] + sum[c] - sum[m + 1];
            if (left <= kLeafSpace && right <= kLeafSpace && std::max(left, right) < bestSize) {
                bestSize = std::max(left, right);
                best = m;
            }
        }
        cuts.clear();
        cuts.push_back(0);
        if (best) {
            cuts.push_back(best);
        } else {
            uint32_t start = 0, size = alone[0], maxR = n.recnos[0];
            for (uint32_t i = 1; i < c; ++i) {
                uint32_t r = std::max(maxR, n.recnos[i]);
                if ((i - start + 1) * entryBytes(K, r) + size + withPrev[i] > kLeafSpace) {
                    cuts.push_back(i);
                    start = i;
                    size = alone[i];
                    maxR = n.recnos[i];
                } else {
                    size += withPrev[i];
                    maxR = r;
                }
            }
        }
        cuts.push_back(c);
    }

    // Splits an overflowing node; `row` gets the node itself and its new
    // right neighbours, linked in. `added` is the entry just added, when one
    // was: added as the last entry of the last node of its level (appending
    // in key order), the node stays full and the new entry starts a new node.
    Status split(Tree &t, Node *n, std::vector<Node *> &row, int64_t added)
    {
        std::vector<uint32_t> cuts;
        const bool appended = n->right == kNone && added == int64_t(n->count) - 1;
        if (appended && (n->leaf || n->count - 1 <= interiorCapacity(t.K()))) {
            cuts = {0, n->count - 1, n->count};
        } else if (n->leaf) {
            leafCuts(*n, cuts);
        } else {
            const uint32_t cap = interiorCapacity(t.K());
            const uint32_t groups = (n->count + cap - 1) / cap;
            for (uint32_t j = 0; j <= groups; ++j)
                cuts.push_back(uint32_t(uint64_t(n->count) * j / groups));
        }
        if (cuts.size() < 3)
            return corrupt("page cannot be split", n->page);
        Node *oldRight = nullptr;
        if (n->right != kNone) {
            Status s = getNode(t, n->right, oldRight);
            if (!s)
                return s;
            if (oldRight == n)
                return corrupt("bad sibling link", n->page);
        }
        row.assign(1, n);
        for (size_t j = 1; j + 1 < cuts.size(); ++j) {
            Node *m = nullptr;
            Status s = newNode(t, n->leaf, m);
            if (!s)
                return s;
            row.push_back(m);
        }
        // Fill from the right so that each cut takes the tail of `n`.
        for (size_t j = cuts.size() - 2; j >= 1; --j)
            moveTail(*n, cuts[j], *row[j]);
        const uint32_t right = n->right;
        for (size_t j = 1; j < row.size(); ++j) {
            row[j]->left = row[j - 1]->page;
            row[j - 1]->right = row[j]->page;
        }
        row.back()->right = right;
        if (oldRight) {
            oldRight->left = row.back()->page;
            markDirty(oldRight);
        }
        markDirty(n);
        return {};
    }

    // Makes the nodes of `row` (one level, left to right) the children of a
    // new root, adding levels until one node holds them.
    Status growRoot(Tree &t, std::vector<Node *> row)
    {
        for (Node *p : row)
            p->root = false;
        const uint32_t cap = interiorCapacity(t.K());
        while (row.size() > 1) {
            const size_t groups = (row.size() + cap - 1) / cap;
            std::vector<Node *> up;
            for (size_t j = 0; j < groups; ++j) {
                Node *m = nullptr;
                Status s = newNode(t, false, m);
                if (!s)
                    return s;
                const size_t from = row.size() * j / groups, to = row.size() * (j + 1) / groups;
                for (size_t i = from; i < to; ++i) {
                    const Node *c = row[i];
                    interiorInsert(*m, m->count, c->key(c->count - 1), c->recnos[c->count - 1],
                                   c->page);
                }
                if (!up.empty()) {
                    m->left = up.back()->page;
                    up.back()->right = m->page;
                }
                up.push_back(m);
            }
            row.swap(up);
        }
        row[0]->root = true;
        markDirty(row[0]);
        setRoot(t, row[0]->page);
        return {};
    }

    Status settleRoot(Tree &t, std::vector<Node *> &row)
    {
        if (row.size() > 1)
            return growRoot(t, row);
        Node *r = row[0];
        while (!r->leaf && r->count == 1) {
            Node *c = nullptr;
            Status s = getNode(t, r->children[0], c);
            if (!s)
                return s;
            if (c == r)
                return corrupt("loop in index tree", r->page);
            c->root = true;
            c->left = c->right = kNone;
            markDirty(c);
            setRoot(t, c->page);
            freePage(r->page);
            r = c;
        }
        if (!r->leaf && r->count == 0) {
            r->leaf = true;
            r->keys.clear();
            r->recnos.clear();
            r->children.clear();
            r->dups.clear();
            r->trails.clear();
            r->storedKnown = true;
            r->stored = r->maxRecno = 0;
            markDirty(r);
        }
        return {};
    }

    // After a change to `node` (the leaf at the end of path_), fixes what the
    // change broke on the way up: overflow (split), emptiness (unlink and
    // free), and the parent's copy of the node's last entry.
    // `added`: where an entry was inserted into `node`, -1 after a delete.
    Status settle(Tree &t, Node *node, int64_t added)
    {
        std::vector<Node *> &row = row_;
        for (size_t level = path_.size();; --level) {
            row.clear();
            const bool isRoot = level == 0;
            Status s;
            if (node->count == 0 && !isRoot)
                s = unlinkAndFree(t, node);
            else if (overflows(*node))
                s = split(t, node, row, added);
            else
                row.push_back(node);
            if (!s)
                return s;
            if (isRoot)
                return settleRoot(t, row);
            Step &st = path_[level - 1];
            if (!st.node && row.size() == 1 && !findNode(st.page)) {
                // The parent was only passed through: while its entry still
                // names the node's last entry, it is not decoded at all.
                if (const unsigned char *buf = slots.find(st.page)) {
                    const uint32_t K = t.K();
                    const unsigned char *e = interiorEntry(buf, K, st.idx);
                    const Node *f = row[0];
                    if (st.idx < getLe16(buf + 2) && getBe32(e + K) == f->recnos[f->count - 1] &&
                        std::memcmp(e, f->key(f->count - 1), K) == 0)
                        return {};
                }
            }
            Node *parent = nullptr;
            s = stepNode(t, st, parent);
            if (!s)
                return s;
            if (st.idx >= parent->count)
                return corrupt("bad interior page", parent->page);
            bool changedHere = false;
            if (row.empty()) {
                interiorErase(*parent, st.idx);
                changedHere = true;
            } else {
                const Node *f = row[0];
                const char *lastKey = f->key(f->count - 1);
                const uint32_t lastRecno = f->recnos[f->count - 1];
                if (!parent->equals(st.idx, lastKey, lastRecno)) {
                    std::memcpy(parent->key(st.idx), lastKey, t.K());
                    parent->recnos[st.idx] = lastRecno;
                    changedHere = true;
                }
                for (size_t j = 1; j < row.size(); ++j) {
                    const Node *p = row[j];
                    interiorInsert(*parent, st.idx + uint32_t(j), p->key(p->count - 1),
                                   p->recnos[p->count - 1], p->page);
                    changedHere = true;
                }
            }
            if (!changedHere)
                return {};
            markDirty(parent);
            node = parent;
            added = row.size() > 1 ? int64_t(st.idx + row.size() - 1) : -1;
        }
    }

    Status insert(Tree &t, const char *key, uint32_t recno)
    {
        const uint32_t K = t.K();
        if (t.info.unique) {
            Pos p;
            uint64_t steps = 0;
            Status s = lowerBound(t, PrefixGE{key, K}, p, steps);
            if (!s)
                return s;
            if (p.node && std::memcmp(p.node->key(p.idx), key, K) == 0)
                return {};
        }
        Node *leaf = nullptr;
        Status s = descendForUpdate(t, key, recno, leaf);
        if (!s)
            return s;
        const uint32_t i = lowerBoundIn(*leaf, EntryGE{key, K, recno});
        if (i < leaf->count && leaf->equals(i, key, recno))
            return {};
        const bool wasClean = leaf->seq == leaf->imageSeq;
        leafInsert(*leaf, i, key, recno);
        markDirty(leaf);
        if (wasClean) {
            leaf->undoSeq = leaf->seq;
            leaf->undoIdx = i;
        }
        bump(t);
        return settle(t, leaf, i);
    }

    Status erase(Tree &t, const char *key, uint32_t recno, const std::string &tagName)
    {
        const uint32_t K = t.K();
        Node *leaf = nullptr;
        Status s = descendForUpdate(t, key, recno, leaf);
        if (!s)
            return s;
        const uint32_t i = lowerBoundIn(*leaf, EntryGE{key, K, recno});
        if (i >= leaf->count || !leaf->equals(i, key, recno))
            return Status::error(ErrorCode::NotFound, "The key of record " + std::to_string(recno) +
                                                          " is not in tag " + tagName +
                                                          " of index file " + path);
        // Nothing changed the leaf since it was clean but the insert of this
        // very entry: taking it out again restores what the file holds.
        const bool undoesInsert = leaf->undoSeq == leaf->seq && leaf->undoIdx == i;
        leafErase(*leaf, i);
        markDirty(leaf);
        if (undoesInsert)
            leaf->imageSeq = leaf->seq;
        bump(t);
        return settle(t, leaf, -1);
    }

    // Runs an update and, when it failed after changing something, throws the
    // uncommitted changes away.
    // A change of keys: leaves are decoded with their counts from now on,
    // and the caches grow no more than a writer's sizes (what they hold
    // already stays).
    void useWriterBudgets()
    {
        keysChanged = true;
        if (writerBudgets)
            return;
        writerBudgets = true;
        slots.setBudget(kWriterPageCacheBudget);
        decodedCap = std::max(kWriterDecodedPages, pool.size());
    }

    template <class F> Status mutate(F &&f)
    {
        joinUnit();
        ++opSeq;
        const uint64_t before = mods;
        Status s = f();
        if (!s && mods != before) {
            discardChanges();
            // In a unit nothing reached the file: the unit is abandoned.
            if (inUnit)
                damaged = false;
        }
        maybeTrim();
        return s;
    }

    // --- bulk build -------------------------------------------------------------

    // Frees the pages of a tag's tree. Interior pages are read (and checked);
    // leaves are freed from their parents' pointers. A damaged tree is left
    // as it is (its pages are lost rather than freed wrongly).
    void freeTree(Tree &t)
    {
        Node *n = nullptr;
        size_t depth = 0;
        if (!getNode(t, t.root, n))
            return;
        while (!n->leaf) {
            if (n->count == 0 || ++depth > kMaxDepth || !getNode(t, n->children[0], n))
                return;
        }
        std::vector<uint32_t> level{t.root}, all;
        std::unordered_set<uint32_t> seen{t.root};
        for (size_t d = 0; d < depth; ++d) {
            std::vector<uint32_t> below;
            for (uint32_t page : level) {
                if (!getNode(t, page, n) || n->leaf)
                    return;
                for (uint32_t c : n->children) {
                    if (!seen.insert(c).second || (d + 1 == depth && !validPage(c)))
                        return;
                    below.push_back(c);
                }
            }
            all.insert(all.end(), level.begin(), level.end());
            level.swap(below);
        }
        all.insert(all.end(), level.begin(), level.end());
        for (uint32_t page : all)
            freePage(page);
    }

    // The entries of a buffer held in memory, sorted, in order.
    struct SortedBuffer {
        const CdxKeyBuffer &buf;
        const std::vector<SortItem> &items;
        size_t i = 0;
        // The keys in sorted order are scattered over the buffer: they are
        // copied out a block at a time in a tight loop (many cache misses in
        // flight at once), then packed into leaves from there.
        static constexpr size_t kBlock = size_t(1) << 15;
        std::vector<char> block;
        size_t blockFrom = 0, blockTo = 0;

        SortedBuffer(const CdxKeyBuffer &b, const std::vector<SortItem> &sorted)
            : buf(b), items(sorted), block(std::min(sorted.size(), kBlock) * b.keyLength)
        {
        }
        bool more() const { return i < items.size(); }
        uint32_t recno() const { return items[i].recno; }
        const char *key()
        {
            const size_t K = buf.keyLength, m = items.size();
            if (i >= blockTo) {
                blockFrom = i;
                blockTo = std::min(m, i + kBlock);
                const char *src = buf.keys.data();
                for (size_t j = blockFrom; j < blockTo; ++j) {
                    if (j + kPrefetch < blockTo) {
                        const char *ahead = src + size_t(items[j + kPrefetch].index) * K;
                        __builtin_prefetch(ahead);
                        __builtin_prefetch(ahead + K - 1);
                    }
                    std::memcpy(block.data() + (j - blockFrom) * K,
                                src + size_t(items[j].index) * K, K);
                }
            }
            return block.data() + (i - blockFrom) * K;
        }
        Status next()
        {
            ++i;
            return {};
        }
    };

    Status build(Tree &t, CdxKeyBuffer &buf, uint32_t &root)
    {
        if (!buf.runs.empty()) {
            // Spilled: what is still held becomes the last run, and the runs
            // are merged as they are written.
            Status s = buf.size() > 0 ? buf.spillRun(*buf.spill) : Status();
            RunMerge merge(*buf.spill, buf.runs, t.K(), t.info.unique);
            if (s)
                s = merge.start();
            return s ? writeTree(t, merge, root) : s;
        }
        const uint32_t K = t.K();
        const size_t n = buf.size();
        // The sort arrays are kept from tag to tag of one build (fresh memory
        // costs a page fault and clearing per page); flush releases them.
        std::vector<SortItem> &items = sortItems_;
        sortBuffer(buf, 0, n, items, sortTmp_);
        // An entry given twice is kept once (as insertKey does); a unique tag
        // keeps the first record of each key.
        {
            const bool unique = t.info.unique;
            size_t out = 0;
            for (size_t i = 0; i < n; ++i) {
                if (out > 0 && (unique || items[out - 1].recno == items[i].recno) &&
                    std::memcmp(buf.keys.data() + size_t(items[out - 1].index) * K,
                                buf.keys.data() + size_t(items[i].index) * K, K) == 0)
                    continue;
                items[out++] = items[i];
            }
            items.resize(out);
        }
        SortedBuffer sorted(buf, items);
        return writeTree(t, sorted, root);
    }

    // Writes a tag's tree bottom-up from its entries in order: full leaves
    // left to right, then the interior levels.
    template <class Entries> Status writeTree(Tree &t, Entries &entries, uint32_t &root)
    {
        const uint32_t K = t.K();
        slots.clear(); // the pages written below go around the page cache
        BatchWriter writer(file);
        unsigned char page[kPageSize];
        Node node;
        node.keyLength = uint16_t(K);
        node.fill = t.fill;
        node.keys.resize(size_t(kLeafSpace / 3) * K); // room for the most entries a leaf takes
        std::vector<char> upKeys;
        std::vector<uint32_t> upRecnos, upPages;

        uint32_t at = 0;
        Status s = allocPage(at);
        if (!s)
            return s;
        uint32_t prev = kNone;
        do {
            node.recnos.clear();
            node.dups.clear();
            node.trails.clear();
            node.count = 0;
            uint32_t stored = 0, maxR = 0, bytes = entryBytes(K, 0);
            while (entries.more()) {
                const char *key = entries.key();
                const uint32_t r = entries.recno();
                uint32_t dup, trail;
                countsOf(node.count ? node.key(node.count - 1) : nullptr, key, K, t.fill, dup,
                         trail);
                const uint32_t st = K - dup - trail;
                const uint32_t newBytes = r > maxR ? entryBytes(K, r) : bytes;
                if (node.count > 0 && (node.count + 1) * newBytes + stored + st > kLeafSpace)
                    break;
                std::memcpy(node.key(node.count), key, K);
                node.recnos.push_back(r);
                node.dups.push_back(uint8_t(dup));
                node.trails.push_back(uint8_t(trail));
                ++node.count;
                stored += st;
                maxR = std::max(maxR, r);
                bytes = newBytes;
                if (!(s = entries.next()))
                    return s;
            }
            uint32_t next = kNone;
            if (entries.more() && !(s = allocPage(next)))
                return s;
            node.page = at;
            node.left = prev;
            node.right = next;
            node.root = prev == kNone && next == kNone;
            if (!encodeLeaf(node, page))
                return Status::error(ErrorCode::Corrupt, "Index file " + path + ": leaf overflows");
            if (!(s = writer.add(at, page)))
                return s;
            if (node.count > 0) {
                upKeys.insert(upKeys.end(), node.key(node.count - 1), node.key(node.count - 1) + K);
                upRecnos.push_back(node.recnos.back());
            } else {
                upKeys.insert(upKeys.end(), K, t.fill);
                upRecnos.push_back(0);
            }
            upPages.push_back(at);
            prev = at;
            at = next;
        } while (entries.more());

        node.leaf = false;
        const uint32_t cap = interiorCapacity(K);
        while (upPages.size() > 1) {
            const size_t count = upPages.size(), groups = (count + cap - 1) / cap;
            std::vector<uint32_t> pages(groups);
            for (uint32_t &p : pages)
                if (!(s = allocPage(p)))
                    return s;
            std::vector<char> nextKeys;
            std::vector<uint32_t> nextRecnos;
            for (size_t j = 0; j < groups; ++j) {
                const size_t from = j * cap, to = std::min(count, from + cap);
                node.page = pages[j];
                node.left = j > 0 ? pages[j - 1] : kNone;
                node.right = j + 1 < groups ? pages[j + 1] : kNone;
                node.root = groups == 1;
                node.count = uint32_t(to - from);
                node.keys.assign(upKeys.begin() + ptrdiff_t(from * K),
                                 upKeys.begin() + ptrdiff_t(to * K));
                node.recnos.assign(upRecnos.begin() + ptrdiff_t(from),
                                   upRecnos.begin() + ptrdiff_t(to));
                node.children.assign(upPages.begin() + ptrdiff_t(from),
                                     upPages.begin() + ptrdiff_t(to));
                encodeInterior(node, page);
                if (!(s = writer.add(pages[j], page)))
                    return s;
                nextKeys.insert(nextKeys.end(), node.key(node.count - 1),
                                node.key(node.count - 1) + K);
                nextRecnos.push_back(node.recnos.back());
            }
            upKeys.swap(nextKeys);
            upRecnos.swap(nextRecnos);
            upPages.swap(pages);
        }
        root = upPages[0];
        return writer.flush();
    }

    static void initHeader(unsigned char *h, uint32_t root, uint16_t keyLength,
                           unsigned char options, bool descending, const std::string &keyExpr,
                           const std::string &forExpr)
    {
        std::memset(h, 0, kHeaderSize);
        putLe32(h + kHdrRoot, root);
        putLe32(h + kHdrFree, kNone);
        putLe16(h + kHdrKeyLength, keyLength);
        h[kHdrOptions] = options;
        h[kHdrSignature] = 1;
        putLe16(h + kHdrOrder, descending ? 1 : 0);
        putLe16(h + kHdrKeyOffset, 0);
        putLe16(h + kHdrKeyPool, uint16_t(keyExpr.size() + 1));
        putLe16(h + kHdrForOffset, uint16_t(keyExpr.size() + 1));
        putLe16(h + kHdrForPool, uint16_t(forExpr.size() + 1));
        std::memcpy(h + kHdrPool, keyExpr.data(), keyExpr.size());
        std::memcpy(h + kHdrPool + keyExpr.size() + 1, forExpr.data(), forExpr.size());
    }

    Status addTag(const CdxTagInfo &in, CdxKeyBuffer &buf, int &tagNumber)
    {
        CdxTagInfo info = in;
        info.name = tagNameOf(in.name);
        const int existing = findTag(info.name);
        Tree *t;
        std::unique_ptr<Tree> fresh;
        if (existing >= 0) {
            t = tags[size_t(existing)].get();
            freeTree(*t);
        } else {
            fresh = std::make_unique<Tree>();
            t = fresh.get();
            uint64_t at = (fileSize + kPageSize - 1) / kPageSize * kPageSize;
            if (at + kHeaderSize > 0xFFFFFE00u)
                return Status::error(ErrorCode::Overflow, "Index file " + path + " is full");
            t->header = uint32_t(at);
            fileSize = at + kHeaderSize;
            headerPages.insert(t->header);
            headerPages.insert(t->header + kPageSize);
            ++mods;
            changed = true;
        }
        t->info = info;
        t->fill = fillFor(info.keyType);
        t->root = kNone;
        uint32_t root = 0;
        Status s = build(*t, buf, root);
        if (!s)
            return s;
        unsigned char options = kOptCompact | kOptCompound;
        if (info.unique)
            options |= kOptUnique;
        if (!info.forExpr.empty())
            options |= kOptFor;
        initHeader(t->raw.data(), root, info.keyLength, options, info.descending, info.keyExpr,
                   info.forExpr);
        setRoot(*t, root);
        bump(*t);
        if (fresh) {
            std::string key = info.name;
            key.resize(dir.K(), ' ');
            s = insert(dir, key.data(), t->header);
            if (!s)
                return s;
            tags.push_back(std::move(fresh));
            tagNumber = int(tags.size() - 1);
        } else {
            tagNumber = existing;
        }
        return {};
    }

    int findTag(std::string_view name) const
    {
        const std::string want = tagNameOf(name);
        if (want.empty())
            return -1;
        for (size_t i = 0; i < tags.size(); ++i)
            if (tags[i]->info.name == want)
                return int(i);
        return -1;
    }

    // A fresh file image: header with an empty directory root leaf at 1024.
    Status writeEmpty()
    {
        initHeader(header.data(), kHeaderSize, kTagNameLength,
                   kOptCompact | kOptCompound | kOptStructural, false, "", "");
        putLe32(header.data() + kHdrCounter, counter);
        unsigned char page[kPageSize];
        Node root;
        root.keyLength = kTagNameLength;
        root.root = true;
        encodeLeaf(root, page);
        Status s = writeAt(0, header.data(), kHeaderSize);
        if (s)
            s = writeAt(kHeaderSize, page, kPageSize);
        return s;
    }
};

// ---------------------------------------------------------------------------

void CdxKeyBuffer::add(std::string_view key, uint32_t recno)
{
    if (key.size() != keyLength) {
        bad = true;
        return;
    }
    const size_t at = keys.size();
    if (at + key.size() <= keys.capacity()) {
        // The usual case in a build (the buffer was reserved): a plain copy.
        keys.resize(at + key.size());
        std::memcpy(keys.data() + at, key.data(), key.size());
    } else {
        keys.insert(keys.end(), key.begin(), key.end());
    }
    recnos.push_back(recno);
}

void CdxKeyBuffer::addPadded(std::string_view text, char fill, uint32_t recno)
{
    const size_t at = keys.size(), used = std::min<size_t>(text.size(), keyLength);
    keys.resize(at + keyLength);
    std::memcpy(keys.data() + at, text.data(), used);
    std::memset(keys.data() + at + used, fill, keyLength - used);
    recnos.push_back(recno);
}

void CdxKeyBuffer::reserve(size_t count)
{
    keys.reserve(count * keyLength);
    recnos.reserve(count);
    adviseLargePages(keys.data(), keys.capacity());
    adviseLargePages(recnos.data(), recnos.capacity() * sizeof(uint32_t));
}

size_t CdxKeyBuffer::bytesPerEntry(uint16_t keyLength)
{
    // The key and its record number, and the sort's two items.
    return size_t(keyLength) + sizeof(uint32_t) + 2 * sizeof(SortItem);
}

Status CdxKeyBuffer::spillRun(CdxSpill &to)
{
    std::vector<SortItem> items, tmp;
    Run run;
    Status s = writeRun(to, 0, size(), items, tmp, run);
    if (!s)
        return s;
    spill = &to;
    runs.push_back(run);
    keys.clear();
    recnos.clear();
    return {};
}

Status CdxKeyBuffer::writeRun(CdxSpill &to, size_t from, size_t count, std::vector<SortItem> &items,
                              std::vector<SortItem> &tmp, Run &run) const
{
    const uint32_t K = keyLength;
    sortBuffer(*this, from, count, items, tmp);
    const size_t E = runEntryBytes(K);
    uint64_t offset = 0;
    Status s = to.reserve(uint64_t(count) * E, offset);
    if (!s)
        return s;
    run = {offset, count};
    constexpr size_t kWriteBytes = size_t(256) << 10;
    std::vector<char> out(std::min(count, std::max<size_t>(1, kWriteBytes / E)) * E);
    size_t used = 0;
    for (size_t i = 0; i < count; ++i) {
        if (i + kPrefetch < count)
            __builtin_prefetch(keys.data() + size_t(items[i + kPrefetch].index) * K);
        std::memcpy(out.data() + used, keys.data() + size_t(items[i].index) * K, K);
        std::memcpy(out.data() + used + K, &items[i].recno, 4);
        used += E;
        if (used == out.size() || i + 1 == count) {
            if (!(s = to.write(offset, out.data(), used)))
                return s;
            offset += used;
            used = 0;
        }
    }
    return {};
}

size_t CdxBuildMemory::bytes() const
{
    return size_t(32) << 20;
}

struct CdxSpill::Lock {
    std::mutex mutex;
};

CdxSpill::CdxSpill(std::string besidePath)
    : beside_(std::move(besidePath)), lock_(std::make_unique<Lock>())
{
}

CdxSpill::~CdxSpill()
{
    if (fd_ >= 0)
        ::close(fd_);
    if (!path_.empty())
        (void)::unlink(path_.c_str());
}

// The runs are scratch: nothing of them needs to reach the disk or outlive
// the build, so the file goes around the engine's file layer (and what it
// tells its observers).
Status CdxSpill::openFile()
{
    const size_t slash = beside_.find_last_of('/');
    const std::string folder = slash == std::string::npos ? "." : beside_.substr(0, slash + 1);
#ifdef O_TMPFILE
    fd_ = ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (fd_ >= 0)
        return {};
#endif
    // A file system without unnamed files: a name of its own beside the
    // index, taken away again by the destructor.
    std::string name = beside_ + ".XXXXXX";
    fd_ = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd_ < 0)
        return Status::error(ErrorCode::Io, "Cannot make a temporary file beside " + beside_ +
                                                ": " + std::strerror(errno));
    path_ = name;
    return {};
}

Status CdxSpill::reserve(uint64_t size, uint64_t &offset)
{
    std::lock_guard<std::mutex> hold(lock_->mutex);
    if (fd_ < 0) {
        Status s = openFile();
        if (!s)
            return s;
    }
    offset = size_;
    size_ += size;
    return {};
}

Status CdxSpill::write(uint64_t offset, const void *data, size_t size)
{
    const char *p = static_cast<const char *>(data);
    while (size > 0) {
        const ssize_t r = ::pwrite(fd_, p, size, off_t(offset));
        if (r < 0 && errno == EINTR)
            continue;
        if (r <= 0)
            return Status::error(ErrorCode::Io, "Cannot write the temporary file beside " +
                                                    beside_ + ": " + std::strerror(errno));
        p += r;
        offset += uint64_t(r);
        size -= size_t(r);
    }
    return {};
}

Status CdxSpill::read(uint64_t offset, void *data, size_t size) const
{
    char *p = static_cast<char *>(data);
    while (size > 0) {
        const ssize_t r = ::pread(fd_, p, size, off_t(offset));
        if (r < 0 && errno == EINTR)
            continue;
        if (r < 0)
            return Status::error(ErrorCode::Io, "Cannot read the temporary file beside " + beside_ +
                                                    ": " + std::strerror(errno));
        if (r == 0)
            return Status::error(ErrorCode::Corrupt,
                                 "The temporary file beside " + beside_ + " is short");
        p += r;
        offset += uint64_t(r);
        size -= size_t(r);
    }
    return {};
}

CdxFile::CdxFile() : d_(std::make_unique<Impl>())
{
    d_->slots.setBudget(kPageCacheBudget);
}

CdxFile::~CdxFile()
{
    (void)close();
}

Status CdxFile::create(const std::string &path)
{
    (void)close();
    d_->path = path;
    Status s = d_->file.create(path);
    if (!s)
        return s;
    d_->counter = 0;
    s = d_->writeEmpty();
    if (s)
        s = d_->loadAll();
    if (!s) {
        d_->file.close();
        d_->resetState();
        return s;
    }
    d_->open = true;
    d_->readOnly = false;
    d_->shared = false;
    d_->damaged = false;
    d_->file.setSoleWriter(true);
    return {};
}

Status CdxFile::open(const std::string &path, bool readOnly, bool shared)
{
    (void)close();
    d_->path = path;
    Status s = d_->file.open(path, readOnly ? File::Access::ReadOnly : File::Access::ReadWrite);
    if (!s)
        return s;
    d_->readOnly = readOnly;
    d_->shared = shared;
    d_->writerBudgets = d_->keysChanged = false;
    d_->decodedCap = kDecodedPages;
    d_->slots.setBudget(kPageCacheBudget);
    d_->damaged = false;
    d_->updateDepth = 0;
    if (shared) {
        s = d_->lockWait(File::LockKind::Shared);
        if (s) {
            s = d_->loadAll();
            (void)d_->file.unlock(kLockOffset, 1);
        }
    } else {
        s = d_->loadAll();
    }
    if (!s) {
        d_->file.close();
        d_->resetState();
        return s;
    }
    // Opened for this station alone: the file's length follows our writes.
    if (!shared && !readOnly)
        d_->file.setSoleWriter(true);
    d_->open = true;
    return {};
}

Status CdxFile::close()
{
    if (!d_->open)
        return {};
    Status s;
    if (d_->shared) {
        if (d_->updateDepth > 0) {
            d_->updateDepth = 1;
            s = d_->endUpdate();
        }
    } else if (!d_->readOnly && !d_->damaged) {
        s = d_->commit();
    }
    d_->file.close();
    d_->resetState();
    d_->releaseBuildScratch();
    d_->open = false;
    d_->attached = false;
    d_->markedOpen = false;
    return s;
}

bool CdxFile::isOpen() const
{
    return d_->open;
}

const std::string &CdxFile::path() const
{
    return d_->path;
}

bool CdxFile::isFile(const std::string &path) const
{
    return d_->open && d_->file.isFile(path);
}

int CdxFile::tagCount() const
{
    return int(d_->tags.size());
}

const CdxTagInfo &CdxFile::tagInfo(int tag) const
{
    static const CdxTagInfo none;
    const Tree *t = d_->tree(tag);
    return t ? t->info : none;
}

void CdxFile::setTagKeyType(int tag, char keyType)
{
    Tree *t = d_->tree(tag);
    if (!t || !(keyType == 'C' || keyType == 'N' || keyType == 'D' || keyType == 'L'))
        return;
    t->info.keyType = keyType;
    if (fillFor(keyType) == t->fill)
        return;
    // Cached pages of the tag were decoded with the other fill byte.
    if (d_->writeDirtyNodes())
        d_->clearCache();
    t->fill = fillFor(keyType);
    d_->bump(*t);
}

int CdxFile::findTag(std::string_view name) const
{
    return d_->findTag(name);
}

namespace
{
// Brackets a single update call in shared mode when the caller did not.
template <class F> Status bracketed(CdxFile &f, bool needed, F &&op)
{
    if (!needed)
        return op();
    Status s = f.beginUpdate();
    if (!s)
        return s;
    s = op();
    Status e = f.endUpdate();
    return s ? e : s;
}
} // namespace

Status CdxFile::addTag(const CdxTagInfo &info, CdxKeyBuffer &&entries, int &tagNumber)
{
    tagNumber = -1;
    Impl &d = *d_;
    Status s = d.checkWritable();
    if (!s)
        return s;
    auto invalid = [&](const std::string &why) {
        return Status::error(ErrorCode::InvalidArgument,
                             "Cannot add tag " + info.name + " to " + d.path + ": " + why);
    };
    const std::string name = tagNameOf(info.name);
    if (name.empty() || name.find('\0') != std::string::npos)
        return invalid("the tag needs a name");
    if (info.keyLength < 1 || info.keyLength > 240)
        return invalid("key length must be 1 to 240");
    if (!(info.keyType == 'C' || info.keyType == 'N' || info.keyType == 'D' || info.keyType == 'L'))
        return invalid("unknown key type");
    const bool spilled = !entries.runs.empty();
    if (entries.bad || ((entries.size() > 0 || spilled) && entries.keyLength != info.keyLength) ||
        entries.keys.size() != entries.recnos.size() * entries.keyLength ||
        (spilled && !entries.spill))
        return invalid("keys of the wrong length");
    if (info.keyExpr.size() + info.forExpr.size() + 2 > kHeaderSize - kHdrPool ||
        info.keyExpr.find('\0') != std::string::npos ||
        info.forExpr.find('\0') != std::string::npos)
        return invalid("expressions too long");
    CdxKeyBuffer buf = std::move(entries);
    buf.keyLength = info.keyLength;
    return bracketed(*this, d.shared && d.updateDepth == 0,
                     [&] { return d.mutate([&] { return d.addTag(info, buf, tagNumber); }); });
}

void CdxFile::lacksKeys()
{
    d_->lacksKeys = true;
}

Status CdxFile::insertKey(int tag, std::string_view key, uint32_t recno)
{
    Impl &d = *d_;
    Status s = d.checkWritable();
    if (!s)
        return s;
    if (!d.tree(tag))
        return d.badTag(tag);
    if (key.size() != d.tree(tag)->K())
        return Status::error(ErrorCode::InvalidArgument, "Key of the wrong length for tag " +
                                                             d.tree(tag)->info.name + " of " +
                                                             d.path);
    return bracketed(*this, d.shared && d.updateDepth == 0, [&] {
        Tree *t = d.tree(tag); // a reload may have changed the tags
        if (!t || t->K() != key.size())
            return d.badTag(tag);
        d.useWriterBudgets();
        return d.mutate([&] { return d.insert(*t, key.data(), recno); });
    });
}

Status CdxFile::deleteKey(int tag, std::string_view key, uint32_t recno)
{
    Impl &d = *d_;
    Status s = d.checkWritable();
    if (!s)
        return s;
    if (!d.tree(tag))
        return d.badTag(tag);
    if (key.size() != d.tree(tag)->K())
        return Status::error(ErrorCode::InvalidArgument, "Key of the wrong length for tag " +
                                                             d.tree(tag)->info.name + " of " +
                                                             d.path);
    return bracketed(*this, d.shared && d.updateDepth == 0, [&] {
        Tree *t = d.tree(tag);
        if (!t || t->K() != key.size())
            return d.badTag(tag);
        d.useWriterBudgets();
        return d.mutate([&] { return d.erase(*t, key.data(), recno, t->info.name); });
    });
}

Status CdxFile::flush()
{
    Impl &d = *d_;
    if (!d.open)
        return d.notOpen();
    d.releaseBuildScratch();
    if (d.shared || d.readOnly || d.damaged)
        return {};
    return d.commit();
}

void CdxFile::setJournal(Journal *journal)
{
    d_->journal = journal;
    d_->unitHook.d = d_.get();
}

bool CdxFile::hasUnwrittenChanges() const
{
    return d_->open && d_->changed;
}

bool CdxFile::changedSinceSync() const
{
    const Impl &d = *d_;
    return d.open && !d.readOnly && d.file.changedSinceSync();
}

File &CdxFile::file()
{
    return d_->file;
}

Status CdxFile::sync()
{
    Impl &d = *d_;
    if (!d.open)
        return d.notOpen();
    if (d.readOnly || !d.file.changedSinceSync())
        return {};
    return d.file.sync();
}

Status CdxFile::checkStructure(uint32_t records, const RecordTest &inProgress)
{
    Impl &d = *d_;
    if (!d.open)
        return d.notOpen();
    Status s = d.beginRead();
    if (!s)
        return s;
    s = d.checkStructure(records, inProgress);
    d.endRead();
    return s;
}

Status CdxFile::checkKeys(uint32_t records, const RecordTest &inProgress)
{
    Impl &d = *d_;
    if (!d.open)
        return d.notOpen();
    Status s = d.beginRead();
    if (!s)
        return s;
    std::vector<unsigned char> img;
    s = d.readImage(img);
    if (s)
        s = d.checkStructure(img, records, inProgress);
    if (s)
        s = d.checkKeys(img);
    d.endRead();
    return s;
}

Status CdxFile::attach(const RecordCounter &countRecords, const RecordTest &inProgress,
                       bool wholeCheck, bool &checked, const std::function<Status()> &finish,
                       const RecordTest &listedAgain)
{
    checked = false;
    if (!d_->open)
        return d_->notOpen();
    return d_->attach(countRecords, inProgress, wholeCheck, checked, finish, listedAgain);
}

Status CdxFile::detach(const RecordCounter &countRecords)
{
    return d_->detach(countRecords);
}

Status CdxFile::markReplaced()
{
    Impl &d = *d_;
    if (!d.open || !d.shared || d.readOnly)
        return {};
    Status s = beginUpdate();
    if (!s)
        return s;
    d.headerDirty = true;
    d.changed = true;
    return endUpdate();
}

Status CdxFile::beginUpdate()
{
    return d_->beginUpdate();
}

Status CdxFile::endUpdate()
{
    return d_->endUpdate();
}

Status CdxFile::beginRead()
{
    return d_->beginRead();
}

void CdxFile::endRead()
{
    d_->endRead();
}

// ---------------------------------------------------------------------------

CdxCursor::CdxCursor(CdxFile &file, int tag) : file_(&file), tag_(tag) {}

namespace
{

// What every cursor call needs: the file, its read lock and the tag's tree.
struct CursorScope {
    CdxFile::Impl *d = nullptr;
    Tree *t = nullptr;
    CdxFile::Impl::ReadGuard guard;
};

} // namespace

#define CDX_ENTER(scope)                                                                           \
    CursorScope scope;                                                                             \
    if (!file_)                                                                                    \
        return Status::error(ErrorCode::InvalidArgument, "The cursor has no index file");          \
    scope.d = file_->d_.get();                                                                     \
    if (!scope.d->open)                                                                            \
        return scope.d->notOpen();                                                                 \
    if (Status s_ = scope.d->enterRead(scope.guard); !s_)                                          \
        return s_;                                                                                 \
    scope.t = scope.d->tree(tag_);                                                                 \
    if (!scope.t)                                                                                  \
        return scope.d->badTag(tag_);

// Cursor state changes, kept together so that every path records the
// version and node generation it saw.
struct CdxCursorAccess {
    static void at(CdxCursor &c, CursorScope &sc, const Pos &p);
    static void off(CdxCursor &c, CursorScope &sc, bool end);
};

Status CdxCursor::positionEdge(bool firstEntry)
{
    CDX_ENTER(sc);
    steps_ = 0;
    Pos p;
    const bool physFirst = firstEntry != sc.t->info.descending;
    Status s = physFirst ? sc.d->first(*sc.t, p, steps_) : sc.d->last(*sc.t, p, steps_);
    if (!s)
        return s;
    if (p.node)
        CdxCursorAccess::at(*this, sc, p);
    else
        CdxCursorAccess::off(*this, sc, true);
    return {};
}

Status CdxCursor::move(bool forward)
{
    CDX_ENTER(sc);
    CdxFile::Impl *d = sc.d;
    Tree &t = *sc.t;
    if (forward != forward_)
        steps_ = 0; // the loop guard counts hops in one direction
    forward_ = forward;
    switch (state_) {
    case State::None:
        return Status::error(ErrorCode::NotPositioned, "The index cursor is not positioned");
    case State::End:
        if (forward)
            return {};
        break;
    case State::Begin:
        if (!forward)
            return {};
        break;
    case State::Valid:
        break;
    }
    const bool desc = t.info.descending;
    Pos p;
    Status s;
    if (state_ != State::Valid) {
        // From an edge: the first entry (forward from the beginning) or the
        // last one (backward from the end).
        steps_ = 0;
        s = forward != desc ? d->first(t, p, steps_) : d->last(t, p, steps_);
        if (!s)
            return s;
        if (p.node)
            CdxCursorAccess::at(*this, sc, p);
        else
            CdxCursorAccess::off(*this, sc, forward);
        return {};
    }
    bool exact = true;
    if (version_ == t.version && node_ && node_->gen == nodeGen_ && node_->page == page_) {
        node_->ref = true;
        node_->op = d->opSeq;
        p = {node_, idx_};
    } else {
        Node *n = nullptr;
        if (version_ == t.version && d->getNode(t, page_, n) && n->leaf && idx_ < n->count &&
            n->equals(idx_, key_.data(), recno_)) {
            p = {n, idx_};
        } else {
            // The tag changed: find the entry again, or where it was.
            steps_ = 0;
            const EntryGE ge{key_.data(), key_.size(), recno_};
            const EntryGT gt{key_.data(), key_.size(), recno_};
            s = desc ? d->lastBefore(t, gt, p, steps_) : d->lowerBound(t, ge, p, steps_);
            if (!s)
                return s;
            exact = p.node && p.node->equals(p.idx, key_.data(), recno_);
            if (!p.node) {
                // Nothing at or after it.
                if (forward) {
                    CdxCursorAccess::off(*this, sc, true);
                    return {};
                }
                s = desc ? d->first(t, p, steps_) : d->last(t, p, steps_);
                if (!s)
                    return s;
                if (p.node)
                    CdxCursorAccess::at(*this, sc, p);
                else
                    CdxCursorAccess::off(*this, sc, false);
                return {};
            }
            if (forward && !exact) {
                CdxCursorAccess::at(*this, sc, p);
                return {};
            }
        }
    }
    s = forward != desc ? d->stepNext(t, p, steps_) : d->stepPrev(t, p, steps_);
    if (!s)
        return s;
    if (p.node)
        CdxCursorAccess::at(*this, sc, p);
    else
        CdxCursorAccess::off(*this, sc, forward);
    return {};
}

// Shared files: a cursor call is made first without the index lock when
// nothing changed since the pages in memory were read (one read of the
// change counter instead of a lock, a read and an unlock), and again under
// the lock when it needs a page that is not in memory. A call changes the
// cursor only once it has found its place, so the second try starts from
// where the first one did.
template <class Op> Status CdxCursor::tryUnlocked(Op &&op)
{
    CdxFile::Impl *d = file_ && file_->d_ ? file_->d_.get() : nullptr;
    if (d && d->open && d->mayReadUnlocked()) {
        const uint64_t steps = steps_;
        const bool forward = forward_;
        d->unlockedRead = true;
        d->missed = false;
        Status s = op();
        d->unlockedRead = false;
        if (!d->missed)
            return s;
        d->missed = false;
        steps_ = steps;
        forward_ = forward;
    }
    return op();
}

Status CdxCursor::first()
{
    return tryUnlocked([this] { return positionEdge(true); });
}

Status CdxCursor::last()
{
    return tryUnlocked([this] { return positionEdge(false); });
}

// A file held exclusively whose tag has not changed since the cursor found
// its entry, the next entry in the same page: the step is taken there, as
// move() takes it, without the rest of a cursor call.
bool CdxCursor::stepInPage(bool forward)
{
    if (state_ != State::Valid || !file_)
        return false;
    CdxFile::Impl *d = file_->d_.get();
    if (!d->open || d->shared)
        return false;
    const Tree *t = d->tree(tag_);
    Node *n = node_;
    if (!t || version_ != t->version || !n || n->gen != nodeGen_ || n->page != page_ || !n->leaf)
        return false;
    uint32_t i = idx_;
    if (forward != t->info.descending) {
        if (i + 1 >= n->count)
            return false;
        ++i;
    } else {
        if (i == 0 || i > n->count)
            return false;
        --i;
    }
    if (forward != forward_)
        steps_ = 0;
    forward_ = forward;
    n->ref = true;
    n->op = ++d->opSeq;
    idx_ = i;
    if (key_.size() == n->keyLength)
        std::memcpy(key_.data(), n->key(i), n->keyLength);
    else
        key_.assign(n->key(i), n->keyLength);
    recno_ = n->recnos[i];
    return true;
}

Status CdxCursor::next()
{
    if (stepInPage(true))
        return {};
    return tryUnlocked([this] { return move(true); });
}

Status CdxCursor::prev()
{
    if (stepInPage(false))
        return {};
    return tryUnlocked([this] { return move(false); });
}

Status CdxCursor::seek(std::string_view key, bool &found)
{
    return tryUnlocked([&] { return seekOnce(key, found); });
}

Status CdxCursor::seekEntry(std::string_view key, uint32_t recno)
{
    return tryUnlocked([&] { return seekEntryOnce(key, recno); });
}

Status CdxCursor::seekLast(std::string_view key, bool &found)
{
    return tryUnlocked([&] { return seekLastOnce(key, found); });
}

Status CdxCursor::seekOnce(std::string_view key, bool &found)
{
    found = false;
    CDX_ENTER(sc);
    steps_ = 0;
    const size_t K = sc.t->K();
    const size_t size = std::min(key.size(), K);
    Pos p;
    Status s;
    if (key.size() > K) {
        // Longer than any key: nothing equals it, a key with its first K bytes
        // sorts before it.
        const PrefixGT gt{key.data(), K};
        s = sc.t->info.descending ? sc.d->lastBefore(*sc.t, gt, p, steps_)
                                  : sc.d->lowerBound(*sc.t, gt, p, steps_);
    } else if (sc.t->info.descending) {
        s = sc.d->lastBefore(*sc.t, PrefixGT{key.data(), size}, p, steps_);
    } else {
        s = sc.d->lowerBound(*sc.t, PrefixGE{key.data(), size}, p, steps_);
    }
    if (!s)
        return s;
    if (!p.node) {
        CdxCursorAccess::off(*this, sc, true);
        return {};
    }
    found = key.size() <= K && std::memcmp(p.node->key(p.idx), key.data(), size) == 0;
    CdxCursorAccess::at(*this, sc, p);
    return {};
}

Status CdxCursor::seekEntryOnce(std::string_view key, uint32_t recno)
{
    CDX_ENTER(sc);
    steps_ = 0;
    const size_t size = std::min(key.size(), size_t(sc.t->K()));
    Pos p;
    Status s = sc.t->info.descending
                   ? sc.d->lastBefore(*sc.t, EntryGT{key.data(), size, recno}, p, steps_)
                   : sc.d->lowerBound(*sc.t, EntryGE{key.data(), size, recno}, p, steps_);
    if (!s)
        return s;
    if (p.node)
        CdxCursorAccess::at(*this, sc, p);
    else
        CdxCursorAccess::off(*this, sc, true);
    return {};
}

Status CdxCursor::seekLastOnce(std::string_view key, bool &found)
{
    found = false;
    CDX_ENTER(sc);
    steps_ = 0;
    const size_t size = key.size();
    Pos p;
    Status s;
    if (size <= sc.t->K()) {
        s = sc.t->info.descending ? sc.d->lowerBound(*sc.t, PrefixGE{key.data(), size}, p, steps_)
                                  : sc.d->lastBefore(*sc.t, PrefixGT{key.data(), size}, p, steps_);
        if (!s)
            return s;
        found = p.node && std::memcmp(p.node->key(p.idx), key.data(), size) == 0;
    }
    if (found)
        CdxCursorAccess::at(*this, sc, p);
    else
        CdxCursorAccess::off(*this, sc, true);
    return {};
}

// ---------------------------------------------------------------------------
// Relative positions: where an entry stands in its tag, estimated from the
// pages on the path from the root to it, and the entry at such a place.

namespace
{

// The entries under one page at each depth of the tree (the root at depth
// 0), taken from the first page at every depth: each page is taken to hold
// as many entries as those do. `under[d]` is the entries below one entry of
// a page at depth d (1 at the leaves).
Status treeShape(CdxFile::Impl &d, Tree &t, std::vector<double> &under)
{
    std::vector<double> counts;
    Node *n = nullptr;
    Status s = d.getNode(t, t.root, n);
    for (size_t depth = 0; s; ++depth) {
        if (depth >= kMaxDepth)
            return d.corrupt("index tree too deep", n->page);
        counts.push_back(std::max<double>(1, n->count));
        if (n->leaf || n->count == 0)
            break;
        s = d.getNode(t, n->children[0], n);
    }
    if (!s)
        return s;
    under.assign(counts.size(), 1);
    for (size_t depth = counts.size() - 1; depth-- > 0;)
        under[depth] = under[depth + 1] * counts[depth + 1];
    return {};
}

// The estimated number of entries before the entry (key, recno), or before
// the last entry of the tree when `key` is null, in physical order.
Status rankIn(CdxFile::Impl &d, Tree &t, const std::vector<double> &under, const char *key,
              size_t keySize, uint32_t recno, double &rank)
{
    rank = 0;
    const EntryGE ge{key, keySize, recno};
    Node *n = nullptr;
    Status s = d.getNode(t, t.root, n);
    for (size_t depth = 0; s; ++depth) {
        if (depth >= kMaxDepth)
            return d.corrupt("index tree too deep", n->page);
        const uint32_t count = n->count;
        if (count == 0)
            return {};
        const uint32_t i = key ? std::min(lowerBoundIn(*n, ge), count - 1) : count - 1;
        rank += double(i) * (depth < under.size() ? under[depth] : 1.0);
        if (n->leaf)
            return {};
        s = d.getNode(t, n->children[i], n);
    }
    return s;
}

// The entry at the estimated rank `rank` (entries before it) of the tree in
// physical order.
Status entryAtRank(CdxFile::Impl &d, Tree &t, const std::vector<double> &under, double rank, Pos &p,
                   uint64_t &steps)
{
    Node *n = nullptr;
    Status s = d.getNode(t, t.root, n);
    for (size_t depth = 0; s; ++depth) {
        if (depth >= kMaxDepth)
            return d.corrupt("index tree too deep", n->page);
        const uint32_t count = n->count;
        const double each = depth < under.size() ? under[depth] : 1.0;
        if (n->leaf) {
            if (count == 0)
                return rank <= 0 ? d.moveRightFrom(t, n, p, steps) : d.moveLeftFrom(t, n, p, steps);
            p = {n, uint32_t(std::clamp(std::lround(rank / each), 0L, long(count - 1)))};
            return {};
        }
        if (count == 0)
            return d.corrupt("empty interior page", n->page);
        const auto i = uint32_t(std::clamp(std::floor(rank / each), 0.0, double(count - 1)));
        rank = std::max(0.0, rank - double(i) * each);
        s = d.getNode(t, n->children[i], n);
    }
    return s;
}

} // namespace

Status CdxCursor::position(double &fraction)
{
    return tryUnlocked([&] { return positionOnce(fraction); });
}

Status CdxCursor::seekPosition(double fraction)
{
    return tryUnlocked([&] { return seekPositionOnce(fraction); });
}

Status CdxCursor::positionOnce(double &fraction)
{
    fraction = 0;
    CDX_ENTER(sc);
    if (state_ == State::None)
        return Status::error(ErrorCode::NotPositioned, "The index cursor is not positioned");
    if (state_ != State::Valid) {
        fraction = state_ == State::End ? 1 : 0;
        return {};
    }
    std::vector<double> under;
    double rank = 0, last = 0;
    Status s = treeShape(*sc.d, *sc.t, under);
    if (s)
        s = rankIn(*sc.d, *sc.t, under, key_.data(), key_.size(), recno_, rank);
    if (s)
        s = rankIn(*sc.d, *sc.t, under, nullptr, 0, 0, last);
    if (!s)
        return s;
    const double physical = last > 0 ? std::clamp(rank / last, 0.0, 1.0) : 0.0;
    fraction = sc.t->info.descending ? 1 - physical : physical;
    return {};
}

Status CdxCursor::seekPositionOnce(double fraction)
{
    CDX_ENTER(sc);
    steps_ = 0;
    const double physical = std::clamp(sc.t->info.descending ? 1 - fraction : fraction, 0.0, 1.0);
    std::vector<double> under;
    double last = 0;
    Status s = treeShape(*sc.d, *sc.t, under);
    if (s)
        s = rankIn(*sc.d, *sc.t, under, nullptr, 0, 0, last);
    Pos p;
    if (s)
        s = entryAtRank(*sc.d, *sc.t, under, physical * last, p, steps_);
    if (!s)
        return s;
    if (p.node)
        CdxCursorAccess::at(*this, sc, p);
    else
        CdxCursorAccess::off(*this, sc, true);
    return {};
}

void CdxCursorAccess::at(CdxCursor &c, CursorScope &sc, const Pos &p)
{
    c.state_ = CdxCursor::State::Valid;
    c.node_ = p.node;
    c.page_ = p.node->page;
    c.idx_ = p.idx;
    c.key_.assign(p.node->key(p.idx), p.node->keyLength);
    c.recno_ = p.node->recnos[p.idx];
    c.version_ = sc.t->version;
    c.nodeGen_ = p.node->gen;
}

void CdxCursorAccess::off(CdxCursor &c, CursorScope &sc, bool end)
{
    c.state_ = end ? CdxCursor::State::End : CdxCursor::State::Begin;
    c.node_ = nullptr;
    c.key_.clear();
    c.recno_ = 0;
    c.version_ = sc.t->version;
    c.nodeGen_ = 0;
}

#undef CDX_ENTER

} // namespace xbase

template <> xbase::CdxBuildMemory &defaultService<xbase::CdxBuildMemory>()
{
    static xbase::CdxBuildMemory memory;
    return memory;
}
