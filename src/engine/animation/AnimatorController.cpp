/*
 * Builds animator states either from code or from a JSON controller file. Load reads the text and
 * passes it to FromJson, which checks each value before using it and adds the states through
 * AddState, so both routes compute hashes and clip defaults the same way. The first problem ends
 * the read with an error naming the source and the place in it, and no partly filled controller is
 * returned.
 */
#include "engine/animation/AnimatorController.h"

#include <nlohmann/json.hpp>

#include "engine/AssetStore.h"
#include "engine/animation/StateHash.h"

namespace engine {

// The returned reference points into the states vector, so a later AddState may leave it dangling.
// Without a clip the state keeps the default length of 1 second and loops.
AnimatorState& AnimatorController::AddState(const std::string& name,
                                            std::shared_ptr<const AnimationClip> clip, float speed) {
    AnimatorState s;
    s.name = name;
    s.shortNameHash = StringToHash(name);
    // Uses the layer name as it is now, for example "Base Layer.Walk" for a state "Walk". Changing
    // layerName afterwards does not update the hashes of states already added.
    s.fullPathHash = StringToHash(layerName + "." + name);
    if (clip) {
        s.length = clip->length;
        s.loop = clip->loop;
    }
    s.clip = std::move(clip);
    s.speed = speed;
    states.push_back(std::move(s));
    return states.back();
}

// The first match wins, so of two states with the same name only the earlier one can be found by
// hash.
int AnimatorController::FindState(std::int32_t hash) const {
    for (std::size_t i = 0; i < states.size(); ++i)
        if (states[i].shortNameHash == hash || states[i].fullPathHash == hash) return static_cast<int>(i);
    return -1;
}

std::optional<AnimatorController> AnimatorController::FromJson(const std::string& text,
                                                               const std::string& source,
                                                               const std::string& contentRoot,
                                                               std::string& error) {
    using nlohmann::json;
    // Returns nullopt so that a caller can set the error and leave in a single return statement.
    auto fail = [&](const std::string& where, const std::string& expected) {
        error = source + ": " + where + ": expected " + expected;
        return std::nullopt;
    };
    // Exceptions are turned off here, so malformed text comes back as a discarded value.
    json doc = json::parse(text, nullptr, false);
    if (doc.is_discarded()) return fail("top level", "valid JSON");
    if (!doc.is_object()) return fail("top level", "an object");
    AnimatorController ctl;
    // The layer has to be read before the states, since AddState mixes its name into each
    // full-path hash.
    if (doc.contains("layer")) {
        if (!doc["layer"].is_string()) return fail("layer", "a string");
        ctl.layerName = doc["layer"].get<std::string>();
    }
    // At least one state is required, which keeps the default index of 0 valid when the file names
    // no default.
    if (!doc.contains("states") || !doc["states"].is_array() || doc["states"].empty())
        return fail("states", "a non-empty array");
    const json& states = doc["states"];
    for (std::size_t i = 0; i < states.size(); ++i) {
        const std::string at = "states[" + std::to_string(i) + "]";
        const json& js = states[i];
        if (!js.is_object() || !js.contains("name") || !js["name"].is_string())
            return fail(at + ".name", "a string");
        std::shared_ptr<const AnimationClip> clip;
        if (js.contains("clip")) {
            if (!js["clip"].is_string()) return fail(at + ".clip", "a content path");
            std::string clipError;
            auto loaded = AnimationClip::Load(contentRoot + "/" + js["clip"].get<std::string>(), clipError);
            if (!loaded) {
                error = source + ": " + at + ".clip: " + clipError;
                return std::nullopt;
            }
            clip = std::make_shared<const AnimationClip>(std::move(*loaded));
        }
        float speed = 1.0f;
        if (js.contains("speed")) {
            if (!js["speed"].is_number()) return fail(at + ".speed", "a number");
            speed = js["speed"].get<float>();
        }
        AnimatorState& s = ctl.AddState(js["name"].get<std::string>(), clip, speed);
        if (js.contains("length")) {
            // Written as a negated comparison so that NaN is refused along with zero and negative
            // lengths.
            if (!js["length"].is_number() || !(js["length"].get<float>() > 0.0f))
                return fail(at + ".length", "a positive number of seconds");
            // A clip's own length wins. A length given beside a clip is still checked but then
            // ignored.
            if (!clip) s.length = js["length"].get<float>();
        }
        // Unlike length, this overrides the value taken from the clip.
        if (js.contains("loop")) {
            if (!js["loop"].is_boolean()) return fail(at + ".loop", "true or false");
            s.loop = js["loop"].get<bool>();
        }
    }
    if (doc.contains("default")) {
        if (!doc["default"].is_string()) return fail("default", "a state name");
        // Looking up by hash lets the file give either the short name or the "<layer>.<name>"
        // form.
        int idx = ctl.FindState(StringToHash(doc["default"].get<std::string>()));
        if (idx < 0) return fail("default", "the name of one of the states");
        ctl.defaultState = idx;
    }
    return ctl;
}

std::optional<AnimatorController> AnimatorController::Load(const std::string& path,
                                                           const std::string& contentRoot,
                                                           std::string& error) {
    std::string text;
    if (!ReadTextFile(path, text)) {
        error = path + ": cannot open the file";
        return std::nullopt;
    }
    return FromJson(text, path, contentRoot, error);
}

}  // namespace engine
