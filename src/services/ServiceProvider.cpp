/*
 * Builds the service hierarchy from a template on first request and registers the component types
 * such a template can name. Instance() returns the live provider or runs Build(), which copies the
 * template while inactive, switches off the handlers meant for the other run mode, publishes the
 * copy and only then activates it. The live reference and the template source are function-local
 * statics, so the source has to be set before the first Instance() call to affect that build.
 */
#include "services/ServiceProvider.h"

#include <vector>

#include "engine/AssetStore.h"
#include "engine/ComponentRegistry.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "services/AdEditorHandler.h"
#include "services/AdEditorLogHandler.h"
#include "services/AdService.h"
#include "services/AnalyticsService.h"
#include "services/DeviceAdHandler.h"
#include "services/EditorAnalyticsHandler.h"
#include "services/FakeAdPopup.h"
#include "services/Handler.h"
#include "services/RegisterServices.h"
#include "services/TarvikAnalyticsHandler.h"

namespace kel {
namespace {

ServiceProvider::TemplateSource& Source() {
    static ServiceProvider::TemplateSource source;
    return source;
}

// Deactivates the whole object, so everything else on it and below it goes off with the handler.
// Service::GetHandlers searches active objects only and therefore skips it; the name suffix merely
// shows why.
void SwitchOff(Handler& handler) {
    engine::GameObject& object = handler.GetGameObject();
    object.SetName(object.GetName() + std::string(ServiceProvider::kDisabledSuffix));
    object.SetActive(false);
}

}  // namespace

engine::Ref<ServiceProvider>& ServiceProvider::instance() {
    static engine::Ref<ServiceProvider> live;
    return live;
}

// Has no effect on a provider that is already live. An empty function brings back the default
// lookup in engine::Resources.
void ServiceProvider::SetTemplateSource(TemplateSource source) {
    Source() = std::move(source);
}

// A failed build stores nothing, so the next call tries again and logs again.
ServiceProvider* ServiceProvider::Instance() {
    if (ServiceProvider* live = instance().Get()) return live;
    return Build();
}

ServiceProvider* ServiceProvider::Build() {
    // By default from the build's resources: content/resources/ServiceProvider.json.
    engine::GameObject* prefab =
        Source() ? Source()(kResourceName) : engine::Resources::TryLoad(kResourceName);
    if (prefab == nullptr) {
        engine::Log::Error(
            "Please create a service provider prefab under Resources folder "
            "Resources/ServiceProvider.prefab");
        return nullptr;
    }

    // The copy starts inactive, so nothing in it wakes before the handlers are sorted out.
    prefab->SetActive(false);
    engine::GameObject& copy = engine::Instantiate(*prefab);
    prefab->SetActive(true);

    ServiceProvider* provider = copy.GetComponent<ServiceProvider>();
    if (provider == nullptr) {
        engine::Log::Error(
            "[ServiceProvider] The ServiceProvider template has no ServiceProvider on its root");
        // The copy already exists at this point and would otherwise stay behind, inactive and
        // unreachable.
        engine::Destroy(copy);
        return nullptr;
    }

    // The copy is still inactive, so the search has to include inactive objects to find any
    // handler.
    std::vector<Handler*> handlers;
    copy.GetComponentsInChildren<Handler>(handlers, true);
    const bool developmentMode = engine::Engine::Instance().Config().developmentMode;
    // Names the one type to drop: in development mode handlers with executionType 1 go and 0 and 2
    // stay; otherwise 0 goes and 1 and 2 stay.
    const ExecutionType switchedOff =
        developmentMode ? ExecutionType::RuntimeOnly : ExecutionType::EditorOnly;
    for (Handler* handler : handlers)
        if (handler->executionType == switchedOff) SwitchOff(*handler);

    // Live before the services wake: one that reaches the provider (or another service) at start-up must
    // find this copy, not build another.
    instance() = provider;
    copy.SetActive(true);
    engine::DontDestroyOnLoad(copy);
    return provider;
}

// The quoted names are the contract with the templates, so renaming one here means changing the
// templates too. Each handler type lists executionType for itself, and Build() relies on that
// value.
void RegisterServiceComponents() {
    engine::RegisterComponent<ServiceProvider>("ServiceProvider");
    engine::RegisterComponent<AnalyticsService>("AnalyticsService");
    engine::RegisterComponent<EditorAnalyticsHandler>("EditorAnalyticsHandler")
        .Field("executionType", &Handler::executionType);
    engine::RegisterComponent<TarvikAnalyticsHandler>("TarvikAnalyticsHandler")
        .Field("executionType", &Handler::executionType);
    engine::RegisterComponent<AdService>("AdService").Field("adRuleHandler", &AdService::adRuleHandler);
    engine::RegisterComponent<AdEditorHandler>("AdEditorHandler")
        .Field("executionType", &Handler::executionType)
        .Field("interAdPopupPrefab", &AdEditorHandler::interAdPopupPrefab)
        .Field("bannerAdPopupPrefab", &AdEditorHandler::bannerAdPopupPrefab)
        .Field("rewardAdPopupPrefab", &AdEditorHandler::rewardAdPopupPrefab);
    engine::RegisterComponent<AdEditorLogHandler>("AdEditorLogHandler")
        .Field("executionType", &Handler::executionType);
    engine::RegisterComponent<DeviceAdHandler>("DeviceAdHandler")
        .Field("executionType", &Handler::executionType);
    engine::RegisterComponent<FakeAdPopup>("FakeAdPopup");
}

}  // namespace kel
