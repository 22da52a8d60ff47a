#pragma once

namespace kel {

// Passed by reference to callbacks that can stop their iteration: set done to stop after this entity.
struct Iteration {
    bool done = false;
};

}  // namespace kel
