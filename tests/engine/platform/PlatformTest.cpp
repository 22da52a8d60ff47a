// The platform set-up end to end: a sample scene of cubes, an overlay canvas (picture, text, button) and a
// particle burst, rendered offscreen and driven by scripted and SDL input.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "MainCameraRays.h"
#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "engine/audio/AudioMixer.h"
#include "engine/input/Input.h"
#include "engine/particles/ParticleSystemComponent.h"
#include "engine/platform/Platform.h"
#include "engine/render/CameraComponent.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"
#include "engine/widgets/WidgetComponents.h"
#include "engine/widgets/WidgetSubsystem.h"
#include "input/Finger.h"

namespace engine {
namespace {

// The tests below hard-code this scene's object names, colours and layout numbers, so a change to
// the scene has to be matched by a change here.
const char* kSample = "scenes/widget_sample.json";

// Audio and the immediate GUI start switched off, so a test that wants either has to ask for it.
// The default 540 x 960 is the size at which the sample's layout has scale 1, which is why pixel
// expectations can be read straight as layout units.
PlatformOptions Options(RunMode mode, int width = 540, int height = 960) {
    PlatformOptions o;
    o.mode = mode;
    o.width = width;
    o.height = height;
    o.audio = false;
    o.immediateGui = false;
    o.engine.deterministic = true;
    o.engine.contentRoot = std::string(PAWPATH_SOURCE_DIR) + "/content";
    // The process id keeps test executables running side by side out of each other's data
    // directory; tests within one process share it.
    o.engine.dataDir =
        std::filesystem::temp_directory_path() / ("pawpath_platform_" + std::to_string(getpid()));
    return o;
}

struct Rgb {
    int r, g, b;
};
// Takes points in the same space as ScreenRect and WorldToScreenPoint, with y counted from the
// bottom, and truncates them to a pixel. There is no range check here, so the caller has to pass a
// point inside the image.
Rgb Px(const Image& img, glm::vec2 p) {
    const uint8_t* c = img.At(static_cast<int>(p.x), static_cast<int>(p.y));
    return {c[0], c[1], c[2]};
}
// Scales the wanted colour from 0..1 to 0..255 and rounds it before comparing channel by channel.
// For example 0.95 becomes 242, so with the default tolerance a channel from 234 to 250 passes.
// Alpha is not compared.
bool Near(Rgb a, glm::vec3 want, int tolerance = 8) {
    return std::abs(a.r - static_cast<int>(want.r * 255.0f + 0.5f)) <= tolerance &&
           std::abs(a.g - static_cast<int>(want.g * 255.0f + 0.5f)) <= tolerance &&
           std::abs(a.b - static_cast<int>(want.b * 255.0f + 0.5f)) <= tolerance;
}
std::string Str(Rgb c) {
    return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ")";
}
// Pixels of a rectangle close to a colour.
int CountNear(const Image& img, const UIRect& r, glm::vec3 want, int tolerance) {
    int n = 0;
    // The truncated upper bounds are exclusive, so a rectangle one unit high covers exactly one
    // pixel row. The range check has to stay in front of Px, because a rectangle may reach past
    // the image.
    for (int y = static_cast<int>(r.y); y < static_cast<int>(r.y + r.height); ++y)
        for (int x = static_cast<int>(r.x); x < static_cast<int>(r.x + r.width); ++x)
            if (x >= 0 && y >= 0 && x < img.width && y < img.height && Near(Px(img, {x, y}), want, tolerance))
                ++n;
    return n;
}

// Throws with the object's name instead of returning null, so a missing or renamed object shows up
// as a readable test failure. The result refers to the live transform, so a ScreenRect taken from
// it belongs to the frame that last laid it out.
RectTransform& Rect(const char* name) {
    GameObject* go = GameObject::Find(name);
    if (!go) throw std::runtime_error(std::string("no object ") + name);
    auto* rt = dynamic_cast<RectTransform*>(&go->GetTransform());
    if (!rt) throw std::runtime_error(std::string("no rect transform on ") + name);
    return *rt;
}
glm::vec2 Centre(const UIRect& r) {
    return {r.x + r.width * 0.5f, r.y + r.height * 0.5f};
}

// Projects the object's position through the main camera and drops the depth. Both the camera and
// the object are dereferenced at once, so the scene has to be loaded first.
glm::vec2 ScreenOf(const char* name) {
    const glm::vec3 s =
        CameraComponent::GetMain()->WorldToScreenPoint(GameObject::Find(name)->GetTransform().GetPosition());
    return {s.x, s.y};
}

// Unlit reference colours for the pixel probes, as fractions of 255; kOrange is (255, 140, 26).
const glm::vec3 kButton{0.2f, 0.7f, 0.95f};
const glm::vec3 kOrange{1.0f, 140.0f / 255.0f, 26.0f / 255.0f};
const glm::vec3 kSpark{1.0f, 0.95f, 0.3f};

TEST(PlatformRender, SampleSceneShowsCubesPictureTextButtonAndParticles) {
    Platform platform(Options(RunMode::Offscreen));
    // Fatal, so if the platform ended up in another mode the test stops with the reason instead of
    // failing on pixels that were not drawn.
    ASSERT_EQ(platform.GetMode(), RunMode::Offscreen) << platform.GetFallbackReason();
    EXPECT_EQ(platform.GetEngine().GraphicsDeviceName(), platform.GetWindow().GetDeviceName())
        << "the engine knows the device it draws on";
    EXPECT_FALSE(platform.GetWindow().GetDeviceName().empty());
    // Has to be set before the frames run, since the pixel checks read the picture through
    // LastFrame.
    platform.GetRenderer().keepLastFrame = true;
    SceneManager::LoadScene(kSample);
    platform.GetEngine().Run(3);
    const Image& img = platform.GetRenderer().LastFrame();
    ASSERT_EQ(img.width, 540);
    ASSERT_EQ(img.height, 960);

    const struct {
        const char* name;
        glm::vec3 color;
    } cubes[] = {{"Red Cube", {0.9f, 0.1f, 0.1f}},
                 {"Green Cube", {0.1f, 0.8f, 0.1f}},
                 {"Blue Cube", {0.1f, 0.2f, 0.9f}}};
    for (const auto& c : cubes) {
        const glm::vec2 p = ScreenOf(c.name) + glm::vec2(0, 25);  // above the burst
        EXPECT_TRUE(Near(Px(img, p), c.color))
            << c.name << " at " << p.x << "," << p.y << ": " << Str(Px(img, p));
    }

    const UIRect tile = Rect("Tile").ScreenRect();
    EXPECT_TRUE(Near(Px(img, Centre(tile)), kOrange)) << Str(Px(img, Centre(tile)));
    const UIRect button = Rect("Play Button").ScreenRect();
    // 12 percent in from the left edge is past the rounded corner but short of the centred label.
    // With the button at x 130, y 120 and 280 x 100 in size, the probe lands at about (163, 170).
    const glm::vec2 beside_label{button.x + 0.12f * button.width, button.y + 0.5f * button.height};
    EXPECT_TRUE(Near(Px(img, beside_label), kButton)) << Str(Px(img, beside_label));
    // Rounded corners: the very corner shows the background, not the button.
    EXPECT_FALSE(Near(Px(img, {button.x + 1, button.y + 1}), kButton));

    // Text: white pixels inside the title's and the label's rectangles, none in the empty band below the
    // title.
    const UIRect title = Rect("Title").ScreenRect();
    // The counts are floors rather than exact numbers, so the check asks whether text is there and
    // not how its glyphs are rasterised. Tolerance 30 accepts channels from 225 up.
    EXPECT_GT(CountNear(img, title, {1, 1, 1}, 30), 300);
    EXPECT_GT(CountNear(img, Rect("Label").ScreenRect(), {1, 1, 1}, 30), 150);
    EXPECT_EQ(CountNear(img, {title.x, title.y - 60, title.width, 50}, {1, 1, 1}, 30), 0);

    // The burst: spark-coloured discs around the emitter, gone once the effect is stopped and cleared.
    const glm::vec2 e = ScreenOf("Sparks");
    // The region reaches 60 pixels below the emitter and 80 above it. It holds 22400 pixels, of
    // which more than 1000 have to be spark-coloured while the effect is alive.
    const UIRect around{e.x - 80, e.y - 60, 160, 140};
    EXPECT_GT(CountNear(img, around, kSpark, 12), 1000);
    GameObject::Find("Sparks")->GetComponent<ParticleSystemComponent>()->Stop(true, true);
    // Stopping the effect does not alter a picture already taken, so another frame has to be drawn
    // before the region is counted again.
    platform.GetEngine().Run(1);
    EXPECT_EQ(CountNear(platform.GetRenderer().LastFrame(), around, kSpark, 12), 0);
}

TEST(PlatformRender, ClickOnTheButtonFiresItAndAClickBesideItDoesNot) {
    Platform platform(Options(RunMode::Offscreen));
    platform.GetRenderer().keepLastFrame = true;
    SceneManager::LoadScene(kSample);
    platform.GetEngine().Run(1);
    auto* button = GameObject::Find("Play Button")->GetComponent<ButtonComponent>();
    ASSERT_NE(button, nullptr);
    int clicks = 0;
    // The lambda holds a reference to the local counter, so it must not be invoked after this test
    // returns.
    button->onClick.AddListener([&] { ++clicks; });
    Input& in = platform.GetInput();
    const UIRect r = Rect("Play Button").ScreenRect();
    const glm::vec2 centre = Centre(r);

    // Scripted input is set between frames and takes effect in the next RunFrame. Press and
    // release therefore get a frame of their own, which also lets the held state be inspected in
    // between.
    in.PressAt(centre);
    platform.GetEngine().RunFrame();
    // Id -1 stands for the mouse pointer; the touch test below asks with a finger id instead.
    EXPECT_TRUE(WidgetSubsystem::TryInstance()->IsPointerOverGameObject(-1));
    // Held: the renderer shows the pressed tint.
    const glm::vec2 probe{r.x + 0.12f * r.width, centre.y};
    // The tint multiplies the button's colour by 0.6, so the probe has to read about (31, 107,
    // 145) instead of the resting (51, 179, 242).
    EXPECT_TRUE(Near(Px(platform.GetRenderer().LastFrame(), probe), kButton * 0.6f))
        << Str(Px(platform.GetRenderer().LastFrame(), probe));
    // The press alone must not count as a click; the listener runs when the pointer is released
    // over the button.
    EXPECT_EQ(clicks, 0);
    in.ReleaseAt(centre);
    platform.GetEngine().RunFrame();
    EXPECT_EQ(clicks, 1);

    // 30 pixels left of the button is x = 100, still on the screen but over no widget.
    const glm::vec2 beside{r.x - 30.0f, centre.y};
    in.PressAt(beside);
    platform.GetEngine().RunFrame();
    EXPECT_FALSE(WidgetSubsystem::TryInstance()->IsPointerOverGameObject(-1));
    in.ReleaseAt(beside);
    platform.GetEngine().RunFrame();
    // The count stays at 1 from the first click, so the press and release beside the button added
    // nothing.
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(WidgetSubsystem::TryInstance()->IsPointerOverGameObject(-1));
}

TEST(PlatformRender, LayoutFollowsTheScreenSize) {
    const struct {
        int w, h;
        float scale;
    } sizes[] = {{540, 960, 1.0f}, {1080, 1920, 2.0f}};
    // The platform is created inside the loop body so that it is destroyed before the next size
    // builds its own; a second one alive at the same time would throw.
    for (const auto& s : sizes) {
        SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h));
        Platform platform(Options(RunMode::Offscreen, s.w, s.h));
        ASSERT_EQ(platform.GetWindow().GetDrawableSize(), glm::ivec2(s.w, s.h));
        platform.GetRenderer().keepLastFrame = true;
        SceneManager::LoadScene(kSample);
        platform.GetEngine().Run(2);
        const UIRect b = Rect("Play Button").ScreenRect();
        // The button is 280 x 100 units, centred, with its lower edge 120 above the bottom. At
        // 1080 x 1920 that gives 560 x 200 pixels at x = 540 - 280 = 260 and y = 240.
        EXPECT_FLOAT_EQ(b.width, 280 * s.scale);
        EXPECT_FLOAT_EQ(b.height, 100 * s.scale);
        EXPECT_FLOAT_EQ(b.x, s.w * 0.5f - 140 * s.scale);
        EXPECT_FLOAT_EQ(b.y, 120 * s.scale);
        const UIRect t = Rect("Tile").ScreenRect();
        // The tile hangs from the top edge with a gap of 40 units, so its upper side is at 920 on
        // the small screen and 1840 on the large one.
        EXPECT_FLOAT_EQ(t.y + t.height, s.h - 40 * s.scale);
        const Image& img = platform.GetRenderer().LastFrame();
        EXPECT_TRUE(Near(Px(img, {b.x + 0.12f * b.width, b.y + 0.5f * b.height}), kButton));
        EXPECT_TRUE(Near(Px(img, Centre(t)), kOrange));
    }
}

