#pragma once

#include "Options.h"

namespace pawpath {

// --replay FILE: plays a recorded level back in the chosen mode and prints whether it ended the same way.
// Exit 0 when it did, 1 when it did not, 2 when the file is damaged or foreign.
int RunReplay(const Options& options);

}  // namespace pawpath
