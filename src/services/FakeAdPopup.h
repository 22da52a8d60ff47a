#pragma once

// FakeAdPopup: keeps a simulated advert pop-up above everything and across scene loads.

#include "engine/Component.h"

namespace kel {

// On the root of each simulated advert pop-up: puts its canvas above every other layer and keeps it across
// scene loads, as a real full-screen advert would stay over whatever the game does.
class FakeAdPopup : public engine::Component {
public:
    static constexpr int kSortingOrder = 9999;

    void Awake() override;
};

}  // namespace kel
