/*
 * Keeps a list of coroutines and steps them from Start and Update. Both go through StepOne, which
 * tracks the current routine and the nesting depth. Stop and finished steps only set a flag, and
 * Compact frees the flagged entries once no step or walk is running.
 */
#include "services/ComponentRoutines.h"

#include <algorithm>
#include <exception>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Time.h"

namespace kel {
namespace {
std::int64_t FrameNow() {
    return engine::Engine::TryInstance() != nullptr ? engine::Time::FrameCount() : 0;
}
}  // namespace

ComponentRoutines::Handle ComponentRoutines::Start(StepSequence routine) {
    auto running = std::make_unique<Running>();
    running->handle = ++lastHandle_;
    // The counter wraps: after 4294967295 comes 0, which is kNone, so 1 is used.
    if (running->handle == kNone) running->handle = ++lastHandle_;
    running->routine = Routine(std::move(routine));
    running->startFrame = FrameNow();
    // Refers to the heap object, so it holds even if the first step starts routines and the vector
    // grows.
    Running& started = *running;
    routines_.push_back(std::move(running));
    StepOne(started);
    // Read before Compact, which may free the entry.
    const Handle handle = started.stopped ? kNone : started.handle;
    Compact();
    return handle;
}

void ComponentRoutines::StepOne(Running& running) {
    // Steps nest when one calls Start, so the outer handle is put back afterwards.
    const Handle outer = current_;
    current_ = running.handle;
    ++depth_;
    try {
        if (running.routine.Update()) running.stopped = true;
    } catch (const std::exception& error) {
        running.stopped = true;
        engine::Log::Exception("[{}] routine stopped: {}", ownerName_, error.what());
    }
    --depth_;
    current_ = outer;
}

void ComponentRoutines::Stop(Handle handle) {
    if (handle == kNone) return;
    for (auto& running : routines_)
        if (running->handle == handle) running->stopped = true;
    Compact();
}

void ComponentRoutines::StopAll() {
    for (auto& running : routines_) running->stopped = true;
    Compact();
}

bool ComponentRoutines::IsRunning(Handle handle) const {
    if (handle == kNone) return false;
    return std::any_of(routines_.begin(), routines_.end(),
                       [&](const auto& r) { return r->handle == handle && !r->stopped; });
}

int ComponentRoutines::RunningCount() const {
    return static_cast<int>(
        std::count_if(routines_.begin(), routines_.end(), [](const auto& r) { return !r->stopped; }));
}

void ComponentRoutines::Update() {
    const std::int64_t frame = FrameNow();
    // Routines started during this walk are appended past `count`; they took their first step already.
    const std::size_t count = routines_.size();
    // The walk counts as a step, so a Stop during it can't erase entries and shift the indexes.
    ++depth_;
    for (std::size_t i = 0; i < count; ++i) {
        Running& running = *routines_[i];
        // A routine started in frame 10 had its first step then, so it waits for frame 11.
        if (running.stopped || running.startFrame >= frame) continue;
        StepOne(running);
    }
    --depth_;
    Compact();
}

void ComponentRoutines::Compact() {
    // A routine's coroutine frame may be on the stack while any step runs; free frames only outside.
    if (depth_ > 0) return;
    std::erase_if(routines_, [](const auto& r) { return r->stopped; });
}

}  // namespace kel
