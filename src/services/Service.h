#pragma once

// Service<T>: the base of every service component, reached through T::Instance().

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "services/Handler.h"
#include "services/ServiceProvider.h"

namespace kel {

// Base of every service component T (T derives from Service<T>), reached through T::Instance().
template <class T>
class Service : public engine::Component {
public:
    // The live service, or none when the provider has no T. Throws std::logic_error when there is no provider
    // at all (its absence has been logged by then).
    static T* Instance() {
        LoadInstance();
        return cachedInstance.Get();
    }

    static void LoadInstance() {
        if (cachedInstance) return;
        ServiceProvider* provider = ServiceProvider::Instance();
        if (provider == nullptr)
            throw std::logic_error(
                "Service::LoadInstance: expected a service provider to look the service up in, got none");
        cachedInstance = provider->GetService<T>();
    }

    // The active handlers on this service's object and below, depth first, that implement H.
    template <class H>
    std::vector<H*> GetHandlers() const {
        std::vector<Handler*> handlers;
        GetGameObject().GetComponentsInChildren<Handler>(handlers, false);
        std::vector<H*> matching;
        for (Handler* handler : handlers)
            if (auto* h = dynamic_cast<H*>(handler)) matching.push_back(h);
        return matching;
    }

    // The first of GetHandlers<H>(); std::out_of_range when there is none.
    template <class H>
    H& GetHandler() const {
        auto handlers = GetHandlers<H>();
        if (handlers.empty())
            throw std::out_of_range("Service::GetHandler: expected a handler of the wanted kind below '" +
                                    GetGameObject().GetName() + "', got none");
        return *handlers.front();
    }

private:
    static inline engine::Ref<T> cachedInstance;
};

}  // namespace kel
