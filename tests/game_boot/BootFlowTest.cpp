/*
 * Runs the game's boot on a headless test engine and checks which level opens, what the loading
 * screen shows on the way and what a quit writes to the save. A test goes from Boot, or from
 * StartEngine and Startup taken apart, through single frames or RunUntilSettledIn to checks on the
 * live objects. Tests that need a second engine stop the first one before starting it, since the
 * stored level is written on the way out. The quit signal is a flag that outlives an engine, so
 * the tests that raise one clear it before and after.
 */
#include <csignal>
#include <optional>

#include "BootFixture.h"
#include "engine/Application.h"
#include "engine/ComponentRegistry.h"
#include "engine/Time.h"
#include "game/boot/LoadingUIMono.h"
#include "game/boot/QuitSignals.h"
#include "game/boot/RunEnd.h"
#include "game/boot/SceneLoaderMono.h"
#include "input/FingerManagerMono.h"
#include "services/AnalyticsService.h"
#include "services/ServiceProvider.h"

namespace boot_test {
namespace {

using game::CustomSceneManager;

// Reads the loading bar after every Update of the frame, before the end-of-frame destruction.
class BarProbe : public engine::Component {
public:
    struct Sample {
        double gameTime;
        std::string scene;
        float fill;
    };
    // Static, so the tests can read the samples without holding the component, and so they stay
    // until AddBarProbe clears them.
    static inline std::vector<Sample> samples;

    void LateUpdate() override {
        auto* loader = engine::FindObjectOfType<game::SceneLoaderMono>();
        game::LoadingUIMono* ui = loader ? loader->LoadingUI().Get() : nullptr;
        // Frames without a loader, a loading UI or a bar add no sample, so the last sample is the
        // last frame in which the bar could still be read.
        if (!ui || !ui->bar) return;
        samples.push_back({engine::Time::GameTime(), engine::SceneManager::GetActiveScene().GetName(),
                           ui->bar->FillAmount()});
    }
};

void AddBarProbe() {
    engine::RegisterComponent<BarProbe>("BarProbe");
    BarProbe::samples.clear();
    engine::GameObject& probe = engine::GameObject::Create("Probe");
    probe.AddComponent<BarProbe>();
    // The probe must outlive the change from Boot to the level, because half of what it measures
    // happens after the new scene is active.
    engine::DontDestroyOnLoad(probe);
}

// Times are taken after each whole frame, so they carry an error of a frame or so. At 60 frames a
// second the tolerance of 0.034 is just over two frames (2/60 = 0.0333) and 0.05 is three.
TEST_F(BootTest, FirstRunOpensLevelOneAfterHalfASecondThroughTheLoadingScreen) {
    Boot();
    EXPECT_EQ(ActiveScene(), "Boot");
    EXPECT_EQ(eng->TargetFrameRate(), 60);
    EXPECT_EQ(CustomSceneManager::CurrentLevelNo(), 0);
    eng->GetSceneManager().objectsPerFrame = 1;  // a load spread over frames, so the bar moves during it
    AddBarProbe();

    std::optional<double> loaderAppeared, levelActive, loaderGone;
    // The limit of 200 frames turns a load that never ends into a failed assertion below instead
    // of a hang.
    for (int frame = 0; frame < 200 && !loaderGone; ++frame) {
        eng->RunFrame();
        const double t = engine::Time::GameTime();
        const bool loader = engine::GameObject::Find("SceneLoader") != nullptr;
        if (loader && !loaderAppeared) loaderAppeared = t;
        if (ActiveScene() == "Level1" && !levelActive) levelActive = t;
        // The loader is missing before it is created too, so its absence counts as gone only once
        // it has been seen.
        if (loaderAppeared && !loader && !loaderGone) loaderGone = t;
    }
    // Fatal on failure, because the optionals are dereferenced right after.
    ASSERT_TRUE(loaderAppeared && levelActive && loaderGone);
    EXPECT_NEAR(*loaderAppeared, 0.5, 0.034) << "the level opens half a second after the boot";
    EXPECT_NEAR(*loaderGone - *levelActive, 0.5, 0.05) << "the bar runs to full over half a second";
    EXPECT_EQ(CustomSceneManager::CurrentLevelNo(), 1);
    EXPECT_EQ(CustomSceneManager::LastUnlockedLevel.V(), 1);
    EXPECT_EQ(engine::GameObject::Find("LoadingUI(Clone)"), nullptr);

    // The bar never goes back: at most 0.25 while loading, then up to exactly 1 in the last frame.
    const auto& s = BarProbe::samples;
    // Half a second at 60 frames a second gives about 30 samples. The minimum also makes the index
    // size() - 2 below valid.
    ASSERT_GE(s.size(), 25u);
    // A bar stuck at 0 through the whole load would meet both bounds in the loop, so a rise above
    // 0 is tracked separately.
    bool rose = false;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (i > 0) {
            EXPECT_GE(s[i].fill, s[i - 1].fill) << "sample " << i;
        }
        if (s[i].scene == "Boot") {
            EXPECT_LE(s[i].fill, 0.25f) << "sample " << i;
            rose = rose || s[i].fill > 0.0f;
        }
    }
    EXPECT_TRUE(rose) << "the bar shows the load's progress";
    EXPECT_FLOAT_EQ(s.back().fill, 1.0f);
    EXPECT_LT(s[s.size() - 2].fill, 1.0f);
    for (const auto& sample : s)
        if (sample.scene == "Level1" && sample.fill < 1.0f) {
            EXPECT_GE(sample.fill, 0.25f);
        }

