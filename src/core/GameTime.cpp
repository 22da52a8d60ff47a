/*
 * Chooses the source of the time step anew on each read, so a change made through the setters
 * shows at the next call to DeltaTime.
 */
#include "core/GameTime.h"

#include "engine/Engine.h"
#include "engine/Time.h"

namespace kel {

float GameTime::DeltaTime() {
    if (source_ != nullptr) return source_();
    if (engine::Engine::TryInstance() != nullptr) return engine::Time::DeltaTime();
    return manualDeltaTime_;
}

void GameTime::SetSource(Source source) {
    source_ = source;
}

GameTime::Source GameTime::GetSource() {
    return source_;
}

void GameTime::SetManualDeltaTime(float seconds) {
    manualDeltaTime_ = seconds;
}

}  // namespace kel
