#pragma once

// Groups the frame's 3D draw list into instanced draw calls: one call per mesh and texture, each instance
// carrying its own transform, colour and material flags.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace engine {

class Shader;

// Order rules: the list is drawn in submission order, except that within a run of opaque items (colour alpha
// 1, no texture, no translucent vertex colour in use) each mesh and texture's items are one call, the calls
// in the order of their first item and instances in submission order; the depth test sorts them. A blended
// item keeps its place (it writes depth, so what follows it may hide behind it); neighbouring blended items
// with the same mesh and texture share a call.
//
// Cost rules, for a software rasteriser's sake, none of which changes what is seen: opaque calls draw without
// blending; opaque items of a closed mesh skip the faces turned away (a mirrored transform and one that is
// not mirrored are separate calls); an item whose mesh has a stand-in and covers fewer pixels across than the
// stand-in's limit draws the stand-in.
class InstanceBatcher {
public:
    // Needs a current GL context; without one (null mode) Add only collects and Draw draws nothing.
    explicit InstanceBatcher(bool withGl);
    ~InstanceBatcher();
    InstanceBatcher(const InstanceBatcher&) = delete;
    InstanceBatcher& operator=(const InstanceBatcher&) = delete;

    // The material's settings are copied; the mesh and the texture must live until Draw returns.
    void Add(const Mesh& mesh, const glm::mat4& model, const Material& material);
    size_t size() const { return items_.size(); }
    void Clear();

    // Picks stand-ins by the items' size through vp on a viewport of that many pixels, sorts the items into
    // calls and returns the calls' meshes, for uploading before Draw.
    const std::vector<const Mesh*>& Prepare(const glm::mat4& vp, glm::ivec2 viewport);
    // Draws the prepared calls through vp with the scene's light (the meshes' GPU copies must be current) and
    // clears the list. Returns the number of draw calls.
    int Draw(const glm::mat4& vp, const Lighting& lighting);
    // Triangles the last Draw submitted (instances times their mesh's triangles, before any are culled).
    int GetDrawnTriangles() const { return drawnTriangles_; }

private:
    // Points the bound vertex array's instance attributes at the buffer, from instance firstInstance on.
    static void BindInstanceAttributes(unsigned instanceBuffer, std::size_t firstInstance);
    // Which faces a call draws: all of them, or the front ones only, with front clockwise or (mirrored)
    // counter-clockwise on screen.
    enum class Faces : uint8_t { Both, FrontClockwise, FrontCounterClockwise };
    struct Item {
        const Mesh* mesh;
        const Texture* texture;
        glm::mat4 model;
        glm::vec4 color;
        bool vertexColors;
        bool unlit;
        bool blended;
        bool mirrored;  // the model turns the mesh inside out (negative determinant)
        Faces faces;    // set by Prepare
    };
    struct Call {
        const Mesh* mesh;
        const Texture* texture;
        uint32_t first;  // into the instance data
        uint32_t count;
        bool blended;
        Faces faces;
    };
    // The pixels across the screen a mesh of these bounds covers through mvp (its bounds' longest axis), 0
    // when its centre is not in front of the camera.
    static float PixelsAcross(const Bounds& bounds, const glm::mat4& mvp, glm::ivec2 viewport);
    // Whether the box reaches the near plane or behind it (the camera may be inside).
    static bool ReachesNearPlane(const Bounds& bounds, const glm::mat4& mvp);
    // Per instance, as the vertex shader reads it.
    struct Instance {
        glm::vec4 mvp[4];
        glm::vec4 color;
        glm::vec4 normal[3];  // normal matrix columns; w of the first two: vertex colours, unlit
    };
    static bool Translucent(const Mesh& mesh);

    std::unique_ptr<Shader> shader_;
    unsigned buffer_ = 0;
    uint64_t context_ = 0;  // GlContext generation of buffer_
    std::size_t bufferBytes_ = 0;
    int drawnTriangles_ = 0;
    std::vector<Item> items_;
    std::vector<uint32_t> order_;  // item indices in drawing order
    std::vector<uint32_t> scratch_;
    std::vector<Call> calls_;
    std::vector<const Mesh*> meshes_;
    std::vector<Instance> instances_;
};

}  // namespace engine
