#pragma once

// Scene-object helpers: the rectangle transform of an object, and setting a layer on a whole subtree.

namespace engine {
class GameObject;
class RectTransform;
}  // namespace engine

namespace kel {

struct GameObjectExtensions {
    // The object's transform as a rectangle transform; nullptr for an object outside the widget toolkit.
    static engine::RectTransform* KelRectTransform(engine::GameObject& go);
    // Sets the layer of the object and of all its descendants, depth-first (std::out_of_range outside
    // 0..31, before anything changes).
    static void KelSetLayerApplyToChildren(engine::GameObject& go, int layer);
};

}  // namespace kel
