/*
 * Turns JSON text into keyframed curves and samples those curves at a given time. The reader
 * checks each field before using it, and a failed check throws a message that is caught at the end
 * of the same read, so callers get an empty optional and an error string. Reading also sets up
 * what sampling relies on: each curve has at least one key, and key times never go backwards. Both
 * samplers use one search that yields a key index and a blend weight, and differ only in how they
 * blend.
 */
#include "engine/animation/AnimationClip.h"

#include <algorithm>

#include <glm/gtc/constants.hpp>
#include <nlohmann/json.hpp>

#include "engine/AssetStore.h"

namespace engine {

namespace {

using nlohmann::json;

// Carries the finished message from a failed check, however deep, up to the handler in FromJson.
struct ParseError {
    std::string message;
};

[[noreturn]] void Fail(const std::string& source, const std::string& where, const std::string& expected) {
    throw ParseError{source + ": " + where + ": expected " + expected};
}

// Integers and floats both pass; a numeric string such as "1" or a boolean is refused.
float NumberAt(const json& j, const std::string& source, const std::string& where) {
    if (!j.is_number()) Fail(source, where, "a number");
    return j.get<float>();
}

glm::vec3 Vec3At(const json& j, const std::string& source, const std::string& where) {
    if (!j.is_array() || j.size() != 3) Fail(source, where, "an array of 3 numbers");
    return {NumberAt(j[0], source, where + "[0]"), NumberAt(j[1], source, where + "[1]"),
            NumberAt(j[2], source, where + "[2]")};
}

template <typename T>
T Lerp(const T& a, const T& b, float w) {
    return a + (b - a) * w;
}

// Index of the last key at or before t, and the blend towards the next one.
std::pair<std::size_t, float> Locate(const std::vector<Keyframe>& keys, float t) {
    // Times outside the keys hold the end key with weight 0. This also guarantees that the search
    // below finds a key after t and one at or before it.
    if (keys.size() == 1 || t <= keys.front().time) return {0, 0.0f};
    if (t >= keys.back().time) return {keys.size() - 1, 0.0f};
    auto it =
        std::upper_bound(keys.begin(), keys.end(), t, [](float v, const Keyframe& k) { return v < k.time; });
    // With keys at 0, 1 and 3 and t = 2, the first later key is index 2, so i is 1 and the weight
    // is (2 - 1) / 2 = 0.5. If two keys share time 1, t = 1 picks the second of them, which makes
    // an instant step.
    std::size_t i = static_cast<std::size_t>(it - keys.begin()) - 1;
    float span = keys[i + 1].time - keys[i].time;
    return {i, span > 0.0f ? (t - keys[i].time) / span : 0.0f};
}

}  // namespace

glm::vec3 AnimationCurve::SampleVector(float t) const {
    auto [i, w] = Locate(keys, t);
    // For the last key i + 1 would be past the end, so weight 0 must return before the blend reads
    // it.
    if (w == 0.0f) return keys[i].value;
    return Lerp(keys[i].value, keys[i + 1].value, w);
}

glm::quat AnimationCurve::SampleRotation(float t) const {
    auto [i, w] = Locate(keys, t);
    if (w == 0.0f) return keys[i].rotation;
    // Slerp takes the shorter arc: keys at 0 and 270 degrees about one axis pass through -45
    // halfway, not 135. A longer turn needs keys in between.
    return glm::slerp(keys[i].rotation, keys[i + 1].rotation, w);
}

std::optional<AnimationClip> AnimationClip::FromJson(const std::string& text, const std::string& source,
                                                     std::string& error) {
    try {
        json doc = json::parse(text);
        if (!doc.is_object()) Fail(source, "top level", "an object");
        AnimationClip clip;
        if (doc.contains("name")) {
            if (!doc["name"].is_string()) Fail(source, "name", "a string");
            clip.name = doc["name"].get<std::string>();
        }
        if (!doc.contains("length")) Fail(source, "length", "a positive number of seconds");
        clip.length = NumberAt(doc["length"], source, "length");
        // Zero is refused along with negative lengths.
        if (!(clip.length > 0.0f)) Fail(source, "length", "a positive number of seconds");
        if (doc.contains("loop")) {
            if (!doc["loop"].is_boolean()) Fail(source, "loop", "true or false");
            clip.loop = doc["loop"].get<bool>();
        }
        // The array must be present but may be empty, which gives a clip that animates nothing.
        if (!doc.contains("curves") || !doc["curves"].is_array()) Fail(source, "curves", "an array");
        const json& curves = doc["curves"];
        for (std::size_t c = 0; c < curves.size(); ++c) {
            const std::string at = "curves[" + std::to_string(c) + "]";
            const json& jc = curves[c];
            if (!jc.is_object()) Fail(source, at, "an object");
            AnimationCurve curve;
            if (jc.contains("path")) {
                if (!jc["path"].is_string()) Fail(source, at + ".path", "a string");
                curve.path = jc["path"].get<std::string>();
            }
            // The presence test comes first because jc is const, and indexing a const json object
            // with a missing key is undefined.
            if (!jc.contains("property") || !jc["property"].is_string())
                Fail(source, at + ".property", "\"position\", \"rotation\" or \"scale\"");
            const std::string prop = jc["property"].get<std::string>();
            if (prop == "position")
                curve.property = AnimatedProperty::Position;
            else if (prop == "rotation")
                curve.property = AnimatedProperty::Rotation;
            else if (prop == "scale")
                curve.property = AnimatedProperty::Scale;
            else
                Fail(source, at + ".property", "\"position\", \"rotation\" or \"scale\"");
            // Locate calls front() and back() on the keys without checking, so an empty list has
            // to be stopped here.
            if (!jc.contains("keys") || !jc["keys"].is_array() || jc["keys"].empty())
                Fail(source, at + ".keys", "a non-empty array");
            const json& keys = jc["keys"];
            for (std::size_t k = 0; k < keys.size(); ++k) {
                const std::string kat = at + ".keys[" + std::to_string(k) + "]";
                if (!keys[k].is_object() || !keys[k].contains("t") || !keys[k].contains("v"))
                    Fail(source, kat, "an object with \"t\" and \"v\"");
                Keyframe key;
                key.time = NumberAt(keys[k]["t"], source, kat + ".t");
                key.value = Vec3At(keys[k]["v"], source, kat + ".v");
                // Equal times pass, which allows steps; only a time before the previous key fails,
                // since the binary search needs sorted keys.
                if (!curve.keys.empty() && key.time < curve.keys.back().time)
                    Fail(source, kat + ".t", "times in increasing order");
                // Filled for position and scale keys too, where SampleVector ignores it.
                // Converting here spares the trigonometry on each sample.
                key.rotation = glm::quat(glm::radians(key.value));
                curve.keys.push_back(key);
            }
            clip.curves.push_back(std::move(curve));
        }
        return clip;
    } catch (const ParseError& e) {
        // Failed checks already name the source and field; the handler below covers errors thrown
        // by the JSON library itself, such as a syntax error.
        error = e.message;
    } catch (const nlohmann::json::exception& e) {
        error = source + ": malformed JSON: " + e.what();
    }
    return std::nullopt;
}

std::optional<AnimationClip> AnimationClip::Load(const std::string& path, std::string& error) {
    std::string text;
    if (!ReadTextFile(path, text)) {
        error = path + ": cannot open the file";
        return std::nullopt;
    }
    // The path doubles as the source name, so parse errors name the file.
    return FromJson(text, path, error);
}

}  // namespace engine
