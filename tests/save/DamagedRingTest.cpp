#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "save/DataEntry.h"
#include "save/GameSaveData.h"
#include "save/SaveTestFixture.h"

namespace kel::test {
namespace {

struct RingFileEntry {
    std::string name;  // inside KeltoGames/game_save
    std::string text;
    int age;  // seconds in the past; smaller is newer
};

struct DamagedRingCase {
    std::string label;
    std::vector<RingFileEntry> files;
    int expectedLevel;
    std::vector<std::string> corrupted;  // names reported, newest first
    std::string messagePart;             // part of the second line of the first report
};

const std::string kCut = GameSaveText(2, 9).substr(0, 40);

// Valid JSON, but nested so deep that reading it naively overflows the stack.
std::string DeeplyNested(size_t depth) {
    return R"({"extra":)" + std::string(depth, '[') + std::string(depth, ']') +
           R"(,"keys":["last_unlocked_level"],"jsonValues":["{\"data\":8}"]})";
}

std::vector<DamagedRingCase> Cases() {
    return {
        {"newest cut off mid-write",
         {{"game_save_2.data", kCut, 1}, {"game_save_1.data", GameSaveText(1, 5), 2}},
         5,
         {"game_save_2.data"},
         "parse error"},
        {"newest empty",
         {{"game_save_2.data", "", 1}, {"game_save_1.data", GameSaveText(1, 5), 2}},
         5,
         {"game_save_2.data"},
         "empty"},
        {"newest an array",
         {{"game_save_0.data", "[1,2]", 1}, {"game_save_2.data", GameSaveText(2, 4), 2}},
         4,
         {"game_save_0.data"},
         "expected a JSON object, found array"},
        {"newest a bare string",
         {{"game_save_0.data", "\"text\"", 1}, {"game_save_2.data", GameSaveText(2, 4), 2}},
         4,
         {"game_save_0.data"},
         "found string"},
        {"keys shorter than jsonValues",
         {{"game_save_1.data",
           R"({"applicationVersionAtLastSave":"1.0","currentFileIdx":1,"keys":[],"jsonValues":["{\"data\":8}"]})",
           1},
          {"game_save_0.data", GameSaveText(0, 3), 2}},
         3,
         {"game_save_1.data"},
         "member 'keys' has 0 entries"},
        {"newest nested too deep",
         {{"game_save_0.data", DeeplyNested(200000), 1}, {"game_save_2.data", GameSaveText(2, 4), 2}},
         4,
         {"game_save_0.data"},
         "nested deeper than 256 levels"},
        {"keys longer than jsonValues is fine",
         {{"game_save_1.data",
           R"({"applicationVersionAtLastSave":"1.0","currentFileIdx":1,"keys":["last_unlocked_level","x"],"jsonValues":["{\"data\":8}"]})",
           1}},
         8,
         {},
         ""},
        {"a header member of the wrong type",
         {{"game_save_1.data", R"({"currentFileIdx":"one","keys":[],"jsonValues":[]})", 1},
          {"game_save_0.data", GameSaveText(0, 3), 2}},
         3,
         {"game_save_1.data"},
         "member 'currentFileIdx': expected a 32-bit integer, found string"},
        // The JSON library reports this as out_of_range, not as a parse error.
        {"a number beyond a double's range",
         {{"game_save_1.data", R"({"currentFileIdx":1e400,"keys":[],"jsonValues":[]})", 1},
          {"game_save_0.data", GameSaveText(0, 3), 2}},
         3,
         {"game_save_1.data"},
         "number overflow"},
        {"a list element of the wrong type",
         {{"game_save_1.data",
           R"({"applicationVersionAtLastSave":"1.0","currentFileIdx":1,"keys":[7],"jsonValues":["{\"data\":8}"]})",
           1},
          {"game_save_0.data", GameSaveText(0, 3), 2}},
         3,
         {"game_save_1.data"},
         "member 'keys[0]': expected a string"},
        {"a newer stray file takes part",
         {{"notes.txt", GameSaveText(0, 11), 1}, {"game_save_1.data", GameSaveText(1, 5), 2}},
         11,
         {},
         ""},
        {"a broken stray file is skipped",
         {{"notes.txt", "not json", 1}, {"game_save_1.data", GameSaveText(1, 5), 2}},
         5,
         {"notes.txt"},
         ""},
        {"an older damaged file is never read",
         {{"game_save_1.data", GameSaveText(1, 6), 1}, {"game_save_0.data", "{", 2}},
         6,
         {},
         ""},
        {"an unfinished temporary file is not part of the ring",
         {{".game_save_2.data.tmp", kCut, 1}, {"game_save_1.data", GameSaveText(1, 5), 2}},
         5,
         {},
         ""},
        {"every file broken",
         {{"game_save_0.data", "", 1},
          {"game_save_1.data", "{\"keys\":", 2},
          {"game_save_2.data", "null", 3}},
         1,
         {"game_save_0.data", "game_save_1.data", "game_save_2.data"},
         "empty"},
        {"an empty folder", {}, 1, {}, ""},
        // Valid JSON without the members every written file has is no save: read as an empty one, it would
        // put the player back on level 1 and be written over the good file at the next quit.
        {"newest an empty object",
         {{"game_save_2.data", "{}", 1}, {"game_save_1.data", GameSaveText(1, 5), 2}},
         5,
         {"game_save_2.data"},
         "member 'applicationVersionAtLastSave' is missing"},
        {"newest an unrelated object",
         {{"game_save_2.data", R"({"a":1})", 1}, {"game_save_1.data", GameSaveText(1, 5), 2}},
         5,
         {"game_save_2.data"},
         "is missing"},
        {"newest a header without the lists",
         {{"game_save_0.data", R"({"applicationVersionAtLastSave":"1.0","currentFileIdx":0})", 1},
          {"game_save_2.data", GameSaveText(2, 4), 2}},
         4,
         {"game_save_0.data"},
         "member 'keys' is missing, expected array"},
        {"newest without jsonValues",
         {{"game_save_0.data", R"({"applicationVersionAtLastSave":"1.0","currentFileIdx":0,"keys":[]})", 1},
          {"game_save_2.data", GameSaveText(2, 4), 2}},
         4,
         {"game_save_0.data"},
         "member 'jsonValues' is missing"},
        {"newest the lists without the header",
         {{"game_save_0.data", R"({"keys":["last_unlocked_level"],"jsonValues":["{\"data\":9}"]})", 1},
          {"game_save_2.data", GameSaveText(2, 4), 2}},
         4,
         {"game_save_0.data"},
         "member 'applicationVersionAtLastSave' is missing"},
        {"every member, in another order",
         {{"game_save_0.data",
           R"({"jsonValues":["{\"data\":9}"],"keys":["last_unlocked_level"],"currentFileIdx":0,)"
           R"("applicationVersionAtLastSave":""})",
           1},
          {"game_save_2.data", GameSaveText(2, 4), 2}},
         9,
         {},
         ""},
    };
}

