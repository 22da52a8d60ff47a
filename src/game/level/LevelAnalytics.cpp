#include "game/level/LevelAnalytics.h"

#include <stdexcept>

#include "engine/Log.h"
#include "services/AnalyticsService.h"
#include "services/CommonKeys.h"
#include "services/ParameterMap.h"

namespace game {

void LevelAnalytics::Send(const std::string& eventName, int levelNo) {
    if (observer) observer(eventName, levelNo);
    // Without a provider every look-up logs; one failed look-up per run is enough.
    static bool reportedMissing = false;
    if (reportedMissing) return;
    try {
        kel::AnalyticsService* service = kel::AnalyticsService::Instance();
        if (service == nullptr) return;
        kel::ParameterMap& map = kel::ParameterMap::New();
        map.Set(kel::CommonKeys::EventName, eventName);
        map.Set(kel::CommonKeys::LevelNo, levelNo);
        service->SendEvent(map);
    } catch (const std::logic_error& e) {
        if (!reportedMissing) engine::Log::Warning("[LevelAnalytics] {}: events are not sent", e.what());
        reportedMissing = true;
    }
}

}  // namespace game
