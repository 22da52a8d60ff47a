/*
 * Drives the save code through an engine: losing focus, pausing and quitting must turn values held
 * in memory into files, and errors must reach the engine's log. Each test builds an Engine from
 * Config, which points it at the fixture's data folder, then runs SaveStartup or just registers
 * the save components before it touches entries or objects. The save tests change or read kLevel,
 * send notifications and inspect the disk. The last two tests check that PrefabLookUpMono's
 * dictionary survives cloning and loading from content files.
 */
#include <gtest/gtest.h>

#include "engine/AssetStore.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Lifecycle.h"
#include "engine/LoadError.h"
#include "engine/Log.h"
#include "save/AutoSaveMono.h"
#include "save/DataEntry.h"
#include "save/GameSaveData.h"
#include "save/PrefabIdMono.h"
#include "save/PrefabLookUpMono.h"
#include "save/SaveStartup.h"
#include "save/SaveTestFixture.h"
#include "support/EngineTestConfig.h"

namespace kel::test {
namespace {

class AutoSaveTest : public SaveTest {
protected:
    engine::EngineConfig Config(bool developmentMode) const {
        engine::EngineConfig config = enginetest::TestConfig();
        config.dataDir = dataFolder;
        config.version = "2.0.1";
        config.developmentMode = developmentMode;
        return config;
    }
    int FileCount() const {
        std::error_code ec;
        // A directory_iterator on a missing folder throws, and the folder does not exist before
        // the first save, so that case counts as 0.
        if (!fs::exists(Dir())) return 0;
        return static_cast<int>(std::distance(fs::directory_iterator(Dir()), fs::directory_iterator()));
    }
};

TEST_F(AutoSaveTest, FocusLossPauseAndQuitEachWriteTheNextFile) {
    engine::Engine engine(Config(false));
    SaveStartup::Run(engine);
    engine::GameObject* object = engine::GameObject::Find("[Kelto] Auto Save");
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->GetScene(), &engine.GetLifecycle().Survivors());
    EXPECT_NE(object->GetComponent<SaveUtils::AutoSaveMono>(), nullptr);

    kLevel.V(4);
    engine.RunFrame();
    EXPECT_EQ(FileCount(), 0);  // nothing is written when a value changes
    engine.NotifyFocus(true);
    EXPECT_EQ(FileCount(), 0);
    engine.NotifyFocus(false);
    EXPECT_TRUE(fs::exists(File(1)));
    engine.NotifyPause(true);  // right after a focus loss: written again, to the next file
    EXPECT_TRUE(fs::exists(File(2)));
    engine.NotifyPause(false);
    EXPECT_FALSE(fs::exists(File(0)));
    kLevel.V(5);
    // The ring has three files and a fresh object starts at index 0, so the saves land in 1, 2 and
    // then (2 + 1) % 3 = 0. File 0 therefore holds level 5, while files 1 and 2 were written at
    // level 4.
    engine.NotifyQuit();
    EXPECT_EQ(ReadText(File(0)), R"({"applicationVersionAtLastSave":"2.0.1","currentFileIdx":0,)"
                                 R"("keys":["last_unlocked_level"],"jsonValues":["{\"data\":5}"]})");

    // The hook runs once per run; running it again must not add a second listener.
    SaveUtils::Instantiate();
    std::vector<SaveUtils::AutoSaveMono*> listeners;
    engine::FindObjectsOfType(listeners);
    EXPECT_EQ(listeners.size(), 1u);
}

TEST_F(AutoSaveTest, DevelopmentModeAndTheLogComeFromTheEngine) {
    engine::Engine engine(Config(true));
    std::vector<std::pair<engine::LogLevel, std::string>> lines;
    const auto subscription = engine::Log::Subscribe(
        [&](engine::LogLevel level, std::string_view text) { lines.emplace_back(level, std::string(text)); });
    SaveStartup::Run(engine);
    // The broken file must be in place before the first read of kLevel, because that read loads
    // the folder and caches the result. With no other file to fall back on, the level is the
    // default 1.
    WriteAged(File(2), "{broken", 1);
    EXPECT_EQ(kLevel.V(), 1);
    engine.NotifyFocus(false);
    // Development mode keeps to file 0, so both saves go there. In a ring of three they would go
    // to 1 and 2, and the second would replace the broken file checked below.
    engine.NotifyFocus(false);
    // The lambda refers to lines, which is destroyed before engine, so it is unsubscribed while
    // lines still exists.
    engine::Log::Unsubscribe(subscription);

    EXPECT_TRUE(fs::exists(File(0)));
    EXPECT_EQ(ReadText(File(0)).substr(0, 2), "{\n");
    EXPECT_EQ(ReadText(File(2)), "{broken");
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[0].first, engine::LogLevel::Error);
    EXPECT_EQ(lines[0].second, "File Corrupted " + File(2).string());
}