    // The services started in the boot scene and outlive it; starting them again builds nothing new.
    kel::ServiceProvider* provider = engine::FindObjectOfType<kel::ServiceProvider>();
    EXPECT_NE(provider, nullptr);
    EXPECT_NE(engine::FindObjectOfType<kel::AnalyticsService>(), nullptr);
    game::StartServices();
    std::vector<kel::ServiceProvider*> providers;
    engine::FindObjectsOfType<kel::ServiceProvider>(providers);
    // Equality with a one-element list shows both that no second provider was made and that the
    // first was not replaced.
    EXPECT_EQ(providers, std::vector<kel::ServiceProvider*>{provider});
    // So did the finger manager, made once the boot scene had loaded.
    EXPECT_NE(kel::FingerManagerMono::TryInstance(), nullptr);
}

// Each case stores a level in one engine run and opens it in the next. The scene that opens and
// the level number can differ: a stored 9 opens Level2 while the current level stays 9.
TEST_F(BootTest, TheStoredLevelOpensAfterARestartAndLevelsBelowOneOpenLevelOne) {
    struct Case {
        int stored;
        const char* scene;
        int currentLevel;
        bool warns;
    };
    const Case cases[] = {
        {0, "Level1", 1, true},
        {-3, "Level1", 1, true},
        {2, "Level2", 2, false},
        {3, "Level3", 3, false},
        // Past the end of three levels the repeat start 201 is kept below the count: level 2 repeats.
        {4, "Level2", 4, false},
        {9, "Level2", 9, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("stored " + std::to_string(c.stored));
        Boot();
        CustomSceneManager::LastUnlockedLevel.V(c.stored);
        StopEngine();  // written by the quit path

        // Cleared here so that a warning found below can come only from the second boot.
        log.clear();
        Boot();
        // The result is a count of frames; zero or less is taken as never having settled in that
        // scene.
        ASSERT_GT(RunUntilSettledIn(c.scene), 0) << "active scene " << ActiveScene();
        EXPECT_EQ(CustomSceneManager::CurrentLevelNo(), c.currentLevel);
        // A stored -3 plays as level 1 but is still -3 afterwards, so the correction is not
        // written back.
        EXPECT_EQ(CustomSceneManager::LastUnlockedLevel.V(), c.stored) << "the stored value is left alone";
        EXPECT_EQ(Logged(engine::LogLevel::Warning, "last_unlocked_level"), c.warns);
        StopEngine();
    }
}

// On a list of 240 levels (as shipped), levels past the end cycle through the hard levels 201 to 239, never
// the early ones: 241 is 208, 272 is 239, 273 is 201.
TEST_F(BootTest, LevelsPastTheListRepeatFromNearTheEnd) {
    std::ofstream list(content / "levels" / "levels.json", std::ios::trunc);
    list << R"({"levels": [)";
    for (int i = 1; i <= 240; ++i) {
        const std::string name = "Level" + std::to_string(i);
        // The temporary stream closes at the end of the statement, so each level file is complete
        // before the next one is opened.
        std::ofstream(content / "levels" / (name + ".json"), std::ios::trunc)
            << R"({"name": ")" << name << R"(", "objects": []})";
        // The separator goes in front of every entry but the first, since JSON allows no trailing
        // comma.
        list << (i > 1 ? ", " : "") << "\"levels/" << name << ".json\"";
    }
    list << "]}";
    // Closed explicitly because the stream lives to the end of the test, and a buffered tail would
    // be missing when the boot reads the list.
    list.close();
    // The expected scenes past the end follow 201 + level % 39, where 39 = 240 - 201. For 241 the
    // remainder is 7, giving 208; for 272 it is 38, giving 239; for 273 it is 0, giving 201.
    // Level240 itself is therefore not repeated.
    const std::pair<int, const char*> cases[] = {
        {240, "Level240"}, {241, "Level208"}, {272, "Level239"}, {273, "Level201"}, {274, "Level202"}};
    Boot();
    // The boot starts a load of its own; it has to finish before the loop asks for other levels.
    ASSERT_GT(RunUntilSettledIn("Level1"), 0);
    for (const auto& [level, scene] : cases) {
        CustomSceneManager::LoadLevel(level);
        ASSERT_GT(RunUntilSettledIn(scene), 0) << level << " opened " << ActiveScene();
        EXPECT_EQ(CustomSceneManager::CurrentLevelNo(), level);
    }
}

// Without the option a first run opens Level1, so arriving in Level3 shows that the option
// decides.
TEST_F(BootTest, TheLevelOptionOpensThatLevelInsteadOfTheStoredOne) {
    game::StartupOptions options;
    options.level = 3;
    Boot(options);
    ASSERT_GT(RunUntilSettledIn("Level3"), 0) << ActiveScene();
    EXPECT_EQ(CustomSceneManager::CurrentLevelNo(), 3);
}

TEST_F(BootTest, LoadLevelGoesThroughTheLoaderAndReloadSceneDoesNot) {
    Boot();
    ASSERT_GT(RunUntilSettledIn("Level1"), 0);
    // A Ref can still be asked whether its object is gone after the scene change, which a plain
    // pointer could not answer.
    const engine::Ref<CustomSceneManager> first = CustomSceneManager::instance;

    CustomSceneManager::LoadLevel(2);
    // The number and the loader are checked before any frame runs: both must be in place when
    // LoadLevel returns, while the scene follows later.
    EXPECT_EQ(CustomSceneManager::CurrentLevelNo(), 2);
    ASSERT_NE(engine::GameObject::Find("SceneLoader"), nullptr);
    const int frames = RunUntilSettledIn("Level2");
    ASSERT_GT(frames, 0);
    EXPECT_GE(frames, 30) << "the loading screen stays for half a second after the load";
    EXPECT_TRUE(first.IsStale() || CustomSceneManager::instance.Get() != first.Get())
        << "the manager of the previous scene went with it; a new one was made";

    // A marker that exists only in the running scene. The scene name is Level2 before and after a
    // reload, so only the loss of this object shows that one took place.
    engine::GameObject::Create("Touched");
    CustomSceneManager::ReloadScene();
    // No frame runs in between, so the reload has to be complete when the call returns.
    EXPECT_EQ(ActiveScene(), "Level2");
    EXPECT_EQ(engine::GameObject::Find("Touched"), nullptr) << "the scene was loaded again";
    EXPECT_EQ(engine::GameObject::Find("SceneLoader"), nullptr) << "no loading screen";
    EXPECT_EQ(CustomSceneManager::CurrentLevelNo(), 2);

    EXPECT_THROW(CustomSceneManager::LoadLevel(0), std::out_of_range);
    EXPECT_THROW(CustomSceneManager::LoadLevel(-1), std::out_of_range);
    // A refused level must leave no trace: the number is unchanged and no loader was started.
    EXPECT_EQ(CustomSceneManager::CurrentLevelNo(), 2);
    EXPECT_EQ(engine::GameObject::Find("SceneLoader"), nullptr);
}

TEST_F(BootTest, AFailedLevelLoadIsLoggedAndTheLoadingScreenStillGoes) {
    // The list names a file that does not exist and has to be written before Boot for the first
    // load to run into it.
    std::ofstream(content / "levels" / "levels.json", std::ios::trunc)
        << R"({"levels": ["levels/Missing.json"]})";
    Boot();
    // At 60 frames a second this is two seconds, more than the half second before the load and the
    // half second the loading screen stays.
    for (int i = 0; i < 120; ++i) eng->RunFrame();
    EXPECT_EQ(ActiveScene(), "Boot");
    EXPECT_EQ(engine::GameObject::Find("SceneLoader"), nullptr);
    EXPECT_EQ(engine::GameObject::Find("LoadingUI(Clone)"), nullptr);
    EXPECT_TRUE(Logged(engine::LogLevel::Error, "levels/Missing.json"));
}

TEST_F(BootTest, QuitSignalEndsTheRunThroughTheQuitPathAndTheSaveIsWritten) {
    Boot();
    ASSERT_GT(RunUntilSettledIn("Level1"), 0);
    // A value the run would not reach by itself, so finding it in the save shows that the quit
    // wrote it.
    CustomSceneManager::LastUnlockedLevel.V(7);
    game::ClearQuitSignal();
    // The handler must be installed by now, as the default action of SIGTERM ends the process.
    // raise returns only after the handler has run, so the flag can be checked on the next line.
    std::raise(SIGTERM);
    EXPECT_TRUE(game::QuitSignalReceived());
    EXPECT_EQ(eng->Run(1000), 1) << "the frame that saw the signal is the last";
    EXPECT_TRUE(eng->QuitRequested());
    StopEngine();
    // A flag left set would end the first frame of a later run in this process.
    game::ClearQuitSignal();

    bool found = false;
    // The test does not rely on which file of the folder gets the save, so it looks through all of
    // them.
    for (const auto& entry : fs::directory_iterator(GameSaveFolder())) {
        const std::string text = ReadText(entry.path());
        // Key and value must be in the same file. The backslashes in the raw string are literal:
        // the value is JSON held inside a JSON string, so its quotes are escaped on disk.
        found = found || (text.find("last_unlocked_level") != std::string::npos &&
                          text.find(R"({\"data\":7})") != std::string::npos);
    }
    EXPECT_TRUE(found) << "the game save holds the level";
}

// The handlers go in before any engine exists: a signal then is kept, and the first frame of the run that
// follows ends it through the quit path instead of the process dying with the default action.
TEST_F(BootTest, ASignalBeforeTheEngineExistsEndsItsFirstFrame) {
    game::ClearQuitSignal();
    game::InstallQuitSignalHandlers();
    std::raise(SIGINT);
    EXPECT_TRUE(game::QuitSignalReceived());
    Boot();
    // The flag was set before Boot, so this also shows that booting does not clear it.
    EXPECT_EQ(eng->Run(1000), 1);
    StopEngine();
    game::ClearQuitSignal();
}

// The end of a run says when the quit's save did not reach the disk, in one line that names the folder; a
// focus-loss save that failed earlier does not count against a quit that saved.
TEST_F(BootTest, EndRunReportsAQuitSaveThatDidNotReachTheDisk) {
    Boot();
    ASSERT_GT(RunUntilSettledIn("Level1"), 0);
    CustomSceneManager::LastUnlockedLevel.V(7);
    // A directory with the name of a save file cannot be opened for writing, which makes each of
    // the three slots fail.
    for (int i = 0; i < 3; ++i)
        fs::create_directories(GameSaveFolder() / ("game_save_" + std::to_string(i) + ".data"));
    const std::string line = game::EndRun(*eng);
    // The message names the folder in resolved form, so the expected path is resolved too in case
    // the test folder is reached through a symbolic link.
    const std::string root = fs::weakly_canonical(data / "KeltoGames").string();
    // rfind with position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(line.rfind("progress not saved under " + root + ": ", 0), 0u) << line;
    EXPECT_NE(line.find("no file of the ring could be written"), std::string::npos) << line;
    EXPECT_EQ(line.find('\n'), std::string::npos);
    // The second call returns an empty line even though the save failed, so the caller has to use
    // the line from the first.
    EXPECT_EQ(game::EndRun(*eng), "") << "the quit happens once";
    StopEngine();

    // Takes away the blocking directories while no engine runs, so the second half starts with an
    // empty save folder.
    fs::remove_all(GameSaveFolder());
    Boot();
    ASSERT_GT(RunUntilSettledIn("Level1"), 0);
    CustomSceneManager::LastUnlockedLevel.V(8);
    for (int i = 0; i < 3; ++i)
        fs::create_directories(GameSaveFolder() / ("game_save_" + std::to_string(i) + ".data"));
    eng->NotifyFocus(false);  // fails: every slot blocked
    // Frees the middle slot alone; the save has to get past the blocked ones to reach it.
    fs::remove_all(GameSaveFolder() / "game_save_1.data");
    EXPECT_EQ(game::EndRun(*eng), "");
    EXPECT_NE(ReadText(GameSaveFolder() / "game_save_1.data").find(R"({\"data\":8})"), std::string::npos);
}

TEST_F(BootTest, PowerVrDevicesTurnAntiAliasingOff) {
    struct Case {
        const char* device;
        bool off;
    };
    // The match ignores case and accepts the word anywhere in the name, but it has to be unbroken:
    // "Power VR" does not count.
    const Case cases[] = {{"PowerVR Rogue GE8320", true},
                          {"Imagination POWERVR SGX 544", true},
                          {"powervr", true},
                          {"Power VR", false},
                          {"Mali-G72", false},
                          {"", false}};
    for (const Case& c : cases)
        EXPECT_EQ(game::PreloadMono::NeedsAntiAliasingOff(c.device), c.off) << c.device;

    std::vector<int> calls;
    // Records each requested sample count, so the test sees both the value and the number of
    // calls.
    game::PreloadMono::setAntiAliasing = [&](int samples) { calls.push_back(samples); };
    StartEngine();
    // Set between StartEngine and Startup, because the name must be in place when the startup
    // looks at it.
    engine::Application::SetGraphicsDeviceName("PowerVR Rogue GE8320");
    game::Startup(*eng);
    // One sample per pixel means no anti-aliasing.
    EXPECT_EQ(calls, std::vector<int>{1});
    StopEngine();

    StartEngine();
    engine::Application::SetGraphicsDeviceName("llvmpipe (LLVM 15.0.6, 256 bits)");
    game::Startup(*eng);
    EXPECT_TRUE(calls.size() == 1) << "other devices keep the project's setting";
}

}  // namespace
}  // namespace boot_test
