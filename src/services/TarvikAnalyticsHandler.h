#pragma once

// TarvikAnalyticsHandler: forwards the level events to the analytics SDK.

#include <functional>
#include <string>
#include <unordered_map>

#include "services/Handler.h"
#include "services/IAnalyticsHandler.h"

namespace kel {

// Forwards the three level events to the analytics SDK through TarvikWrapper; other events are ignored.
class TarvikAnalyticsHandler : public Handler, public IAnalyticsHandler {
public:
    void Awake() override;
    void SendEvent(ParameterMap& parameterMap) override;

private:
    void LevelStarted(ParameterMap& parameterMap);
    void LevelFailed(ParameterMap& parameterMap);
    void LevelCompleted(ParameterMap& parameterMap);

    std::unordered_map<std::string, std::function<void(ParameterMap&)>> eventHandlers;
};

}  // namespace kel
