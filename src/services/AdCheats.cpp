/*
 * Describes an advert service to the cheat manager: a callback receives a service and fills in its
 * watched flags and key-bound methods. These entries keep a reference to that service and use it
 * when they are read or invoked, so the service must outlive them.
 */
#include "services/AdCheats.h"

#include <utility>

#include "devtools/CheatManager.h"
#include "engine/Log.h"
#include "services/AdService.h"

namespace kel {
namespace {

// Wraps an action on the service in the signature the cheat manager expects. The JSON arguments
// are ignored, since the actions take none.
CheatObject::Method Method(std::string name, char key, std::function<void(AdService&)> call, AdService& s) {
    CheatObject::Method method;
    method.methodInfo = std::move(name);
    method.shortCut = {key};
    method.invoke = [&s, call = std::move(call)](const std::vector<nlohmann::json>&) { call(s); };
    return method;
}

}  // namespace

void RegisterAdCheats() {
    // The initialiser of a local static runs once, so later calls do not register the type again.
    static const bool registered = [] {
        CheatManager::RegisterType<AdService>("AdService", [](AdService& s, bool, CheatObject& out) {
            out.trackedFields.push_back({"ShowingInter", [&s] { return nlohmann::json(s.ShowingInter()); }});
            out.trackedFields.push_back(
                {"ShowingRewarded", [&s] { return nlohmann::json(s.ShowingRewarded()); }});
            out.trackedFields.push_back(
                {"ShowingBanner", [&s] { return nlohmann::json(s.ShowingBanner()); }});
            out.trackedMethods.push_back(Method(
                "ShowInter", 'I',
                [](AdService& service) {
                    // The return value and the close callback are logged separately: one tells
                    // whether the advert was shown, the other that it closed.
                    const bool shown =
                        service.ShowInter([] { engine::Log::Info("[AdService] Cheat Inter closed"); });
                    engine::Log::Info("[AdService] Cheat Inter shown {}", shown);
                },
                s));
            out.trackedMethods.push_back(Method(
                "ShowRewarded", 'R',
                [](AdService& service) {
                    const bool shown = service.ShowRewarded([](bool watched) {
                        engine::Log::Info("[AdService] Cheat Rewarded closed, watched {}", watched);
                    });
                    engine::Log::Info("[AdService] Cheat Rewarded shown {}", shown);
                },
                s));
            out.trackedMethods.push_back(Method(
                "ShowBanner", 'B', [](AdService& service) { service.ShowBanner(); }, s));
            out.trackedMethods.push_back(Method(
                "HideBanner", 'H', [](AdService& service) { service.HideBanner(); }, s));
        });
        return true;
    }();
    (void)registered;
}

}  // namespace kel
