#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

#include <sys/resource.h>

#include <climits>
#include <csignal>
#include <functional>

#include "save/DataEntry.h"
#include "save/GameSaveData.h"
#include "save/SaveTestFixture.h"
#include "save/SaveUtils.h"
#include "support/RunAsUser.h"

namespace kel::test {
namespace {

const DataEntry<bool> kVibration("VibrationOn", true);

using SaveFilesTest = SaveTest;

TEST_F(SaveFilesTest, FirstRunCreatesNothingUntilTheFirstSave) {
    GameSaveData& save = SaveUtils::Load<GameSaveData>();
    EXPECT_EQ(&save, &SaveUtils::Load<GameSaveData>());
    EXPECT_EQ(kLevel.V(), 1);
    EXPECT_FALSE(fs::exists(dataFolder / "KeltoGames"));

    SaveUtils::SaveAll();
    EXPECT_EQ(fs::directory_iterator(Dir())->path().filename(), "game_save_1.data");
    EXPECT_EQ(ReadText(File(1)), R"({"applicationVersionAtLastSave":"1.2.3","currentFileIdx":1,)"
                                 R"("keys":["last_unlocked_level"],"jsonValues":["{\"data\":1}"]})");
    EXPECT_TRUE(logs.empty());
}

TEST_F(SaveFilesTest, SavesGoRoundTheRingAndEachFileNamesItsOwnIndex) {
    kLevel.V(7);
    kSound.V();
    kVibration.V();
    for (int expected : {1, 2, 0}) {
        SaveUtils::SaveAll();
        EXPECT_EQ(SaveUtils::Load<GameSaveData>().currentFileIdx, expected);
        EXPECT_TRUE(fs::exists(File(expected)));
    }
    // The file of a player on level 7, byte for byte.
    EXPECT_EQ(ReadText(File(0)), R"({"applicationVersionAtLastSave":"1.2.3","currentFileIdx":0,)"
                                 R"("keys":["last_unlocked_level","SoundOn","VibrationOn"],)"
                                 R"("jsonValues":["{\"data\":7}","{\"data\":true}","{\"data\":true}"]})");

    kLevel.V(8);
    SaveUtils::SaveAll();  // the fourth save overwrites file 1
    EXPECT_NE(ReadText(File(1)).find(R"({\"data\":8})"), std::string::npos);
    EXPECT_EQ(std::distance(fs::directory_iterator(Dir()), fs::directory_iterator()), 3);

    NewRun();
    EXPECT_EQ(kLevel.V(), 8);
    EXPECT_EQ(SaveUtils::Load<GameSaveData>().currentFileIdx, 1);
    EXPECT_TRUE(Errors().empty());
}

TEST_F(SaveFilesTest, DevelopmentModeWritesOnlyFileZeroIndented) {
    Configure(true);
    kLevel.V(3);
    for (int i = 0; i < 3; ++i) SaveUtils::SaveAll();
    EXPECT_EQ(std::distance(fs::directory_iterator(Dir()), fs::directory_iterator()), 1);
    const std::string text = ReadText(File(0));
    EXPECT_EQ(text.substr(0, 45), "{\n    \"applicationVersionAtLastSave\": \"1.2.3\"");
    EXPECT_NE(text.find("\"currentFileIdx\": 0"), std::string::npos);
    NewRun();
    EXPECT_EQ(kLevel.V(), 3);
}

// Saves follow each other faster than the file system clock ticks; the last one must still be the one loaded.
TEST_F(SaveFilesTest, TheLastSaveWinsEvenWithinOneClockTick) {
    for (int level = 1; level <= 60; ++level) {
        kLevel.V(level);
        SaveUtils::SaveAll();
        NewRun();
        ASSERT_EQ(kLevel.V(), level);
    }
    // No temporary file is left behind.
    for (const auto& entry : fs::directory_iterator(Dir()))
        EXPECT_EQ(entry.path().filename().string().rfind("game_save_", 0), 0u) << entry.path();
}

// The same when the wall clock was put back after the previous save (or a tick is shared): the file just
// written is stamped newer than the rest of its ring.
TEST_F(SaveFilesTest, TheLastSaveWinsEvenIfTheClockWentBack) {
    WriteAged(File(1), GameSaveText(1, 5), -3500);
    WriteAged(File(0), GameSaveText(0, 4), -3600);  // an hour ahead of the clock now
    ASSERT_EQ(kLevel.V(), 4);
    kLevel.V(6);
    SaveUtils::SaveAll();
    EXPECT_GT(fs::last_write_time(File(1)), fs::last_write_time(File(0)));
    NewRun();
    EXPECT_EQ(kLevel.V(), 6);
}

