#pragma once

// PageButtonSystem: page buttons that slide a pager to their page.

#include "ecs/SystemBase.h"

namespace kel {

// Page buttons: a click slides the button's pager to its page; each button's state follows whether its page
// is the current one (0) or not (1), marked as changed when it moves.
class PageButtonSystem : public SystemBase {
public:
    void Update();
};

}  // namespace kel
