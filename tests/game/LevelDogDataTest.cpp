/*
 * Checks the validation of the dog fields in level files. LevelDogData::Check returns the problems
 * of one file as text, while CheckReports puts them into the reports that ValidateLevelList made
 * beforehand. The tests work on a scratch copy of the content folder, made in SetUp and removed in
 * TearDown, so they can overwrite levels without touching the source tree. One test rewrites
 * Level2 for a table of field values; the other breaks a single dog in Level7 and expects that
 * report alone to fail.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/board/LevelPlan.h"
#include "game/boot/CustomSceneManager.h"
#include "game/dogs/LevelDogData.h"

namespace game {
namespace {

// The scene manager repeats from the level the curve's rules check as hard (the board library stays free of
// the game, so the two constants meet here).
static_assert(CustomSceneManager::kRepeatStartLevel == kRepeatStartLevel);

namespace fs = std::filesystem;

// The game's content in a scratch folder, where a test writes level files of its own.
class LevelDogDataTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes that run at the same time out of each other's
        // folder.
        content = fs::temp_directory_path() / ("pawpath_dog_data_" + std::to_string(::getpid()));
        // A folder left by an earlier process with the same id has to go first, since fs::copy
        // reports an error for files that already exist.
        fs::remove_all(content);
        fs::copy(fs::path(PAWPATH_SOURCE_DIR) / "content", content, fs::copy_options::recursive);
    }
    void TearDown() override {
        // With an error_code, remove_all reports a failed clean-up there instead of throwing out
        // of TearDown.
        std::error_code ec;
        fs::remove_all(content, ec);
    }
    // Level 2 of the list with one dog "Dog (1)" whose template fields are overridden as given.
    void WriteLevel2(const std::string& overrides) {
        // The raw strings need the json delimiter because the name "Dog (1)" contains a
        // parenthesis followed by a quote, which would end a plain raw string. The overrides come
        // without outer braces, as the closing text shuts the overrides, the dog, the array and
        // the root in turn. The stream is a temporary, so the file is flushed and closed by the
        // end of the statement, before Check reads it.
        std::ofstream(content / "levels" / "Level2.json", std::ios::trunc)
            << R"json({"name": "Level2", "objects": [)json"
            << R"json({"id": 1, "name": "Level", "template": "templates/level_base.json"},)json"
            << R"json({"id": 2, "name": "Dog (1)", "template": "templates/dog.json", "overrides": {)json"
            << overrides << "}}]}";
    }
    fs::path content;
};

TEST_F(LevelDogDataTest, EachBrokenFieldIsNamedWithItsFileAndObject) {
    struct Case {
        const char* overrides;
        const char* problem;  // empty: sound
    };
    // The cases sit on both sides of a limit: with 4 SkinMaterials, index 3 is the last sound one
    // and 4 the first refused.
    const Case cases[] = {
        {R"("MoveSerialized": {"component": {"DogMaterial": 3}})", ""},
        {R"("MoveSerialized": {"component": {"DogMaterial": 4}})",
         "MoveSerialized.DogMaterial: expected an index below the 4 SkinMaterials, got 4"},
        {R"("MoveSerialized": {"component": {"DogMaterial": -1}})",
         "MoveSerialized.DogMaterial: expected an index below the 4 SkinMaterials, got -1"},
        {R"("MoveSerialized": {"component": {"myAnimator": []}})",
         "MoveSerialized.myAnimator: expected two animators"},
        {R"("MoveSerialized": {"component": {"particles": []}})",
         "MoveSerialized.particles: expected two particle systems (walking, collision)"},
        {R"("DogSoundSerialized": {"component": {"clicksOther": []}})",
         "DogSoundSerialized.clicksOther: expected at least one clip"},
        {R"("DogSoundSerialized": {"component": {"barksOther": []}})",
         "DogSoundSerialized.barksOther: expected at least one clip"},
        // The editor's ranges, both ends included.
        {R"("MoveSerialized": {"component": {"stickLength": 0, "collisionLength": 1}})", ""},
        {R"("MoveSerialized": {"component": {"stickLength": 3, "collisionLength": 0}})", ""},
        {R"("MoveSerialized": {"component": {"stickLength": 3.5}})",
         "MoveSerialized.stickLength: expected 0 to 3, got 3.5"},
        {R"("MoveSerialized": {"component": {"stickLength": -0.1}})",
         "MoveSerialized.stickLength: expected 0 to 3, got -0.1"},
        {R"("MoveSerialized": {"component": {"collisionLength": 1.25}})",
         "MoveSerialized.collisionLength: expected 0 to 1, got 1.25"},
        {R"("DogSoundSerialized": {"component": {"pitchRangeClick": 1.4, "pitchRangeBark": 3}})", ""},
        {R"("DogSoundSerialized": {"component": {"pitchRangeClick": 3, "pitchRangeBark": 2.2}})", ""},
        {R"("DogSoundSerialized": {"component": {"pitchRangeClick": 1.3}})",
         "DogSoundSerialized.pitchRangeClick: expected 1.4 to 3, got 1.3"},
        {R"("DogSoundSerialized": {"component": {"pitchRangeBark": 2}})",
         "DogSoundSerialized.pitchRangeBark: expected 2.2 to 3, got 2"},
        {R"("DogSoundSerialized": {"component": {"pitchRangeBark": 3.5}})",
         "DogSoundSerialized.pitchRangeBark: expected 2.2 to 3, got 3.5"},
    };
    // One checker serves all cases while Level2.json changes under it, so a checker that kept its
    // first reading of the file would fail this test.
    LevelDogData checker(content.string());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.overrides);
        WriteLevel2(c.overrides);
        const std::vector<std::string> problems = checker.Check("levels/Level2.json");
        if (*c.problem == '\0') {
            // The message is evaluated only when the expectation fails, so front() is not called
            // on an empty vector.
            EXPECT_TRUE(problems.empty()) << problems.front();
        } else {
            // Comparing the whole vector demands exactly one problem. A second complaint about the
            // same dog would fail the case as well.
            EXPECT_EQ(problems,
                      std::vector<std::string>{std::string("levels/Level2.json: Dog (1): ") + c.problem});
        }
    }
    // A file that can't be opened comes back as a problem, not an exception, and its text has no
    // object name.
    EXPECT_EQ(checker.Check("levels/Missing.json"),
              std::vector<std::string>{"levels/Missing.json: cannot be opened"});
    EXPECT_EQ(checker.Check("../content/levels/Level1.json").size(), 1u) << "only content paths";
}

// The validator's list: the shipped levels pass, and a broken dog fails its level's report alone. The list is
// cut to its first twelve levels, as building every level with the engine is the CTest validator's job.
TEST_F(LevelDogDataTest, TheValidatorFailsTheLevelWithTheBrokenDog) {
    {
        nlohmann::json list;
        std::ifstream(content / "levels" / "levels.json") >> list;
        // Needs a list of at least twelve levels, since begin() + 12 must not pass the end.
        list["levels"].erase(list["levels"].begin() + 12, list["levels"].end());
        std::ofstream(content / "levels" / "levels.json", std::ios::trunc) << list.dump();
    }
    std::vector<LevelReport> reports = ValidateLevelList(content.string());
    LevelDogData checker(content.string());
    // This first round shows that the twelve levels pass before the edit, so a failure in the
    // second round comes from the changed digit.
    checker.CheckReports(reports);
    ASSERT_EQ(reports.size(), 12u);
    for (const LevelReport& r : reports) EXPECT_TRUE(r.ok()) << FormatReport(r);

    const fs::path level7 = content / "levels" / "Level7.json";
    std::ifstream in(level7);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The search text has no spaces and so matches compactly written JSON alone; the assertion
    // below stops the test if the file's layout differs.
    const std::string from = R"("MoveSerialized":{"component":{"DogMaterial":)";
    const std::size_t at = text.find(from);
    ASSERT_NE(at, std::string::npos);
    // Replaces one character, the digit after the colon, so an index 2 becomes 7. A single
    // character is enough because sound indices run from 0 to 3. The first match alone is edited,
    // which leaves one broken dog.
    text.replace(at + from.size(), 1, "7");
    std::ofstream(level7, std::ios::trunc) << text;

    // The reports are built again because CheckReports writes its findings into them and the old
    // ones describe the file before the edit.
    reports = ValidateLevelList(content.string());
    checker.CheckReports(reports);
    for (std::size_t i = 0; i < reports.size(); ++i) {
        SCOPED_TRACE(reports[i].file);
        // Reports follow the order of the list and count from 0, so index 6 is Level7.
        EXPECT_EQ(reports[i].ok(), i != 6);
    }
    // The dog's number is left open, as it depends on which dog comes first in the file with that
    // field.
    EXPECT_NE(reports[6].error.find("levels/Level7.json: Dog ("), std::string::npos) << reports[6].error;
    EXPECT_NE(reports[6].error.find(
                  "MoveSerialized.DogMaterial: expected an index below the 4 SkinMaterials, got 7"),
              std::string::npos)
        << reports[6].error;
}

}  // namespace
}  // namespace game
