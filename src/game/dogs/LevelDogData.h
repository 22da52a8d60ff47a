#pragma once

// LevelDogData: the dog scene data of the level files, checked as the game checks it when it binds a dog.

#include <memory>
#include <string>
#include <vector>

#include "game/board/LevelCatalog.h"

namespace engine {
class Engine;
}  // namespace engine

namespace game {

// The dog scene data of level files, checked as the game checks it when it binds a dog: each file is built
// with the engine's scene loader (nothing in it wakes) and every MoveSerialized and DogSoundSerialized on it
// goes through ValidateDog and ValidateDogSound. Holds a null-mode engine over the content folder, so only
// one exists at a time and never beside another engine.
class LevelDogData {
public:
    explicit LevelDogData(const std::string& contentDir);
    ~LevelDogData();
    LevelDogData(const LevelDogData&) = delete;
    LevelDogData& operator=(const LevelDogData&) = delete;

    // One line per problem: "levels/Level3.json: Dog (2): MoveSerialized.DogMaterial: expected ...", or the
    // load error of a file that cannot be built. `contentPath` is relative to the content folder.
    std::vector<std::string> Check(const std::string& contentPath);

    // Adds the problems to the reports of the listed levels that are sound so far.
    void CheckReports(std::vector<LevelReport>& reports);

private:
    std::unique_ptr<engine::Engine> engine_;
};

}  // namespace game
