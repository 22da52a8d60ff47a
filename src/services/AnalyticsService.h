#pragma once

// AnalyticsService: hands every event to the active analytics handlers.

#include <vector>

#include "engine/Ref.h"
#include "services/Handler.h"
#include "services/IAnalyticsHandler.h"
#include "services/ParameterMap.h"
#include "services/Service.h"

namespace kel {

// Hands every event, unchanged, to the active analytics handlers below it, in hierarchy order.
class AnalyticsService : public Service<AnalyticsService>, public IAnalyticsHandler {
public:
    void Awake() override;
    void SendEvent(ParameterMap& parameterMap) override;

private:
    std::vector<engine::Ref<Handler>> handlers;  // fixed at start-up
};

}  // namespace kel
