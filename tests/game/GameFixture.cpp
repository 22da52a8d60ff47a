/*
 * Runs a headless, deterministic game for each test and lets the test reach its dogs by object
 * name. The constructor makes a data folder and installs the fake scene flow; Start then creates
 * the host and loads a level, so it has to come before the helpers that run frames, tap or read
 * the controller. The analytics variant also collects level events through a global observer.
 * Whatever is installed globally points into the fixture, so the destructors take it out again.
 */
#include "GameFixture.h"

#include <atomic>
#include <cstdlib>

#include "ecs_bridge/GameObjectEntity.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/Transform.h"
#include "engine/render/CameraComponent.h"
#include "game/level/LevelAnalytics.h"

namespace game_test {

std::string SourceDir() {
    // The environment variable wins over the path compiled in.
    const char* env = std::getenv("PAWPATH_SOURCE_DIR");
    return env != nullptr ? env : PAWPATH_SOURCE_DIR;
}

std::string TestLevel(const std::string& name) {
    // The name is pasted in as it is, so "../../../content/levels/Level1" climbs out of the test
    // data to a shipped level.
    return SourceDir() + "/tests/data/game/" + name + ".json";
}

namespace {
std::filesystem::path FreshDataDir() {
    static std::atomic<int> counter{0};
    // The process id keeps test binaries running side by side apart, the counter the tests within
    // one; the third folder of process 4242 ends in "4242_2". Leftovers under a reused id are
    // removed first.
    auto dir = std::filesystem::temp_directory_path() /
               ("pawpath_game_test_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}
}  // namespace

GameTest::GameTest(bool developmentMode) : dataDir(FreshDataDir()), dev(developmentMode) {
    game::SceneFlow::Install(&flow);
}

GameTest::~GameTest() {
    // The host goes first, while the scene flow, the input and the data folder it was given still
    // exist.
    host.reset();
    game::SceneFlow::Install(nullptr);
    // With an error code a failed removal is ignored instead of throwing out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(dataDir, ec);
}

AnalyticsGameTest::AnalyticsGameTest() {
    game::LevelAnalytics::observer = [this](const std::string& name, int level) {
        events.emplace_back(name, level);
    };
}

AnalyticsGameTest::~AnalyticsGameTest() {
    // Runs before the base destructor shuts the host down, so an event sent during shutdown cannot
    // reach the destroyed list.
    game::LevelAnalytics::observer = nullptr;
}

void GameTest::Start(const std::string& levelName) {
    // A second Start in the same test keeps the host and only loads another level.
    if (!host) {
        game::GameHost::Options options;
        options.config.contentRoot = SourceDir() + "/content";
        options.config.dataDir = dataDir;
        options.config.deterministic = true;
        options.config.headless = true;
        options.config.developmentMode = dev;
        host = std::make_unique<game::GameHost>(options, input);
    }
    host->LoadScene(TestLevel(levelName));
    host->RunFrame();  // the controller starts, the dogs are set up
}

game::LevelController& GameTest::Controller() {
    game::LevelController* c = host->Controller();
    if (c == nullptr) throw std::logic_error("no level controller");
    return *c;
}

engine::GameObject* GameTest::FindRoot(const std::string& name) {
    return engine::GameObject::Find(name);
}

engine::GameObject& GameTest::DogObject(const std::string& name) {
    engine::GameObject* go = engine::GameObject::Find(name);
    if (go == nullptr) throw std::out_of_range("no object " + name);
    return *go;
}

kel::Entity GameTest::Dog(const std::string& name) {
    engine::GameObject* go = engine::GameObject::Find(name);
    // A dog that is gone gives a null entity here, while DogObject throws.
    if (go == nullptr) return kel::Entity::Null;
    return go->GetComponent<kel::GameObjectEntity>()->entity;
}

int GameTest::DogCount() {
    int n = 0;
    kel::Q(World()).For<game::MoveComp>([&](game::MoveComp&) { ++n; });
    return n;
}

glm::vec2 GameTest::ScreenPointOf(const std::string& dogName) {
    engine::GameObject& go = DogObject(dogName);
    engine::Transform* body = go.GetTransform().Find("body");
    const glm::vec3 p = engine::CameraComponent::GetMain()->WorldToScreenPoint(body->GetPosition());
    return {p.x, p.y};
}

void GameTest::TapDog(const std::string& dogName) {
    host->Tap(ScreenPointOf(dogName));
}

bool GameTest::RunUntilResting(const std::string& dogName, int maxFrames) {
    return host->RunUntil(
        [&] {
            // Looked up again on every check; a dog that has left the board also ends the wait, so
            // true does not mean it is still there.
            kel::Entity e = Dog(dogName);
            return !e.IsAlive() ||
                   (!e.HasComponent<game::DogMoveComp>() && !e.HasComponent<game::JumpBackComp>());
        },
        maxFrames);
}

}  // namespace game_test
