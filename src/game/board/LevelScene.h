#pragma once

#include <optional>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

#include "game/board/Level.h"
#include "game/board/LevelCamera.h"

namespace game {

// Content paths of the objects a level scene is made of.
inline constexpr const char* kLevelBaseTemplate = "templates/level_base.json";
inline constexpr const char* kBoardTemplate = "templates/board.json";
inline constexpr const char* kDogTemplate = "templates/dog.json";
inline constexpr const char* kTutorialDogTag = "dog_2";
inline constexpr int kDogSkins = 4;

// A level file that cannot be read; the message names the file, the JSON pointer and what was expected.
class LevelFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

std::string LevelSceneName(int number);  // "Level<N>"

// The scene of level `number`: the level base, the camera, the board and one dog instance per dog; keys keep
// the order of the scene format's examples.
nlohmann::ordered_json LevelToScene(const Level& level, int number);

// The scene as text: one object per line, so diffs of regenerated levels stay readable.
std::string SceneText(const nlohmann::ordered_json& scene);

struct LevelScene {
    std::string name;  // the scene's name: its "name" or else the file name without extension
    Level level;       // the board from the board instance's scale and the dog instances
    std::optional<LevelCamera> camera;  // the "Main Camera" object's view, when the scene has one
};

// Reads the board and dogs back out of a level scene; `file` labels the errors and gives the default name.
LevelScene LevelFromScene(const nlohmann::json& scene, const std::string& file);

// Reads and parses a file, then LevelFromScene.
LevelScene LoadLevelScene(const std::string& path, const std::string& label);

// A JSON value for an error message: scalars and short flat arrays as written, anything nested by its size,
// so a hostile file cannot make the message huge or its printing recurse without bound.
std::string ShownJson(const nlohmann::json& value);

}  // namespace game
