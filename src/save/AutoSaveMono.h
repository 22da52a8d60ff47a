#pragma once

// AutoSaveMono: writes every loaded save-data object on focus loss, pause and quit.

#include "engine/Component.h"
#include "save/SaveUtils.h"

namespace kel {

// Writes every loaded save-data object when the application loses focus, is paused or quits.
class SaveUtils::AutoSaveMono final : public engine::Component {
public:
    static constexpr const char* kObjectName = "[Kelto] Auto Save";

    void OnApplicationFocus(bool hasFocus) override {
        if (!hasFocus) SaveUtils::SaveAll();
    }
    void OnApplicationPause(bool paused) override {
        if (paused) SaveUtils::SaveAll();
    }
    void OnApplicationQuit() override { SaveUtils::SaveAll(); }
};

}  // namespace kel
