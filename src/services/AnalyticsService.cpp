/*
 * Refills its handler list in Awake and passes the same map by reference to each handler.
 */
#include "services/AnalyticsService.h"

namespace kel {

void AnalyticsService::Awake() {
    handlers.clear();
    for (IAnalyticsHandler* handler : GetHandlers<IAnalyticsHandler>())
        handlers.emplace_back(dynamic_cast<Handler*>(handler));
}

void AnalyticsService::SendEvent(ParameterMap& parameterMap) {
    // A null Ref casts to null and is skipped.
    for (const auto& ref : handlers)
        if (auto* handler = dynamic_cast<IAnalyticsHandler*>(ref.Get())) handler->SendEvent(parameterMap);
}

}  // namespace kel
