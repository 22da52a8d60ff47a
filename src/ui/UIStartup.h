#pragma once

namespace kel {

// Registers the UI kit's scene component types (widget facades, edited classes, ButtonMono) with the
// engine. Idempotent.
void RegisterUIComponents();

}  // namespace kel
