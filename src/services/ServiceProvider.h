#pragma once

// ServiceProvider: the root of the service hierarchy, built once per run.

#include <functional>
#include <string_view>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"

namespace kel {

// The root of the service hierarchy, built once per run from the "ServiceProvider" resource template and kept
// across scene loads. Main thread only.
class ServiceProvider : public engine::Component {
public:
    static constexpr std::string_view kResourceName = "ServiceProvider";
    static constexpr std::string_view kDisabledSuffix = " DISABLED";

    // Where templates come from: given a resource name, the template's root object (kept by the caller, not
    // running), or null when there is none. Unset (the default): engine::Resources.
    using TemplateSource = std::function<engine::GameObject*(std::string_view name)>;
    static void SetTemplateSource(TemplateSource source);

    // The live provider, built on first use; none (logged) when the template is missing.
    static ServiceProvider* Instance();
    static void LoadServices() { (void)Instance(); }

    // The first active T in the hierarchy: the root first, then depth first in child order.
    template <class T>
    T* GetService() const {
        return GetGameObject().GetComponentInChildren<T>(false);
    }

private:
    static ServiceProvider* Build();
    static engine::Ref<ServiceProvider>& instance();
};

}  // namespace kel
