#pragma once

// Registration of the UI kit's scene component types.

namespace kel {

// Registers the UI kit's scene component types (the toolkit widgets, edited classes, ButtonMono) with the
// engine. Idempotent.
void RegisterUIComponents();

}  // namespace kel
