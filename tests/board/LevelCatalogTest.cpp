/*
 * Checks that a written set of levels validates and that damage to it is reported with the right
 * place and reason. The fixture writes three generated levels into a temporary directory, a case
 * then spoils the list or one level, and the validator's error texts are joined and searched for
 * the expected words. The files on disk are the only state a case changes, so they are rebuilt
 * before each one.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/board/LevelCatalog.h"
#include "game/board/LevelGenerator.h"
#include "game/board/LevelScene.h"

namespace game {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

class LevelCatalogTest : public ::testing::Test {
public:
    // Also called by hand between cases, so it has to work on a directory that already exists. The
    // directory carries the running test's name, which keeps the tests of this fixture out of each
    // other's files.
    void SetUp() override {
        root_ = fs::temp_directory_path() /
                ("pawpath_levels_" +
                 std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // Clears what an earlier case or an interrupted run left behind; otherwise a stray file
        // could outlive the rewrite.
        fs::remove_all(root_);
        WriteLevels(GenerateLevels(3, kDefaultSeed), (root_ / "levels").string());
    }
    void TearDown() override { fs::remove_all(root_); }

    // Replaces the whole file. The stream does not create directories, so the target folder must
    // already exist, as levels does after SetUp.
    void WriteFile(const std::string& rel, const std::string& text) {
        std::ofstream(root_ / rel, std::ios::binary | std::ios::trunc) << text;
    }
    void WriteList(const Json& levels) { WriteFile("levels/levels.json", Json{{"levels", levels}}.dump()); }
    void WriteLevel1(const Level& level) {
        WriteFile("levels/Level1.json", SceneText(LevelToScene(level, 1)));
    }
    // One error per line; an empty string means that no report had a problem.
    std::string Problems() {
        std::string all;
        for (const LevelReport& r : ValidateLevelList(root_.string()))
            if (!r.ok()) all += r.error + "\n";
        return all;
    }

    fs::path root_;
};

TEST_F(LevelCatalogTest, WrittenLevelsValidate) {
    const std::vector<LevelReport> reports = ValidateLevelList(root_.string());
    // Stops the test here on a wrong count, because reports[0] is read further down.
    ASSERT_EQ(reports.size(), 3u);
    for (std::size_t i = 0; i < reports.size(); ++i) {
        EXPECT_TRUE(reports[i].ok()) << reports[i].error;
        EXPECT_EQ(reports[i].name, "Level" + std::to_string(i + 1));
        EXPECT_EQ(reports[i].file, "levels/Level" + std::to_string(i + 1) + ".json");
    }
    EXPECT_EQ(FormatReport(reports[0]), "levels/Level1.json: 3x4 board, 3 dogs, chain depth 2, solvable yes");
    // Writing must leave no temporary files next to the levels.
    for (const auto& e : fs::directory_iterator(root_ / "levels")) EXPECT_NE(e.path().extension(), ".tmp");
}

TEST_F(LevelCatalogTest, BrokenListsAndLevelsAreReported) {
    using D = Direction;
    struct Case {
        const char* name;
        std::function<void(LevelCatalogTest&)> breakIt;
        std::string says;
    };
    const std::vector<Case> cases = {
        {"missing list", [](LevelCatalogTest& t) { fs::remove(t.root_ / "levels/levels.json"); },
         "levels/levels.json: cannot be opened"},
        {"list not JSON", [](LevelCatalogTest& t) { t.WriteFile("levels/levels.json", "{\"levels\": ["); },
         "levels/levels.json: at /: expected JSON"},
        {"empty list", [](LevelCatalogTest& t) { t.WriteList(Json::array()); },
         "expected at least one level"},
        {"path climbing out",
         [](LevelCatalogTest& t) {
             // The good first entry shows that the error points at the offending one: /levels/1
             // counts from zero.
             t.WriteList({"levels/Level1.json", "../secret.json"});
         },
         "levels/levels.json: at /levels/1: expected a relative content path"},
        {"absolute path", [](LevelCatalogTest& t) { t.WriteList({"/etc/passwd"}); }, "at /levels/0"},
        {"out of order",
         [](LevelCatalogTest& t) {
             t.WriteList({"levels/Level1.json", "levels/Level3.json"});
         },
         "at /levels/1: expected the scene \"Level2\", got \"Level3\""},
        {"missing level", [](LevelCatalogTest& t) { fs::remove(t.root_ / "levels/Level2.json"); },
         "levels/Level2.json: cannot be opened"},
        {"level not JSON", [](LevelCatalogTest& t) { t.WriteFile("levels/Level3.json", "{\"objects\": [}"); },
         "levels/Level3.json: at /: expected JSON"},
        {"cycle",
         [](LevelCatalogTest& t) {
             // Dogs are given as x, y, direction and an optional flag for the tutorial tag. These
             // two face each other along one row, so each waits for the other for good.
             t.WriteLevel1({3, 1, {{0, 0, D::Right, true}, {2, 0, D::Left}}});
         },
         "levels/Level1.json: 2 dogs can never leave"},
        {"first level too big",
         [](LevelCatalogTest& t) {
             // All four dogs can leave at once, three downwards and one to the left, so the board
             // is solvable and the count is what the expected message names.
             t.WriteLevel1(
                 {3, 4, {{0, 0, D::Down, true}, {1, 0, D::Down}, {2, 0, D::Down}, {0, 1, D::Left}}});
         },
         "Level1 has 4 dogs, expected 2 or 3"},
        {"no tutorial dog",
         [](LevelCatalogTest& t) {
             t.WriteLevel1({3, 4, {{0, 0, D::Down}, {1, 0, D::Down}}});
         },
         "Level1 has 0 dogs tagged \"dog_2\""},
        {"two tutorial dogs",
         [](LevelCatalogTest& t) {
             t.WriteLevel1({3, 4, {{0, 0, D::Down, true}, {1, 0, D::Down, true}}});
         },
         "Level1 has 2 dogs tagged"},
        // Its first tap would send it off, leaving the tutorial's second tap without a dog.
        {"tutorial dog free ahead",
         [](LevelCatalogTest& t) {
             // Nothing stands above (1, 0) in its column; the other dog is in column 0.
             t.WriteLevel1({3, 4, {{1, 0, D::Up, true}, {0, 1, D::Down}}});
         },
         "the dog tagged \"dog_2\" is free ahead, expected a dog in its way"},
        {"tutorial dog blocked behind",
         [](LevelCatalogTest& t) {
             // One column: the tagged dog in row 1 is held up by row 2, as it should be, but row 0
             // stands behind it.
             t.WriteLevel1({1, 4, {{0, 1, D::Up, true}, {0, 2, D::Right}, {0, 0, D::Left}}});
         },
         "the dog tagged \"dog_2\" has a dog behind it"},
        {"dog not reserved",
         [](LevelCatalogTest& t) {
             nlohmann::ordered_json scene = LevelToScene(GenerateLevel(1, kDefaultSeed), 1);
             // The index matches the one in the expected message, /objects/3.
             scene["objects"][3].erase("components");
             t.WriteFile("levels/Level1.json", SceneText(scene));
         },
         "levels/Level1.json: at /objects/3/components: expected a DogTutorialSerialized"},
        {"tutorial dog without its world tag",
         [](LevelCatalogTest& t) {
             nlohmann::ordered_json scene = LevelToScene(GenerateLevel(1, kDefaultSeed), 1);
             // Only the second component goes; the object's own tag stays, so the two no longer
             // agree. The empty default lets objects without a tag pass through the loop.
             for (auto& o : scene["objects"])
                 if (o.value("tag", "") == "dog_2") o["components"].erase(1);
             t.WriteFile("levels/Level1.json", SceneText(scene));
         },
         "expected a TagSerialized with tagName \"dog_2\""},
        {"no tutorial objects",
         [](LevelCatalogTest& t) {
             nlohmann::ordered_json scene = LevelToScene(GenerateLevel(1, kDefaultSeed), 1);
             // The tutorial instance is the last object of the scene, as the expected message
             // bears out.
             scene["objects"].erase(scene["objects"].size() - 1);
             t.WriteFile("levels/Level1.json", SceneText(scene));
         },
         "at /objects: expected an instance of \"templates/tutorial/level1_tutorial.json\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Restores three good levels, so damage from the previous case cannot produce or hide this
        // case's message.
        SetUp();
        c.breakIt(*this);
        const std::string problems = Problems();
        // A substring is enough: one defect may raise further errors, and on failure the full text
        // is printed.
        EXPECT_NE(problems.find(c.says), std::string::npos) << problems;
    }
    // Held up by one dog and free behind: what the tutorial needs.
    SetUp();
    // The tagged dog at (0, 0) waits for the one above it, which leaves to the right through the
    // empty (1, 1). Row 0 is the bottom edge, so nothing can stand behind.
    WriteLevel1({2, 4, {{0, 0, D::Up, true}, {0, 1, D::Right}, {1, 3, D::Left}}});
    EXPECT_EQ(Problems(), "");
}

}  // namespace
}  // namespace game