// An index from an edited file must still land in the ring (and must not overflow).
TEST_F(SaveFilesTest, AnOutOfRingIndexFromAFileStillWritesARingFile) {
    struct Case {
        long long stored;
        int next;
    };
    for (Case c : {Case{-5, 2}, Case{INT_MAX, 2}, Case{INT_MIN, 2}, Case{41, 0}}) {
        SCOPED_TRACE(c.stored);
        fs::remove_all(Dir());
        WriteText(Dir() / "old.data", R"({"applicationVersionAtLastSave":"","currentFileIdx":)" +
                                          std::to_string(c.stored) + R"(,"keys":[],"jsonValues":[]})");
        NewRun();
        EXPECT_EQ(SaveUtils::Load<GameSaveData>().currentFileIdx, c.stored);
        SaveUtils::SaveAll();
        EXPECT_EQ(SaveUtils::Load<GameSaveData>().currentFileIdx, c.next);
        EXPECT_TRUE(fs::exists(File(c.next)));
    }
}

// (A file without one of the members the game writes is damaged; the damaged-ring cases show that.)
TEST_F(SaveFilesTest, UnknownMembersAreIgnored) {
    WriteText(File(0), R"({"applicationVersionAtLastSave":"","extra":[1,2,{"x":null}],"currentFileIdx":0,)"
                       R"("keys":["SoundOn"],"jsonValues":["{\"data\":false}"]})");
    EXPECT_FALSE(kSound.V());
    EXPECT_EQ(SaveUtils::Load<GameSaveData>().currentFileIdx, 0);
    SaveUtils::SaveAll();
    EXPECT_EQ(ReadText(File(1)).find("extra"), std::string::npos);
    EXPECT_TRUE(Errors().empty());
}

TEST_F(SaveFilesTest, AFolderThatCannotBeCreatedEndsTheSaveWithAnError) {
    WriteText(dataFolder / "KeltoGames", "a file where the folder should be");
    kLevel.V(2);
    EXPECT_THROW(SaveUtils::SaveAll(), fs::filesystem_error);
}

// A ring slot that cannot be replaced must not stop every later save: the next slot takes the save, with one
// error line naming the skipped file, and the ring goes on from the slot written.
TEST_F(SaveFilesTest, ASlotThatCannotBeWrittenIsSkippedForTheNextOne) {
    struct Case {
        const char* label;
        void (*block)(const fs::path&);
    };
    const Case cases[] = {
        {"an empty folder", [](const fs::path& p) { fs::create_directories(p); }},
        {"a folder holding a file", [](const fs::path& p) { WriteText(p / "x", "x"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        NewRun();
        logs.clear();
        fs::remove_all(Dir());
        c.block(File(1));
        kLevel.V(4);
        EXPECT_NO_THROW(SaveUtils::SaveAll());
        EXPECT_TRUE(SaveUtils::LastSaveError().empty());
        EXPECT_NE(ReadText(File(2)).find(R"("currentFileIdx":2,)"), std::string::npos) << ReadText(File(2));
        auto errors = Errors();
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find(File(1).string()), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find("saved to game_save_2.data instead"), std::string::npos) << errors[0];

        kLevel.V(5);
        SaveUtils::SaveAll();  // file 0, no error
        kLevel.V(6);
        SaveUtils::SaveAll();  // file 1 again blocked: file 2
        EXPECT_EQ(Errors().size(), 2u);
        NewRun();
        EXPECT_EQ(kLevel.V(), 6) << "the next run reads the last save";
    }
}

// Only when no slot can be written does the save fail: one error, naming the folder, and the index stays.
TEST_F(SaveFilesTest, ASaveFailsOnlyWhenNoSlotOfTheRingCanBeWritten) {
    for (int i = 0; i < 3; ++i) fs::create_directories(File(i));
    kLevel.V(4);
    try {
        SaveUtils::SaveAll();
        ADD_FAILURE() << "expected a filesystem_error";
    } catch (const fs::filesystem_error& e) {
        EXPECT_EQ(e.path1(), Dir());
        EXPECT_EQ(e.code(), std::errc::is_a_directory) << e.what();
    }
    EXPECT_NE(SaveUtils::LastSaveError().find(Dir().string()), std::string::npos)
        << SaveUtils::LastSaveError();
    EXPECT_TRUE(Errors().empty()) << "the failed pass is one error, the exception, not a line per slot";
    EXPECT_EQ(SaveUtils::Load<GameSaveData>().currentFileIdx, 0);

    // One slot free again: the next pass writes it and clears the error.
    fs::remove(File(0));
    SaveUtils::SaveAll();
    EXPECT_TRUE(SaveUtils::LastSaveError().empty());
    EXPECT_TRUE(fs::is_regular_file(File(0)));
    EXPECT_EQ(Errors().size(), 2u);

    // A ring of one has nowhere else to go.
    Configure(true);
    NewRun();
    fs::remove_all(Dir());
    fs::create_directories(File(0));
    kLevel.V(3);
    EXPECT_THROW(SaveUtils::SaveAll(), fs::filesystem_error);
}

// A write that fails half-way (here at the file size limit, as on a full disk) is an error, leaves no
// temporary file, and the ring keeps the files it had.
TEST_F(SaveFilesTest, AWriteThatRunsOutOfSpaceFailsAndKeepsTheRing) {
    kLevel.V(5);
    SaveUtils::SaveAll();
    const std::string before = ReadText(File(1));
    kLevel.V(6);
    DataEntry<std::string>("note", "").V(std::string(64 * 1024, 'x'));

    rlimit limit{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &limit), 0);
    const rlimit small{4096, limit.rlim_max};
    auto* previous = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    bool failed = false;
    try {
        SaveUtils::SaveAll();
    } catch (const fs::filesystem_error& e) {
        failed = true;
        EXPECT_EQ(e.code(), std::errc::file_too_large) << e.what();
    }
    ::setrlimit(RLIMIT_FSIZE, &limit);
    std::signal(SIGXFSZ, previous);

    EXPECT_TRUE(failed) << "a failed write must not pass for a save";
    EXPECT_EQ(std::distance(fs::directory_iterator(Dir()), fs::directory_iterator()), 1);
    EXPECT_EQ(ReadText(File(1)), before);
    NewRun();
    EXPECT_EQ(kLevel.V(), 5);
}

// Run as an ordinary user: the owner bypasses none of the folder's permission bits then. Root bypasses them
// all, so as root the body runs in a child that has handed the folders to nobody and become nobody.
class UnprivilegedSaveTest : public SaveTest {
protected:
    void AsOrdinaryUser(const std::function<void()>& body) {
        if (::geteuid() != 0) return body();
        const passwd* nobody = ::getpwnam("nobody");
        const uid_t uid = nobody ? nobody->pw_uid : 65534;
        const gid_t gid = nobody ? nobody->pw_gid : 65534;
        ChownTree(base, uid, gid);
        if (HasFatalFailure()) return;
        testsupport::RunAsUser(uid, gid, [&] {
            // The temporary folder must lie where any user may pass (TMPDIR).
            ASSERT_EQ(::access(base.c_str(), W_OK | X_OK), 0) << base << " is out of reach of uid " << uid;
            body();
        });
    }

private:
    static void ChownTree(const fs::path& path, uid_t uid, gid_t gid) {
        ASSERT_EQ(::lchown(path.c_str(), uid, gid), 0) << path;
        if (fs::is_directory(fs::symlink_status(path)))
            for (const auto& entry : fs::directory_iterator(path)) ChownTree(entry.path(), uid, gid);
    }
};

// A folder whose entries cannot be listed (but whose files can be opened by name) still yields the player's
// ring, not a new object that the next save would put in front of it.
TEST_F(UnprivilegedSaveTest, AFolderThatCannotBeListedStillLoadsTheRingFiles) {
    AsOrdinaryUser([&] {
        WriteAged(File(2), GameSaveText(2, 4), 20);
        WriteAged(File(0), GameSaveText(0, 7), 10);
        ASSERT_EQ(::chmod(Dir().c_str(), 0300), 0);
        EXPECT_EQ(kLevel.V(), 7);
        const auto errors = Errors();
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find("Cannot list " + Dir().string()), std::string::npos) << errors[0];
        SaveUtils::SaveAll();
        NewRun();
        EXPECT_EQ(kLevel.V(), 7);
    });
}

