#pragma once

// AnimationClip: keyframed position, rotation and scale curves on child transforms, and their JSON reader.

#include <optional>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace engine {

enum class AnimatedProperty { Position, Rotation, Scale };

struct Keyframe {
    float time = 0.0f;
    glm::vec3 value{0.0f};                       // rotation keys: Euler angles in degrees (x, y, z)
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};  // filled for rotation keys
};

struct AnimationCurve {
    std::string path;  // child below the animated object, '/'-separated; "" is the object itself
    AnimatedProperty property = AnimatedProperty::Position;
    std::vector<Keyframe> keys;  // sorted by time, at least one

    glm::vec3 SampleVector(float t) const;    // linear between keys, held before the first and after the last
    glm::quat SampleRotation(float t) const;  // spherical between keys
};

// Keyframes on child transforms; length in seconds.
struct AnimationClip {
    std::string name;
    float length = 1.0f;
    bool loop = true;
    std::vector<AnimationCurve> curves;

    // Reads the JSON format described in docs/media.md. On failure returns nothing and sets error to a
    // message naming the file (source) and the field.
    static std::optional<AnimationClip> FromJson(const std::string& text, const std::string& source,
                                                 std::string& error);
    static std::optional<AnimationClip> Load(const std::string& path, std::string& error);
};

}  // namespace engine
