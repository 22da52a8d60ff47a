#pragma once

// Animator: plays a controller's states on a pose target, with cross-fades, and the state info it reports.

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/animation/AnimatorController.h"
#include "engine/animation/PoseTarget.h"

namespace engine {

struct AnimatorStateInfo {
    std::int32_t shortNameHash = 0;
    std::int32_t fullPathHash = 0;
    float normalizedTime = 0.0f;  // whole part counts the loops done
    float length = 0.0f;          // seconds
    float speed = 1.0f;
    bool loop = true;
    bool IsName(std::string_view name) const;  // short or full-path name
};

// Plays the states of a controller on a pose target, one state at a time or cross-fading between two.
class Animator {
public:
    Animator() = default;
    explicit Animator(std::shared_ptr<const AnimatorController> controller);

    // Enters the controller's default state at time 0.
    void SetController(std::shared_ptr<const AnimatorController> controller);
    const AnimatorController* Controller() const { return controller_.get(); }

    // Resolves the clips' child paths on target and remembers its rest pose (channels a state does not
    // animate blend from it). The target must outlive the binding; Bind(nullptr) unbinds.
    void Bind(PoseTarget* target);

    bool HasState(std::int32_t hash) const;
    // Switches at once. Without normalizedTime the state restarts unless it is already the current one.
    void Play(std::int32_t hash, std::optional<float> normalizedTime = std::nullopt);
    void Play(std::string_view name, std::optional<float> normalizedTime = std::nullopt);
    // Blends from the current state to the given one over normalizedTransition times the current state's
    // length; the new state starts at normalizedTimeOffset. A cross-fade during a cross-fade first completes
    // the running one. Unknown states are logged and ignored.
    void CrossFade(std::int32_t hash, float normalizedTransition, float normalizedTimeOffset = 0.0f);
    void CrossFade(std::string_view name, float normalizedTransition, float normalizedTimeOffset = 0.0f);

    // Playback speed multiplier of the whole animator (states and transitions).
    float speed = 1.0f;

    // Advances by dt seconds and writes the pose to the bound target.
    void Update(float dt);

    AnimatorStateInfo GetCurrentAnimatorStateInfo() const;
    AnimatorStateInfo GetNextAnimatorStateInfo() const;  // zeroed when not in transition
    bool IsInTransition() const { return next_ >= 0; }
    float TransitionWeight() const;  // 0 at the start of a cross-fade, 1 at its end

private:
    struct Channel {
        int child = -1;
        AnimatedProperty property = AnimatedProperty::Position;
        glm::vec3 restVector{0.0f};
        glm::quat restRotation{1.0f, 0.0f, 0.0f, 0.0f};
    };
    struct Playing {
        int state = -1;
        float time = 0.0f;  // seconds into the state
    };
    AnimatorStateInfo Info(const Playing& p) const;
    float SampleTime(const Playing& p) const;
    void Apply();
    void ApplyAlone();
    void FinishTransition();
    int Resolve(std::int32_t hash) const;

    std::shared_ptr<const AnimatorController> controller_;
    PoseTarget* target_ = nullptr;
    std::vector<Channel> channels_;
    struct Drive {
        const AnimationCurve* curve = nullptr;
        int child = -1;
        AnimatedProperty property = AnimatedProperty::Position;
        bool operator==(const Drive&) const = default;
    };
    // What binding works out, the same for every animator of one controller on one rig, so animators
    // with equal tables share one copy: a frame over many of them reads it from cache.
    struct Tables {
        // Per state, per channel: the curve of the state's clip that drives the channel, or -1.
        std::vector<std::vector<int>> stateChannelCurve;
        // The same packed for a state played alone: the channels its clip drives, in channel order, with
        // the curve to sample. State s owns drives[stateDrives[s], stateDrives[s + 1]).
        std::vector<Drive> drives;
        std::vector<std::uint32_t> stateDrives;
        bool operator==(const Tables&) const = default;
    };
    static std::shared_ptr<const Tables> Share(Tables&& tables);
    std::shared_ptr<const Tables> tables_;

    Playing current_;
    int next_ = -1;
    float nextTime_ = 0.0f;
    float transitionElapsed_ = 0.0f;
    float transitionDuration_ = 0.0f;
};

}  // namespace engine
