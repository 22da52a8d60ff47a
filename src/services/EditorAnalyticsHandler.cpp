/*
 * Writes each event to the log, led by its name when the map holds one.
 */
#include "services/EditorAnalyticsHandler.h"

#include "engine/Log.h"
#include "services/CommonKeys.h"
#include "services/ParameterMap.h"

namespace kel {

void EditorAnalyticsHandler::SendEvent(ParameterMap& parameterMap) {
    std::string eventName;
    // An event without a name is still logged, under the fixed word SendEvent.
    if (parameterMap.TryGet(CommonKeys::EventName, eventName))
        engine::Log::Info("[EditorAnalyticsHandler] {} {}", eventName, parameterMap.ToString());
    else
        engine::Log::Info("[EditorAnalyticsHandler] SendEvent {}", parameterMap.ToString());
}

}  // namespace kel
