/*
 * Keeps track of the enabled renderers and lights, and registers the render components with their
 * fields. Enabling adds a component to its list and disabling takes it out, so drawing code can
 * ask Enabled and Light::Active without searching the scene.
 */
#include "engine/render/MeshRenderer.h"

#include <vector>

#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"
#include "engine/InstanceList.h"
#include "engine/Transform.h"
#include "engine/render/CameraComponent.h"
#include "engine/render/RenderFields.h"

namespace engine {

namespace {
std::vector<Light*>& Lights() {
    // Built on first use, so it does not depend on the order in which static objects are
    // initialised.
    static std::vector<Light*> list;
    return list;
}
}  // namespace

Mesh& MeshRenderer::EditableMesh() {
    if (!mesh) {
        mesh = std::make_shared<Mesh>(GetGameObject().GetName());
        copiedFrom_ = mesh.get();
    } else if (copiedFrom_ != mesh.get()) {
        // The mesh may be shared, so it is copied once. Assigning another mesh later makes the
        // pointers differ, and the next call copies again.
        mesh = std::make_shared<Mesh>(*mesh);
        copiedFrom_ = mesh.get();
    }
    return *mesh;
}

void MeshRenderer::OnEnable() {
    List::Join(this);
}
void MeshRenderer::OnDisable() {
    List::Leave(this);
}
const std::vector<MeshRenderer*>& MeshRenderer::Enabled() {
    return List::Items();
}

void Light::OnEnable() {
    Lights().push_back(this);
}
void Light::OnDisable() {
    // Erasing keeps the order, so the light enabled next takes over; one that is enabled again
    // goes to the back.
    std::erase(Lights(), this);
}

Light* Light::Active() {
    for (Light* l : Lights())
        if (l->IsActiveAndEnabled()) return l;
    return nullptr;
}

Lighting Light::ToLighting() const {
    Lighting l;
    l.direction = GetTransform().Forward();
    // Alpha is dropped, as lighting uses only RGB.
    l.color = glm::vec3(color);
    l.intensity = intensity;
    l.ambient = glm::vec3(ambient);
    return l;
}

void RegisterRenderComponents() {
    RegisterComponent<CameraComponent>("Camera")
        .Field("orthographic", &CameraComponent::orthographic)
        .Field("fieldOfView", &CameraComponent::fieldOfView)
        .Field("orthographicSize", &CameraComponent::orthographicSize)
        .Field("nearClipPlane", &CameraComponent::nearClipPlane)
        .Field("farClipPlane", &CameraComponent::farClipPlane)
        .Field("backgroundColor", &CameraComponent::backgroundColor);
    RegisterComponent<MeshRenderer>("MeshRenderer")
        .Field("mesh", &MeshRenderer::mesh)
        .Field("material", &MeshRenderer::material);
    RegisterComponent<Light>("Light")
        .Field("color", &Light::color)
        .Field("intensity", &Light::intensity)
        .Field("ambient", &Light::ambient);
}

}  // namespace engine