// A folder that cannot even be looked at gives a new object, but not silently as a first run would.
TEST_F(UnprivilegedSaveTest, AFolderThatCannotBeReachedIsReported) {
    AsOrdinaryUser([&] {
        WriteAged(File(1), GameSaveText(1, 3), 10);
        ASSERT_EQ(::chmod(Dir().parent_path().c_str(), 0600), 0);
        EXPECT_EQ(kLevel.V(), 1);
        const auto errors = Errors();
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find("Cannot reach " + Dir().string()), std::string::npos) << errors[0];
    });
}

// A folder that cannot be written ends the save with an error; its files stay as they were.
TEST_F(UnprivilegedSaveTest, AReadOnlyFolderIsAFailedSave) {
    AsOrdinaryUser([&] {
        WriteAged(File(1), GameSaveText(1, 3), 10);
        EXPECT_EQ(kLevel.V(), 3);
        ASSERT_EQ(::chmod(Dir().c_str(), 0500), 0);
        kLevel.V(4);
        try {
            SaveUtils::SaveAll();
            ADD_FAILURE() << "expected a filesystem_error";
        } catch (const fs::filesystem_error& e) {
            EXPECT_EQ(e.code(), std::errc::permission_denied) << e.what();
        }
        EXPECT_EQ(ReadText(File(1)), GameSaveText(1, 3));
    });
}

// The temporary file must not be a way to write through a planted link.
TEST_F(SaveFilesTest, APlantedLinkAtTheTemporaryPathIsNotFollowed) {
    const fs::path outside = base / "outside.txt";
    WriteText(outside, "keep me");
    fs::create_directories(Dir());
    fs::create_symlink(outside, Dir() / ".game_save_1.data.tmp");
    SaveUtils::Load<GameSaveData>();
    SaveUtils::SaveAll();
    EXPECT_EQ(ReadText(outside), "keep me");
    EXPECT_TRUE(fs::exists(File(1)));
}

}  // namespace
}  // namespace kel::test
