#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "engine/Component.h"
#include "engine/InstanceList.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace engine {

// Draws a mesh with a material at its object's transform (registered as "MeshRenderer", fields "mesh" and
// "material"). `mesh` may be shared: a built-in mesh named in a scene file is one instance for all renderers,
// so edit a copy (EditableMesh) unless every user should change.
class MeshRenderer : public Component {
public:
    std::shared_ptr<Mesh> mesh;
    Material material;

    // Gives this renderer its own copy of the mesh (made once) and returns it.
    Mesh& EditableMesh();

    void OnEnable() override;
    void OnDisable() override;

    // Every enabled renderer, in the order they were enabled.
    static const std::vector<MeshRenderer*>& Enabled();

private:
    const Mesh* copiedFrom_ = nullptr;
    // Place in the enabled list. A board has thousands of renderers, so disabling one leaves a hole (O(1)):
    // erasing made every dog that left, and every level unload, quadratic.
    std::size_t listIndex_ = static_cast<std::size_t>(-1);
    using List = InstanceList<MeshRenderer, &MeshRenderer::listIndex_>;
};

// The scene's directional light (registered as "Light"): shines along its object's forward axis (+Z) with
// color x intensity; ambient lights every surface.
class Light : public Component {
public:
    glm::vec4 color{1.0f};
    float intensity = 1.0f;
    glm::vec4 ambient{0.25f, 0.25f, 0.25f, 1.0f};

    void OnEnable() override;
    void OnDisable() override;
    // The first enabled light on an active object, or null.
    static Light* Active();
    Lighting ToLighting() const;
};

// Registers Camera, MeshRenderer and Light with the component registry (idempotent).
void RegisterRenderComponents();

}  // namespace engine
