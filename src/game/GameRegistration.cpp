/*
 * Ties the game's component types to the names and fields they are registered under, and prepares
 * the game before it starts. The Describe overloads fill one field table per component, while
 * RegisterGameSceneTypes hands the engine's, the kits' and the game's scene types over by name.
 * RegisterGame puts the component lists before those scene types, and PrepareGame calls it ahead
 * of the bridge's start-up. The lists may be registered once per process, so a static guards them,
 * whereas the scene types are registered again on each call.
 */
#include "game/GameComponents.h"

#include "core/CollisionRelays.h"
#include "devtools/CheatManager.h"
#include "devtools/Logger.h"
#include "ecs_bridge/BridgeStartup.h"
#include "engine/ComponentRegistry.h"
#include "engine/animation/AnimatorComponent.h"
#include "engine/audio/AudioSourceComponent.h"
#include "engine/particles/ParticleSystemComponent.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderFields.h"
#include "engine/widgets/WidgetComponents.h"
#include "game/daily/DailyFlow.h"
#include "game/dogs/DogSerialized.h"
#include "game/hint/HintSerialized.h"
#include "game/level/LevelController.h"
#include "game/level/LevelSettingsMono.h"
#include "game/level/PrefabReferences.h"
#include "game/peel/PeelSerialized.h"
#include "game/replay/ReplayStore.h"
#include "game/screens/ScreenSerialized.h"
#include "game/showcase/UiShowcaseMono.h"
#include "game/tutorials/TutorialRegistration.h"
#include "input/FingerManagerMono.h"
#include "misc/MiscStartup.h"
#include "save/SaveStartup.h"
#include "ui/UIStartup.h"

