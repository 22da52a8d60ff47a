#include <gtest/gtest.h>

#include "save/DataEntry.h"
#include "save/GameSave.h"
#include "save/GameSaveData.h"
#include "save/SaveTestFixture.h"

namespace kel::test {
namespace {

using GameSaveTest = SaveTest;

TEST_F(GameSaveTest, AReadDefaultIsStoredAndSaved) {
    EXPECT_EQ(kLevel.V(), 1);
    EXPECT_TRUE(kSound.V());
    const auto& save = SaveUtils::Load<GameSaveData>();
    ASSERT_EQ(save.cache.Size(), 2u);
    SaveUtils::SaveAll();
    EXPECT_EQ(SaveUtils::Load<GameSaveData>().keys,
              (std::vector<std::string>{"last_unlocked_level", "SoundOn"}));
    EXPECT_EQ(SaveUtils::Load<GameSaveData>().jsonValues,
              (std::vector<std::string>{R"({"data":1})", R"({"data":true})"}));
}

// Values this build never touches go back out with the very text they came in with, in file order; new keys
// follow in the order they were first set; a key that came twice keeps its first place and its last value.
TEST_F(GameSaveTest, UntouchedValuesAreCarriedThroughAndOrderIsKept) {
    const std::string oldFormat = R"({\"data\":{\"coins\":[1, 2]}})";
    WriteText(File(0), R"({"applicationVersionAtLastSave":"1.0","currentFileIdx":0,)"
                       R"("keys":["shop","last_unlocked_level","SoundOn","last_unlocked_level"],)"
                       R"("jsonValues":[")" +
                           oldFormat + R"(","{\"data\":3}","{\"data\":false}","{\"data\":12}"]})");
    EXPECT_EQ(kLevel.V(), 12);
    kSound.V(true);
    DataEntry<std::string>("name", "").V("Rex \"the\" dog");
    SaveUtils::SaveAll();
    const auto& save = SaveUtils::Load<GameSaveData>();
    EXPECT_EQ(save.keys, (std::vector<std::string>{"shop", "last_unlocked_level", "SoundOn", "name"}));
    EXPECT_EQ(save.jsonValues,
              (std::vector<std::string>{R"({"data":{"coins":[1, 2]}})", R"({"data":12})", R"({"data":true})",
                                        R"({"data":"Rex \"the\" dog"})"}));
    NewRun();
    EXPECT_EQ(DataEntry<std::string>("name", "").V(), "Rex \"the\" dog");
}

// A stored value this build cannot read as its type must not stop the boot: it is reported with its key and
// the default takes its place, also in the next save.
TEST_F(GameSaveTest, AnUnreadableValueFallsBackToTheDefaultWithAnError) {
    const std::vector<std::string> unreadable = {
        R"({\"data\":\"seven\"})",
        R"({\"data\":7.5})",
        R"({\"data\":true})",
        R"({\"data\":1e12})",
        R"({\"data\":99999999999})",
        R"({\"level\":7})",
        R"({\"data\":)",
        R"([7])",
        R"()",
        R"({\"data\":)" + std::string(200000, '[') + std::string(200000, ']') + R"(,\"x\":1})"};
    for (const auto& text : unreadable) {
        SCOPED_TRACE(text.substr(0, 40));
        NewRun();
        logs.clear();
        fs::remove_all(Dir());
        WriteText(File(0), R"({"applicationVersionAtLastSave":"1.0","currentFileIdx":0,)"
                           R"("keys":["last_unlocked_level"],"jsonValues":[")" +
                               text + R"("]})");
        int level = 0;
        EXPECT_NO_THROW(level = kLevel.V());
        EXPECT_EQ(level, 1);
        const auto errors = Errors();
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find("[GameSave]"), std::string::npos);
        EXPECT_NE(errors[0].find("'last_unlocked_level'"), std::string::npos) << errors[0];
        EXPECT_EQ(kLevel.V(), 1);  // reported once, not at every read
        EXPECT_EQ(Errors().size(), 1u);
        SaveUtils::SaveAll();
        EXPECT_EQ(SaveUtils::Load<GameSaveData>().jsonValues, (std::vector<std::string>{R"({"data":1})"}));
    }
}

// A text that is not UTF-8 must not make every save of the run fail: its bad bytes are replaced.
TEST_F(GameSaveTest, ATextValueThatIsNotUtf8IsStillSaved) {
    kLevel.V(6);
    DataEntry<std::string>("name", "").V("Rex\xff");
    EXPECT_NO_THROW(SaveUtils::SaveAll());
    NewRun();
    EXPECT_EQ(kLevel.V(), 6);
    EXPECT_EQ(DataEntry<std::string>("name", "").V(), "Rex\xEF\xBF\xBD");
    EXPECT_TRUE(Errors().empty());
}

TEST_F(GameSaveTest, ReadingAKeyAsAnotherTypeIsAnInvalidCast) {
    kLevel.V(3);
    try {
        DataEntry<bool>("last_unlocked_level", false).V();
        FAIL() << "expected InvalidCastError";
    } catch (const InvalidCastError& e) {
        EXPECT_NE(std::string(e.what()).find("'last_unlocked_level'"), std::string::npos);
    }
}

TEST_F(GameSaveTest, AfterResetAllDataEveryEntryReadsItsDefault) {
    kLevel.V(9);
    kSound.V(false);
    SaveUtils::SaveAll();
    SaveUtils::ResetAllData();
    EXPECT_EQ(kLevel.V(), 1);
    EXPECT_TRUE(kSound.V());
    EXPECT_FALSE(fs::exists(dataFolder / "KeltoGames"));
}

}  // namespace
}  // namespace kel::test
