/*
 * Turns mesh and texture fields into JSON and back, and lists the fields of Material. Meshes are
 * stored by built-in name and textures by their path under the content folder. Loading goes
 * through shared caches, so fields that name the same thing get the same object, and saving a mesh
 * depends on finding that very object again.
 */
#include "engine/render/RenderFields.h"

#include <array>
#include <filesystem>
#include <map>

#include "engine/Engine.h"

namespace engine {

namespace {
constexpr std::array<PrimitiveType, 6> kPrimitives = {PrimitiveType::Sphere,   PrimitiveType::Capsule,
                                                      PrimitiveType::Cylinder, PrimitiveType::Cube,
                                                      PrimitiveType::Plane,    PrimitiveType::Quad};

std::array<std::shared_ptr<Mesh>, 6>& SharedMeshes() {
    static std::array<std::shared_ptr<Mesh>, 6> meshes;
    return meshes;
}
}  // namespace

std::shared_ptr<Mesh> SharedPrimitiveMesh(PrimitiveType type) {
    auto& slot = SharedMeshes()[static_cast<size_t>(type)];
    // Built on first request and then kept; every holder sees an edit made to it.
    if (!slot) slot = CreatePrimitiveMesh(type);
    return slot;
}

// Compares addresses, not shapes: a renderer's own copy of the cube gives -1.
int SharedPrimitiveIndex(const Mesh* mesh) {
    if (!mesh) return -1;
    for (size_t i = 0; i < SharedMeshes().size(); ++i)
        if (SharedMeshes()[i].get() == mesh) return static_cast<int>(i);
    return -1;
}

std::shared_ptr<Texture> LoadContentTexture(const std::string& relativePath) {
    // Weak pointers let a texture go with its last user; the next request loads it again. The key
    // is the path as written, so two spellings of one path are two entries.
    static std::map<std::string, std::weak_ptr<Texture>> cache;
    std::filesystem::path rel(relativePath);
    if (rel.empty() || rel.is_absolute())
        throw std::runtime_error("texture path '" + relativePath +
                                 "' must be relative to the content folder");
    // Compares whole path parts: "a/../b.png" is refused, while "a..b.png" is accepted.
    for (const auto& part : rel)
        if (part == "..")
            throw std::runtime_error("texture path '" + relativePath + "' leaves the content folder");
    if (auto it = cache.find(relativePath); it != cache.end())
        if (auto tex = it->second.lock()) return tex;
    Engine* e = Engine::TryInstance();
    // Without an engine the path is taken relative to the working directory.
    std::filesystem::path full = e ? e->ContentRoot() / rel : rel;
    auto tex = Texture::Load(full.string());
    tex->SetName(relativePath);  // scene files name it this way
    cache[relativePath] = tex;
    return tex;
}

void FieldTraits<std::shared_ptr<Mesh>>::FromJson(std::shared_ptr<Mesh>& v, const Json& j, const JsonPath& p,
                                                  LoadContext& ctx) {
    if (j.is_null()) {
        v.reset();
        return;
    }
    const char* expected = "a built-in mesh name (Cube, Sphere, Capsule, Cylinder, Plane, Quad) or null";
    if (!j.is_string()) ctx.Fail(p, expected);
    const std::string name = j.get<std::string>();
    // The match is exact, including case: "Cube" is found, "cube" is not.
    for (PrimitiveType t : kPrimitives)
        if (name == PrimitiveName(t)) {
            v = SharedPrimitiveMesh(t);
            return;
        }
    ctx.Fail(p, std::string(expected) + ", got \"" + name + "\"");
}

Json FieldTraits<std::shared_ptr<Mesh>>::ToJson(const std::shared_ptr<Mesh>& v) {
    int i = SharedPrimitiveIndex(v.get());
    if (i < 0) return nullptr;  // meshes made at run time are not written
    return PrimitiveName(static_cast<PrimitiveType>(i));
}

void FieldTraits<std::shared_ptr<Texture>>::FromJson(std::shared_ptr<Texture>& v, const Json& j,
                                                     const JsonPath& p, LoadContext& ctx) {
    if (j.is_null()) {
        v.reset();
        return;
    }
    if (!j.is_string()) ctx.Fail(p, "a texture path relative to the content folder, or null");
    try {
        v = LoadContentTexture(j.get<std::string>());
    } catch (const std::exception& e) {
        ctx.Fail(p, std::string("a readable image file (") + e.what() + ")");
    }
}

Json FieldTraits<std::shared_ptr<Texture>>::ToJson(const std::shared_ptr<Texture>& v) {
    if (!v) return nullptr;
    // For a texture from LoadContentTexture the name is its relative path, so it can be loaded
    // back.
    return v->GetName();
}

void Describe(FieldTable<Material>& t) {
    t.Add("name", &Material::name);
    t.Add("color", &Material::color);
    t.Add("useVertexColors", &Material::useVertexColors);
    t.Add("texture", &Material::texture);
    t.Add("unlit", &Material::unlit);
}

}  // namespace engine
