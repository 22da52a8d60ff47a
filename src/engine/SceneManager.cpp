/*
 * Turns scene load requests into active scenes, at once or through a queue worked off between
 * frames. A request is resolved to a file, read and parsed into a Pending holding the half-built
 * scene and its builder; the builder then fills the scene, and activation hands the scene to the
 * engine. Immediate loads do this in one call and throw on failure. Queued loads are driven by
 * BetweenFrames, which reports through the shared AsyncOperation and the log instead. The static
 * SceneManager functions pick between the two ways for the running engine.
 */
#include "engine/SceneManager.h"

#include <filesystem>
#include <stdexcept>

#include "engine/AssetStore.h"
#include "engine/Engine.h"
#include "engine/Lifecycle.h"
#include "engine/LoadError.h"
#include "engine/Log.h"
#include "engine/ProjectSettings.h"
#include "engine/Scene.h"
#include "engine/SceneBuilder.h"

namespace engine {

// A queued entry starts with just the request and op; scene and builder stay null until begun.
struct SceneManagerState::Pending {
    std::string request;
    std::shared_ptr<AsyncOperation> op;
    std::unique_ptr<Scene> scene;
    // Holds a reference to *scene; declared after it so that the builder is destroyed first.
    std::unique_ptr<SceneBuilder> builder;
    bool async = false;
    bool begun = false;
};

SceneManagerState::SceneManagerState(Engine& engine) : engine_(engine) {}

// Unfinished scenes go back through the lifecycle, so the engine's lifecycle must still be alive
// here. Entries that have not begun have no scene.
SceneManagerState::~SceneManagerState() {
    for (auto& p : queue_)
        if (p->scene) engine_.GetLifecycle().DiscardScene(*p->scene);
}

SceneManagerState::Resolved SceneManagerState::Resolve(std::string_view pathOrName) const {
    const auto& list = ProjectSettings::Instance().Scenes();
    const std::string request(pathOrName);
    // Length must exceed 5, so ".json" alone counts as a bare name, while "a.json" and "menu/a"
    // count as paths.
    const bool looksLikePath = request.find('/') != std::string::npos ||
                               (request.size() > 5 && request.compare(request.size() - 5, 5, ".json") == 0);
    Resolved r;
    if (!looksLikePath) {
        // The first listed scene with this stem wins: "Level1" finds "scenes/Level1.json" and
        // takes its position in the list as build index.
        for (std::size_t i = 0; i < list.size(); ++i)
            if (std::filesystem::path(list[i]).stem().string() == request) {
                r.file = r.path = list[i];
                r.buildIndex = static_cast<int>(i);
                return r;
            }
        throw LoadError(request, "", "a scene file path or the name of a scene in the build's scene list");
    }
    // A path need not be listed; it then keeps build index -1. The comparison is exact text, so
    // another spelling of the same file is not matched.
    r.file = r.path = request;
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i] == request) r.buildIndex = static_cast<int>(i);
    return r;
}

// Does the reading and parsing but builds no objects through Step. Throws before anything is
// queued or activated, so callers decide how a failure is reported.
std::unique_ptr<SceneManagerState::Pending> SceneManagerState::Begin(std::string_view pathOrName,
                                                                     std::shared_ptr<AsyncOperation> op) {
    const Resolved r = Resolve(pathOrName);
    std::filesystem::path full;
    if (!r.path.empty() && r.path.front() == '/') {
        full = r.path;  // an absolute path given by the program itself (command line, tools)
    } else {
        if (!AssetStore::IsSafeContentPath(r.path))
            throw LoadError(r.file, "", "a scene path relative to the content folder, without '..'");
        full = engine_.GetAssets().Resolve(r.path);
    }
    std::string text;
    if (!ReadTextFile(full, text)) throw LoadError(r.file, "", "a readable scene file");
    auto p = BeginText(text, r, std::move(op));
    p->request = std::string(pathOrName);
    return p;
}

std::unique_ptr<SceneManagerState::Pending> SceneManagerState::BeginText(std::string_view text,
                                                                         const Resolved& r,
                                                                         std::shared_ptr<AsyncOperation> op) {
    auto p = std::make_unique<Pending>();
    p->op = std::move(op);
    p->scene = std::make_unique<Scene>(std::filesystem::path(r.path).stem().string(), r.path, r.buildIndex);
    p->builder =
        std::make_unique<SceneBuilder>(engine_.GetLifecycle(), engine_.GetAssets(), r.file, *p->scene);
    // Parse comes before SceneName, whose value replaces the file stem given to the scene above.
    p->builder->Parse(text);
    p->scene->name_ = p->builder->SceneName();
    p->begun = true;
    return p;
}

// Takes the scene out of p, leaving p.scene null, so later cleanup cannot discard a scene that now
// belongs to the engine. That is also why handlers get the scene from the lifecycle.
void SceneManagerState::Activate(Pending& p) {
    engine_.ActivateScene(std::move(p.scene));
    Scene& active = engine_.GetLifecycle().ActiveScene();
    try {
        sceneLoaded_.Invoke(active);
    } catch (const std::exception& e) {
        // The scene is already active, so a handler's exception is logged and the load still
        // counts as a success.
        Log::Exception("[SceneManager] scene-loaded handler: {}", e.what());
    }
}

