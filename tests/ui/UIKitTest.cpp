// Popups, currency flight, bars, the pager's and the list's edge cases and the canvas scaling rule, on a
// world of their own without a screen.
#include <cmath>
#include <limits>

#include "UIFixture.h"
#include "core/GameTime.h"
#include "ecs/World.h"
#include "tween/TweenSystem.h"
#include "ui/BarComps.h"
#include "ui/BarUISystem.h"
#include "ui/CurrencyUISystem.h"
#include "ui/InfiniteScrollViewMono.h"
#include "ui/PagedScrollViewMono.h"
#include "ui/PopupComps.h"
#include "ui/PopupUISystem.h"
#include "ui/UICurvedMovement.h"
#include "ui/UIMath.h"

using namespace ui_test;
using kel::Entity;

namespace {

class UIKit : public UITest {
protected:
    UIKit() {
        // The popup counter is static, so it is reset here and a test starts with an empty stack
        // whatever ran before.
        kel::PopupComp::Init();
        // Every frame lasts exactly 0.02 seconds, which lets tests count frames instead of
        // measuring time.
        kel::GameTime::SetSource([] { return 0.02f; });
    }
    // The time source is shared by the whole process, so it is taken away again for the tests that
    // follow.
    ~UIKit() override { kel::GameTime::SetSource(nullptr); }
};

TEST(CurrencySplit, ParticlesCarryTheWholePendingAmount) {
    using Batch = kel::CurrencyUISystem::Batch;
    struct Case {
        kel::CurrencyAmount pending;
        int p;
        std::int64_t count, value, last;
    };
    // Four times the largest 64-bit number, to show that the amount type is wider than that.
    const kel::CurrencyAmount beyond64 = kel::CurrencyAmount(std::numeric_limits<std::int64_t>::max()) * 4;
    // The count is the pending amount divided by the rate, at most 256. 25 at 10 gives two
    // particles, 10 and then 25 - 10 = 15. 2569 gives 256 particles whose last carries 10 + 9 =
    // 19, so nothing waits. 2570 would fill 257, so 256 go out with 10 each and 10 wait.
    const Case cases[] = {
        {25, 10, 2, 10, 15},  // the last carries the remainder
        {7, 10, 0, 0, 0},     // less than one particle's worth waits
        {30, 10, 3, 10, 10},
        {-5, 10, 0, 0, 0},
        {25, 0, 0, 0, 0},  // no rate: nothing, no division
        {kel::CurrencyAmount(2147483648LL) + 5, 1 << 30, 2, 1 << 30, (1LL << 30) + 5},  // beyond 32 bits
        {kel::CurrencyAmount(5000000000LL), 1000000000, 5, 1000000000, 1000000000},
        {2570, 10, 256, 10, 10},  // more particles than a frame sends: the rest waits
        {2560, 10, 256, 10, 10},
        {2569, 10, 256, 10, 19},
    };
    for (const Case& c : cases) {
        const Batch b = kel::CurrencyUISystem::Split(c.pending, c.p);
        EXPECT_EQ(b.count, c.count) << c.pending;
        // With no particles the two values mean nothing and are not compared.
        if (b.count == 0) continue;
        EXPECT_EQ(b.value, c.value) << c.pending;
        EXPECT_EQ(b.lastValue, c.last) << c.pending;
        // The product is taken in the wide type, because count times value can pass 64 bits in
        // principle.
        const kel::CurrencyAmount sent = kel::CurrencyAmount(b.value) * (b.count - 1) + b.lastValue;
        // Below the cap the batch must add up to the whole amount. At the cap an amount may stay
        // behind, but not less than one particle's worth, since a smaller rest belongs in the last
        // particle.
        if (b.count < kel::CurrencyUISystem::kMaxParticlesPerFrame || sent == c.pending)
            EXPECT_EQ(sent, c.pending);
        else
            EXPECT_GE(c.pending - sent, c.p) << "what waits is still at least one particle's worth";
    }
    // Beyond 64 bits a frame sends its share and leaves the rest for the next.
    const Batch huge = kel::CurrencyUISystem::Split(beyond64, 1 << 30);
    // The rest of the huge amount stays out of the last particle, which would otherwise have to
    // carry a value beyond 64 bits.
    EXPECT_EQ(huge.count, kel::CurrencyUISystem::kMaxParticlesPerFrame);
    EXPECT_EQ(huge.lastValue, 1 << 30);
    EXPECT_EQ(kel::CurrencyUISystem::FormatAmount(kel::CurrencyAmount(-1234567)), "-1,234,567");
    EXPECT_EQ(kel::CurrencyUISystem::FormatAmount(999), "999");
}

TEST_F(UIKit, ASpawnerWithoutARateIsSkippedAndHoldsNoOtherBack) {
    engine::GameObject& dataGo = Marked("wallet");
    dataGo.AddComponent<kel::CurrencyDataSerialized>();
    const auto dataMarker = engine::Ref<kel::GameObjectEntity>(*dataGo.GetComponent<kel::GameObjectEntity>());
    engine::GameObject& rect = engine::GameObject::Create("spot", engine::TypeOf<engine::RectTransform>());
    const auto spot =
        engine::Ref<engine::RectTransform>(*dynamic_cast<engine::RectTransform*>(&rect.GetTransform()));
    engine::GameObject& coin = engine::GameObject::Create("coin", engine::TypeOf<engine::RectTransform>());
    coin.AddComponent<kel::GameObjectEntity>();
    const auto spawner = [&](const std::string& name, int rate, int priority) -> engine::GameObject& {
        engine::GameObject& go = Marked(name);
        auto& edited = go.AddComponent<kel::CurrencySpawnerSerialized>();
        edited.component.currencyPerCurrencyParticle = rate;
        edited.component.priority = priority;
        // Container, start and target are one spot, since this test counts particles and does not
        // look at their path.
        edited.component.container = edited.component.spawnPos = edited.component.targetPos = spot;
        edited.component.particle = engine::Ref<engine::GameObject>(coin);
        edited.currencyDataEntity = dataMarker;
        return go;
    };
    // The faulty spawner has the higher priority, 5 against 1, and both draw on the same wallet.
    // If it were treated as having work to do, the good one would wait for it forever.
    engine::GameObject& bad = spawner("bad spawner", 0, 5);
    engine::GameObject& good = spawner("good spawner", 10, 1);
    EXPECT_EQ(bad.GetComponent<kel::CurrencySpawnerSerialized>()->CH_Validate(),
              "currencyPerCurrencyParticle must be greater than 0");
    EXPECT_EQ(good.GetComponent<kel::CurrencySpawnerSerialized>()->CH_Validate(), "");
    Bind();
    EntityOf(dataGo).GetComponent<kel::CurrencyDataComp>().Update(25);
    auto& currency = systems->Get<kel::CurrencyUISystem>();
    // The second update must not send the 25 again: they are already in flight as 10 and 15, so
    // there are still two particles.
    currency.Update();
    currency.Update();
    EXPECT_TRUE(EntityOf(bad).GetComponent<kel::CurrencySpawnerComp>().setupErrorReported);
    EXPECT_EQ(EntityOf(bad).GetComponent<kel::CurrencySpawnerComp>().liveParticles, 0);
    EXPECT_EQ(EntityOf(good).GetComponent<kel::CurrencySpawnerComp>().liveParticles, 2) << "10 and 15";
    EXPECT_EQ(EntityOf(dataGo).GetComponent<kel::CurrencyDataComp>().liveParticleValues, 25);
}

TEST_F(UIKit, ALowerPrioritySpawnerWaitsUntilTheHigherOnesCoinsHaveLanded) {
    engine::GameObject& rect = engine::GameObject::Create("spot", engine::TypeOf<engine::RectTransform>());
    const auto spot =
        engine::Ref<engine::RectTransform>(*dynamic_cast<engine::RectTransform*>(&rect.GetTransform()));
    engine::GameObject& coin = Marked("coin");
    const auto spawner = [&](const std::string& name, int priority) -> engine::GameObject& {
        // Each spawner gets its own data, so the lower one is held back by priority alone and not
        // by a shared amount that has run out.
        engine::GameObject& data = Marked(name + " data");
        data.AddComponent<kel::CurrencyDataSerialized>();
        engine::GameObject& go = Marked(name);
        auto& edited = go.AddComponent<kel::CurrencySpawnerSerialized>();
        edited.component.currencyPerCurrencyParticle = 10;
        edited.component.priority = priority;
        // Both ends of the duration are equal, which fixes the flight at 0.1 seconds, a few frames
        // of 0.02.
        edited.component.movementDuration = {0.1f, 0.1f};
        edited.component.container = edited.component.spawnPos = edited.component.targetPos = spot;
        edited.component.particle = engine::Ref<engine::GameObject>(coin);
        edited.currencyDataEntity =
            engine::Ref<kel::GameObjectEntity>(*data.GetComponent<kel::GameObjectEntity>());
        return go;
    };
    engine::GameObject& low = spawner("low", 1);
    engine::GameObject& high = spawner("high", 2);
    Bind();
    const auto comp = [&](engine::GameObject& go) -> kel::CurrencySpawnerComp& {
        return EntityOf(go).GetComponent<kel::CurrencySpawnerComp>();
    };
    // At 10 a coin, the lower spawner has two coins to send and the higher one three.
    comp(low).currencyDataEntity.GetComponent<kel::CurrencyDataComp>().Update(20);
    comp(high).currencyDataEntity.GetComponent<kel::CurrencyDataComp>().Update(30);
    auto& currency = systems->Get<kel::CurrencyUISystem>();
    auto& tweens = systems->Get<kel::TweenSystem>();
    currency.Update();
    EXPECT_EQ(comp(high).liveParticles, 3);
    EXPECT_EQ(comp(low).liveParticles, 0);
    int frames = 0;
    // Frames as a controller runs them: the UI first, then the tweens (where coins land).
    while (comp(high).liveParticles > 0 && frames < 50) {
        tweens.Update();
        ++frames;
        // Leaves right after the tween step in which the last coin landed. Another currency update
        // here would already release the lower spawner and hide the frame of waiting that is
        // checked below.
        if (comp(high).liveParticles == 0) break;
        currency.Update();
        EXPECT_EQ(comp(low).liveParticles, 0) << frames;
    }
    // The displayed value reaches the full 30 once the coins have landed.
    EXPECT_EQ(comp(high).currencyDataEntity.GetComponent<kel::CurrencyDataComp>().DisplayValue(), 30);
    EXPECT_EQ(comp(low).liveParticles, 0) << "the frame the last coin landed still waits";
    currency.Update();
    EXPECT_EQ(comp(low).liveParticles, 2);
}

TEST(UICurvedMovement, APathOfNoLengthStaysAtItsStartInsideTheContainer) {
    engine::Engine engine(enginetest::TestConfig());
    engine::GameObject& go = engine::GameObject::Create("container", engine::TypeOf<engine::RectTransform>());
    auto& container = *dynamic_cast<engine::RectTransform*>(&go.GetTransform());
    kel::TweenRunner runner(go.GetTransform(), false);
    // The container is not laid out: a rectangle of no size at the origin, and the start lies in it.
    kel::UICurvedMovementExtensions::UIMoveCurved(runner, 1.0f, container, {0, 0}, {0, 0}, 1.0f, -1.0f);
    // The cast picks the curved step out of the tween that was just added; it gives null if the
    // first interpolation is of another type.
    auto& step = *std::dynamic_pointer_cast<kel::UICurvedMovementInterpolation>(
        runner.runningTweens[0].tween.interpolations[0]);
    // With equal start and end there is no direction to bend the path in. Both middle points must
    // fall on the start instead of turning into values that are not numbers.
    EXPECT_EQ(step.midPosRectWorld1, glm::vec2(0, 0));
    EXPECT_EQ(step.midPosRectWorld2, glm::vec2(0, 0));
    kel::TweenState state;
    state.pos = {9, 9, 5};
    step.Update(state, 0.5f);
    EXPECT_EQ(state.pos, glm::vec3(0, 0, 5)) << "in place; z untouched";
    // A progress beyond 1 is held at the end point.
    EXPECT_EQ(kel::UICurvedMovementInterpolation::GetPoint({0, 0}, {0, 1}, {1, 1}, {1, 0}, 2.0f),
              glm::vec2(1, 0));
    // Halfway along a cubic curve the four points weigh 1/8, 3/8, 3/8 and 1/8, so x is 3/8 + 1/8 =
    // 0.5 and y is 3/8 + 3/8 = 0.75.
    EXPECT_EQ(kel::UICurvedMovementInterpolation::GetPoint({0, 0}, {0, 1}, {1, 1}, {1, 0}, 0.5f),
              glm::vec2(0.5f, 0.75f));
}

TEST_F(UIKit, BarPointsLightAsTheFillPassesThemAndGoOutAsItFalls) {
    std::vector<engine::GameObject*> points;
    engine::GameObject& barGo = Marked("bar");
    auto& edited = barGo.AddComponent<kel::BarPointsSerialized>();
    for (int i = 0; i < 3; ++i) {
        engine::GameObject& p = Marked("p" + std::to_string(i));
        // The points start out lit so that Init visibly has to put them out. Here too 0 is lit and
        // 1 is not.
        p.AddComponent<kel::UIStateSerialized>().component.state = 0;
        edited.points.emplace_back(*p.GetComponent<kel::GameObjectEntity>());
        points.push_back(&p);
    }
    // Validation reports the missing parent as text; the bar is run without one all the same.
    EXPECT_EQ(edited.CH_Validate(), "pointParent must not be null");
    // The bar fills at 2 a second from 0.2 towards 1, which is 0.04 a frame. The points at 0.25,
    // 0.5 and 0.75 are passed in frames 2, 8 and 14.
    barGo.AddComponent<kel::BarSerialized>().component = kel::BarComp{2.0f, 0.2f, 1.0f};
    Bind();
    const Entity bar = EntityOf(barGo);
    const float amounts[] = {0.25f, 0.5f, 0.75f};
    bar.GetComponent<kel::BarPointsComp>().Init(amounts);
    const auto states = [&] {
        std::vector<int> s;
        for (engine::GameObject* p : points) s.push_back(State(*p));
        return s;
    };
    EXPECT_EQ(states(), (std::vector<int>{1, 1, 1}));
    auto& bars = systems->Get<kel::BarUISystem>();
    std::vector<std::vector<int>> seen;
    int frames = 0;
    // The frame limit ends the loop even if the fill never reaches its goal.
    while (bar.GetComponent<kel::BarComp>().currentFillAmount < 1.0f && frames < 100) {
        bars.Update();
        ++frames;
        const float fill = bar.GetComponent<kel::BarComp>().currentFillAmount;
        int lit = 0;
        for (int s : states()) lit += s == 0;
        // The number of lit points is worked out anew from the fill each frame, so a point that
        // lights a frame early or late is caught.
        EXPECT_EQ(lit, (fill >= 0.25f) + (fill >= 0.5f) + (fill >= 0.75f)) << fill;
        // Records a pattern just when it differs from the last one. None, one, two and three lit
        // make four entries; two points lighting in one frame would give fewer.
        if (seen.empty() || seen.back() != states()) seen.push_back(states());
    }
    EXPECT_EQ(frames, 20) << "0.8 at 2 a second is 0.4 s";
    EXPECT_EQ(seen.size(), 4u) << "one point at a time";
    // The fill jumps back to 0.6, below the third threshold. The points follow at the next Update,
    // and the third one is marked because its state moved from 0 to 1.
    bar.GetComponent<kel::BarComp>().SetImmediate(0.6f);
    bars.Update();
    EXPECT_EQ(states(), (std::vector<int>{0, 0, 1}));
    EXPECT_TRUE(EntityOf(*points[2]).HasComponent<kel::UIStateChangedComp>());
}

TEST_F(UIKit, PopupsStackAndTheOneBelowIsActiveAgainOnceTheTopOneCloses) {
    // Builds a popup on one object. The canvas takes the stacking order, the raycaster is what
    // gets blocked while another popup lies on top, and the button closes it.
    const auto popup = [&](const std::string& name) -> engine::GameObject& {
        engine::GameObject& go = Marked(name);
        auto& canvas = go.AddComponent<engine::CanvasComponent>();
        auto& raycaster = go.AddComponent<engine::GraphicRaycasterComponent>();
        auto& close = go.AddComponent<kel::ButtonMono>();
        auto& edited = go.AddComponent<kel::PopupSerialized>();
        edited.component.canvas = engine::Ref<engine::CanvasComponent>(canvas);
        edited.component.graphicRaycaster = engine::Ref<engine::GraphicRaycasterComponent>(raycaster);
        edited.component.closeButton = engine::Ref<kel::ButtonMono>(close);
        go.AddComponent<kel::UIStateSerialized>().component.state = 0;
        return go;
    };
    engine::GameObject& a = popup("A");
    // A is bound before B exists, which fixes the order of the stack: A gets index 0 and sorting
    // order 10, B gets 1 and 11.
    Bind();
    engine::GameObject& b = popup("B");
    b.AddComponent<kel::PopupAnimationSerialized>();  // no hide animation: it closes at once all the same
    Bind();
    EXPECT_EQ(a.GetComponent<engine::CanvasComponent>()->sortingOrder, 10);
    EXPECT_EQ(b.GetComponent<engine::CanvasComponent>()->sortingOrder, 11);
    EXPECT_EQ(EntityOf(b).GetComponent<kel::PopupComp>().popupIdx, 1);
    UI().Update();
    // A popup that is covered goes to state 1 and loses its raycaster, so clicks cannot reach it
    // through the one above.
    EXPECT_EQ(State(a), 1);
    EXPECT_EQ(State(b), 0);
    EXPECT_FALSE(a.GetComponent<engine::GraphicRaycasterComponent>()->IsEnabled());
    UI().LateUpdate();

    const Entity be = EntityOf(b);
    // Setting the flag stands in for a press of the close button.
    b.GetComponent<kel::ButtonMono>()->clicked = true;  // no hide animation: gone at once
    UI().Update();
    EXPECT_FALSE(be.IsAlive());
    EXPECT_EQ(kel::PopupComp::popupCounter, 1);
    UI().LateUpdate();
    // The popup below is checked after another full frame, by when it is on top again and has its
    // state and input back.
    UI().Update();
    EXPECT_EQ(State(a), 0);
    EXPECT_TRUE(a.GetComponent<engine::GraphicRaycasterComponent>()->IsEnabled());
}

TEST_F(UIKit, AOnePagePagerAndAShortListNeitherDivideByZeroNorRunPastTheirEnds) {
    engine::GameObject& pagerGo = engine::GameObject::Create("pager");
    auto& pager = pagerGo.AddComponent<kel::PagedScrollViewMono>();
    engine::GameObject& page = engine::GameObject::Create("page", engine::TypeOf<engine::RectTransform>());
    pager.pages.emplace_back(*dynamic_cast<engine::RectTransform*>(&page.GetTransform()));
    // With one page there is no distance between first and last, so the usual division by the page
    // count less one would be by zero. The position is defined as 0 and the page counts as fully
    // reached.
    EXPECT_EQ(pager.GetPageNormalizedPos(0), 0.0f);
    EXPECT_EQ(pager.GetNormalizedDistanceToScrollPos(0), 1.0f);
    // An index past the end is held at the last page, here 0.
    pager.SetPage(3, false);
    EXPECT_EQ(pager.currentPageIdx, 0);
    // The pager has no canvas or scroll rect set, so this update also has to get through a drag
    // end without them.
    pager.onDragEnd = true;
    pager.Update();

    engine::GameObject& viewGo = engine::GameObject::Create("view", engine::TypeOf<engine::RectTransform>());
    engine::GameObject& content =
        engine::GameObject::Create("content", engine::TypeOf<engine::RectTransform>());
    content.GetTransform().SetParent(&viewGo.GetTransform(), false);
    auto& scroll = viewGo.AddComponent<engine::ScrollRectComponent>();
    scroll.content =
        engine::Ref<engine::RectTransform>(*dynamic_cast<engine::RectTransform*>(&content.GetTransform()));
    auto& list = viewGo.AddComponent<kel::InfiniteScrollViewMono>();
    list.scrollRect = engine::Ref<engine::ScrollRectComponent>(scroll);
    std::vector<int> made;
    kel::InfiniteScrollViewSettings settings;
    // Ten live items are asked for, but there are three, numbered from 1. Starting at 2 the window
    // would run past the end, so it is moved back to 1 and cut to 1, 2, 3.
    settings.firstItemIdx = 2;
    settings.numberOfItems = 3;
    settings.numberOfLiveItems = 10;
    // Records the index of each item the list asks for, so a repeated or out-of-range request
    // shows up in the order it was made.
    settings.createNewItemDelegate = [&made](int idx) {
        made.push_back(idx);
        return &engine::GameObject::Create("item", engine::TypeOf<engine::RectTransform>());
    };
    list.Setup(settings);
    EXPECT_EQ(made, (std::vector<int>{1, 2, 3})) << "every item once, the window moved to fit";
    // A layout pass over a list shorter than its window must neither add nor drop items.
    list.VerticalLayoutUpdate();
    EXPECT_EQ(list.items.size(), 3u);
}

TEST(UIMathTest, TheCanvasScalingRuleUnderTwoScreensAndEveryMode) {
    using Mode = engine::CanvasScaler::ScreenMatchMode;
    engine::CanvasScaler scaler;
    scaler.referenceResolution = {1080, 1920};
    struct Case {
        glm::vec2 screen;
        Mode mode;
        float match;
        float factor;
    };
    // Against 1080 by 1920, the tall screen has a width ratio of 1 and a height ratio of 2340 /
    // 1920 = 1.21875. Match 0 takes the width, 1 the height; Expand takes the smaller ratio and
    // Shrink the larger. At 540 by 960 both are 0.5, so the blend is too. A mode outside the
    // enumeration gives 0.
    const Case cases[] = {
        {{1080, 2340}, Mode::MatchWidthOrHeight, 0.0f, 1.0f},
        {{1080, 2340}, Mode::MatchWidthOrHeight, 1.0f, 1.21875f},
        {{1080, 2340}, Mode::MatchWidthOrHeight, 7.0f, 1.21875f},  // match is clamped
        {{540, 960}, Mode::MatchWidthOrHeight, 0.5f, 0.5f},
        {{1080, 2340}, Mode::Expand, 0.0f, 1.0f},
        {{1080, 2340}, Mode::Shrink, 0.0f, 1.21875f},
        {{540, 960}, static_cast<Mode>(7), 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        scaler.screenMatchMode = c.mode;
        scaler.matchWidthOrHeight = c.match;
        EXPECT_NEAR(kel::UIMath::CalculateScaleFactor(c.screen, scaler), c.factor, 1e-5f)
            << c.screen.x << "x" << c.screen.y << " mode " << static_cast<int>(c.mode) << " match "
            << c.match;
    }
    scaler.screenMatchMode = Mode::MatchWidthOrHeight;
    scaler.matchWidthOrHeight = 1.0f;
    // Matching the height fully keeps the page at the reference height of 1920, and the width
    // becomes 1080 / 1.21875 = 886.15, narrower than the reference.
    const glm::vec2 page = glm::vec2(1080, 2340) / kel::UIMath::CalculateScaleFactor({1080, 2340}, scaler);
    EXPECT_NEAR(page.x, 886.15f, 0.01f);
    EXPECT_NEAR(page.y, 1920.0f, 0.01f);
}

}  // namespace
