#pragma once

// AdRuleHandlerBase: decides whether the next interstitial is skipped.

#include "engine/Component.h"

namespace kel {

// Decides whether the next interstitial is skipped (frequency rules and the like); set on the advert service
// in the provider template.
class AdRuleHandlerBase : public engine::Component {
public:
    virtual bool SkipInter() = 0;
};

}  // namespace kel
