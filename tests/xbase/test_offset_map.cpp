// The ordered map the file layer keeps its held writes in, against std::map:
// keys in clusters far apart (empty buckets between them) and on the edges
// of buckets, inserted and erased at random, found and walked both ways.
#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>
#include <map>
#include <random>
#include <vector>

#include "xbase/offset_map.h"

using namespace xbase;

namespace
{

using Map = OffsetMap<int>;
using Model = std::map<uint64_t, int>;

// The map holds what the model holds, in order, walked forward from begin()
// and backward from end().
void expectSame(const Map &m, const Model &model)
{
    using Entries = std::vector<std::pair<uint64_t, int>>;
    Entries forward, backward;
    for (const auto &e : m)
        forward.emplace_back(e.first, e.second);
    for (auto it = m.end(); it != m.begin();) {
        --it;
        backward.emplace_back(it->first, it->second);
    }
    const Entries want(model.begin(), model.end());
    EXPECT_EQ(forward, want);
    EXPECT_EQ(Entries(backward.rbegin(), backward.rend()), want);
}

} // namespace

TEST(OffsetMapTest, FindsInsertsAndErasesLikeAnOrderedMap)
{
    std::mt19937_64 rng(7);
    // Clusters at the start, a few buckets on, far on, and near 4 GB; and
    // keys on the edges of buckets.
    const uint64_t bases[] = {0, 5u << 16, 40u << 20, (uint64_t(1) << 32) - (3u << 16)};
    auto key = [&]() -> uint64_t {
        const uint64_t base = bases[rng() % 4];
        switch (rng() % 3) {
        case 0:
            return base + (rng() % 8) * 65536 + (rng() % 2 ? 0 : 65535);
        default:
            return base + rng() % (3 * 65536);
        }
    };
    Map m;
    Model model;
    expectSame(m, model);
    EXPECT_TRUE(m.lower_bound(0) == m.end());
    for (int step = 0; step < 20000; ++step) {
        const uint64_t k = key();
        if (rng() % 3) {
            const int v = int(rng() % 1000);
            auto it = m.emplace_hint(m.end(), k, v);
            model.emplace(k, v);
            ASSERT_EQ(it->first, k);
            ASSERT_EQ(it->second, model.at(k)); // a key there already keeps its value
        } else {
            auto want = model.lower_bound(k);
            auto it = m.lower_bound(k);
            if (want == model.end()) {
                ASSERT_TRUE(it == m.end());
                continue;
            }
            ASSERT_EQ(it->first, want->first);
            auto next = m.erase(it);
            auto wantNext = model.erase(want);
            if (wantNext == model.end())
                ASSERT_TRUE(next == m.end());
            else
                ASSERT_EQ(next->first, wantNext->first);
        }
        const uint64_t probe = key();
        for (const bool upper : {false, true}) {
            auto want = upper ? model.upper_bound(probe) : model.lower_bound(probe);
            auto it = upper ? m.upper_bound(probe) : m.lower_bound(probe);
            if (want == model.end()) {
                ASSERT_TRUE(it == m.end());
                if (!model.empty()) {
                    ASSERT_EQ(std::prev(it)->first, model.rbegin()->first);
                }
                continue;
            }
            ASSERT_EQ(it->first, want->first);
            if (want != model.begin())
                ASSERT_EQ(std::prev(it)->first, std::prev(want)->first);
            else
                ASSERT_TRUE(it == m.begin());
        }
        if (step % 1000 == 0)
            expectSame(m, model);
    }
    expectSame(m, model);
    Map other;
    other.swap(m);
    expectSame(other, model);
    expectSame(m, {});
    other.clear();
    expectSame(other, {});
}
