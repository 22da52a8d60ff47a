// The GLSL sources of the renderer's programs: the 2D batch's and the instanced, lit 3D pass's.
#pragma once

namespace engine::shaders {

// 2D quads and fans in drawable pixels: position, uv and colour per vertex, one texture.
extern const char* const k2DVertex;
extern const char* const k2DFragment;

// The 3D pass: mesh vertices plus per-instance model-view-projection and normal matrices, colour and flags.
extern const char* const kLitVertex;
extern const char* const kLitFragment;

}  // namespace engine::shaders
