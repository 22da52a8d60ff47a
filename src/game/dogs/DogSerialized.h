#pragma once

// The edited dog components and the checks of what the dog systems rely on.

#include <string>

#include "ecs_bridge/SerializedComponent.h"
#include "game/dogs/DogComponents.h"

namespace game {

// What the dog systems rely on without checking it each frame: "field: expected ...", or empty when sound.
std::string ValidateDog(const MoveComp& move);
std::string ValidateDogSound(const DogSoundComp& sound);

class MoveSerialized : public kel::SerializedComponent<MoveComp> {
public:
    // The scene data the dog systems rely on without checking it each frame; empty when it is sound.
    std::string CH_Validate() const;
};
class DogSpawnSerialized : public kel::SerializedComponent<DogSpawnComp> {};
class DogSoundSerialized : public kel::SerializedComponent<DogSoundComp> {
public:
    std::string CH_Validate() const;
};
class StartMoveSerialized : public kel::SerializedComponent<StartMoveComp> {};
class DogMoveSerialized : public kel::SerializedComponent<DogMoveComp> {};
class JumpBackSerialized : public kel::SerializedComponent<JumpBackComp> {};
class DogHitSerialized : public kel::SerializedComponent<DogHitComp> {};
class LastHitSerialized : public kel::SerializedComponent<LastHitComp> {};
class DogTutorialSerialized : public kel::SerializedComponent<DogTapComp> {};
class CollidableSerialized : public kel::SerializedComponent<CollidableComp> {};
class CollisionSerialized : public kel::SerializedComponent<CollisionComp> {};
class CubeSerialized : public kel::SerializedComponent<CubeComp> {};

}  // namespace game
