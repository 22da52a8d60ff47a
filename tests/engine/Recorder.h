/*
 * Turns component callbacks into strings in one program-wide list, so that a test can compare the
 * order in which the engine makes them. The engine calls a Rec instance, the override appends its
 * entry, and the test reads the list whole or through Only. Nothing here empties the list, so
 * earlier entries stay until a test clears them.
 */
#pragma once

#include <string>
#include <vector>

#include "engine/ComponentRegistry.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "support/EngineTestConfig.h"

namespace enginetest {

// Every recorder appends "<callback>:<tag>" to this trace.
inline std::vector<std::string>& Trace() {
    static std::vector<std::string> trace;
    return trace;
}

template <int Order, char Tag>
struct Rec : engine::Component {
    static constexpr int kExecutionOrder = Order;
    static std::string Id() { return std::string(1, Tag); }
    void Awake() override { Trace().push_back("Awake:" + Id()); }
    void OnEnable() override { Trace().push_back("OnEnable:" + Id()); }
    void OnDisable() override { Trace().push_back("OnDisable:" + Id()); }
    void Start() override { Trace().push_back("Start:" + Id()); }
    void Update() override { Trace().push_back("Update:" + Id()); }
    void FixedUpdate() override { Trace().push_back("FixedUpdate:" + Id()); }
    void LateUpdate() override { Trace().push_back("LateUpdate:" + Id()); }
    void OnDestroy() override { Trace().push_back("OnDestroy:" + Id()); }
    void OnApplicationFocus(bool f) override {
        Trace().push_back(std::string("Focus") + (f ? "1" : "0") + ":" + Id());
    }
    void OnApplicationPause(bool p) override {
        Trace().push_back(std::string("Pause") + (p ? "1" : "0") + ":" + Id());
    }
    void OnApplicationQuit() override { Trace().push_back("Quit:" + Id()); }
};

// Matches at position 0 alone and keeps the recorded order: "Update:" picks "Update:A" but not
// "FixedUpdate:A".
inline std::vector<std::string> Only(const std::string& prefix) {
    std::vector<std::string> out;
    for (const auto& s : Trace())
        if (s.rfind(prefix, 0) == 0) out.push_back(s);
    return out;
}

}  // namespace enginetest
