#include "core/GameTime.h"

namespace kel {

float GameTime::DeltaTime() {
    return source_ != nullptr ? source_() : manualDeltaTime_;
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
