#include "engine/render/MeshRenderer.h"

#include <vector>

#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/render/CameraComponent.h"
#include "engine/render/RenderFields.h"

namespace engine {

namespace {
// Enabled renderers in enabling order. A disabled one leaves a hole that is closed up later (on the next
// read, or once holes are half the list), so disabling is O(1): erasing from a board's thousands of renderers
// made every dog that left, and every level unload, quadratic.
struct RendererList {
    std::vector<MeshRenderer*> items;
    std::size_t holes = 0;
};
RendererList& Renderers() {
    static RendererList list;
    return list;
}
std::vector<Light*>& Lights() {
    static std::vector<Light*> list;
    return list;
}
}  // namespace

Mesh& MeshRenderer::EditableMesh() {
    if (!mesh) {
        mesh = std::make_shared<Mesh>(GetGameObject().GetName());
        copiedFrom_ = mesh.get();
    } else if (copiedFrom_ != mesh.get()) {
        mesh = std::make_shared<Mesh>(*mesh);
        copiedFrom_ = mesh.get();
    }
    return *mesh;
}

void MeshRenderer::OnEnable() {
    RendererList& list = Renderers();
    listIndex_ = list.items.size();
    list.items.push_back(this);
}
void MeshRenderer::OnDisable() {
    RendererList& list = Renderers();
    if (listIndex_ >= list.items.size() || list.items[listIndex_] != this) return;
    list.items[listIndex_] = nullptr;
    listIndex_ = kNotListed;
    if (++list.holes * 2 > list.items.size()) CloseHoles();
}
void MeshRenderer::CloseHoles() {
    RendererList& list = Renderers();
    std::size_t out = 0;
    for (MeshRenderer* r : list.items) {
        if (!r) continue;
        r->listIndex_ = out;
        list.items[out++] = r;
    }
    list.items.resize(out);
    list.holes = 0;
}
const std::vector<MeshRenderer*>& MeshRenderer::Enabled() {
    if (Renderers().holes != 0) CloseHoles();
    return Renderers().items;
}

void Light::OnEnable() {
    Lights().push_back(this);
}
void Light::OnDisable() {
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