TEST(PlatformRender, ResizingTheWindowMovesInputAndLayout) {
    Platform platform(Options(RunMode::Offscreen));
    platform.GetRenderer().keepLastFrame = true;
    SceneManager::LoadScene(kSample);
    platform.GetEngine().Run(1);
    // Resizes a platform that is already running, unlike the test above, which starts at each
    // size. Input, layout and the rendered picture all have to pick up the new size.
    platform.GetWindow().SetSize(1080, 1920);
    platform.GetEngine().Run(2);
    EXPECT_EQ(platform.GetInput().ScreenWidth(), 1080);
    EXPECT_EQ(platform.GetInput().ScreenHeight(), 1920);
    const UIRect b = Rect("Play Button").ScreenRect();
    // The 280-unit button at scale 2. A layout still using the old size would give 280 here.
    EXPECT_FLOAT_EQ(b.width, 560.0f);
    EXPECT_EQ(platform.GetRenderer().LastFrame().width, 1080);
    EXPECT_TRUE(Near(Px(platform.GetRenderer().LastFrame(), {b.x + 0.12f * b.width, b.y + 0.5f * b.height}),
                     kButton));
}

// Filled images: which of the four points around the centre (left, right, bottom, top) a half radial fill or
// a quarter linear fill covers, per fill origin.
TEST(PlatformRender, FilledImagesCoverTheirOriginsSide) {
    Platform platform(Options(RunMode::Offscreen));
    platform.GetRenderer().keepLastFrame = true;
    GameObject& canvas = GameObject::Create("Canvas", TypeOf<RectTransform>());
    canvas.AddComponent<CanvasComponent>();
    GameObject& go = GameObject::Create("Fill", TypeOf<RectTransform>());
    go.GetTransform().SetParent(&canvas.GetTransform(), false);
    // A square in the middle of the canvas, so it covers x 170 to 370 and y 380 to 580 on the 540
    // x 960 screen.
    static_cast<RectTransform&>(go.GetTransform()).sizeDelta = {200, 200};
    auto& image = go.AddComponent<ImageComponent>();
    image.type = ImageType::Filled;

    // 1 covered, 0 not, -1 on the wedge's edge (not checked).
    const struct {
        // One row per fill setting: how the image is filled, followed by what each of the four
        // probes has to show.
        FillMethod method;
        int origin;
        float amount;
        int left, right, bottom, top;
    } cases[] = {
        {FillMethod::Radial360, 0, 0.5f, 1, 0, -1, -1},  // from the bottom, clockwise: the left half
        {FillMethod::Radial360, 1, 0.5f, -1, -1, 1, 0},  // from the right: the bottom half
        {FillMethod::Radial360, 2, 0.5f, 0, 1, -1, -1},  // from the top: the right half
        {FillMethod::Radial360, 3, 0.5f, -1, -1, 0, 1},  // from the left: the top half
        {FillMethod::Horizontal, 0, 0.3f, 1, 0, 0, 0},  {FillMethod::Horizontal, 1, 0.3f, 0, 1, 0, 0},
        {FillMethod::Vertical, 0, 0.3f, 0, 0, 1, 0},    {FillMethod::Vertical, 1, 0.3f, 0, 0, 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("method " + std::to_string(static_cast<int>(c.method)) + " origin " +
                     std::to_string(c.origin));
        image.fillMethod = c.method;
        image.fillOrigin = c.origin;
        // A linear amount of 0.3 fills 60 of the 200 pixels. From the left that is x 170 to 230,
        // which takes in the left probe at 190 but leaves the two probes on the centre column at
        // 270 uncovered.
        image.SetFillAmount(c.amount);
        platform.GetEngine().Run(1);
        const Image& img = platform.GetRenderer().LastFrame();
        // The screen centre, which is also the image's centre. Probes 80 pixels away stay 20
        // pixels inside the 100-pixel half size, clear of the border.
        const glm::vec2 m{270, 480};
        const std::pair<glm::vec2, int> probes[] = {
            {{-80, 0}, c.left}, {{80, 0}, c.right}, {{0, -80}, c.bottom}, {{0, 80}, c.top}};
        for (const auto& [offset, want] : probes) {
            if (want < 0) continue;
            // Comparing the two truth values checks both directions: a covered point must be
            // white, and an uncovered one must not be.
            EXPECT_EQ(Near(Px(img, m + offset), {1, 1, 1}), want == 1) << offset.x << "," << offset.y;
        }
    }
}

// Changes its widgets in Update, as a game script does: the bar's fill, the label's words, the marker's place
// and, from the third frame on, the badge's visibility.
struct WidgetScript : Component {
    // The pointers do not own their targets, and Update uses them without a null check, so the
    // test has to fill in all four before the first frame runs.
    ImageComponent* bar = nullptr;
    TextComponent* label = nullptr;
    RectTransform* marker = nullptr;
    GameObject* badge = nullptr;
    // Raised at the start of Update, so the first frame sees 1 and the test can compare it with
    // its own loop counter.
    int frame = 0;
    void Update() override {
        ++frame;
        bar->SetFillAmount(0.1f * static_cast<float>(frame));
        // Words on odd frames and none on even ones, so consecutive pictures differ clearly. The
        // marker below switches sides in the same rhythm.
        label->SetText(frame % 2 ? "WWWW" : "");
        marker->anchoredPosition.x = frame % 2 ? -150.0f : 150.0f;
        // Runs once, on the third update; nothing turns the badge on again.
        if (frame == 3) badge->SetActive(false);
    }
};

// Creates a child of the canvas and places it relative to the canvas centre. An offset of {0, 200}
// puts its middle at (270, 680) on the default screen. The caller adds the component that makes it
// visible.
GameObject& Widget(GameObject& canvas, const char* name, glm::vec2 at, glm::vec2 size) {
    GameObject& go = GameObject::Create(name, TypeOf<RectTransform>());
    go.GetTransform().SetParent(&canvas.GetTransform(), false);
    auto& rt = static_cast<RectTransform&>(go.GetTransform());
    rt.anchoredPosition = at;
    rt.sizeDelta = size;
    return go;
}

// A frame's picture shows its widgets as that frame's updates left them, as the scene's meshes are.
TEST(PlatformRender, AFrameDrawsTheWidgetChangesOfItsOwnUpdates) {
    Platform platform(Options(RunMode::Offscreen));
    platform.GetRenderer().keepLastFrame = true;
    GameObject& canvas = GameObject::Create("Canvas", TypeOf<RectTransform>());
    canvas.AddComponent<CanvasComponent>();
    auto& script = canvas.AddComponent<WidgetScript>();
    script.bar = &Widget(canvas, "Bar", {0, 200}, {400, 40}).AddComponent<ImageComponent>();
    script.bar->type = ImageType::Filled;
    script.label = &Widget(canvas, "Label", {0, 0}, {400, 80}).AddComponent<TextComponent>();
    GameObject& marker = Widget(canvas, "Marker", {0, -200}, {60, 60});
    marker.AddComponent<ImageComponent>().color = {1, 0, 0, 1};
    script.marker = &static_cast<RectTransform&>(marker.GetTransform());
    script.badge = &Widget(canvas, "Badge", {0, -350}, {60, 60});
    script.badge->AddComponent<ImageComponent>().color = {0, 0, 1, 1};

    // Because the script alternates its state, a picture that lags one frame behind is caught:
    // frame 2 would still show the words and a marker on the left.
    for (int frame = 1; frame <= 6; ++frame) {
        SCOPED_TRACE("frame " + std::to_string(frame));
        platform.GetEngine().RunFrame();
        // Each RunFrame has to run Update exactly once. The check is fatal because the
        // expectations below are derived from the frame number.
        ASSERT_EQ(script.frame, frame);
        const Image& img = platform.GetRenderer().LastFrame();
        const UIRect bar = Rect("Bar").ScreenRect();
        // A strip one pixel high through the middle of the bar, so the number of white pixels
        // divided by the width is the filled fraction. On frame 3 that is 120 of 400; the
        // tolerance of 0.01 allows 4 pixels either way.
        const UIRect row{bar.x, bar.y + bar.height * 0.5f, bar.width, 1};
        EXPECT_NEAR(CountNear(img, row, {1, 1, 1}, 8) / bar.width, 0.1f * frame, 0.01f);
        const int words = CountNear(img, Rect("Label").ScreenRect(), {1, 1, 1}, 30);
        EXPECT_TRUE(frame % 2 ? words > 100 : words == 0) << words << " white pixels in the label";
        // The marker's two places: 150 to either side of the centre at x 270, and 200 below it at
        // y = 480 - 200 = 280.
        const glm::vec2 left{270 - 150, 280}, right{270 + 150, 280};
        EXPECT_EQ(Near(Px(img, left), {1, 0, 0}), frame % 2 == 1) << Str(Px(img, left));
        EXPECT_EQ(Near(Px(img, right), {1, 0, 0}), frame % 2 == 0) << Str(Px(img, right));
        // The badge sits at y = 480 - 350 = 130. It must already be missing on frame 3, the very
        // frame whose update hides it.
        EXPECT_EQ(Near(Px(img, {270, 130}), {0, 0, 1}), frame < 3) << Str(Px(img, {270, 130}));
    }
}

// SDL events pushed into the queue go the whole way: pump, Input, widget pass. With touch on, the mouse is
// touch 0 and the button clicks once, not twice.
TEST(PlatformInput, TouchModeMakesTheMouseATouchThatClicksOnce) {
    PlatformOptions o = Options(RunMode::Offscreen);
    // Has to be set before the platform is constructed from these options.
    o.touch = true;
    Platform platform(o);
    EXPECT_TRUE(platform.GetInput().IsMobilePlatform());
    SceneManager::LoadScene(kSample);
    platform.GetEngine().Run(1);
    int clicks = 0;
    GameObject::Find("Play Button")->GetComponent<ButtonComponent>()->onClick.AddListener([&] { ++clicks; });
    const glm::vec2 c = Centre(Rect("Play Button").ScreenRect());
    auto push = [&](Uint32 type) {
        // Value-initialised, so the event fields not set below are zero instead of leftover stack
        // contents.
        SDL_Event e{};
        e.type = type;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = static_cast<int>(c.x);
        // The button's centre is at y 170 from the bottom, so the event carries 790.
        e.button.y = static_cast<int>(960 - c.y);  // SDL counts from the top
        // An ordinary mouse id. SDL marks mouse events it makes out of touches with
        // SDL_TOUCH_MOUSEID instead.
        e.button.which = 0;
        // SDL copies the event into its queue, so the local may go out of scope right after.
        SDL_PushEvent(&e);
    };
    push(SDL_MOUSEBUTTONDOWN);
    platform.GetEngine().RunFrame();
    // Fatal, because the next check reads touch 0 and needs it to exist.
    ASSERT_EQ(platform.GetInput().TouchCount(), 1);  // retired to stationary at the end of the frame
    EXPECT_EQ(platform.GetInput().GetTouch(0).fingerId, 0);
    EXPECT_TRUE(WidgetSubsystem::TryInstance()->IsPointerOverGameObject(0));
    push(SDL_MOUSEBUTTONUP);
    platform.GetEngine().RunFrame();
    // The extra frame gives a late second click the chance to show up, and after it the list of
    // touches has to be empty.
    platform.GetEngine().RunFrame();
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(platform.GetInput().TouchCount(), 0);
}

TEST(PlatformInput, FingerHitsUseTheMainCamera) {
    Platform platform(Options(RunMode::Null));
    // Connects finger hits to the engine's main camera. Installing this before a scene exists is
    // allowed; the lookup fails only when a hit is requested, as the next line checks.
    pawpath::InstallMainCameraRays();
    EXPECT_THROW(kel::Finger::HitY({270, 480}, 0.0f), std::invalid_argument);  // no scene, no main camera
    SceneManager::LoadScene(kSample);
    platform.GetEngine().Run(1);
    // The sample's camera looks at the origin from (0, 8, -8): the screen centre is the origin on the board.
    const glm::vec3 centre = kel::Finger::HitY({270, 480}, 0.0f);
    EXPECT_NEAR(centre.x, 0.0f, 1e-3f);
    EXPECT_NEAR(centre.z, 0.0f, 1e-3f);
    // The projected point of a board spot comes back to the spot.
    const glm::vec3 spot{1.0f, 0.5f, 2.0f};
    // Projects the spot to pixels and casts back onto the plane at the same height, 0.5. The
    // height matters: the same ray meets the plane at height 0 near (1.07, 0, 2.67) instead.
    const glm::vec3 s = CameraComponent::GetMain()->WorldToScreenPoint(spot);
    const glm::vec3 hit = kel::Finger::HitY({s.x, s.y}, 0.5f);
    EXPECT_NEAR(glm::distance(hit, spot), 0.0f, 1e-3f);
    // The setting is static and would otherwise outlive this test's platform and scene.
    kel::Finger::SetMainCamera(nullptr);
}

// A camera-space canvas gets the main camera: it lays out like an overlay, and its widgets stand on the
// camera's plane at the canvas's distance.
TEST(PlatformInput, CameraCanvasFollowsTheMainCamera) {
    Platform platform(Options(RunMode::Null));
    SceneManager::LoadScene(kSample);
    GameObject& canvas = GameObject::Create("World UI", TypeOf<RectTransform>());
    auto& cc = canvas.AddComponent<CanvasComponent>();
    cc.renderMode = Canvas::RenderMode::ScreenSpaceCamera;
    // Depth in front of the camera at which the canvas plane has to stand; the last check measures
    // it.
    cc.planeDistance = 5.0f;
    GameObject& w = GameObject::Create("Marker", TypeOf<RectTransform>());
    w.GetTransform().SetParent(&canvas.GetTransform(), false);
    w.AddComponent<ImageComponent>();
    platform.GetEngine().Run(2);
    // The test does not assign a camera itself, so a value here shows that the frames supplied
    // one. Fatal, because the optional is dereferenced below.
    ASSERT_TRUE(cc.worldCamera.has_value());
    const Camera& cam = CameraComponent::GetMain()->GetCamera();
    EXPECT_NEAR(glm::distance(cc.worldCamera->position, cam.GetPosition()), 0.0f, 1e-4f);
    const UIRect r = static_cast<RectTransform&>(w.GetTransform()).ScreenRect();
    // The marker keeps its default placement at the canvas centre, so its rectangle has to be
    // centred on (270, 480) just as on an overlay canvas.
    EXPECT_NEAR(r.x + r.width * 0.5f, 270.0f, 0.5f);
    EXPECT_NEAR(r.y + r.height * 0.5f, 480.0f, 0.5f);
    const glm::vec3 p = w.GetTransform().GetPosition();
    // The projection onto the forward vector is the depth along the view axis. It is 5 for any
    // point of the plane, whereas the plain distance would grow towards the sides.
    EXPECT_NEAR(glm::dot(p - cam.GetPosition(), cam.GetForward()), 5.0f, 1e-3f);
}

TEST(PlatformModes, NullModeRunsWidgetsWithoutDrawingOrSound) {
    // The size still matters without a window: it is the screen that layout and input work with,
    // hence the 560-pixel button below.
    PlatformOptions o = Options(RunMode::Null, 1080, 1920);
    o.audio = true;  // never opened without a window
    Platform platform(o);
    EXPECT_EQ(platform.GetMode(), RunMode::Null);
    EXPECT_FALSE(platform.IsAudioOpen());
    EXPECT_FALSE(platform.GetRenderer().IsActive());
    EXPECT_EQ(platform.GetEngine().GraphicsDeviceName(), "");
    EXPECT_EQ(platform.GetGui(), nullptr);
    SceneManager::LoadScene(kSample);
    platform.GetEngine().Run(2);
    EXPECT_FLOAT_EQ(Rect("Play Button").ScreenRect().width, 560.0f);
    int clicks = 0;
    GameObject::Find("Play Button")->GetComponent<ButtonComponent>()->onClick.AddListener([&] { ++clicks; });
    const glm::vec2 c = Centre(Rect("Play Button").ScreenRect());
    // The whole click path, from scripted input through hit testing to the listener, has to work
    // with no renderer active.
    platform.GetInput().PressAt(c);
    platform.GetEngine().RunFrame();
    platform.GetInput().ReleaseAt(c);
    platform.GetEngine().RunFrame();
    EXPECT_EQ(clicks, 1);
}

TEST(PlatformModes, WindowWithoutDisplayFallsBackAndAudioFollowsTheDevice) {
    const char* display = std::getenv("DISPLAY");
    // Copied into a string before unsetenv, because the pointer returned by getenv need not stay
    // valid once the environment changes.
    const std::string saved = display ? display : "";
    unsetenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    const std::string savedWayland = wayland ? wayland : "";
    unsetenv("WAYLAND_DISPLAY");
    {
        PlatformOptions o = Options(RunMode::Window);
        o.audio = true;  // SDL_AUDIODRIVER=dummy opens a device that plays nothing
        o.immediateGui = true;
        // Has to be in the environment before the platform is constructed, because that is when
        // the audio device is opened.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        Platform platform(o);
        // A missing display is not an error: the platform switches to offscreen rendering and
        // gives the reason as text.
        EXPECT_EQ(platform.GetMode(), RunMode::Offscreen);
        EXPECT_NE(platform.GetFallbackReason().find("display"), std::string::npos)
            << platform.GetFallbackReason();
        EXPECT_TRUE(platform.IsAudioOpen());
        EXPECT_NE(platform.GetGui(), nullptr);
    }
    {
        // The first platform was destroyed at the end of its block, which makes room for this one.
        PlatformOptions o = Options(RunMode::Offscreen);
        o.audio = true;
        setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
        Platform platform(o);
        EXPECT_FALSE(platform.IsAudioOpen());  // silent, and the frames still run
        SceneManager::LoadScene(kSample);
        platform.GetEngine().Run(2);
    }
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    // A variable that was unset before the test stays unset.
    if (!saved.empty()) setenv("DISPLAY", saved.c_str(), 1);
    if (!savedWayland.empty()) setenv("WAYLAND_DISPLAY", savedWayland.c_str(), 1);
}

TEST(PlatformModes, OnlyOnePlatformAtATime) {
    Platform platform(Options(RunMode::Null));
    EXPECT_EQ(Platform::TryInstance(), &platform);
    // The refused constructor must leave the first platform registered, which the following check
    // confirms.
    EXPECT_THROW(Platform second(Options(RunMode::Null)), std::logic_error);
    EXPECT_EQ(Platform::TryInstance(), &platform);
}

}  // namespace
}  // namespace engine
