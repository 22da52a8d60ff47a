/*
 * Builds a level file into a throwaway scene and collects what the dog validators say about its
 * objects. The constructor starts a headless, deterministic engine and registers the game's
 * components, which Check then uses for one file at a time. CheckReports runs Check over a list of
 * levels and writes the findings into their error texts.
 */
#include "game/dogs/LevelDogData.h"

#include <filesystem>

#include <fmt/format.h>

#include "engine/AssetStore.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Lifecycle.h"
#include "engine/Scene.h"
#include "engine/SceneBuilder.h"
#include "game/GameComponents.h"
#include "game/boot/Startup.h"
#include "game/dogs/DogSerialized.h"

namespace game {

LevelDogData::LevelDogData(const std::string& contentDir) {
    engine::EngineConfig config;
    config.contentRoot = contentDir;
    config.headless = true;
    config.deterministic = true;
    engine_ = std::make_unique<engine::Engine>(config);
    RegisterGameComponents();
    RegisterGame();
}

// Defaulted here because the header only declares Engine, and unique_ptr needs the full type to
// delete it.
LevelDogData::~LevelDogData() = default;

// A rejected path, an unreadable file or a failed build gives a single line and ends the check;
// otherwise the list holds the problems of the whole scene and is empty when there are none.
std::vector<std::string> LevelDogData::Check(const std::string& contentPath) {
    if (!engine::AssetStore::IsSafeContentPath(contentPath))
        return {contentPath + ": expected a relative content path without '.' or '..' parts"};
    std::string text;
    if (!engine::ReadTextFile(engine_->GetAssets().Resolve(contentPath), text))
        return {contentPath + ": cannot be opened"};

    std::vector<std::string> problems;
    engine::Lifecycle& lifecycle = engine_->GetLifecycle();
    engine::Scene scene(contentPath, contentPath, -1);
    try {
        engine::SceneBuilder builder(lifecycle, engine_->GetAssets(), contentPath, scene);
        builder.Parse(text);
        builder.BuildAll();
    } catch (const std::exception& e) {
        // The half-built scene has to be discarded on this path too, before the local `scene` goes
        // away.
        lifecycle.DiscardScene(scene);
        return {e.what()};
    }
    const auto report = [&](const engine::GameObject& go, const char* type, const std::string& problem) {
        if (!problem.empty())
            problems.push_back(fmt::format("{}: {}: {}.{}", contentPath, go.GetName(), type, problem));
    };
    scene.ForEachObject([&](engine::GameObject& go) {
        if (const auto* move = go.GetComponent<MoveSerialized>())
            report(go, "MoveSerialized", ValidateDog(move->component));
        if (const auto* sound = go.GetComponent<DogSoundSerialized>())
            report(go, "DogSoundSerialized", ValidateDogSound(sound->component));
    });
    lifecycle.DiscardScene(scene);
    return problems;
}

void LevelDogData::CheckReports(std::vector<LevelReport>& reports) {
    for (LevelReport& r : reports) {
        // Levels that already have an error, or have no name, are left as they are.
        if (!r.error.empty() || r.name.empty()) continue;
        const std::vector<std::string> problems = Check(r.file);
        // Newlines go between problems only: "a" and "b" become "a\nb", with none in front or at
        // the end.
        for (const std::string& p : problems) r.error += (r.error.empty() ? "" : "\n") + p;
    }
}

}  // namespace game
