// The Lifecycle's dispatch: Start in order, the per-frame lists, broadcasts, and exceptions from callbacks.
#include "engine/Lifecycle.h"

#include <algorithm>
#include <exception>

#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"
#include "engine/LifecycleDetail.h"
#include "engine/Log.h"

namespace engine {

using lifecycle_detail::kListCallback;
using lifecycle_detail::kNoSlot;

// Runs one callback and lets no exception out, so callers carry on with the next component. Only
// the focus and pause callbacks use arg.
void Lifecycle::Invoke(Component& c, Callback cb, bool arg) {
    try {
        switch (cb) {
            case Callback::Awake:
                c.Awake();
                break;
            case Callback::OnEnable:
                c.OnEnable();
                break;
            case Callback::OnDisable:
                c.OnDisable();
                break;
            case Callback::Start:
                c.Start();
                break;
            case Callback::Update:
                c.Update();
                break;
            case Callback::FixedUpdate:
                c.FixedUpdate();
                break;
            case Callback::LateUpdate:
                c.LateUpdate();
                break;
            case Callback::OnDestroy:
                c.OnDestroy();
                break;
            case Callback::OnApplicationFocus:
                c.OnApplicationFocus(arg);
                break;
            case Callback::OnApplicationPause:
                c.OnApplicationPause(arg);
                break;
            case Callback::OnApplicationQuit:
                c.OnApplicationQuit();
                break;
        }
    } catch (const std::exception& e) {
        ReportException(c, cb, e.what());
    } catch (...) {
        ReportException(c, cb, nullptr);
    }
}

void Lifecycle::RunStarts() {
    auto batchLease = componentScratch_.Acquire();
    auto& batch = batchLease.Items();
    // A Start may wake or enable further components, which queue themselves again; they are
    // started in this same call, in a later batch.
    while (!pendingStarts_.empty()) {
        batch.clear();
        for (Component* c : pendingStarts_)
            if (c) {
                // The slot is given up before Start runs. A component skipped below because it is
                // disabled can then be queued again by its next EnableComponent.
                c->startSlot_ = kNoSlot;
                batch.push_back(c);
            }
        // Emptied before any Start runs, since those calls may append to it.
        pendingStarts_.clear();
        // Sequence numbers are unique, so the result is fixed although std::sort is not stable.
        // Pairs of order and sequence (0, 7), (-5, 9), (0, 3) run as (-5, 9), (0, 3), (0, 7).
        std::sort(batch.begin(), batch.end(), [](const Component* a, const Component* b) {
            const int oa = a->GetType().ExecutionOrder(), ob = b->GetType().ExecutionOrder();
            return oa != ob ? oa < ob : a->wakeSequence_ < b->wakeSequence_;
        });
        for (Component* c : batch) {
            // A Start earlier in the batch may have disabled or destroyed this one.
            if (c->started_ || !c->enableCalled_ || c->doomed_) continue;
            // Set before the call, so a Start that throws is not repeated and the component still
            // receives its updates.
            c->started_ = true;
            if (c->type_->Overrides(Callback::Start)) Invoke(*c, Callback::Start);
        }
    }
}

// A null what stands for a thrown value that is not a std::exception and so has no text.
void Lifecycle::ReportException(Component& c, Callback cb, const char* what) {
    Log::Exception("[Engine] {} in {} of object '{}' (id {}): {}", CallbackName(cb), c.GetType().Name(),
                   c.GetGameObject().GetName(), c.GetGameObject().GetInstanceID(),
                   what ? what : "unknown exception");
}

// The per-frame lists call the callback directly (no dispatch switch); the try costs nothing until a throw.
template <void (Component::*Method)(), Callback Cb>
void Lifecycle::RunListOf(ListKind kind) {
    auto batchLease = componentScratch_.Acquire();
    auto& batch = batchLease.Items();
    // Callbacks may add to or remove from the list, so the loop walks a copy; a component
    // registered meanwhile waits for the next run.
    lists_[static_cast<int>(kind)].Snapshot(batch);
    for (Component* c : batch) {
        // Destroyed components were disabled before they went, so enableCalled_ covers them.
        if (!(c->started_ && c->enableCalled_)) continue;
        try {
            (c->*Method)();
        } catch (const std::exception& e) {
            ReportException(*c, Cb, e.what());
        } catch (...) {
            ReportException(*c, Cb, nullptr);
        }
    }
}

void Lifecycle::RunList(ListKind kind) {
    switch (kind) {
        case ListKind::FixedUpdate:
            RunListOf<&Component::FixedUpdate, Callback::FixedUpdate>(kind);
            break;
        case ListKind::Update:
            RunListOf<&Component::Update, Callback::Update>(kind);
            break;
        case ListKind::LateUpdate:
            RunListOf<&Component::LateUpdate, Callback::LateUpdate>(kind);
            break;
        // The application events come here and are sent with false; callers that need true use
        // Broadcast directly.
        default:
            Broadcast(kind, false);
            break;
    }
}

// Looser than RunListOf: a component need be neither started nor enabled, only awake, not doomed,
// and on an active object in a running scene.
void Lifecycle::Broadcast(ListKind kind, bool value) {
    auto batchLease = componentScratch_.Acquire();
    auto& batch = batchLease.Items();
    lists_[static_cast<int>(kind)].Snapshot(batch);
    // The table and the lists share one index, so the values of ListKind must follow the order of
    // kListCallback.
    const Callback cb = kListCallback[static_cast<int>(kind)];
    for (Component* c : batch)
        if (c->awoken_ && !c->doomed_ && c->gameObject_->activeInHierarchy_ &&
            c->gameObject_->scene_->running_)
            Invoke(*c, cb, value);
}

}  // namespace engine
