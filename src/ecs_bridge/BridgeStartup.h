#pragma once

// Start-up of the bridge: registers its scene component types and installs its storage hook.

namespace kel {

// Registers the bridge's scene component types (marker, pool manager, TagSerialized) with the engine.
// Idempotent.
void RegisterBridgeComponents();

// The bridge's part of start-up, before the first scene loads: empties the marker list, installs the
// storage hook of GameObjectEntityComp and sends the component registry's log line to the engine's log.
void BridgeStartup();

}  // namespace kel
