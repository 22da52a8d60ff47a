/*
 * Loads scenes from JSON text and checks that the media components they describe work in a running
 * engine. A fixture owns an engine with widget, input, animation, particle and audio subsystems
 * attached, and a temporary directory into which each test writes its scene. Loading turns the
 * file into game objects, and the tests then feed pointer events into the shared input and run
 * whole frames, since layout, clicks and playback move on only inside a frame. One test follows a
 * good scene through all the component kinds; the other expects a faulty one to be refused.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/LoadError.h"
#include "engine/SceneManager.h"
#include "engine/animation/AnimatorComponent.h"
#include "engine/audio/AudioSourceComponent.h"
#include "engine/input/Input.h"
#include "engine/input/InputSubsystem.h"
#include "engine/particles/ParticleSystemComponent.h"
#include "engine/widgets/WidgetComponents.h"
#include "engine/widgets/WidgetSubsystem.h"
#include "support/EngineTestConfig.h"

namespace {

using namespace engine;

// Objects refer to their parent by id, so Restart and Label hang under the HUD canvas while Dog
// stands outside it. With the fixture's 540x960 screen, both 540/1080 and 960/1920 give a scale of
// 0.5, which the pixel numbers in the test rely on.
const char* kScene = R"({"objects": [
  {"id": 1, "name": "HUD", "transform": {"type": "RectTransform"},
   "components": [{"type": "Canvas", "sortingOrder": 2},
                  {"type": "CanvasScaler", "uiScaleMode": 1, "referenceResolution": [1080, 1920],
                   "matchWidthOrHeight": 1}]},
  {"id": 2, "name": "Restart", "parent": 1,
   "transform": {"type": "RectTransform", "anchorMin": [1, 1], "anchorMax": [1, 1], "pivot": [1, 1],
                 "sizeDelta": [200, 200], "anchoredPosition": [-40, -40]},
   "components": [{"type": "Image", "color": [1, 0.5, 0, 1], "shape": 2},
                  {"type": "Button", "pressedColor": [0.5, 0.5, 0.5, 1]}]},
  {"id": 3, "name": "Label", "parent": 1,
   "transform": {"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [1, 1], "sizeDelta": [0, 120]},
   "components": [{"type": "Text", "text": "Level 1", "fontSize": 64, "alignment": 4, "raycastTarget": false}]},
  {"id": 4, "name": "Dog",
   "components": [{"type": "Animator", "controller": "animations/dog.controller.json", "speed": 1.5},
                  {"type": "ParticleSystem", "playOnAwake": true,
                   "settings": {"duration": 0.1, "emissionRate": 0, "bursts": [{"time": 0, "count": 6}], "startLifetime": 0.5,
                                "colorOverLife": [{"time": 0, "color": [1, 1, 1, 1]},
                                                  {"time": 1, "color": [1, 1, 1, 0]}]}},
                  {"type": "AudioSource", "clip": "synth:tap", "pitch": 2}]}
]})";

struct SceneFile : ::testing::Test {
    // The process id keeps test processes that run at the same time from writing into, or
    // deleting, each other's directory.
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("pawpath_media_scene_" + std::to_string(::getpid()));
    Input input;
    // The lambda is called on the spot because the engine needs its finished configuration when
    // the member is initialised. The content root must point at the source tree: the scene names
    // its animator controller by a path relative to the content.
    Engine engine{[] {
        EngineConfig c = enginetest::TestConfig();
        c.contentRoot = std::string(PAWPATH_SOURCE_DIR) + "/content";
        return c;
    }()};
    WidgetSubsystem widgets{input};
    InputSubsystem inputFrames{input};
    AnimationSubsystem animation;
    ParticleSubsystem particles;
    AudioSubsystem audio{false};

    SceneFile() {
        RegisterWidgetComponents();
        RegisterAnimationComponents();
        RegisterParticleComponents();
        RegisterAudioComponents();
        // The casts give the braced list a single element type; the addresses alone have five
        // different ones.
        for (Subsystem* s : {static_cast<Subsystem*>(&widgets), static_cast<Subsystem*>(&inputFrames),
                             static_cast<Subsystem*>(&animation), static_cast<Subsystem*>(&particles),
                             static_cast<Subsystem*>(&audio)})
            engine.AddSubsystem(*s);
        input.SetScreenSize(540, 960);
        std::filesystem::create_directories(dir);
    }
    // The subsystems are declared after the engine and so are destroyed before it. Detaching them
    // here, in reverse order of adding, keeps the engine from holding pointers to dead objects.
    ~SceneFile() override {
        for (Subsystem* s : {static_cast<Subsystem*>(&audio), static_cast<Subsystem*>(&particles),
                             static_cast<Subsystem*>(&animation), static_cast<Subsystem*>(&inputFrames),
                             static_cast<Subsystem*>(&widgets)})
            engine.RemoveSubsystem(*s);
        std::filesystem::remove_all(dir);
    }
    std::string Write(const std::string& name, const std::string& text) {
        const auto path = dir / name;
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before a caller can load it.
        std::ofstream(path) << text;
        return path.string();
    }
};

TEST_F(SceneFile, ComponentsLoadFromTheSceneAndWork) {
    SceneManager::LoadScene(Write("hud.json", kScene));
    GameObject* restart = GameObject::Find("Restart");
    GameObject* dog = GameObject::Find("Dog");
    ASSERT_TRUE(restart && dog);
    int clicks = 0;
    restart->GetComponent<ButtonComponent>()->onClick.AddListener([&] { ++clicks; });
    // The first frame lays the widgets out; the screen rectangle below is read only after it.
    engine.RunFrame();

    // 200x200 units in the top-right corner, 40 units in: at 0.5 px per unit, 100x100 px ending 20 px in.
    const UIRect r = static_cast<RectTransform&>(restart->GetTransform()).ScreenRect();
    EXPECT_FLOAT_EQ(r.x, 540 - 20 - 100);
    EXPECT_FLOAT_EQ(r.y, 960 - 20 - 100);
    EXPECT_EQ(restart->GetComponent<ImageComponent>()->shape, ImageShape::Circle);

    // Restart covers x 420 to 520 and y 840 to 940, so this point is its centre. Press and release
    // get a frame each, which lets the pressed state be seen before the click is counted.
    input.PressAt({470, 890});
    engine.RunFrame();
    EXPECT_EQ(restart->GetComponent<ButtonComponent>()->CurrentState(), Button::State::Pressed);
    input.ReleaseAt({470, 890});
    engine.RunFrame();
    EXPECT_EQ(clicks, 1);
    // The label is no raycast target: the top bar does not block.
    input.MoveTo({100, 900});
    engine.RunFrame();
    EXPECT_FALSE(widgets.IsPointerOverGameObject(-1));

    // The image and the label give one item each, in sibling order, so the text comes second. The
    // button adds no item of its own.
    const auto& list = widgets.BuildDrawList();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[1].text->text, "Level 1");

    auto* anim = dog->GetComponent<AnimatorComponent>();
    EXPECT_EQ(anim->GetSpeed(), 1.5f);
    EXPECT_TRUE(anim->GetCurrentAnimatorStateInfo().IsName("DogIdle"));
    auto* fx = dog->GetComponent<ParticleSystemComponent>();
    EXPECT_EQ(fx->settings.bursts.size(), 1u);
    EXPECT_TRUE(fx->IsPlaying());
    // The effect emits for 0.1 s and its particles live 0.5 s. At 60 frames a second, 40 frames
    // last about 0.67 s, enough for the burst to die out and playback to end.
    for (int i = 0; i < 40; ++i) engine.RunFrame();
    EXPECT_FALSE(fx->IsPlaying());
    auto* voice = dog->GetComponent<AudioSourceComponent>();
    EXPECT_EQ(voice->GetPitch(), 2.0f);
    ASSERT_NE(voice->GetClip(), nullptr);
}

TEST_F(SceneFile, BadFieldsAreLoadErrorsNamingTheField) {
    // The button carries a field it does not have, "clickable", in an otherwise ordinary scene.
    const std::string path = Write("bad.json", R"({"objects": [
      {"id": 1, "transform": {"type": "RectTransform"}, "components": [{"type": "Canvas"}]},
      {"id": 2, "parent": 1, "transform": {"type": "RectTransform"},
       "components": [{"type": "Button", "clickable": true}]}]})");
    try {
        SceneManager::LoadScene(path);
        // Reached only if loading returns normally. An exception of another type passes the
        // handler below and fails the test as well.
        FAIL() << "loaded";
    } catch (const LoadError& e) {
        EXPECT_NE(std::string(e.what()).find("clickable"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("bad.json"), std::string::npos) << e.what();
    }
}

}  // namespace
