/*
 * Checks the values set for a dog and its sounds and returns the first problem as one line of
 * text, or "" when there is none. The CH_Validate overrides hand their component to ValidateDog
 * and ValidateDogSound, which test indexes, references and lists before the number ranges.
 */
#include "game/dogs/DogSerialized.h"

#include <string>

#include <fmt/format.h>

namespace game {

namespace {

// The editor's slider range of a field; a value outside it (NaN included) was never set in the editor.
std::string OutsideRange(const char* field, float value, float low, float high) {
    // Tests for being inside because every ordered comparison with NaN is false, so NaN falls
    // through to the message. Both limits are allowed.
    if (value >= low && value <= high) return {};
    return fmt::format("{}: expected {} to {}, got {}", field, low, high, value);
}

}  // namespace

std::string ValidateDog(const MoveComp& c) {
    // With 3 materials the indexes 0 to 2 pass; with none, even 0 is refused.
    if (c.DogMaterial < 0 || static_cast<std::size_t>(c.DogMaterial) >= c.SkinMaterials.size())
        return "DogMaterial: expected an index below the " + std::to_string(c.SkinMaterials.size()) +
               " SkinMaterials, got " + std::to_string(c.DogMaterial);
    if (!c.DogModel) return "DogModel: expected an object";
    if (!c.body) return "body: expected an object with a collider";
    if (!c.stick) return "stick: expected an object";
    // The size is tested first, so entries 0 and 1 are never read from a shorter list; extra
    // entries are accepted.
    if (c.myAnimator.size() < 2 || !c.myAnimator[0] || !c.myAnimator[1])
        return "myAnimator: expected two animators";
    if (c.particles.size() < 2 || !c.particles[0] || !c.particles[1])
        return "particles: expected two particle systems (walking, collision)";
    if (std::string problem = OutsideRange("stickLength", c.stickLength, 0.0f, 3.0f); !problem.empty())
        return problem;
    return OutsideRange("collisionLength", c.collisionLength, 0.0f, 1.0f);
}

std::string ValidateDogSound(const DogSoundComp& c) {
    if (c.AudioSources.size() < 2 || !c.AudioSources[0] || !c.AudioSources[1])
        return "AudioSources: expected two audio sources (taps, barks)";
    if (c.clicksOther.empty()) return "clicksOther: expected at least one clip";
    if (c.barksOther.empty()) return "barksOther: expected at least one clip";
    if (std::string problem = OutsideRange("pitchRangeClick", c.pitchRangeClick, 1.4f, 3.0f);
        !problem.empty())
        return problem;
    // The lower limit differs from the clicks' one: 2.0 passes there but is refused here.
    return OutsideRange("pitchRangeBark", c.pitchRangeBark, 2.2f, 3.0f);
}

std::string MoveSerialized::CH_Validate() const {
    return ValidateDog(component);
}
std::string DogSoundSerialized::CH_Validate() const {
    return ValidateDogSound(component);
}

}  // namespace game
