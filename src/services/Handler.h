#pragma once

// Handler: the base of every service back end.

#include "engine/Component.h"
#include "services/ExecutionType.h"

namespace kel {

// Base of every service back end. The provider switches off, before any service starts, the handlers that do
// not run in the current mode.
class Handler : public engine::Component {
public:
    ExecutionType executionType = ExecutionType::EditorOnly;
};

}  // namespace kel
