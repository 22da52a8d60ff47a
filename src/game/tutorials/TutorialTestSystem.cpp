/*
 * Runs the tutorial as a chain of coroutines. OtherTest starts GetDogTap, which keeps the hand and
 * highlight on the tagged dog until a sphere cast from the camera through the finger meets its
 * body, then sets the dog moving. The first round passes to ForceWait, which pauses and starts
 * GetDogTap again with endTutorial set; the second passes to ForceEndWait, which shows the closing
 * texts. The rounds share the hits_ buffer and the texts, so two GetDogTap routines side by side
 * would advance the texts twice.
 */
#include "game/tutorials/TutorialTestSystem.h"

#include <glm/geometric.hpp>

#include "ecs/Tag.h"
#include "ecs_bridge/EntityAccessors.h"
#include "ecs_bridge/TransformComp.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "engine/physics/Collider.h"
#include "engine/render/CameraComponent.h"
#include "game/dogs/DogComponents.h"
#include "game/dogs/DogRandom.h"
#include "game/dogs/MoveSystem.h"
#include "game/tutorials/TexterSteps.h"
#include "game/tutorials/TutorialGameComponents.h"
#include "input/FingerInput.h"
#include "misc/CoroutineSystem.h"
#include "tutorial/TutorialUtils.h"

