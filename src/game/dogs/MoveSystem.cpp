/*
 * Drives a dog through its states by adding and removing components. DogSpawned sets it up,
 * DogClick turns a tap into StartMoveComp, DogClicked trades that for DogMoveComp, and DogMove
 * walks the dog along the line through its StartPos. A head-on contact makes DogCollisionHandler
 * add JumpBackComp, which JumpBack plays out while keeping DogHitComp fresh for DogHitColor to
 * fade. DogMoveComp stays on during the jump and both steps set the velocity, so JumpBack has to
 * run after DogMove in a frame. DogClick makes the body non-kinematic; the end of a walk back or
 * of a jump makes it kinematic again.
 */
#include "game/dogs/MoveSystem.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "core/LineMath.h"
#include "core/MonoEventListeners.h"
#include "ecs/World.h"
#include "ecs_bridge/EntityAccessors.h"
#include "ecs_bridge/GameObjectEntityCreation.h"
#include "ecs_bridge/TransformComp.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/CameraComponent.h"
#include "engine/render/MeshRenderer.h"
#include "game/dogs/DogRandom.h"
#include "game/dogs/DogSerialized.h"
#include "game/dogs/DogTint.h"
#include "game/dogs/Vibration.h"
#include "input/FingerInput.h"

namespace game {
namespace {

// Lower ends of the random pitch; the upper ends, pitchRangeClick and pitchRangeBark, come from
// the dog's sound component.
constexpr float kClickPitchLow = 1.4f;
constexpr float kBarkPitchLow = 2.2f;

// Null for an entity without a GameObject or without a body; SetKinematic and SetVelocity then do
// nothing.
engine::Rigidbody* BodyOf(kel::Entity entity) {
    engine::GameObject* go = kel::GetGameObject(entity);
    return go != nullptr ? go->GetComponent<engine::Rigidbody>() : nullptr;
}

// The dog's parts through its cached pointers (see MoveComp::Parts). A body added later comes after the
// first one, so the body only needs finding again when it is gone.
MoveComp::Parts& PartsOf(kel::Entity entity, MoveComp& move) {
    MoveComp::Parts& parts = move.parts;
    const std::uint64_t now = engine::HandleTable::ReleaseCount();
    // The raw pointers are kept only while the release count stands still. A release may have
    // taken one of the parts, so a changed count drops the body and looks both animators up again.
    if (parts.resolvedAt != now) {
        parts.resolvedAt = now;
        parts.body = nullptr;
        for (std::size_t i = 0; i < 2; ++i)
            parts.animators[i] = i < move.myAnimator.size() ? move.myAnimator[i].Get() : nullptr;
    }
    if (parts.body == nullptr) parts.body = BodyOf(entity);
    return parts;
}

// Picks a random clip and a random pitch between `lo` and `hi`. The empty check has to come before
// Index, which needs at least one clip to choose from. A source that is already playing is not
// started a second time.
void PlayVoice(engine::AudioSourceComponent* source, const std::vector<std::string>& clips, float lo,
               float hi) {
    if (source == nullptr || clips.empty()) return;
    const std::string& name = clips[DogRandom::Index(clips.size())];
    source->SetPitch(DogRandom::Range(lo, hi));
    source->SetClip(engine::GetAudioClip(name));
    if (!source->IsPlaying()) source->Play();
}

// Slot 0 holds the tap voice and slot 1 the bark. A short list or an empty slot gives null, so
// callers test the result.
engine::AudioSourceComponent* Source(const DogSoundComp& sound, std::size_t i) {
    return i < sound.AudioSources.size() ? sound.AudioSources[i].Get() : nullptr;
}

// Slot 0 is the walking effect, started by the tap and stopped when the dog rests; slot 1 plays on
// a head-on hit. Null when the slot is missing.
engine::ParticleSystemComponent* Effect(const MoveComp& move, std::size_t i) {
    return i < move.particles.size() ? move.particles[i].Get() : nullptr;
}

// The contact handler of one dog: a copy of the dog's record taken at set-up, and the dog.
struct DogCollisionHandler {
    // Held by shared pointer so that copies of the handler work on one record, and so that the
    // const call operator can still change it.
    std::shared_ptr<MoveComp> copy;
    kel::Entity entity;
    bool original = false;

