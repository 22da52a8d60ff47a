#pragma once

// SceneManager: loads scenes by path or build index, at once or in the background.

#include <cstddef>
#include <deque>
#include <memory>
#include <string>
#include <string_view>

#include "engine/Event.h"

namespace engine {

class Engine;
class Scene;
class SceneBuilder;

// Progress of a scene load: Progress() rises from 0 to 1, IsDone() turns true once the scene is active (or
// the load failed, then Failed() and Error() tell why and the previous scene stays).
class AsyncOperation {
public:
    float Progress() const noexcept { return progress_; }
    bool IsDone() const noexcept { return done_; }
    bool Failed() const noexcept { return !error_.empty(); }
    const std::string& Error() const noexcept { return error_; }
    const std::string& Path() const noexcept { return path_; }

private:
    friend class SceneManagerState;
    std::string path_;
    float progress_ = 0.0f;
    bool done_ = false;
    std::string error_;
};

// Scene loading. A scene file path is relative to the content folder (or absolute); a bare name is looked up
// in the build's scene list by file name without extension.
class SceneManager {
public:
    static Scene& GetActiveScene();
    // Outside a frame: loads and activates at once, throwing LoadError (the current scene stays). Inside a
    // frame: takes effect between frames; a failure is logged.
    static void LoadScene(std::string_view pathOrName);
    static void LoadScene(int buildIndex);
    // Builds the scene a few objects per frame between frames and activates it when complete.
    static std::shared_ptr<const AsyncOperation> LoadSceneAsync(std::string_view pathOrName);
    static int SceneCountInBuildSettings();
    static const std::string& GetScenePathByBuildIndex(int buildIndex);  // std::out_of_range
    static Event<Scene&>& SceneLoaded();
};

// The engine's scene-load queue.
class SceneManagerState {
public:
    explicit SceneManagerState(Engine& engine);
    ~SceneManagerState();

    // Loads now; throws LoadError. Never call from inside a frame.
    void LoadNow(std::string_view pathOrName);
    // Loads a scene from text now (tools, tests); `fileLabel` is what errors name.
    void LoadNowFromText(std::string_view text, const std::string& fileLabel);
    std::shared_ptr<AsyncOperation> Enqueue(std::string_view pathOrName, bool async);
    void BetweenFrames();
    bool HasPending() const noexcept { return !queue_.empty(); }
    Event<Scene&>& SceneLoaded() noexcept { return sceneLoaded_; }

    std::size_t objectsPerFrame = 256;  // build budget of an asynchronous load per frame

private:
    struct Pending;
    struct Resolved {
        std::string file;  // what errors name
        std::string path;  // the scene's path as given or listed
        int buildIndex = -1;
    };
    Resolved Resolve(std::string_view pathOrName) const;
    std::unique_ptr<Pending> Begin(std::string_view pathOrName, std::shared_ptr<AsyncOperation> op);
    std::unique_ptr<Pending> BeginText(std::string_view text, const Resolved& r,
                                       std::shared_ptr<AsyncOperation> op);
    void Activate(Pending& p);
    // Builds the whole scene and activates it; a failed build discards the scene and rethrows.
    void BuildAndActivate(Pending& p);

    Engine& engine_;
    std::deque<std::unique_ptr<Pending>> queue_;
    Event<Scene&> sceneLoaded_;
};

}  // namespace engine
