/*
 * Prepares a run and opens its first scene. Startup resets state left in the modules, registers
 * the component types, sets the hooks and options that the first scene load relies on, and loads
 * the scene last. StartServices is called here only when that scene is not the boot scene.
 */
#include "game/boot/Startup.h"

#include "core/CollisionRelays.h"
#include "core/EasyCoroutine.h"
#include "ecs/EcsStartup.h"
#include "ecs_bridge/BridgeStartup.h"
#include "engine/ComponentRegistry.h"
#include "engine/Engine.h"
#include "engine/SceneManager.h"
#include "engine/animation/AnimatorComponent.h"
#include "engine/audio/AudioSourceComponent.h"
#include "engine/particles/ParticleSystemComponent.h"
#include "engine/physics/RegisterPhysics.h"
#include "engine/render/MeshRenderer.h"
#include "engine/widgets/WidgetComponents.h"
#include "game/boot/CustomSceneManager.h"
#include "game/boot/LoadingUIMono.h"
#include "game/boot/PreloadMono.h"
#include "game/boot/QuitSignals.h"
#include "game/boot/SceneLoaderMono.h"
#include "input/FingerManagerMono.h"
#include "save/SaveStartup.h"
#include "scene_list/SceneList.h"
#include "services/RegisterServices.h"
#include "services/ServiceProvider.h"
#include "ui/PopupComps.h"

namespace game {

void RegisterGameComponents() {
    engine::RegisterPhysicsComponents();
    engine::RegisterRenderComponents();
    engine::RegisterWidgetComponents();
    engine::RegisterAnimationComponents();
    engine::RegisterParticleComponents();
    engine::RegisterAudioComponents();
    kel::RegisterSaveComponents();
    kel::RegisterServiceComponents();
    kel::RegisterCoreKitComponents();
    kel::RegisterCollisionRelays();
    kel::RegisterInputKitComponents();
    kel::RegisterSceneListComponents();
    // These strings are the names scene JSON uses for a type and its fields, so renaming one
    // breaks scenes that still hold the old name.
    engine::RegisterComponent<CustomSceneManager>("CustomSceneManager")
        .Field("sceneList", &CustomSceneManager::sceneList);
    engine::RegisterComponent<LoadingUIMono>("LoadingUIMono").Field("bar", &LoadingUIMono::bar);
    engine::RegisterComponent<SceneLoaderMono>("SceneLoaderMono")
        .Field("sceneName", &SceneLoaderMono::sceneName);
    engine::RegisterComponent<PreloadMono>("PreloadMono");
}

void StartServices() {
    // Registered here too, so that the call does not depend on RegisterGameComponents having run
    // before it.
    kel::RegisterServiceComponents();
    kel::ServiceProvider::LoadServices();
}

void Startup(engine::Engine& engine, const StartupOptions& options) {
    kel::EcsStartupReset();
    kel::BridgeStartup();
    kel::SaveStartup::Run(engine);
    RegisterGameComponents();
    // This hook and the next wait for the next scene load, so they have to be set before LoadScene
    // below.
    kel::FingerManagerMono::InitRuntimeAfterNextSceneLoad();
    kel::PopupComp::InitAfterNextSceneLoad();
    CustomSceneManager::ResetForRun();
    // Assigned even when no level is given, which clears an override left by an earlier call.
    PreloadMono::startLevelOverride = options.level;
    WatchQuitSignals(engine);
    // With 6 steps a frame, a scene of 60 build steps is spread over 10 frames.
    engine.GetSceneManager().objectsPerFrame = SceneLoaderMono::kBuildStepsPerFrame;
    // The boot scene's PreloadMono starts the services; a scene opened in its place has none to do it.
    if (options.bootScene != StartupOptions::kBootScene) StartServices();
    engine::SceneManager::LoadScene(options.bootScene);
}

}  // namespace game