    void operator()(const engine::Collision& collision) const {
        // The dog may be gone by the time a contact arrives, so this comes before its components
        // are touched. Contacts with things that are not entities are dropped below, and so are
        // those of a dog that is not walking: a resting dog that gets bumped does not react.
        if (!entity.IsAlive() || collision.collider == nullptr) return;
        kel::Entity other = kel::KelGetEntity(*collision.collider);
        if (other.IsNull()) return;
        if (!entity.HasComponent<DogMoveComp>()) return;
        // Set before the angle test, so even a graze leaves the mark. It makes the next DogClicked
        // look for an obstacle before it chooses a direction.
        if (!entity.HasComponent<LastHitComp>()) entity.AddComponent<LastHitComp>({0});

        if (entity.HasComponent<DogSoundComp>()) {
            const DogSoundComp& sound = entity.GetComponent<DogSoundComp>();
            engine::AudioSourceComponent* bark = Source(sound, 1);
            if (bark != nullptr && !sound.barksOther.empty()) {
                bark->SetClip(
                    engine::GetAudioClip(sound.barksOther[DogRandom::Index(sound.barksOther.size())]));
                bark->SetPitch(DogRandom::Range(kBarkPitchLow, sound.pitchRangeBark));
            }
            if (engine::AudioSourceComponent* tap = Source(sound, 0); tap != nullptr && tap->IsPlaying())
                tap->Stop();
            Vibration::PlayHaptic(HapticType::LightImpact);
            if (bark != nullptr && !bark->IsPlaying()) bark->Play();
        }

        // Without a contact point there is no normal to judge, and the dog walks on.
        if (collision.contacts.empty()) return;
        const engine::ContactPoint& contact = collision.contacts.front();
        const glm::vec3 direction = entity.GetComponent<DogMoveComp>().direction;
        // A normal pointing straight against the walk gives 180 degrees and a wall brushed
        // sideways gives 90, so the limit of 92 lets grazes pass. A zero vector makes Angle return
        // 0, which also counts as a graze.
        if (MoveSystem::Angle(direction, contact.normal) < MoveSystem::kHeadOnAngle) return;
        // Touching the dog's own stick does not stop the walk.
        if (collision.gameObject != nullptr && copy->stick.Get() == collision.gameObject) return;

        if (engine::GameObject* hit = copy->hitParticle.Get()) {
            kel::GameObjectEntityCreation::Instantiate(
                *entity.world, *hit, contact.point + glm::vec3(0, 0.1f, 0), glm::quat(1, 0, 0, 0));
        }
        if (engine::ParticleSystemComponent* fx = Effect(*copy, 1); fx != nullptr && !fx->IsPlaying())
            fx->Play();
        const float fade = copy->maxspeed != 0.0f ? copy->speed / copy->maxspeed + 0.2f : 0.2f;
        MoveSystem::DogAnimationChange(*copy, "DogIdle", fade);
        copy->speed = 0.0f;
        MoveSystem::SetVelocity(entity, glm::vec3(0.0f));
        // DogMoveComp is left on; JumpBack removes both components when the jump is over. The
        // direction is still the walking one, so it takes a negative jumpbackspeed to send the dog
        // the other way.
        entity.AddComponent<JumpBackComp>(
            {direction, copy->jumpbackspeed, copy->turnbackspeed, copy->jumpbackacceleration, false});
    }
};

}  // namespace

float MoveSystem::Angle(const glm::vec3& a, const glm::vec3& b) {
    const float squared = glm::dot(a, a) * glm::dot(b, b);
    if (squared < 1e-15f) return 0.0f;
    // Rounding can push the quotient slightly past 1 for parallel vectors, and acos would then
    // return NaN; the clamp prevents that.
    const float cosine = std::clamp(glm::dot(a, b) / std::sqrt(squared), -1.0f, 1.0f);
    return glm::degrees(std::acos(cosine));
}

void MoveSystem::DogAnimationChange(const MoveComp& myComp, std::string_view stateName, float time) {
    for (const auto& ref : myComp.myAnimator) {
        if (engine::AnimatorComponent* animator = ref.Get()) {
            animator->SetSpeed(1.0f);
            animator->CrossFade(stateName, time);
        }
    }
}

void MoveSystem::SetAnimatorSpeed(const MoveComp& myComp, float speed) {
    for (const auto& ref : myComp.myAnimator)
        if (engine::AnimatorComponent* animator = ref.Get()) animator->SetSpeed(speed);
}

void MoveSystem::SetKinematic(kel::Entity entity, bool kinematic) {
    if (engine::Rigidbody* body = BodyOf(entity)) body->SetIsKinematic(kinematic);
}

void MoveSystem::SetVelocity(kel::Entity entity, const glm::vec3& velocity) {
    if (engine::Rigidbody* body = BodyOf(entity)) body->SetVelocity(velocity);
}

void MoveSystem::DogSpawned() {
    Q().Include<DogSpawnComp>().For<MoveComp>([](kel::Entity entity, MoveComp& move) {
        // Taking the component off makes the set-up run once for each spawn. Problems found below
        // are only logged and the dog is set up all the same, so the index and null checks
        // elsewhere are still needed.
        entity.RemoveComponent<DogSpawnComp>();
        if (const std::string problem = ValidateDog(move); !problem.empty()) {
            engine::GameObject* go = kel::GetGameObject(entity);
            engine::Log::Error("[MoveSystem] {}: MoveSerialized.{}",
                               go != nullptr ? go->GetName() : std::string("?"), problem);
        }
        if (entity.HasComponent<DogSoundComp>()) {
            if (const std::string problem = ValidateDogSound(entity.GetComponent<DogSoundComp>());
                !problem.empty()) {
                engine::GameObject* go = kel::GetGameObject(entity);
                engine::Log::Error("[MoveSystem] {}: DogSoundSerialized.{}",
                                   go != nullptr ? go->GetName() : std::string("?"), problem);
            }
        }
        if (move.DogMaterial >= 0 && static_cast<std::size_t>(move.DogMaterial) < move.SkinMaterials.size())
            DogTint::ApplySkin(move, move.SkinMaterials[static_cast<std::size_t>(move.DogMaterial)]);
        // The handler gets a snapshot: later changes to `move`, StartPos among them, do not reach
        // it.
        DogCollisionHandler handler{std::make_shared<MoveComp>(move), entity, false};
        engine::Transform* transform = kel::GetTransform(entity);
        // StartPos fixes the line that DogMove and JumpBack hold the dog to, and it is where a
        // walk back ends.
        if (transform != nullptr) move.StartPos = transform->GetPosition();
        if (engine::GameObject* go = kel::GetGameObject(entity))
            kel::MonoEventListeners::KelOnCollisionEnter(*go, handler);
    });
}

// Casts a thin sphere from the camera through the finger and starts the first resting dog whose
// body it meets. Dogs with DogTapComp are left out of the query, so a tap on them does nothing
// here.
void MoveSystem::DogClick() {
    const kel::Finger finger = kel::FingerInput::Default();
    if (!finger.downThisFrameNoUI()) return;
    engine::CameraComponent* camera = engine::CameraComponent::GetMain();
    if (camera == nullptr) return;
    // The depth of 10 only picks a point that gives the cast its direction; the cast itself
    // reaches kTapDistance.
    const glm::vec3 target = camera->ScreenToWorldPoint(glm::vec3(finger.pos, 10.0f));
    const glm::vec3 origin = camera->GetTransform().GetPosition();
    // The cast writes into this buffer without allocating, so its size limits the hits to 64. It
    // is sized once and reused for later taps.
    if (hits_.size() < 64) hits_.resize(64);
    const int count = engine::Physics::SphereCastNonAlloc(origin, kTapRadius, target - origin, hits_,
                                                          kTapDistance, engine::kAllLayers);
    Q().Include<kel::TransformComp>().Exclude<DogTapComp>().For<MoveComp>(
        [&](kel::Iteration& it, kel::Entity entity, MoveComp& move) {
            if (entity.HasComponent<DogMoveComp>()) return;
            // Only a hit on the GameObject in `move.body` counts; a collider on another object of
            // the dog does not.
            engine::GameObject* body = move.body.Get();
            bool hit = false;
            for (int i = 0; i < count && !hit; ++i)
                hit = body != nullptr && hits_[static_cast<std::size_t>(i)].collider != nullptr &&
                      &hits_[static_cast<std::size_t>(i)].collider->GetGameObject() == body;
            if (!hit) return;
            if (entity.HasComponent<JumpBackComp>()) return;
            if (entity.HasComponent<DogSoundComp>()) {
                const DogSoundComp& sound = entity.GetComponent<DogSoundComp>();
                PlayVoice(Source(sound, 0), sound.clicksOther, kClickPitchLow, sound.pitchRangeClick);
            }
            if (engine::ParticleSystemComponent* walk = Effect(move, 0)) walk->Play(true);
            // The walk is driven by velocity and ends on contacts, so the body has to stop being
            // kinematic first.
            SetKinematic(entity, false);
            entity.AddComponent<StartMoveComp>({1, 0.0f});
            move.speed = move.minspeed;
            // Ends the iteration, so one tap starts at most one dog even when the sphere passes
            // through several.
            it.done = true;
        });
}

// Settles which way a tapped dog goes. It walks forward unless it hit something on an earlier walk
// and the space ahead is still taken; then it backs up towards StartPos.
void MoveSystem::DogClicked() {
    Q().Include<StartMoveComp>().Include<kel::TransformComp>().For<MoveComp>([&](kel::Entity entity,
                                                                                 MoveComp& move) {
        DogAnimationChange(move, "Walk", 0.1f);
        // 1 means forward and -1 backward. The value is read before StartMoveComp is removed,
        // since it lives in that component.
        std::int32_t back = entity.GetComponent<StartMoveComp>().back;
        entity.RemoveComponent<StartMoveComp>();
        engine::Transform* transform = kel::GetTransform(entity);
        if (transform == nullptr) return;
        const glm::quat rotation = transform->GetRotation();
        const glm::vec3 forward = transform->Forward();
        if (entity.HasComponent<LastHitComp>()) {
            engine::GameObject* stick = move.stick.Get();
            const glm::vec3 stickPos =
                stick != nullptr ? stick->GetTransform().GetPosition() : transform->GetPosition();
            // The box begins at the stick and reaches collisionLength ahead: with a length of 2
            // its centre lies 1 ahead and its half depth is 1, so it covers 0 to 2. Without a
            // stick it starts at the dog itself.
            const glm::vec3 centre =
                stickPos + forward * static_cast<float>(back) * move.collisionLength * 0.5f;
            const glm::vec3 halfExtents(move.stickLength * 0.5f, 0.1f, move.collisionLength * 0.5f);
            const int found = engine::Physics::OverlapBoxNonAlloc(centre, halfExtents, overlaps_, rotation,
                                                                  engine::kAllLayers);
            for (int i = 0; i < found; ++i) {
                const engine::GameObject* other = &overlaps_[static_cast<std::size_t>(i)]->GetGameObject();
                // The dog's own stick and body lie in or near the box and must not count as
                // obstacles. One other collider is enough to turn the dog back.
                if (other == stick || other == move.body.Get()) continue;
                back = -1;
                break;
            }
            entity.RemoveComponent<LastHitComp>();
        }
        const glm::vec3 position = transform->GetPosition();
        // The last two values serve the walk back: where it began and how far StartPos is from
        // there.
        entity.AddComponent<DogMoveComp>(
            {forward * static_cast<float>(back), back, position, glm::distance(position, move.StartPos)});
    });
}

void MoveSystem::DogMove() {
    const float dt = engine::Time::DeltaTime();
    Q().Include<kel::TransformComp>().For<DogMoveComp, MoveComp>([&](kel::Entity entity, DogMoveComp& walk,
                                                                     MoveComp& move) {
        // Speed builds up from the minspeed set by the tap: 1 with an acceleration of 2 and a
        // frame of 0.02 becomes 1.04, and it stops growing at maxspeed.
        move.speed = std::min(move.speed + move.acceleration * dt, move.maxspeed);
        const MoveComp::Parts& parts = PartsOf(entity, move);
        // Legs keep pace with the ground speed but never drop below 0.8: a speed of 3.2 plays at
        // 2, while 1 would give 0.625 and plays at 0.8.
        const float animatorSpeed = std::max(0.8f, move.speed / 1.6f);
        // The cache holds two animators, so a dog with more goes through its references instead.
        if (move.myAnimator.size() <= 2) {
            for (engine::AnimatorComponent* animator : parts.animators)
                if (animator != nullptr) animator->SetSpeed(animatorSpeed);
        } else {
            SetAnimatorSpeed(move, animatorSpeed);
        }
        if (parts.body != nullptr) parts.body->SetVelocity(move.speed * walk.direction);
        engine::Transform* transform = kel::GetTransform(entity);
        if (transform == nullptr) return;
        // Puts the dog back on its line each frame, so that pushes from contacts cannot move it
        // sideways out of its lane.
        transform->SetPosition(kel::LineMath::GetClosestPointOnLine(transform->GetPosition(), move.StartPos,
                                                                    move.StartPos + walk.direction));
        // Only a walk back ends here. The dog has arrived once it has covered the distance
        // measured at the tap; snapping to StartPos removes the overshoot of the last frame.
        if (walk.free == -1 && glm::distance(walk.clickedPos, transform->GetPosition()) >= walk.maxDistance) {
            transform->SetPosition(move.StartPos);
            SetVelocity(entity, glm::vec3(0.0f));
            entity.RemoveComponent<DogMoveComp>();
            // The fade grows with the speed the dog stops from: full speed gives 1.2, half speed
            // 0.7. A maxspeed of zero takes the fixed 0.2 and avoids the division.
            DogAnimationChange(move, "DogIdle",
                               move.maxspeed != 0.0f ? move.speed / move.maxspeed + 0.2f : 0.2f);
            if (engine::ParticleSystemComponent* fx = Effect(move, 0)) fx->Stop(true);
            SetKinematic(entity, true);
        }
    });
}

void MoveSystem::JumpBack() {
    const float dt = engine::Time::DeltaTime();
    Q().Include<kel::TransformComp>().For<JumpBackComp, MoveComp>(
        [&](kel::Entity entity, JumpBackComp& jump, MoveComp& move) {
            if (engine::Transform* transform = kel::GetTransform(entity)) {
                transform->SetPosition(kel::LineMath::GetClosestPointOnLine(
                    transform->GetPosition(), move.StartPos, move.StartPos + jump.direction));
            }
            if (!jump.original) {
                // Speed starts negative and climbs towards zero, so the dog slides back ever more
                // slowly. From -3 with an acceleration of 10 and frames of 0.02 it gains 0.2 a
                // frame and passes the -0.1 limit on the 15th.
                SetVelocity(entity, jump.speed * jump.direction);
                jump.speed += jump.acceleration * dt;
                if (jump.speed >= -0.1f) {
                    SetVelocity(entity, glm::vec3(0.0f));
                    entity.RemoveComponent<JumpBackComp>();
                    // Removed together with JumpBackComp, or DogMove would set the dog walking
                    // again. Without both the dog can be tapped once more.
                    entity.RemoveComponent<DogMoveComp>();
                    SetAnimatorSpeed(move, 1.0f);
                    if (engine::ParticleSystemComponent* fx = Effect(move, 0)) fx->Stop(true);
                    SetKinematic(entity, true);
                }
            }
            // Refilled in every frame of the jump, so the red holds and starts to fade only after
            // the jump is over.
            if (entity.HasComponent<DogHitComp>())
                entity.GetComponent<DogHitComp>().redAmount = kHitRed;
            else
                entity.AddComponent<DogHitComp>({kHitRed});
        });
}

void MoveSystem::DogHitColor() {
    const float dt = engine::Time::DeltaTime();
    Q().For<DogHitComp, MoveComp>([&](kel::Entity entity, DogHitComp& hit, MoveComp& move) {
        // The fade slows as the red gets weaker, and the added 0.1 makes it reach zero instead of
        // creeping towards it. From 0.4 it takes about 1.1 seconds.
        hit.redAmount -= dt * std::fabs(2.0f * hit.redAmount + 0.1f);
        if (1.0f - hit.redAmount >= 1.0f) {
            // A white tint puts the plain skin colour back before the component goes, so no trace
            // of red remains.
            DogTint::Apply(move, glm::vec4(1.0f));
            entity.RemoveComponent<DogHitComp>();
            return;
        }
        // Lowering green and blue leaves red: an amount of 0.4 gives a tint of 1, 0.6, 0.6.
        DogTint::Apply(move, glm::vec4(1.0f, 1.0f - hit.redAmount, 1.0f - hit.redAmount, 1.0f));
    });
}

}  // namespace game
