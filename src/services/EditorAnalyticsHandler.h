#pragma once

// EditorAnalyticsHandler: a development analytics handler that logs each event.

#include "services/Handler.h"
#include "services/IAnalyticsHandler.h"

namespace kel {

// Development stand-in for the analytics SDK: logs each event.
class EditorAnalyticsHandler : public Handler, public IAnalyticsHandler {
public:
    void SendEvent(ParameterMap& parameterMap) override;
};

}  // namespace kel