class DamagedRingTest : public SaveTest, public ::testing::WithParamInterface<size_t> {};

TEST_P(DamagedRingTest, NewestReadableFileWins) {
    const DamagedRingCase c = Cases()[GetParam()];
    SCOPED_TRACE(c.label);
    fs::create_directories(Dir());
    for (const auto& file : c.files) WriteAged(Dir() / file.name, file.text, file.age);

    EXPECT_EQ(kLevel.V(), c.expectedLevel);

    const auto errors = Errors();
    ASSERT_EQ(errors.size(), 2 * c.corrupted.size());
    for (size_t i = 0; i < c.corrupted.size(); ++i) {
        EXPECT_EQ(errors[2 * i], "File Corrupted " + (Dir() / c.corrupted[i]).string());
        EXPECT_FALSE(errors[2 * i + 1].empty());
    }
    if (!c.messagePart.empty()) {
        EXPECT_NE(errors[1].find(c.messagePart), std::string::npos) << errors[1];
    }

    // Damaged files stay on disk untouched.
    for (const auto& file : c.files) EXPECT_EQ(ReadText(Dir() / file.name), file.text) << file.name;
}

INSTANTIATE_TEST_SUITE_P(Cases, DamagedRingTest, ::testing::Range<size_t>(0, Cases().size()));

