/*
 * Routes level events to TarvikWrapper by looking up the event name in a table of callbacks. Awake
 * fills the table, so an event sent earlier finds no entry and is dropped.
 */
#include "services/TarvikAnalyticsHandler.h"

#include "services/CommonKeys.h"
#include "services/ParameterMap.h"
#include "services/TarvikWrapper.h"

namespace kel {

void TarvikAnalyticsHandler::Awake() {
    eventHandlers["level_started_common"] = [this](ParameterMap& map) { LevelStarted(map); };
    eventHandlers["level_failed_common"] = [this](ParameterMap& map) { LevelFailed(map); };
    eventHandlers["level_completed_common"] = [this](ParameterMap& map) { LevelCompleted(map); };
}

// A map without an event name, or with an unlisted one, is ignored silently. A listed event must
// also carry LevelNo, because Get throws std::out_of_range without it.
void TarvikAnalyticsHandler::SendEvent(ParameterMap& parameterMap) {
    std::string eventName;
    if (!parameterMap.TryGet(CommonKeys::EventName, eventName)) return;
    auto it = eventHandlers.find(eventName);
    if (it != eventHandlers.end()) it->second(parameterMap);
}

void TarvikAnalyticsHandler::LevelStarted(ParameterMap& parameterMap) {
    TarvikWrapper::SendLevelStart(parameterMap.Get(CommonKeys::LevelNo));
}

void TarvikAnalyticsHandler::LevelFailed(ParameterMap& parameterMap) {
    TarvikWrapper::SendLevelFailed(parameterMap.Get(CommonKeys::LevelNo));
}

void TarvikAnalyticsHandler::LevelCompleted(ParameterMap& parameterMap) {
    TarvikWrapper::SendLevelComplete(parameterMap.Get(CommonKeys::LevelNo));
}

}  // namespace kel
