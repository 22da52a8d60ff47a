#pragma once

// Registration of the service kit's component types.

namespace kel {

// Registers the service kit's component types so that templates can name them (idempotent). Handlers carry
// the field "executionType" (0 editor only, 1 runtime only, 2 both).
void RegisterServiceComponents();

}  // namespace kel
