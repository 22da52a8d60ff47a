/*
 * Starts the showcase scene on its own host and turns object paths into taps at the centre of
 * their screen rectangles. Open comes first in a test, since the other helpers look up live
 * objects or use the host it creates. TapOn resolves its path through CentreOf and At at the
 * moment of the call, so an object still moving is tapped where it is then.
 */
#pragma once

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "GameFixture.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/widgets/WidgetComponents.h"
#include "game/showcase/UiShowcaseMono.h"

namespace game_test {

// The UI kit's showcase scene on a null-mode host (or one given a renderer), clicked through the real
// pointer path.
class UiShowcaseTest : public GameTest {
protected:
    void Open(engine::RenderSubsystem* render = nullptr) {
        game::GameHost::Options options;
        options.config.contentRoot = SourceDir() + "/content";
        options.config.dataDir = dataDir;
        options.config.deterministic = true;
        options.render = render;
        host = std::make_unique<game::GameHost>(options, input);
        host->LoadScene("scenes/UiShowcase.json");
        host->RunFrames(3);
    }
    game::UiShowcaseMono& Showcase() {
        return *engine::GameObject::Find("Showcase")->GetComponent<game::UiShowcaseMono>();
    }
    // The object at a path: "Root/Child/..." from a root object's name.
    static engine::GameObject* At(const std::string& path) {
        // "HudCanvas/TabBar/ShopTab" splits into the root "HudCanvas" and the rest,
        // "TabBar/ShopTab". Without a slash the whole path is the root's name.
        const auto slash = path.find('/');
        engine::GameObject* root = engine::GameObject::Find(path.substr(0, slash));
        if (root == nullptr || slash == std::string::npos) return root;
        engine::Transform* t = root->GetTransform().Find(path.substr(slash + 1));
        return t ? &t->GetGameObject() : nullptr;
    }
    static glm::vec2 CentreOf(const std::string& path) {
        engine::GameObject* go = At(path);
        EXPECT_NE(go, nullptr) << path;
        // EXPECT_NE records the failure but lets the function go on, so the null case needs its
        // own return.
        if (go == nullptr) return {};
        const auto* rt = dynamic_cast<const engine::RectTransform*>(&go->GetTransform());
        return rt ? rt->ScreenRect().Center() : glm::vec2(0.0f);
    }
    void TapOn(const std::string& path) { host->Tap(CentreOf(path)); }
    kel::World& ShowcaseWorld() { return *Showcase().world; }
};

}  // namespace game_test
