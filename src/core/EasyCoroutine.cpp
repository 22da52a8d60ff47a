/*
 * Runs routines on a scene object, one step at a time, and drops them once they finish, fail or
 * are stopped. StartRoutine takes the first step itself and Update takes the later ones, both
 * through Step. A step can call back into the same host, so busy_ counts the steps in progress and
 * the list shrinks only when it is back to zero.
 */
#include "core/EasyCoroutine.h"

#include <algorithm>
#include <exception>

#include "core/NotificationManager.h"
#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Time.h"

namespace kel {

engine::Ref<EasyCoroutine> EasyCoroutine::Run(StepSequence routine, bool dontDestroyOnLoad) {
    engine::GameObject& host = engine::GameObject::Create("EasyCoroutine");
    if (dontDestroyOnLoad) engine::DontDestroyOnLoad(host);
    EasyCoroutine& component = host.AddComponent<EasyCoroutine>();
    component.StartRoutine(std::move(routine));
    return engine::Ref<EasyCoroutine>(component);
}

void EasyCoroutine::StartRoutine(StepSequence routine) {
    auto running = std::make_unique<Running>();
    running->routine = Routine(std::move(routine));
    running->startFrame = engine::Time::FrameCount();
    // In the list before the first step, which may start or stop routines on this host.
    Running& started = *running;
    // The list owns the record by pointer, so the reference taken above survives both this move
    // and later growth of the list.
    routines_.push_back(std::move(running));
    ++busy_;
    Step(started);
    --busy_;
    // A routine that ends in its first step is dropped here. When called from inside another step,
    // busy_ is still above zero and the outer call prunes instead.
    if (busy_ == 0) std::erase_if(routines_, [](const auto& r) { return r->stopped; });
}

void EasyCoroutine::Step(Running& running) {
    try {
        if (running.routine.Update()) running.stopped = true;
    } catch (const std::exception& error) {
        // The exception ends this routine only; the others on the host keep running.
        running.stopped = true;
        engine::Log::Exception("[EasyCoroutine] routine on '{}' stopped: {}", GetGameObject().GetName(),
                               error.what());
    }
}

void EasyCoroutine::StopAllRoutines() {
    if (busy_ > 0) {
        // Clearing now would destroy the routine whose step is making this call, so the entries
        // are only marked.
        for (auto& running : routines_) running->stopped = true;
        return;
    }
    routines_.clear();
}

int EasyCoroutine::RunningCount() const {
    return static_cast<int>(
        std::count_if(routines_.begin(), routines_.end(), [](const auto& r) { return !r->stopped; }));
}

void EasyCoroutine::Update() {
    const std::int64_t frame = engine::Time::FrameCount();
    ++busy_;
    // Routines started during this loop took their first step when started and are appended past `count`.
    const std::size_t count = routines_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Running* running = routines_[i].get();
        // A routine started in frame 10 has already had its step for that frame, so it is passed
        // over until frame 11.
        if (running->stopped || running->startFrame >= frame) continue;
        Step(*running);
    }
    --busy_;
    if (busy_ == 0) std::erase_if(routines_, [](const auto& r) { return r->stopped; });
}

void RegisterCoreKitComponents() {
    engine::RegisterComponent<EasyCoroutine>("EasyCoroutine");
    RegisterCoreGuiComponents();
}

}  // namespace kel
