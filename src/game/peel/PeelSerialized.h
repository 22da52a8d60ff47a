#pragma once

// The edited counterparts of the peel records and their field tables.

#include <string>

#include "ecs_bridge/SerializedComponent.h"
#include "engine/FieldTable.h"
#include "game/peel/PeelComponents.h"

namespace game {

void Describe(engine::FieldTable<PeelTestComp>& t);
void Describe(engine::FieldTable<PeelCloneComp>& t);

// What the peel system relies on: "field: expected ...", or empty when sound.
std::string ValidatePeel(const PeelTestComp& peel);

class PeelTestSerialized : public kel::SerializedComponent<PeelTestComp> {
public:
    std::string CH_Validate() const { return ValidatePeel(component); }
};
class PeelCloneSerialized : public kel::SerializedComponent<PeelCloneComp> {};

// Registers both edited types with the component registry (idempotent).
void RegisterPeelTypes();

}  // namespace game
