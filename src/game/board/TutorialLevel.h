#pragma once

// The first level's fixed board and scene additions for its tap tutorial, and the check that keeps them.

#include <string>

#include <nlohmann/json.hpp>

#include "game/board/Level.h"

namespace game {

inline constexpr const char* kTutorialTemplate = "templates/tutorial/level1_tutorial.json";
inline constexpr const char* kReservedDogComponent = "DogTutorialSerialized";

// 3 x 4: the tutorial dog at the bottom facing up, blocked by a dog across its line (its first tap is a bump)
// and with nothing behind it; a third dog free on its own line.
Level TutorialLevel();

// Adds the tutorial to the scene of level 1: every dog reserved until the tutorial releases them, the ECS tag
// on the tutorial dog, and the tutorial's hand, highlight and texts.
void AddTutorialToScene(nlohmann::ordered_json& objects);

// The board rules of the tutorial: two or three dogs, exactly one tagged, blocked ahead and free behind, so
// both passes of the tutorial find it. Empty when sound.
std::string CheckTutorialBoard(const Level& level);

// The scene rules: every dog reserved, the tag component on the tagged dog, the tutorial instance present.
// `scene` is the parsed file; empty when sound.
std::string CheckTutorialScene(const nlohmann::json& scene);

}  // namespace game