namespace game {

// Each entry pairs a name with a member pointer. The compiler checks the pointer but not the
// string, so renaming a member breaks the build here, while a mistyped string passes unnoticed.
// The strings repeat the members' spelling exactly, mixed case included. The overloads stay in
// namespace game because an unqualified call finds them there through the component type in the
// table's argument.
void Describe(engine::FieldTable<MoveComp>& t) {
    t.Add("DogMaterial", &MoveComp::DogMaterial)
        .Add("SkinMaterials", &MoveComp::SkinMaterials)
        .Add("DogModel", &MoveComp::DogModel)
        .Add("body", &MoveComp::body)
        .Add("stick", &MoveComp::stick)
        .Add("speed", &MoveComp::speed)
        .Add("minspeed", &MoveComp::minspeed)
        .Add("maxspeed", &MoveComp::maxspeed)
        .Add("acceleration", &MoveComp::acceleration)
        .Add("jumpbackspeed", &MoveComp::jumpbackspeed)
        .Add("turnbackspeed", &MoveComp::turnbackspeed)
        .Add("jumpbackacceleration", &MoveComp::jumpbackacceleration)
        .Add("hitParticle", &MoveComp::hitParticle)
        .Add("myAnimator", &MoveComp::myAnimator)
        .Add("particles", &MoveComp::particles)
        .Add("StartPos", &MoveComp::StartPos)
        .Add("stickLength", &MoveComp::stickLength)
        .Add("collisionLength", &MoveComp::collisionLength);
}
// An empty body leaves the table without entries, yet still gives the type an overload of its own.
// A field added to such a component has to be added here too if it is to be described.
void Describe(engine::FieldTable<DogSpawnComp>&) {}
void Describe(engine::FieldTable<DogSoundComp>& t) {
    t.Add("AudioSources", &DogSoundComp::AudioSources)
        .Add("clicksOther", &DogSoundComp::clicksOther)
        .Add("barksOther", &DogSoundComp::barksOther)
        .Add("pitchRangeClick", &DogSoundComp::pitchRangeClick)
        .Add("pitchRangeBark", &DogSoundComp::pitchRangeBark);
}
// Tables are separate for each component type, so names such as speed, direction and acceleration
// can recur in several components without clashing.
void Describe(engine::FieldTable<StartMoveComp>& t) {
    t.Add("back", &StartMoveComp::back).Add("speed", &StartMoveComp::speed);
}
// Besides its fields, the presence of this component matters: Autoplay counts a dog that has it as
// moving, and waits for it to go before the next tap.
void Describe(engine::FieldTable<DogMoveComp>& t) {
    t.Add("direction", &DogMoveComp::direction)
        .Add("free", &DogMoveComp::free)
        .Add("clickedPos", &DogMoveComp::clickedPos)
        .Add("maxDistance", &DogMoveComp::maxDistance);
}
// Autoplay takes the presence of this component after a tap as a bounce. Several names also occur
// in MoveComp, but these entries point at this component's own members, so a change to one table
// does not reach the other.
void Describe(engine::FieldTable<JumpBackComp>& t) {
    t.Add("direction", &JumpBackComp::direction)
        .Add("speed", &JumpBackComp::speed)
        .Add("turnbackspeed", &JumpBackComp::turnbackspeed)
        .Add("acceleration", &JumpBackComp::acceleration)
        .Add("original", &JumpBackComp::original);
}
void Describe(engine::FieldTable<DogHitComp>& t) {
    t.Add("redAmount", &DogHitComp::redAmount);
}
void Describe(engine::FieldTable<LastHitComp>& t) {
    t.Add("lastHitNo", &LastHitComp::lastHitNo);
}
// Works by presence alone in Autoplay, which leaves a dog carrying it to the tutorial and does not
// pick it for an ordinary tap.
void Describe(engine::FieldTable<DogTapComp>&) {}
void Describe(engine::FieldTable<CollidableComp>&) {}
void Describe(engine::FieldTable<CollisionComp>&) {}
void Describe(engine::FieldTable<CubeComp>& t) {
    t.Add("speed", &CubeComp::speed);
}
void Describe(engine::FieldTable<GameUIComp>& t) {
    t.Add("restartButton", &GameUIComp::restartButton).Add("levelNoText", &GameUIComp::levelNoText);
}
// Autoplay finds the continue button through this reference and taps the middle of its rectangle.
// While the reference is empty the button counts as not there yet.
void Describe(engine::FieldTable<ContinueButtonComp>& t) {
    t.Add("buttonMono", &ContinueButtonComp::buttonMono);
}
void Describe(engine::FieldTable<RestartButtonComp>& t) {
    t.Add("buttonMono", &RestartButtonComp::buttonMono);
}
void Describe(engine::FieldTable<SettingsUIComp>& t) {
    t.Add("settingsButton", &SettingsUIComp::settingsButton)
        .Add("vibrationButton", &SettingsUIComp::vibrationButton)
        .Add("policyButton", &SettingsUIComp::policyButton)
        .Add("soundButton", &SettingsUIComp::soundButton)
        .Add("animator", &SettingsUIComp::animator)
        .Add("enabledSettingsIconColor", &SettingsUIComp::enabledSettingsIconColor)
        .Add("disabledSettingsIconColor", &SettingsUIComp::disabledSettingsIconColor)
        .Add("vibrationSettingsIcon", &SettingsUIComp::vibrationSettingsIcon)
        .Add("soundSettingsIcon", &SettingsUIComp::soundSettingsIcon);
}
void Describe(engine::FieldTable<ParticleComp>&) {}
// Has a table here because it is in the play component list, though no serialized type of the same
// name is registered below.
void Describe(engine::FieldTable<BumpCountedComp>&) {}
void Describe(engine::FieldTable<LevelListButtonComp>& t) {
    t.Add("levelsButton", &LevelListButtonComp::levelsButton)
        .Add("listTemplate", &LevelListButtonComp::listTemplate);
}
void Describe(engine::FieldTable<LevelListComp>& t) {
    t.Add("list", &LevelListComp::list).Add("row", &LevelListComp::row);
}
void Describe(engine::FieldTable<HintUIComp>& t) {
    t.Add("hintButton", &HintUIComp::hintButton).Add("tutorialUi", &HintUIComp::tutorialUi);
}
void Describe(engine::FieldTable<WinCardComp>& t) {
    t.Add("starsText", &WinCardComp::starsText)
        .Add("statsText", &WinCardComp::statsText)
        .Add("bestText", &WinCardComp::bestText);
}

// Registers types by name and assigns no component ids, so tools can call it without the component
// lists or a world. It runs again with each RegisterGame, so whatever is added here must bear
// being registered twice.
void RegisterGameSceneTypes() {
    engine::RegisterRenderComponents();
    engine::RegisterAnimationComponents();
    engine::RegisterParticleComponents();
    engine::RegisterAudioComponents();
    engine::RegisterWidgetComponents();
    kel::RegisterBridgeComponents();
    kel::RegisterMiscComponents();
    kel::RegisterUIComponents();
    kel::RegisterCollisionRelays();
    kel::RegisterInputKitComponents();
    kel::RegisterSaveComponents();
    RegisterTutorialSceneTypes();

    // The string is given separately from the class, so a class can be renamed in C++ while its
    // registered name stays the same. Changing the string changes the name itself, and data that
    // uses the old one would no longer match.
    kel::RegisterSerialized<MoveSerialized>("MoveSerialized");
    kel::RegisterSerialized<DogSpawnSerialized>("DogSpawnSerialized");
    kel::RegisterSerialized<DogSoundSerialized>("DogSoundSerialized");
    kel::RegisterSerialized<StartMoveSerialized>("StartMoveSerialized");
    kel::RegisterSerialized<DogMoveSerialized>("DogMoveSerialized");
    kel::RegisterSerialized<JumpBackSerialized>("JumpBackSerialized");
    kel::RegisterSerialized<DogHitSerialized>("DogHitSerialized");
    kel::RegisterSerialized<LastHitSerialized>("LastHitSerialized");
    kel::RegisterSerialized<DogTutorialSerialized>("DogTutorialSerialized");
    kel::RegisterSerialized<CollidableSerialized>("CollidableSerialized");
    kel::RegisterSerialized<CollisionSerialized>("CollisionSerialized");
    kel::RegisterSerialized<CubeSerialized>("CubeSerialized");
    kel::RegisterSerialized<GameUISerialized>("GameUISerialized");
    kel::RegisterSerialized<ContinueButtonSerialized>("ContinueButtonSerialized");
    kel::RegisterSerialized<RestartButtonSerialized>("RestartButtonSerialized");
    kel::RegisterSerialized<SettingsUISerialized>("SettingsUISerialized");
    kel::RegisterSerialized<ParticleSerialized>("ParticleSerialized");
    kel::RegisterSerialized<WinCardSerialized>("WinCardSerialized");
    kel::RegisterSerialized<HintSerialized>("HintSerialized");
    kel::RegisterSerialized<LevelListButtonSerialized>("LevelListButtonSerialized");
    kel::RegisterSerialized<LevelListSerialized>("LevelListSerialized");
    RegisterPeelTypes();
    RegisterDailyTypes();

    // Unlike the component tables above, these types list their fields right where they are
    // registered. A member left out of the chain is simply not known to the registry.
    engine::RegisterComponent<PrefabReferences>("PrefabReferences")
        .Field("levelComplete", &PrefabReferences::levelComplete)
        .Field("levelFailed", &PrefabReferences::levelFailed);
    // Registered by name with no fields listed.
    engine::RegisterComponent<LevelSettingsMono>("LevelSettingsMono");
    engine::RegisterComponent<UiShowcaseMono>("UiShowcaseMono")
        .Field("levelList", &UiShowcaseMono::levelList)
        .Field("levelRow", &UiShowcaseMono::levelRow)
        .Field("numberOfLevels", &UiShowcaseMono::numberOfLevels)
        .Field("liveRows", &UiShowcaseMono::liveRows)
        .Field("wallet", &UiShowcaseMono::wallet)
        .Field("spawner", &UiShowcaseMono::spawner)
        .Field("bar", &UiShowcaseMono::bar)
        .Field("barPoints", &UiShowcaseMono::barPoints)
        .Field("barStep", &UiShowcaseMono::barStep)
        .Field("playButton", &UiShowcaseMono::playButton)
        .Field("collectButton", &UiShowcaseMono::collectButton)
        .Field("collectAmount", &UiShowcaseMono::collectAmount)
        .Field("smallOfferButton", &UiShowcaseMono::smallOfferButton)
        .Field("smallOfferAmount", &UiShowcaseMono::smallOfferAmount)
        .Field("bigOfferButton", &UiShowcaseMono::bigOfferButton)
        .Field("bigOfferAmount", &UiShowcaseMono::bigOfferAmount)
        .Field("coinsPerEarning", &UiShowcaseMono::coinsPerEarning)
        .Field("minCoinValue", &UiShowcaseMono::minCoinValue);
    // The controller's world is not listed as a field. Autoplay therefore waits until both the
    // controller and its world exist before it plays.
    engine::RegisterComponent<LevelController>("LevelController")
        .Field("prefabReferences", &LevelController::prefabReferences);
}

void RegisterGame() {
    // A function-local static is initialised once, even if several threads arrive together, so a
    // second RegisterGame skips both lists. If a registration throws, the static stays
    // uninitialised and the next call tries again.
    static const bool listed = [] {
        // The framework's list goes first, so its ids do not depend on how many components the
        // game has. Swapping the two calls would shift the ids of both lists.
        kel::FrameworkComponents::Register();
        GameComponents::Register();
        return true;
    }();
    (void)listed;
    // Outside the static on purpose: repeating it is allowed, and it also covers a process that
    // registered the scene types alone beforehand.
    RegisterGameSceneTypes();
}

}  // namespace game

namespace game {

// Call this before the first world is built, because the component ids have to be fixed by then.
// The registrations come before the bridge's start-up. The logger gets a function rather than a
// path, so the newest replay is looked up when the logger asks for it, not now, when the level to
// be reported has not been played yet.
void PrepareGame(bool developmentMode) {
    RegisterGame();
    kel::BridgeStartup();
    kel::CheatManager::Init();
    // Init runs in both modes and the flag alone differs. It is set after Init, so the caller's
    // choice is the value that stands.
    kel::CheatManager::enabled = developmentMode;
    // A tester's log upload carries the level they just played, so the report replays on a desk.
    kel::Logger::companionFile = [] { return NewestReplayPath(); };
}

}  // namespace game
