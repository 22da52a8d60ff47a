#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <memory>
#include <random>

#include "engine/physics/IdIndex.h"

namespace {

using engine::IdIndex;

// Ids that share a home slot (multiples of the table size) and runs that wrap around the end of the table
// are where backward-shift removal goes wrong; check against a std::map through many inserts and removals.
TEST(IdIndex, MatchesAMapThroughCollidingInsertsAndRemovals) {
    std::mt19937 rng(7);
    for (const std::uint32_t stride : {1u, 16u, 64u, 1024u}) {
        IdIndex<int> index;
        std::map<std::uint32_t, int> model;
        for (int step = 0; step < 4000; ++step) {
            const std::uint32_t id = 1 + (rng() % 200) * stride + (rng() % 3);
            if (rng() % 3 == 0) {
                EXPECT_EQ(index.Erase(id), model.erase(id) == 1) << "stride " << stride << " id " << id;
            } else {
                index.Insert(id, step);
                model[id] = step;
            }
            ASSERT_EQ(index.Size(), model.size());
        }
        for (std::uint32_t id = 1; id < 200 * stride + 3; ++id) {
            const int* found = index.Find(id);
            const auto it = model.find(id);
            ASSERT_EQ(found != nullptr, it != model.end()) << "stride " << stride << " id " << id;
            if (found) {
                EXPECT_EQ(*found, it->second);
            }
        }
        std::size_t visited = 0;
        index.ForEach([&](std::uint32_t id, int& value) {
            ++visited;
            EXPECT_EQ(model.at(id), value);
        });
        EXPECT_EQ(visited, model.size());
    }
}

TEST(IdIndex, OwnsMovedValuesAndRejectsTheNoneId) {
    IdIndex<std::unique_ptr<int>> index;
    for (std::uint32_t id = 1; id <= 100; ++id) index.Insert(id, std::make_unique<int>(static_cast<int>(id)));
    const int* kept = index.Find(100)->get();
    for (std::uint32_t id = 1; id < 100; ++id) EXPECT_TRUE(index.Erase(id));
    EXPECT_FALSE(index.Erase(5));
    ASSERT_NE(index.Find(100), nullptr);
    EXPECT_EQ(index.Find(100)->get(), kept);  // the record itself never moves, only its owner
    EXPECT_EQ(index.Find(0), nullptr);
    EXPECT_THROW(index.Insert(0, nullptr), std::invalid_argument);
}

}  // namespace
