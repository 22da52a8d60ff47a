#pragma once

// CommonKeys: the parameter keys every analytics event uses.

#include <string>

#include "services/ParameterMapKey.h"

namespace kel {

// The keys every event uses, registered in this order at start-up.
struct CommonKeys {
    static inline const ParameterMapKey<std::string> EventName{"event_name_common_key"};
    static inline const ParameterMapKey<int> LevelNo{"level_no_common_key"};
    static inline const ParameterMapKey<std::string> LevelType{"level_type_common_key"};
};

}  // namespace kel
