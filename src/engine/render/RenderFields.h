#pragma once

// How render types appear in scene files: meshes by built-in name, textures by content path, materials as
// records. Include this where a field of one of these types is registered.

#include <memory>

#include "engine/FieldTable.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"

namespace engine {

// The shared, editable instance of a built-in mesh that renderers name in scene files ("Cube", ...).
std::shared_ptr<Mesh> SharedPrimitiveMesh(PrimitiveType type);
// The built-in type of a shared instance, or -1 for any other mesh.
int SharedPrimitiveIndex(const Mesh* mesh);
// Loads (once) a texture by a path relative to the content folder; throws std::runtime_error naming the file.
std::shared_ptr<Texture> LoadContentTexture(const std::string& relativePath);

// A mesh: one of "Cube", "Sphere", "Capsule", "Cylinder", "Plane", "Quad", or null for none.
template <>
struct FieldTraits<std::shared_ptr<Mesh>> {
    static constexpr const char* kName = "mesh";
    static void FromJson(std::shared_ptr<Mesh>& v, const Json& j, const JsonPath& p, LoadContext& ctx);
    static Json ToJson(const std::shared_ptr<Mesh>& v);
    static void Copy(std::shared_ptr<Mesh>& d, const std::shared_ptr<Mesh>& s, const CloneContext&) { d = s; }
};

// A texture: a path relative to content/ (no "..", not absolute), or null for none.
template <>
struct FieldTraits<std::shared_ptr<Texture>> {
    static constexpr const char* kName = "texture";
    static void FromJson(std::shared_ptr<Texture>& v, const Json& j, const JsonPath& p, LoadContext& ctx);
    static Json ToJson(const std::shared_ptr<Texture>& v);
    static void Copy(std::shared_ptr<Texture>& d, const std::shared_ptr<Texture>& s, const CloneContext&) {
        d = s;
    }
};

// {"name": ..., "color": [r, g, b, a], "useVertexColors": bool, "texture": path, "unlit": bool}
void Describe(FieldTable<Material>& t);

}  // namespace engine
