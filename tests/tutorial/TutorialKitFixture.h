/*
 * Gives the tutorial tests a fixed frame time, mouse input they write themselves and, if asked
 * for, a hand made of engine objects. The constructor points the global FingerInput and GameTime
 * at the fixture, and the destructor detaches them. A test feeds a frame with Frame or Idle,
 * updates the tutorial, then reads the result through Seen or the hand getters. Those getters need
 * AddHand first, because the object pointers are null until then.
 */
#pragma once

// A world with one tutorial hand over scripted mouse input and a hand-set frame time.

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "core/GameTime.h"
#include "ecs/World.h"
#include "ecs_bridge/BridgeStartup.h"
#include "engine/ComponentRegistry.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/widgets/WidgetComponents.h"
#include "input/FingerInput.h"
#include "input/ScriptedFingerSource.h"
#include "support/EngineTestConfig.h"
#include "tutorial/TutorialComponents.h"
#include "tutorial/TutorialSerialized.h"

namespace tutorial_test {

class TutorialKitTest : public ::testing::Test {
protected:
    // One sixteenth of a second: four frames add up to exactly 0.25 s, with no rounding.
    static constexpr float kDt = 0.0625f;  // exact in binary, so timer edges fall on frames
    // Declared before the world, so it is built first and destroyed last.
    engine::Engine engine{enginetest::TestConfig()};
    std::unique_ptr<kel::World> world = std::make_unique<kel::World>(64);
    kel_test::ScriptedFingerSource source;
    engine::GameObject* handObject = nullptr;
    engine::GameObject* fingerObject = nullptr;
    engine::GameObject* effectObject = nullptr;

    TutorialKitTest() {
        kel::RegisterTutorialComponents();
        kel::BridgeStartup();
        // The finger state is global, so a touch left by an earlier test would otherwise carry
        // over into this one.
        kel::FingerInput::State() = kel::FingerManagerState();
        kel::FingerInput::SetSource(&source);
        source.dpi = 100.0f;
        kel::GameTime::SetSource([] { return kDt; });
    }
    ~TutorialKitTest() override {
        // FingerInput holds a pointer to the source member, so it has to let go before that member
        // is destroyed.
        kel::FingerInput::SetSource(nullptr);
        kel::FingerInput::State() = kel::FingerManagerState();
        kel::GameTime::SetSource(nullptr);
    }

    // The hand: a rectangle transform with the finger image and the click effect below it.
    kel::TutorialHandComp& AddHand() {
        handObject = &engine::GameObject::Create("Hand", engine::TypeOf<engine::RectTransform>());
        fingerObject = &engine::GameObject::Create("Finger", engine::TypeOf<engine::RectTransform>());
        effectObject = &engine::GameObject::Create("ClickEffect", engine::TypeOf<engine::RectTransform>());
        fingerObject->GetTransform().SetParent(&handObject->GetTransform());
        effectObject->GetTransform().SetParent(&handObject->GetTransform());
        auto& image = fingerObject->AddComponent<engine::ImageComponent>();
        kel::TutorialHandComp hand;
        // GetTransform gives the base type; the cast finds a RectTransform because the object was
        // created with one.
        hand.rectTransform = engine::Ref<engine::RectTransform>(
            dynamic_cast<engine::RectTransform*>(&handObject->GetTransform()));
        hand.fingerImage = engine::Ref<engine::ImageComponent>(image);
        hand.idle = "idle.png";
        hand.down = "down.png";
        hand.clickEffect = engine::Ref<engine::GameObject>(*effectObject);
        // Only the two children are switched off. The hand object itself stays active, which is
        // why HandShown looks at the finger.
        fingerObject->SetActive(false);
        effectObject->SetActive(false);
        kel::Entity e = world->CreateEntity();
        e.AddComponent<kel::TutorialHandComp>(hand);
        return e.GetComponent<kel::TutorialHandComp>();
    }
    glm::vec2 HandPos() const { return glm::vec2(handObject->GetTransform().GetPosition()); }
    const std::string& HandSprite() const {
        return fingerObject->GetComponent<engine::ImageComponent>()->sprite;
    }
    bool HandShown() const { return fingerObject->ActiveSelf(); }
    bool EffectShown() const { return effectObject->ActiveSelf(); }

    // One frame of mouse input as the finger kit reads it.
    void Frame(glm::vec2 pos, bool down = false, bool up = false) {
        source.mousePos = pos;
        source.mouseDown = down;
        source.mouseUp = up;
        kel::FingerInput::Update();
    }
    // A frame with nothing touching.
    void Idle() { Frame(glm::vec2(0.0f)); }
    // Read after the tutorial's Update this is the finger as the game gets it; read before, it is
    // still the plain input.
    static kel::Finger Seen() { return kel::FingerInput::Default(); }
};

}  // namespace tutorial_test
