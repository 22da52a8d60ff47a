#pragma once

// The dog components: the dog record, its spawn, sounds, walk, jump back, hit and tap state.

#include <cstdint>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/animation/AnimatorComponent.h"
#include "engine/audio/AudioSourceComponent.h"
#include "engine/particles/ParticleSystemComponent.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"

namespace game {

// A dog: its parts, speeds and start position. Every dog has one; the level ends when none is left.
struct MoveComp {
    std::int32_t DogMaterial = 0;
    std::vector<engine::Material> SkinMaterials;
    engine::Ref<engine::GameObject> DogModel;
    engine::Ref<engine::GameObject> body;
    engine::Ref<engine::GameObject> stick;
    float speed = 0.0f;
    float minspeed = 2.0f;
    float maxspeed = 8.0f;
    float acceleration = 12.0f;
    float jumpbackspeed = -2.0f;
    float turnbackspeed = 0.0f;
    float jumpbackacceleration = 10.0f;
    engine::Ref<engine::GameObject> hitParticle;
    std::vector<engine::Ref<engine::AnimatorComponent>> myAnimator;
    std::vector<engine::Ref<engine::ParticleSystemComponent>> particles;
    glm::vec3 StartPos{0.0f};
    float stickLength = 0.5f;
    float collisionLength = 0.3f;
    // The dog's body and its two animators as last found, by pointer: a walking dog reaches all three every
    // frame, and a pointer is read in place where a handle is a look-up in the object table and searching
    // the object's components reads each of them. Good while no object has been freed since resolvedAt
    // (engine::HandleTable::ReleaseCount()); looked up again after that, and the body while there is none.
    struct Parts {
        std::uint64_t resolvedAt = ~std::uint64_t{0};
        engine::Rigidbody* body = nullptr;
        engine::AnimatorComponent* animators[2] = {nullptr, nullptr};
    };
    Parts parts;
};

// Tag: the dog has not been set up yet.
struct DogSpawnComp {};

// The dog's voices: source 0 plays taps, source 1 barks. Clips are clip names (see GetAudioClip).
struct DogSoundComp {
    std::vector<engine::Ref<engine::AudioSourceComponent>> AudioSources;
    std::vector<std::string> clicksOther;
    std::vector<std::string> barksOther;
    float pitchRangeClick = 2.0f;
    float pitchRangeBark = 2.6f;
};

// Added by a tap, consumed in the same frame.
struct StartMoveComp {
    std::int32_t back = 1;
    float speed = 0.0f;
};

// Present while the dog walks (and during its jump back).
struct DogMoveComp {
    glm::vec3 direction{0.0f};
    std::int32_t free = 1;
    glm::vec3 clickedPos{0.0f};
    float maxDistance = 0.0f;
};

// Present while the dog jumps back after a head-on hit.
struct JumpBackComp {
    glm::vec3 direction{0.0f};
    float speed = 0.0f;
    float turnbackspeed = 0.0f;
    float acceleration = 0.0f;
    bool original = false;
};

// Present while the red hit tint fades.
struct DogHitComp {
    float redAmount = 0.0f;
};

// From a contact until the next tap: the dog may be blocked.
struct LastHitComp {
    std::int32_t lastHitNo = 0;
};

// Tag: the dog is kept for a tutorial; ordinary taps ignore it.
struct DogTapComp {};
struct CollidableComp {};
struct CollisionComp {};

// Test object of TempSystem.
struct CubeComp {
    float speed = 1.0f;
};

}  // namespace game
