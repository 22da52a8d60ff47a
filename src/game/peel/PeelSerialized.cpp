/*
 * Ties the peel records to named fields, checks an edited peel object, and registers both edited
 * types with the component registry. ValidatePeel is what PeelTestSerialized answers CH_Validate
 * with.
 */
#include "game/peel/PeelSerialized.h"

#include "engine/ComponentRegistry.h"

namespace game {

void Describe(engine::FieldTable<PeelTestComp>& t) {
    t.Add("knife", &PeelTestComp::knife)
        .Add("peel", &PeelTestComp::peel)
        .Add("peelClone", &PeelTestComp::peelClone)
        .Add("peelLength", &PeelTestComp::peelLength)
        .Add("peelPoints", &PeelTestComp::peelPoints)
        .Add("rotationSpeed", &PeelTestComp::rotationSpeed)
        .Add("testAngle", &PeelTestComp::testAngle)
        .Add("cutTriangles", &PeelTestComp::cutTriangles);
}

void Describe(engine::FieldTable<PeelCloneComp>& t) {
    t.Add("filled", &PeelCloneComp::filled);
}

// Returns the first problem found, in the order of the tests, so fixing one field may reveal the
// next.
std::string ValidatePeel(const PeelTestComp& c) {
    if (!c.knife) return "knife: expected an object";
    if (!c.peel) return "peel: expected an object with a MeshRenderer";
    if (!c.peelClone) return "peelClone: expected an object with a MeshRenderer";
    // Must come before the size test: cast to size_t, -1 would become a huge count and be reported
    // as missing points.
    if (c.peelLength < 0) return "peelLength: expected 0 or more, got " + std::to_string(c.peelLength);
    if (static_cast<std::size_t>(c.peelLength) > c.peelPoints.size())
        return "peelPoints: expected at least peelLength (" + std::to_string(c.peelLength) +
               ") points, got " + std::to_string(c.peelPoints.size());
    return {};
}

void RegisterPeelTypes() {
    kel::RegisterSerialized<PeelTestSerialized>("PeelTestSerialized");
    kel::RegisterSerialized<PeelCloneSerialized>("PeelCloneSerialized");
}

}  // namespace game