// A save that fails (here the root folder cannot be made) is reported through the engine log; the game goes
// on.
TEST_F(AutoSaveTest, AFailedAutoSaveIsLoggedByTheEngine) {
    engine::Engine engine(Config(false));
    SaveStartup::Run(engine);
    WriteText(dataFolder / "KeltoGames", "a file where the folder should be");
    kLevel.V(2);
    std::vector<std::pair<engine::LogLevel, std::string>> lines;
    const auto subscription = engine::Log::Subscribe(
        [&](engine::LogLevel level, std::string_view text) { lines.emplace_back(level, std::string(text)); });
    // SaveAll throws a filesystem_error in this state. The notification must turn it into one log
    // entry at level Exception instead of letting it escape to the caller.
    EXPECT_NO_THROW(engine.NotifyFocus(false));
    engine::Log::Unsubscribe(subscription);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].first, engine::LogLevel::Exception);
    EXPECT_NE(lines[0].second.find("KeltoGames"), std::string::npos) << lines[0].second;
}

// Clones copy the dictionary through its field table; handles to templates outside the clone stay.
TEST_F(AutoSaveTest, PrefabLookUpFindsTemplatesByIdAndSurvivesCloning) {
    engine::Engine engine(Config(false));
    RegisterSaveComponents();
    engine::GameObject& dogTemplate = engine::GameObject::Create("Dog");
    dogTemplate.AddComponent<PrefabIdMono>().id = "dog";
    engine::GameObject& holder = engine::GameObject::Create("Lookup");
    auto& lookUp = holder.AddComponent<PrefabLookUpMono>();
    lookUp.prefabDictionary["dog"] = dogTemplate;

    EXPECT_EQ(lookUp.GetPrefab("dog"), &dogTemplate);
    EXPECT_THROW(lookUp.GetPrefab("cat"), std::out_of_range);

    engine::GameObject& copy = engine::Instantiate(holder);
    EXPECT_EQ(copy.GetComponent<PrefabLookUpMono>()->GetPrefab("dog"), &dogTemplate);
    EXPECT_EQ(engine::Instantiate(dogTemplate).GetComponent<PrefabIdMono>()->id, "dog");
}

// Edited in a file: the dictionary comes through the field table; a bad one is a load error at its place.
TEST_F(AutoSaveTest, PrefabLookUpIsReadFromFilesAndBadDictionariesAreLoadErrors) {
    engine::EngineConfig config = Config(false);
    config.contentRoot = fs::path(PAWPATH_SOURCE_DIR) / "tests" / "save" / "content";
    engine::Engine engine(config);
    RegisterSaveComponents();

    engine::GameObject& lookUpTemplate = engine::Resources::Load("Lookup");
    engine::GameObject& lookUp = engine::Instantiate(lookUpTemplate);
    engine::GameObject* dog = lookUp.GetComponent<PrefabLookUpMono>()->GetPrefab("dog");
    ASSERT_NE(dog, nullptr);
    EXPECT_EQ(dog->GetComponent<PrefabIdMono>()->id, "dog");

    for (const char* name : {"LookupDuplicate", "LookupShort"}) {
        SCOPED_TRACE(name);
        // EXPECT_THROW could not inspect the exception's fields, so it is caught by hand, and
        // ADD_FAILURE covers a Load that returns. The pointer names the whole dictionary of the
        // first component of the first object, not an element in it.
        try {
            engine::Resources::Load(name);
            ADD_FAILURE() << "expected a load error";
        } catch (const engine::LoadError& e) {
            EXPECT_EQ(e.File(), std::string("resources/") + name + ".json");
            EXPECT_EQ(e.Pointer(), "/objects/0/components/0/prefabDictionary");
        }
    }
}

}  // namespace
}  // namespace kel::test
