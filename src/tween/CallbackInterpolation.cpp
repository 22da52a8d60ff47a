/*
 * Runs the stored callback on completion; an empty one is skipped, since calling it would throw.
 */
#include "tween/CallbackInterpolation.h"

namespace kel {

void CallbackInterpolation::OnComplete() {
    if (callBack) callBack();
}

}  // namespace kel