using RingFallbackTest = SaveTest;

// With every file broken the new object is cached; changes go into it and the next save goes on round the
// ring.
TEST_F(RingFallbackTest, AFreshObjectAfterEveryFileFailedIsKeptAndSaved) {
    fs::create_directories(Dir());
    WriteAged(File(0), "{", 2);
    WriteAged(File(2), "[]", 1);
    EXPECT_EQ(kLevel.V(), 1);
    kLevel.V(4);
    EXPECT_EQ(&SaveUtils::Load<GameSaveData>(), &SaveUtils::Load<GameSaveData>());
    SaveUtils::SaveAll();
    EXPECT_NE(ReadText(File(1)).find(R"({\"data\":4})"), std::string::npos);
    NewRun();
    logs.clear();
    EXPECT_EQ(kLevel.V(), 4);
    EXPECT_TRUE(Errors().empty());
}

// After falling back, the next save goes to the file after the one that was read: the damaged newer one is
// replaced, the good one is kept, also where the ring wraps round.
TEST_F(RingFallbackTest, TheSaveAfterAFallbackReplacesTheDamagedFileNotTheGoodOne) {
    struct Case {
        int damaged, good;
    };
    for (Case c : {Case{2, 1}, Case{0, 2}, Case{1, 0}}) {
        SCOPED_TRACE(c.damaged);
        NewRun();
        fs::remove_all(Dir());
        fs::create_directories(Dir());
        WriteAged(File(c.good), GameSaveText(c.good, 5), 2);
        WriteAged(File(c.damaged), kCut, 1);
        ASSERT_EQ(kLevel.V(), 5);
        kLevel.V(6);
        SaveUtils::SaveAll();
        EXPECT_EQ(ReadText(File(c.good)), GameSaveText(c.good, 5));
        EXPECT_NE(ReadText(File(c.damaged)).find(R"({\"data\":6})"), std::string::npos);
        NewRun();
        EXPECT_EQ(kLevel.V(), 6);
    }
}

// An oversized file is refused from its size alone; a sparse file makes that cheap to show.
TEST_F(RingFallbackTest, AFileOverTheSizeLimitIsDamagedWithoutBeingRead) {
    fs::create_directories(Dir());
    WriteAged(File(1), GameSaveText(1, 5), 2);
    const fs::path huge = File(2);
    WriteText(huge, "{");
    fs::resize_file(huge, 2ull * 1024 * 1024 * 1024);  // 2 GiB, sparse
    EXPECT_EQ(kLevel.V(), 5);
    const auto errors = Errors();
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0], "File Corrupted " + huge.string());
    EXPECT_NE(errors[1].find("more than the limit of 16777216 bytes"), std::string::npos) << errors[1];
}

// Folders, FIFOs and links to nowhere in the save folder are no ring files; a FIFO must not block the load.
TEST_F(RingFallbackTest, EntriesThatAreNotRegularFilesAreIgnored) {
    fs::create_directories(Dir() / "sub");
    WriteText(Dir() / "sub" / "game_save_0.data", GameSaveText(0, 9));
    ASSERT_EQ(::mkfifo((Dir() / "pipe").c_str(), 0644), 0);
    fs::create_symlink(base / "nowhere", Dir() / "dangling");
    WriteAged(File(1), GameSaveText(1, 5), 100);
    EXPECT_EQ(kLevel.V(), 5);
    EXPECT_TRUE(Errors().empty());
}

}  // namespace
}  // namespace kel::test