void SceneManagerState::BuildAndActivate(Pending& p) {
    try {
        p.builder->BuildAll();
    } catch (...) {
        engine_.GetLifecycle().DiscardScene(*p.scene);
        throw;
    }
    Activate(p);
}

void SceneManagerState::LoadNowFromText(std::string_view text, const std::string& fileLabel) {
    Resolved r;
    r.file = r.path = fileLabel;
    BuildAndActivate(*BeginText(text, r, nullptr));
}

void SceneManagerState::LoadNow(std::string_view pathOrName) {
    BuildAndActivate(*Begin(pathOrName, nullptr));
}

std::shared_ptr<AsyncOperation> SceneManagerState::Enqueue(std::string_view pathOrName, bool async) {
    auto p = std::make_unique<Pending>();
    p->request = std::string(pathOrName);
    p->op = std::make_shared<AsyncOperation>();
    p->op->path_ = p->request;
    p->async = async;
    // Copied before p moves into the queue; caller and entry share the operation, which therefore
    // outlives the entry for as long as the caller keeps it.
    auto op = p->op;
    queue_.push_back(std::move(p));
    return op;
}

// Works through the queue strictly in order. Synchronous loads finish within this call, one after
// another; an asynchronous load does one share of work and returns, so requests behind it wait
// until it is done.
void SceneManagerState::BetweenFrames() {
    while (!queue_.empty()) {
        Pending& p = *queue_.front();
        try {
            if (!p.begun) {
                // Begin makes a separate Pending; its scene and builder move into the queued
                // entry. The scene object itself stays where it is on the heap, so the builder's
                // reference to it remains valid.
                std::unique_ptr<Pending> fresh = Begin(p.request, p.op);
                p.scene = std::move(fresh->scene);
                p.builder = std::move(fresh->builder);
                p.begun = true;
                if (p.async) {
                    p.op->progress_ = 0.9f * p.builder->Progress();
                    return;  // reading and parsing was this frame's share
                }
            }
            bool done = true;
            if (p.async)
                done = p.builder->Step(objectsPerFrame);
            else
                p.builder->BuildAll();
            // Building fills the first 0.9 and activation the rest: a half-built scene shows 0.45,
            // and 1.0 appears once the scene is active.
            p.op->progress_ = 0.9f * p.builder->Progress();
            if (!done) return;
            Activate(p);
            p.op->progress_ = 1.0f;
            p.op->done_ = true;
        } catch (const std::exception& e) {
            Log::Error("[SceneManager] {}", e.what());
            // Null when Begin threw, as nothing was moved into the entry yet.
            if (p.scene) engine_.GetLifecycle().DiscardScene(*p.scene);
            p.op->error_ = e.what();
            p.op->done_ = true;
        }
        // Reached after success and failure alike, so a failed load does not block the next.
        // Popping this late keeps HasPending true during activation: a LoadScene made from a
        // handler is queued and picked up by this same loop.
        queue_.pop_front();
    }
}

Scene& SceneManager::GetActiveScene() {
    return Engine::Instance().GetLifecycle().ActiveScene();
}

void SceneManager::LoadScene(std::string_view pathOrName) {
    Engine& e = Engine::Instance();
    // Replacing the scene inside a frame or an activation would pull it from under running code,
    // and loading ahead of pending requests would break their order.
    if (e.InFrame() || e.InSceneActivation() || e.GetSceneManager().HasPending())
        e.GetSceneManager().Enqueue(pathOrName, false);
    else
        e.GetSceneManager().LoadNow(pathOrName);
}

void SceneManager::LoadScene(int buildIndex) {
    LoadScene(GetScenePathByBuildIndex(buildIndex));
}

// Queues even outside a frame, so nothing is loaded before the next BetweenFrames; the caller gets
// a read-only view.
std::shared_ptr<const AsyncOperation> SceneManager::LoadSceneAsync(std::string_view pathOrName) {
    return Engine::Instance().GetSceneManager().Enqueue(pathOrName, true);
}

int SceneManager::SceneCountInBuildSettings() {
    return static_cast<int>(ProjectSettings::Instance().Scenes().size());
}

const std::string& SceneManager::GetScenePathByBuildIndex(int buildIndex) {
    const auto& list = ProjectSettings::Instance().Scenes();
    // With 3 listed scenes, 0 to 2 are accepted; the sign is tested before the cast to an unsigned
    // type.
    if (buildIndex < 0 || static_cast<std::size_t>(buildIndex) >= list.size())
        throw std::out_of_range("SceneManager::GetScenePathByBuildIndex: expected a build index below " +
                                std::to_string(list.size()) + " (the build's scene count), got " +
                                std::to_string(buildIndex));
    return list[static_cast<std::size_t>(buildIndex)];
}

Event<Scene&>& SceneManager::SceneLoaded() {
    return Engine::Instance().GetSceneManager().SceneLoaded();
}

}  // namespace engine
