/*
 * Common ground for the UI tests: an engine, an entity world and its systems, plus helpers that
 * build marked objects and read them back. A test creates objects first, then calls Bind to give
 * them entities, and after that clicks them, runs systems and looks at states. Nothing runs by
 * itself, so each test decides which updates happen and in what order.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ecs/SystemManager.h"
#include "ecs/World.h"
#include "ecs_bridge/BridgeStartup.h"
#include "ecs_bridge/GameObjectEntity.h"
#include "ecs_bridge/GameObjectEntityCreation.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Lifecycle.h"
#include "misc/MiscStartup.h"
#include "support/EngineTestConfig.h"
#include "ui/ButtonSerialized.h"
#include "ui/UISerialized.h"
#include "ui/UIStartup.h"
#include "ui/UISystem.h"

namespace ui_test {

inline engine::EngineConfig ConfigIn(std::string contentRoot) {
    engine::EngineConfig c = enginetest::TestConfig();
    c.contentRoot = std::move(contentRoot);
    return c;
}

class UITest : public ::testing::Test {
protected:
    engine::Engine engine;
    // The systems refer to the world, so they are declared after it and destroyed before it; the
    // engine outlives both.
    std::unique_ptr<kel::World> world = std::make_unique<kel::World>(64);
    std::unique_ptr<kel::SystemManager> systems = std::make_unique<kel::SystemManager>(*world);

    explicit UITest(std::string contentRoot = {}) : engine(ConfigIn(std::move(contentRoot))) {
        kel::RegisterUIComponents();
        kel::RegisterMiscComponents();
        kel::BridgeStartup();
    }

    kel::UISystem& UI() { return systems->Get<kel::UISystem>(); }

    // A marked widget object with its own toolkit button, a ButtonComp over it and a UI state.
    engine::GameObject& Button(const std::string& name, int state = 1) {
        engine::GameObject& go = engine::GameObject::Create(name);
        auto& widget = go.AddComponent<engine::ButtonComponent>();
        go.AddComponent<kel::ButtonSerialized>().component.buttons = {
            engine::Ref<engine::ButtonComponent>(widget)};
        go.AddComponent<kel::UIStateSerialized>().component.state = state;
        go.AddComponent<kel::GameObjectEntity>();
        return go;
    }
    engine::GameObject& Marked(const std::string& name) {
        engine::GameObject& go = engine::GameObject::Create(name);
        go.AddComponent<kel::GameObjectEntity>();
        return go;
    }
    // The marker's entity is filled in by binding, so this is of use after Bind.
    static kel::Entity EntityOf(const engine::GameObject& go) {
        return go.GetComponent<kel::GameObjectEntity>()->entity;
    }
    // Presses the toolkit button directly, with no pointer input or layout needed.
    static void Click(const engine::GameObject& go) { go.GetComponent<engine::ButtonComponent>()->Click(); }
    void Bind() { kel::GameObjectEntityCreation::BindNewGameObjectsToEntities(*world); }
    static int State(const engine::GameObject& go) {
        return EntityOf(go).GetComponent<kel::UIStateComp>().state;
    }
};

}  // namespace ui_test
