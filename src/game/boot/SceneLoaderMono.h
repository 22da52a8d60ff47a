#pragma once

// SceneLoaderMono: a throw-away loader that loads a scene in the background behind the loading screen.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "core/Routine.h"
#include "core/StepSequence.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "game/boot/LoadingUIMono.h"

namespace engine {
class AsyncOperation;
}  // namespace engine

namespace game {

// A throw-away loader: shows the loading screen, loads the scene in the background, runs the bar to full
// over half a second once the scene is in, then removes itself and the screen.
class SceneLoaderMono : public engine::Component {
public:
    static constexpr std::string_view kObjectName = "SceneLoader";
    static constexpr std::string_view kLoadingUIResource = "LoadingUI";
    static constexpr float kLoadShare = 0.25f;   // of the bar, for the load itself
    static constexpr float kFillSeconds = 0.5f;  // from the end of the load to a full bar
    // Build steps per frame of a background load (an object, a template instance or the parenting pass
    // each): a level is built over a few frames, so the bar shows the load instead of jumping past it.
    static constexpr std::size_t kBuildStepsPerFrame = 6;

    std::string sceneName;  // the scene path to load

    static engine::Ref<SceneLoaderMono> LoadScene(std::string scenePath);

    void Start() override;
    void Update() override;

    engine::Ref<LoadingUIMono> LoadingUI() const { return loadingUI_; }
    bool Finished() const { return routine_.done; }

private:
    kel::StepSequence Loading();
    void SetFill(float amount);

    kel::Routine routine_;
    int64_t startFrame_ = -1;
    engine::Ref<LoadingUIMono> loadingUI_;
    engine::Ref<engine::GameObject> loadingObject_;
    std::shared_ptr<const engine::AsyncOperation> load_;
};

}  // namespace game
