/*
 * Checks how a requested level number becomes a scene, first as plain arithmetic and then through
 * the two containers that use it. The arithmetic tests need no engine: a table of worked cases,
 * then a sweep over counts, starts and levels. The SceneListEngine tests start an engine over a
 * temporary content folder, build lists whose levels are child objects, either by code or from a
 * levels file, and collect logged errors for checking. The last tests cover the array-based asset,
 * whose element 0 is not a level, so its limits differ by one from those of the list.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Transform.h"
#include "scene_list/SceneList.h"
#include "scene_list/SceneListScriptable.h"
#include "support/EngineTestConfig.h"

namespace {

namespace fs = std::filesystem;

// The repetition rule alone, over lists of any length.
struct RepeatCase {
    // The rows fill these by position, in an order that differs from the arguments of
    // RepeatedSceneNo, which takes level, count, start.
    int32_t count, start, level, expected;
};

// A level up to the count stays as it is. Past it, the expected values follow level % (count -
// start) + start, with the whole level number in the remainder: for 20 levels from 5, level 21
// gives 21 % 15 + 5 = 11, so the first repeat lands on 11 and not on 5.
TEST(SceneListRepeat, MapsLevelsPastTheEndOntoTheLaterPart) {
    const RepeatCase cases[] = {
        // 20 levels, repeat from 5: 21..29 -> 11..19, 30 -> 5, 31..35 -> 6..10, 36..44 -> 11..19, 45 -> 5.
        {20, 5, 1, 1},
        {20, 5, 20, 20},
        {20, 5, 21, 11},
        {20, 5, 29, 19},
        {20, 5, 30, 5},
        {20, 5, 31, 6},
        {20, 5, 35, 10},
        {20, 5, 36, 11},
        {20, 5, 44, 19},
        {20, 5, 45, 5},
        {20, 5, 1000, 1000 % 15 + 5},
        // -1 starts at a third of the count.
        {10, -1, 11, 7},
        {10, -1, 10, 10},
        {9, -1, 10, 7},
        // A start at or past the end is kept below it (it used to divide by zero or a negative number).
        {5, 5, 6, 4},
        {5, 5, 7, 4},
        {3, 5, 4, 2},
        {3, 5, 100, 2},
        {4, 40, 9, 3},
        // A start below 1 would map some levels to level 0.
        {4, 0, 8, 3},
        {4, -7, 8, 3},
        {2, -1, 4, 1},
        {2, -1, 3, 1},
        // One level plays again and again.
        {1, 5, 1, 1},
        {1, 5, 2, 1},
        {1, -1, 7, 1},
    };
    for (const RepeatCase& c : cases)
        EXPECT_EQ(kel::SceneList::RepeatedSceneNo(c.level, c.count, c.start), c.expected)
            << "count " << c.count << ", start " << c.start << ", level " << c.level;
}

TEST(SceneListRepeat, EveryLevelOfEveryListFindsALevelOfIt) {
    // The starts cover the -1 default, values below 1, values inside the list, and values at or
    // past the end for the counts swept below.
    const int32_t starts[] = {-1, -5, 0, 1, 2, 3, 5, 8, 19, 20, 21, 100};
    for (int32_t count = 1; count <= 22; ++count)
        for (int32_t start : starts)
            for (int32_t level = 1; level <= 250; ++level) {
                const int32_t got = kel::SceneList::RepeatedSceneNo(level, count, start);
                ASSERT_GE(got, 1) << count << " " << start << " " << level;
                ASSERT_LE(got, count) << count << " " << start << " " << level;
                // The remainder is at most count - start - 1, so adding the start reaches count -
                // 1 at the highest. A list of one level is left out because its only level is also
                // its last.
                if (level > count && count > 1) {
                    ASSERT_LT(got, count) << "the last level plays only once";
                }
            }
}

// Gives each test its own engine and content folder. Errors logged while the test runs collect in
// `errors`, which the log callback fills through `this`.
class SceneListEngine : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes that run at the same time out of each other's
        // folder; the removal below clears what an earlier process with the same id may have left.
        content = fs::temp_directory_path() / ("pawpath_scene_list_" + std::to_string(::getpid()));
        fs::remove_all(content);
        fs::create_directories(content / "levels");
        engine::EngineConfig config = enginetest::HeadlessConfig();
        config.contentRoot = content;
        config.dataDir = content / "data";
        eng = std::make_unique<engine::Engine>(config);
        kel::RegisterSceneListComponents();
        logId = engine::Log::Subscribe([this](engine::LogLevel level, std::string_view text) {
            // Lines below Error are dropped, so a test can count errors without ordinary log lines
            // getting in.
            if (level < engine::LogLevel::Error) return;
            std::lock_guard lock(logMutex);
            errors.emplace_back(text);
        });
    }
    void TearDown() override {
        // Unsubscribing comes first, so lines logged while the engine shuts down no longer reach
        // the callback.
        engine::Log::Unsubscribe(logId);
        eng.reset();
        fs::remove_all(content);
    }
    void Write(const std::string& relative, const std::string& text) {
        std::ofstream(content / relative, std::ios::trunc) << text;
    }
    // A list that reads its nodes from levelsFile when it wakes, as one set up in a scene file does.
    kel::SceneList& ListFromFile(const std::string& levelsFile, const std::string& name = "List") {
        engine::GameObject& go = engine::GameObject::Create(name);
        // The object is kept inactive until levelsFile is set, because the list reads the file on
        // waking; woken earlier, it would find no path.
        go.SetActive(false);
        auto& list = go.AddComponent<kel::SceneList>();
        list.levelsFile = levelsFile;
        go.SetActive(true);
        return list;
    }
    // Builds the list by code, without a levels file. The scene files named here are never
    // written: the tests only compare the paths.
    kel::SceneList& MakeList(int count) {
        auto& list = engine::GameObject::Create("List").AddComponent<kel::SceneList>();
        for (int i = 1; i <= count; ++i)
            list.AddNode("L" + std::to_string(i), "levels/L" + std::to_string(i) + ".json");
        return list;
    }
    // Returns a copy made under the lock, so the caller can inspect it while further lines arrive.
    std::vector<std::string> Errors() {
        std::lock_guard lock(logMutex);
        return errors;
    }

    fs::path content;
    std::unique_ptr<engine::Engine> eng;
    std::uint64_t logId = 0;
    std::mutex logMutex;
    std::vector<std::string> errors;
};

TEST_F(SceneListEngine, GetSceneNumbersTheNodeAndRepeatFindsTheChild) {
    kel::SceneList& list = MakeList(20);
    ASSERT_EQ(list.GetSceneCount(), 20);
    // Child 3 is level 4, since children count from 0 and levels from 1. The wrong number planted
    // here shows that GetScene writes the node's number afresh.
    list.GetTransform().GetChild(3).GetGameObject().GetComponent<kel::SceneNode>()->levelNo = 99;
    kel::SceneNode* four = list.GetScene(4);
    ASSERT_NE(four, nullptr);
    EXPECT_EQ(four->levelNo, 4);
    EXPECT_EQ(four->sceneRef.scenePath, "levels/L4.json");

    // Level 20 is still inside the list and plays itself; 21 is the first to repeat, as 21 % 15 +
    // 5 = 11.
    EXPECT_EQ(list.GetSceneRepeat(20, 5)->sceneRef.scenePath, "levels/L20.json");
    EXPECT_EQ(list.GetSceneRepeat(21, 5)->sceneRef.scenePath, "levels/L11.json");
    // 30 % 15 + 5 = 5, so the node found is the fifth child and is numbered 5.
    kel::SceneNode* thirty = list.GetSceneRepeat(30, 5);
    EXPECT_EQ(thirty->sceneRef.scenePath, "levels/L5.json");
    EXPECT_EQ(thirty->levelNo, 5) << "the node carries the list's number, not the requested one";

    const std::vector<kel::SceneNode*> all = list.Iterate();
    ASSERT_EQ(all.size(), 20u);
    for (std::size_t i = 0; i < all.size(); ++i)
        EXPECT_EQ(all[i]->sceneRef.scenePath, "levels/L" + std::to_string(i + 1) + ".json");
}

TEST_F(SceneListEngine, NumbersWithoutAChildThrowAndAChildWithoutANodeIsNone) {
    kel::SceneList& list = MakeList(3);
    // The plain object becomes the fourth child. It takes up a level number although it has no
    // SceneNode, so level 4 gives null and callers must check for it.
    engine::GameObject::Create("Plain").GetTransform().SetParent(&list.GetTransform());
    EXPECT_EQ(list.GetScene(4), nullptr);
    EXPECT_EQ(list.Iterate().back(), nullptr);
    // With four children, 5 is the first number past the end, while 0 and -3 lie below the first
    // level.
    for (int32_t n : {0, -3, 5}) EXPECT_THROW(list.GetScene(n), std::out_of_range) << n;
    EXPECT_THROW(list.GetSceneRepeat(0, 5), std::out_of_range);

    // With no children there is nothing to repeat, so even level 1 throws.
    auto& empty = engine::GameObject::Create("Empty").AddComponent<kel::SceneList>();
    EXPECT_THROW(empty.GetSceneRepeat(1, 5), std::out_of_range);
    try {
        empty.GetScene(1);
    } catch (const std::out_of_range& e) {
        EXPECT_NE(std::string(e.what()).find("got 1"), std::string::npos) << e.what();
    }
}

TEST_F(SceneListEngine, WakingBuildsTheNodesFromTheLevelsFileOnce) {
    Write("levels/levels.json", R"({"levels": ["levels/A.json", "levels/B.json", "levels/C.json"]})");
    kel::SceneList& list = ListFromFile("levels/levels.json", "Original");
    ASSERT_EQ(list.GetSceneCount(), 3);
    EXPECT_EQ(list.GetScene(2)->sceneRef.scenePath, "levels/B.json");

    // The original already has three child nodes, and the clone gets copies of them along with the
    // levelsFile path. If the clone read the file again on waking, it would count six.
    engine::GameObject& copy = engine::Instantiate(list.GetGameObject());
    EXPECT_EQ(copy.GetComponent<kel::SceneList>()->GetSceneCount(), 3)
        << "a clone keeps its copied nodes only";
    EXPECT_TRUE(Errors().empty());
}

TEST_F(SceneListEngine, ABrokenLevelsFileIsLoggedWithTheFieldAndGivesNoLevels) {
    struct Case {
        const char* text;
        const char* mentions;
    };
    // The first two rows share a message: one text is cut off, the other is valid JSON whose root
    // is an array. In the row with the 7, one bad entry discards the good path before it too, so
    // the list stays empty.
    const Case cases[] = {
        {"{\"levels\": [\"levels/A.json\",", "expected a JSON object"},
        {"[\"levels/A.json\"]", "expected a JSON object"},
        {"{\"scenes\": []}", "levels: expected an array"},
        {"{\"levels\": \"levels/A.json\"}", "levels: expected an array"},
        {"{\"levels\": [\"levels/A.json\", 7]}", "levels[1]: expected a scene path"},
        {"{\"levels\": [\"\"]}", "levels[0]: expected a scene path"},
    };
    int i = 0;
    for (const Case& c : cases) {
        // Each case gets its own file name, so the check on the message shows that the error names
        // the file just read.
        const std::string file = "levels/broken" + std::to_string(i++) + ".json";
        Write(file, c.text);
        errors.clear();
        EXPECT_EQ(ListFromFile(file).GetSceneCount(), 0) << c.text;
        const auto logged = Errors();
        ASSERT_EQ(logged.size(), 1u) << c.text;
        EXPECT_NE(logged[0].find(file), std::string::npos) << logged[0];
        EXPECT_NE(logged[0].find(c.mentions), std::string::npos) << logged[0];
    }
    // Missing, and outside the content folder.
    for (const char* file : {"levels/none.json", "../outside.json"}) {
        errors.clear();
        // The vector starts with an entry to show that a failed read empties the output and
        // doesn't leave old paths behind.
        std::vector<std::string> paths{"stale"};
        EXPECT_FALSE(kel::SceneList::ReadLevelsFile(file, paths)) << file;
        EXPECT_TRUE(paths.empty());
        EXPECT_EQ(Errors().size(), 1u) << file;
    }
}

TEST(SceneListScriptable, RepeatsWithinTheArrayAndNeverReturnsElementZero) {
    kel::SceneListScriptable asset;
    asset.scenes.emplace_back();  // element 0 is not a level
    for (int i = 1; i < 20; ++i)
        asset.scenes.push_back(std::make_shared<kel::SceneRef>(kel::SceneRef{"s" + std::to_string(i)}));
    // Elements 1 to 19 are the levels, so 19 is the last one that plays itself and 20 already
    // repeats: 20 % 15 + 5 = 10.
    EXPECT_EQ(asset.GetScene(19, 5), "s19");
    EXPECT_EQ(asset.GetScene(20, 5), "s" + std::to_string(20 % 15 + 5));   // 10
    EXPECT_EQ(asset.GetScene(34, 5), "s" + std::to_string(34 % 15 + 5));   // 9
    EXPECT_EQ(asset.GetScene(21, -1), "s" + std::to_string(21 % 14 + 6));  // start 20 / 3 = 6
    // A start on the last element repeats that element alone; one past it is kept there.
    for (int32_t level : {20, 25, 26})
        for (int32_t start : {19, 20, 40})
            EXPECT_EQ(asset.GetScene(level, start), "s19") << level << " " << start;
    EXPECT_THROW(asset.GetScene(-1, 5), std::out_of_range);
    EXPECT_THROW(kel::SceneListScriptable{}.GetScene(1, 5), std::out_of_range);

    for (int32_t count = 1; count <= 12; ++count)
        for (int32_t start : {-1, 0, 1, 3, 11, 12, 30})
            for (int32_t level = 1; level < 100; ++level) {
                // A single element can only give index 0. With more, index 0 must never come out,
                // even for start 0: with count 3 and level 3, a plain 3 % 3 + 0 would give 0.
                const int32_t got = kel::SceneListScriptable::RepeatedIndex(level, count, start);
                ASSERT_GE(got, count == 1 ? 0 : 1) << count << " " << start << " " << level;
                ASSERT_LT(got, count) << count << " " << start << " " << level;
            }
}

TEST(SceneListScriptable, ChangeLevelOrderMakesANewArrayOfNewReferences) {
    kel::SceneListScriptable asset;
    for (const char* p : {"zero", "one", "two"})
        asset.scenes.push_back(std::make_shared<kel::SceneRef>(kel::SceneRef{p}));
    // Each number is an index into the old array, and the results are placed from slot 1 on. Slot
    // 0 stays empty, so three entries make four elements.
    const auto reordered = asset.ChangeLevelOrder({2, 0, 1});
    ASSERT_EQ(reordered->scenes.size(), 4u);
    EXPECT_EQ(reordered->scenes[0], nullptr);
    EXPECT_EQ(reordered->scenes[1]->scenePath, "two");
    EXPECT_EQ(reordered->scenes[2]->scenePath, "zero");
    EXPECT_EQ(reordered->scenes[3]->scenePath, "one");
    // The pointers differ because the references are copied; sharing them would let the change
    // below reach the original.
    EXPECT_NE(reordered->scenes[1], asset.scenes[2]);
    reordered->scenes[1]->scenePath = "changed";
    EXPECT_EQ(asset.scenes[2]->scenePath, "two") << "the original is untouched";
    EXPECT_EQ(asset.GetScene(1, -1), "one");

    // The original has elements 0 to 2, so 3 is the first index out of range.
    EXPECT_THROW(asset.ChangeLevelOrder({0, 3}), std::out_of_range);
    EXPECT_THROW(asset.ChangeLevelOrder({-1}), std::out_of_range);
    // An empty order still gives the unused element 0.
    EXPECT_EQ(asset.ChangeLevelOrder({})->scenes.size(), 1u);
}

}  // namespace
