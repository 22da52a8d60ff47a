#pragma once

// AnimatorController: the states of one animator layer, and the controller file reader.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/animation/AnimationClip.h"

namespace engine {

struct AnimatorState {
    std::string name;
    std::int32_t shortNameHash = 0;             // hash of name
    std::int32_t fullPathHash = 0;              // hash of "<layer>.<name>"
    std::shared_ptr<const AnimationClip> clip;  // none: an empty state that moves nothing
    float length = 1.0f;                        // the clip's length, or the edited length of an empty state
    float speed = 1.0f;
    bool loop = true;
};

// The states an animator can be in; one layer.
class AnimatorController {
public:
    std::string layerName = "Base Layer";
    std::vector<AnimatorState> states;
    int defaultState = 0;

    // Adds a state; its hashes are computed from the name and layer.
    AnimatorState& AddState(const std::string& name, std::shared_ptr<const AnimationClip> clip,
                            float speed = 1.0f);
    // Index of the state whose short or full-path hash is given, or -1.
    int FindState(std::int32_t hash) const;

    // Reads a controller file (format in docs/media.md); clip paths are relative to contentRoot.
    static std::optional<AnimatorController> Load(const std::string& path, const std::string& contentRoot,
                                                  std::string& error);
    static std::optional<AnimatorController> FromJson(const std::string& text, const std::string& source,
                                                      const std::string& contentRoot, std::string& error);
};

}  // namespace engine
