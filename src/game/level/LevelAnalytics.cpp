#include "game/level/LevelAnalytics.h"

#include <exception>
#include <stdexcept>

#include "engine/Log.h"
#include "services/AnalyticsService.h"
#include "services/CommonKeys.h"
#include "services/ParameterMap.h"

namespace game {

void LevelAnalytics::Send(const std::string& eventName, int levelNo) {
    if (observer) observer(eventName, levelNo);
    // Without a provider every look-up logs; one failed look-up per run is enough.
    static bool providerMissing = false;
    if (providerMissing) return;
    kel::AnalyticsService* service = nullptr;
    try {
        service = kel::AnalyticsService::Instance();
    } catch (const std::logic_error& e) {
        engine::Log::Warning("[LevelAnalytics] {}: events are not sent", e.what());
        providerMissing = true;
        return;
    }
    if (service == nullptr) return;
    // A handler's error ends this one send; the next event goes out as usual. The game plays on either way.
    try {
        kel::ParameterMap& map = kel::ParameterMap::New();
        map.Set(kel::CommonKeys::EventName, eventName);
        map.Set(kel::CommonKeys::LevelNo, levelNo);
        service->SendEvent(map);
    } catch (const std::exception& e) {
        engine::Log::Error("[LevelAnalytics] {} of level {} not sent: {}", eventName, levelNo, e.what());
    }
}

}  // namespace game
