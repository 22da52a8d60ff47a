/*
 * Runs a peeling effect made of a turning object, a knife, a ribbon and a clone that collects the
 * cut triangles. The two Awake methods prepare the meshes: clones lose their triangles, while peel
 * objects store a copy of theirs and fill an empty mesh collider. MouseAtMesh presses in the
 * vertices near the knife and rebuilds the ribbon from the knife positions gathered so far.
 * RayCastMesh lets the pointer cut single triangles, which it presses in and adds to the clone, so
 * clones must be emptied before the first cut.
 */
#include "game/peel/MouseAtSystem.h"

#include <cstdint>
#include <string>
#include <vector>

#include <glm/geometric.hpp>

#include "ecs/World.h"
#include "ecs_bridge/EntityAccessors.h"
#include "ecs_bridge/TransformComp.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/input/Input.h"
#include "engine/input/InputSubsystem.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/CameraComponent.h"
#include "engine/render/MeshRenderer.h"
#include "game/peel/PeelComponents.h"
#include "game/peel/PeelRibbon.h"
#include "game/peel/PeelSerialized.h"

namespace game {
namespace {

// Scales the normal, so the distance moved is 0.1 only for a normal of length 1 that lies in the
// xy plane.
constexpr float kPress = 0.1f;
constexpr float kRayLength = 1000.0f;
const glm::vec4 kRed(1.0f, 0.0f, 0.0f, 1.0f);

// Scratch arrays reused from frame to frame, so a steady frame takes no new blocks for them.
struct Scratch {
    std::vector<glm::vec3> world;
    std::vector<glm::vec3> normals;
    std::vector<glm::vec4> colors;
    std::vector<glm::vec3> ribbon;
    std::vector<std::uint32_t> ribbonIndices;
};
// All entities share this one set, so each must finish with its contents before the next one
// starts.
Scratch& Buffers() {
    static Scratch scratch;
    return scratch;
}

// The object's own copy of its mesh (built-in meshes are shared), or nullptr without a renderer.
engine::Mesh* EditableMeshOf(engine::GameObject* go) {
    if (go == nullptr) return nullptr;
    auto* renderer = go->GetComponent<engine::MeshRenderer>();
    return renderer != nullptr ? &renderer->EditableMesh() : nullptr;
}

// Used for error messages only; an entity without an object shows as "?".
std::string NameOf(kel::Entity entity) {
    engine::GameObject* go = kel::GetGameObject(entity);
    return go != nullptr ? go->GetName() : std::string("?");
}

void TurnAboutZ(engine::Transform& t, float degrees) {
    t.SetEulerAngles(t.GetEulerAngles() + glm::vec3(0.0f, 0.0f, degrees));
}

// Presses a point inwards along n in x and y only.
glm::vec3 Pressed(glm::vec3 p, glm::vec3 n) {
    return {p.x - kPress * n.x, p.y - kPress * n.y, p.z};
}

}  // namespace

// Hides each clone by taking its triangles away. The vertices stay, so the indices that
// RayCastMesh adds later still find their corners.
void MouseAtSystem::PeelCloneAwake() {
    Q().For<PeelCloneComp>([](kel::Entity entity, PeelCloneComp& clone) {
        engine::Mesh* mesh = EditableMeshOf(kel::GetGameObject(entity));
        if (mesh == nullptr) {
            engine::Log::Error(
                "[MouseAtSystem] {}: PeelCloneSerialized: expected a MeshRenderer on the object",
                NameOf(entity));
            return;
        }
        // The copy has to be taken before the next line empties the mesh.
        clone.filled.assign(mesh->GetTriangles().begin(), mesh->GetTriangles().end());
        mesh->SetTriangles({});
    });
}

void MouseAtSystem::PeelObjectAwake() {
    Q().For<PeelTestComp>([](kel::Entity entity, PeelTestComp& peel) {
        // An invalid setting is reported but does not stop the preparation below.
        if (const std::string problem = ValidatePeel(peel); !problem.empty())
            engine::Log::Error("[MouseAtSystem] {}: PeelTestSerialized.{}", NameOf(entity), problem);
        engine::GameObject* go = kel::GetGameObject(entity);
        engine::Mesh* mesh = EditableMeshOf(go);
        if (mesh == nullptr) {
            engine::Log::Error(
                "[MouseAtSystem] {}: PeelTestSerialized: expected a MeshRenderer on the object",
                NameOf(entity));
            return;
        }
        // RayCastMesh overwrites entries of this copy with -1 as it cuts; the mesh's own index
        // list stays whole.
        peel.cutTriangles.assign(mesh->GetTriangles().begin(), mesh->GetTriangles().end());
        // The pointer cut finds the object through its mesh collider, which shares the object's mesh.
        if (auto* collider = go->GetComponent<engine::MeshCollider>();
            collider != nullptr && !collider->HasMesh())
            collider->SetMesh(mesh->GetVertices(), mesh->GetTriangles());
    });
}

// Works in world space: the vertices are transformed out, pressed where the knife reaches them,
// and transformed back at the end. The object turns before that and not in between, so vertices
// out of reach return to their old local place apart from rounding.
void MouseAtSystem::MouseAtMesh() {
    const float dt = engine::Time::DeltaTime();
    Scratch& s = Buffers();
    Q().For<PeelTestComp, kel::TransformComp>(
        [&](kel::Entity entity, PeelTestComp& peel, kel::TransformComp& t) {
            engine::Transform* transform = t.transform.Get();
            if (transform == nullptr) return;
            const float turn = dt * peel.rotationSpeed;
            TurnAboutZ(*transform, turn);
            // The clone turns by the same angle, which keeps the cut pieces in step with the
            // object.
            if (engine::GameObject* clone = peel.peelClone.Get()) TurnAboutZ(clone->GetTransform(), turn);

            engine::GameObject* knife = peel.knife.Get();
            engine::Mesh* mesh = EditableMeshOf(kel::GetGameObject(entity));
            // Comes after the turn, so an object without a knife or a mesh still rotates.
            if (knife == nullptr || mesh == nullptr) return;
            const glm::vec3 knifeAt = knife->GetTransform().GetPosition();
            // The knife's local y scale serves as the radius of its sphere of influence, compared
            // with world distances below.
            const float reach = knife->GetTransform().GetLocalScale().y;

            const std::vector<glm::vec3>& local = mesh->GetVertices();
            const std::vector<glm::vec3>& normals = mesh->GetNormals();
            const std::size_t n = local.size();
            s.world.resize(n);
            s.normals.resize(n);
            // Cleared every frame, so red marks only the vertices pressed in this frame.
            s.colors.assign(n, glm::vec4(0.0f));
            for (std::size_t i = 0; i < n; ++i) {
                s.world[i] = transform->TransformPoint(local[i]);
                // As points, not as directions: the press follows the object's position and scale too.
                s.normals[i] = i < normals.size() ? transform->TransformPoint(normals[i]) : glm::vec3(0.0f);
            }

            float largest = -1.0f;
            float smallest = 1.0f;
            int top = -1;
            int bottom = -1;
            for (std::size_t i = 0; i < n; ++i) {
                if (glm::distance(s.world[i], knifeAt) > reach) continue;
                const float diff = knifeAt.z - s.world[i].z;
                // Heights relative to the knife feed only the debug trace below. For differences
                // 0.2, 0.5 and 0.1 the second vertex ends as top and the third as bottom. A single
                // vertex in reach leaves one of the two at -1, and nothing is logged.
                if (diff >= largest) {
                    largest = diff;
                    top = static_cast<int>(i);
                } else if (diff <= smallest) {
                    smallest = diff;
                    bottom = static_cast<int>(i);
                }
                // Count and points grow together, one entry per pressed vertex, and carry over to
                // later frames. Three vertices in reach add the same knife position three times.
                ++peel.peelLength;
                peel.peelPoints.push_back(knifeAt);
                s.world[i] = Pressed(s.world[i], s.normals[i]);
                s.colors[i] = kRed;
            }
            if (top >= 0 && bottom >= 0) {
                // A trace for whoever tunes the knife; debug level keeps it off the console.
                engine::Log::Debug("{}/{}", top, bottom);
                engine::Log::Debug("{}", largest - smallest);
            }

            // Also runs when no vertex was in reach, so the ribbon still moves along with the
            // knife.
            PeelRibbon::Build(peel.peelLength, peel.peelPoints, peel.testAngle, s.ribbon, s.ribbonIndices);
            if (engine::GameObject* ribbon = peel.peel.Get()) {
                ribbon->GetTransform().SetPosition(knifeAt);
                if (engine::Mesh* ribbonMesh = EditableMeshOf(ribbon)) {
                    ribbonMesh->SetVertices(s.ribbon);
                    ribbonMesh->SetTriangles(s.ribbonIndices);
                }
            }

            std::vector<glm::vec3>& out = mesh->EditVertices();
            for (std::size_t i = 0; i < n; ++i) out[i] = transform->InverseTransformPoint(s.world[i]);
            mesh->RecalculateBounds();
            mesh->EditColors().assign(s.colors.begin(), s.colors.end());
            mesh->MarkModified();
        });
}

void MouseAtSystem::RayCastMesh() {
    engine::CameraComponent* camera = engine::CameraComponent::GetMain();
    if (camera == nullptr) return;
    const engine::Input& input = engine::InputSubsystem::Active();
    Q().For<PeelTestComp>([&](kel::Entity entity, PeelTestComp& peel) {
        const engine::Ray ray = camera->ScreenPointToRay(input.MousePosition());
        engine::RaycastHit hit;
        // A miss, a collider of another kind or an outdated triangle index each end the work for
        // this entity without any change.
        if (!engine::Physics::Raycast(ray.origin, ray.direction, hit, kRayLength)) return;
        auto* collider = dynamic_cast<engine::MeshCollider*>(hit.collider);
        if (collider == nullptr || !collider->HasMesh()) return;
        engine::GameObject& hitObject = collider->GetGameObject();
        engine::Mesh* mesh = EditableMeshOf(&hitObject);
        if (mesh == nullptr || hit.triangleIndex < 0) return;
        const std::vector<std::uint32_t>& triangles = mesh->GetTriangles();
        // Three indices make a triangle, so triangle 5 occupies entries 15 to 17.
        const auto first = static_cast<std::size_t>(hit.triangleIndex) * 3;
        if (first + 2 >= triangles.size()) return;  // the collider is older than the mesh
        const std::uint32_t i0 = triangles[first];
        const std::uint32_t i1 = triangles[first + 1];
        const std::uint32_t i2 = triangles[first + 2];
        const engine::Transform& at = hitObject.GetTransform();
        // Read before the corner is pressed in; the clone is placed from this position at the end.
        const glm::vec3 w0 = at.TransformPoint(mesh->GetVertices()[i0]);

        if (!input.GetMouseButton(0)) return;
        if (i1 >= peel.cutTriangles.size() || peel.cutTriangles[i1] == -1) return;
        peel.cutTriangles[i1] = -1;

        const std::vector<glm::vec3>& normals = mesh->GetNormals();
        std::vector<glm::vec3>& vertices = mesh->EditVertices();
        // This press happens in the mesh's local space with the normals as directions, unlike the
        // one in MouseAtMesh.
        for (const std::uint32_t i : {i0, i1, i2})
            vertices[i] = Pressed(vertices[i], i < normals.size() ? normals[i] : glm::vec3(0.0f));
        mesh->MarkModified();

        engine::GameObject* clone = peel.peelClone.Get();
        if (engine::Mesh* cloneMesh = EditableMeshOf(clone)) {
            // The indices come from the object's mesh, so the clone needs matching vertices; all
            // three are checked before any is added.
            if (i0 < cloneMesh->GetVertexCount() && i1 < cloneMesh->GetVertexCount() &&
                i2 < cloneMesh->GetVertexCount()) {
                std::vector<std::uint32_t> grown = cloneMesh->GetTriangles();
                // The triangle goes in twice with opposite winding, so the piece shows from both
                // sides even when back faces are culled.
                grown.insert(grown.end(), {i0, i1, i2, i1, i0, i2});
                cloneMesh->SetTriangles(std::move(grown));
            } else {
                engine::Log::Error(
                    "[MouseAtSystem] {}: peelClone: its mesh has {} vertices, fewer than the cut "
                    "triangle's ({}, {}, {}) need",
                    NameOf(entity), cloneMesh->GetVertexCount(), i0, i1, i2);
            }
        }
        // The collider shares the mesh: it takes the pressed triangle and the normals follow the new shape.
        mesh->RecalculateNormals();
        collider->SetMesh(mesh->GetVertices(), mesh->GetTriangles());
        if (clone != nullptr) clone->GetTransform().SetPosition(w0 + glm::vec3(0.5f, 0.5f, 0.0f));
    });
}

}  // namespace game
