/*
 * Maps a swipe direction to a unit step on an integer grid.
 */
#include "input/SwipeResult.h"

namespace kel {

glm::ivec2 SwipeResult::DirVec2i() const {
    switch (swipeDirection) {
        case SwipeDirection::Left:
            return {-1, 0};
        case SwipeDirection::Right:
            return {1, 0};
        case SwipeDirection::Up:
            return {0, 1};
        case SwipeDirection::Down:
            return {0, -1};
        // None and NumberOfDirections both give a zero step.
        default:
            return {0, 0};
    }
}

}  // namespace kel
