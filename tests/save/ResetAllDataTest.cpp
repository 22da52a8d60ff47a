/*
 * Checks that ResetAllData deletes the KeltoGames folder whole and nothing beyond it. Each test
 * fills the folder through SaveAll or by hand, calls the reset and then looks at the disk. The
 * obstacles are missing write permissions and symbolic links, placed inside the root, as the root
 * itself or above it.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "save/DataEntry.h"
#include "save/SaveTestFixture.h"

namespace kel::test {
namespace {

using ResetAllDataTest = SaveTest;

TEST_F(ResetAllDataTest, RemovesTheRootWithReadOnlyFilesAndFolders) {
    kLevel.V(5);
    SaveUtils::SaveAll();
    const fs::path root = dataFolder / "KeltoGames";
    WriteText(root / "Logs" / "log.txt", "log");
    WriteText(root / "game_save" / "deep" / "er" / "x.data", "x");
    ::chmod(File(1).c_str(), 0444);
    ::chmod((root / "Logs" / "log.txt").c_str(), 0444);
    ::chmod((root / "game_save" / "deep" / "er").c_str(), 0555);
    ::chmod((root / "Logs").c_str(), 0555);

    // Removing an entry needs write permission on the folder that holds it, so the 0555 folders
    // stop a plain delete by an ordinary user. Root bypasses these bits, so the test shows less
    // when run as root.
    SaveUtils::ResetAllData();
    EXPECT_FALSE(fs::exists(root));
    EXPECT_TRUE(fs::exists(dataFolder));
    EXPECT_EQ(kLevel.V(), 1);

    EXPECT_NO_THROW(SaveUtils::ResetAllData());  // no root: nothing to do
}

// Links are removed as links: what they point at, outside the data folder, stays.
TEST_F(ResetAllDataTest, LinksAreRemovedWithoutFollowingThem) {
    const fs::path outside = base / "outside";
    WriteText(outside / "precious.txt", "keep");
    const fs::path root = dataFolder / "KeltoGames";
    fs::create_directories(root / "game_save");
    fs::create_directory_symlink(outside, root / "game_save" / "dir_link");
    fs::create_symlink(outside / "precious.txt", root / "file_link");

    SaveUtils::ResetAllData();
    EXPECT_FALSE(fs::exists(root));
    EXPECT_EQ(ReadText(outside / "precious.txt"), "keep");
}

TEST_F(ResetAllDataTest, ARootThatIsALinkIsRemovedAsALink) {
    const fs::path outside = base / "elsewhere";
    WriteText(outside / "game_save" / "game_save_0.data", GameSaveText(0, 4));
    fs::create_directory_symlink(outside, dataFolder / "KeltoGames");

    SaveUtils::ResetAllData();
    // Calling exists on the bare path would follow the link and answer for its target;
    // symlink_status asks about the link itself.
    EXPECT_FALSE(fs::exists(fs::symlink_status(dataFolder / "KeltoGames")));
    EXPECT_TRUE(fs::exists(outside / "game_save" / "game_save_0.data"));
}

// A data folder reached through a link is resolved first; deleting stays inside the folder it resolves to.
TEST_F(ResetAllDataTest, ADataFolderBehindALinkIsResolved) {
    const fs::path link = base / "data_link";
    fs::create_directory_symlink(dataFolder, link);
    // This is a copy, so the new folder takes effect only through Set, which must come before the
    // save.
    SaveEnvironment environment = SaveEnvironment::Instance();
    environment.dataFolder = link;
    SaveEnvironment::Set(environment);
    kLevel.V(2);
    SaveUtils::SaveAll();
    EXPECT_TRUE(fs::exists(dataFolder / "KeltoGames" / "game_save" / "game_save_1.data"));
    SaveUtils::ResetAllData();
    EXPECT_FALSE(fs::exists(dataFolder / "KeltoGames"));
    EXPECT_TRUE(fs::is_symlink(link));
}

}  // namespace
}  // namespace kel::test
