#pragma once

namespace kel {

// Registers the bridge's scene component types (marker, pool manager, TagSerialized) with the engine.
// Idempotent.
void RegisterBridgeComponents();

// The bridge's part of start-up, before the first scene loads: empties the marker list and installs the
// storage hook of GameObjectEntityComp.
void BridgeStartup();

}  // namespace kel