namespace game {
namespace {

// The tap voice as for an ordinary tap.
void PlayTapVoice(kel::Entity dog) {
    if (!dog.HasComponent<DogSoundComp>()) return;
    const DogSoundComp& sound = dog.GetComponent<DogSoundComp>();
    engine::AudioSourceComponent* source = sound.AudioSources.empty() ? nullptr : sound.AudioSources[0].Get();
    // With no clips there is no valid index to draw below, so the dog stays silent.
    if (source == nullptr || sound.clicksOther.empty()) return;
    source->SetPitch(DogRandom::Range(1.4f, sound.pitchRangeClick));
    source->SetClip(engine::GetAudioClip(sound.clicksOther[DogRandom::Index(sound.clicksOther.size())]));
    if (!source->IsPlaying()) source->Play();
}

}  // namespace

// Sums frame times and ends on the first check at or past the limit, so it overshoots by up to a
// frame: 0.5 s with frames of 0.2 s runs 0.2, 0.4, 0.6. Zero or negative seconds end it without a
// yield.
kel::StepSequence WaitRealtime(float seconds) {
    float t = 0.0f;
    while (t < seconds) {
        t += engine::Time::UnscaledDeltaTime();
        co_yield nullptr;
    }
}

void TutorialTestSystem::OtherTest() {
    if (engine::SceneManager::GetActiveScene().GetName() != kTutorialScene) return;
    kel::StartCoroutine(*this, GetDogTap(kTutorialDogTag, false));
}

void TutorialTestSystem::ShowNextText() {
    Q().For<TexterComp>([](TexterComp& t) { TexterSteps::ShowNext(t); });
}

void TutorialTestSystem::HideCurrentText() {
    Q().For<TexterComp>([](TexterComp& t) { TexterSteps::HideCurrent(t); });
}

// wantedTag is taken by value because the coroutine runs on after its caller has returned, when a
// reference could dangle.
kel::StepSequence TutorialTestSystem::GetDogTap(std::string wantedTag, bool endTutorial) {
    kel::World& w = world();
    const kel::HighlightUIComp canvas = kel::TutorialUtils::HighlightCanvas(w);
    canvas.ShowTint(true);
    kel::TutorialUtils::ClickHand(w);
    const kel::Highlight highlight = canvas.NewHighlight();
    ShowNextText();
    const int tag = kel::Tag::Hash(wantedTag);
    bool released = false;
    bool tapped = false;
    while (!tapped) {
        // The origin doubles as the mark for no dog found, so a dog within 0.00001 units of it
        // ends the routine too.
        glm::vec3 position(0.0f);
        Q(tag).Include<kel::TransformComp>().For<kel::TagComp>([&](kel::Entity e, kel::TagComp&) {
            if (engine::Transform* t = kel::GetTransform(e)) position = t->GetPosition();
        });
        // No dog with the tag: the tutorial stops where it is.
        if (glm::dot(position, position) < 1e-10f) co_return;
        engine::CameraComponent* camera = engine::CameraComponent::GetMain();
        if (camera == nullptr) co_return;
        const glm::vec3 screen = camera->WorldToScreenPoint(position);
        kel::TutorialUtils::MoveHand(w, glm::vec2(screen.x, screen.y));
        // Every frame, touching or not: holding or sliding onto the dog counts as the tap.
        const kel::Finger finger = kel::FingerInput::Default();
        // Depth 10 merely picks a point under the finger; subtracting the camera position turns it
        // into the cast direction, while the reach is given separately as kTapDistance.
        const glm::vec3 target = camera->ScreenToWorldPoint(glm::vec3(finger.pos, 10.0f));
        const glm::vec3 origin = camera->GetTransform().GetPosition();
        const int count =
            engine::Physics::SphereCastNonAlloc(origin, MoveSystem::kTapRadius, target - origin, hits_,
                                                MoveSystem::kTapDistance, engine::kAllLayers);
        highlight.SetPosSize(highlight.WorldToScreenPosSize(position, glm::vec3(2.0f), true, camera));
        bool matched = false;
        if (count > 0) {
            engine::Log::Info("Ray Hit {}", count);
            Q(tag).Include<kel::TransformComp>().For<MoveComp>([&](kel::Entity e, MoveComp& move) {
                if (!matched) {
                    // Only a collider on the very object that move.body refers to counts; one on a
                    // child object does not match.
                    const engine::GameObject* body = move.body.Get();
                    for (int i = 0; i < count && !matched; ++i) {
                        const engine::Collider* c = hits_[static_cast<std::size_t>(i)].collider;
                        matched = body != nullptr && c != nullptr && &c->GetGameObject() == body;
                    }
                }
                if (!matched) return;
                engine::Log::Info("It is the Dog {}", tag);
                kel::TutorialUtils::HideHand(w);
                // Once a dog has matched, matched stays true for the other dogs this query still
                // visits, and they run this block as well. The flag keeps the highlight from being
                // released a second time.
                if (!released) {
                    canvas.ReleaseHighlight(highlight);
                    released = true;
                }
                canvas.ShowTint(false);
                e.RemoveComponent<DogTapComp>();
                PlayTapVoice(e);
                if (engine::ParticleSystemComponent* walk =
                        move.particles.empty() ? nullptr : move.particles[0].Get())
                    walk->Play(true);
                MoveSystem::SetKinematic(e, false);
                // The first round starts the dog with 1, the last with -1, which is the opposite
                // direction.
                e.AddComponent<StartMoveComp>({endTutorial ? -1 : 1, 0.0f});
                move.speed = move.minspeed;
                tapped = true;
            });
        }
        if (!tapped) {
            if (count > 0) engine::Log::Info("is not me");
            co_yield nullptr;
        }
    }
    if (endTutorial) {
        // The last tap takes DogTapComp off every entity that still has it, not just the tagged
        // dog.
        Q().Include<DogTapComp>().For([](kel::Entity e) { e.RemoveComponent<DogTapComp>(); });
        kel::StartCoroutine(*this, ForceEndWait(0.5f));
    } else {
        kel::StartCoroutine(*this, ForceWait(0.5f));
    }
    kel::TutorialUtils::HideHand(w);
    canvas.ShowTint(false);
    HideCurrentText();
}

kel::StepSequence TutorialTestSystem::ForceWait(float time) {
    ShowNextText();
    // Yielding the inner sequence holds this routine until the wait is over; only then does the
    // second round begin.
    co_yield WaitRealtime(time);
    engine::Log::Info("Dog Stopped");
    kel::StartCoroutine(*this, GetDogTap(kTutorialDogTag, true));
    HideCurrentText();
}

kel::StepSequence TutorialTestSystem::ForceEndWait(float time) {
    ShowNextText();
    co_yield WaitRealtime(time);
    HideCurrentText();
    // This text stays on: no routine is started from here that would hide it.
    ShowNextText();
}

}  // namespace game
