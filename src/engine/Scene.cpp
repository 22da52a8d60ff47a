/*
 * Counts, lists and compacts the objects of a scene, whose array can contain empty slots until
 * Compact closes them.
 */
#include "engine/Scene.h"

#include <algorithm>

#include "engine/GameObject.h"

namespace engine {

Scene::Scene(std::string name, std::string path, int buildIndex)
    : name_(std::move(name)), path_(std::move(path)), buildIndex_(buildIndex) {}

// Defined here because destroying the owned objects needs the complete GameObject type.
Scene::~Scene() = default;

std::size_t Scene::ObjectCount() const noexcept {
    return objects_.size() - holes_;
}

void Scene::GetRootGameObjects(std::vector<GameObject*>& out) const {
    out.clear();
    for (const auto& o : objects_)
        if (o && o->GetTransform().GetParent() == nullptr) out.push_back(o.get());
}

void Scene::Compact() {
    if (holes_ == 0) return;
    std::size_t j = 0;
    for (std::size_t i = 0; i < objects_.size(); ++i) {
        if (objects_[i]) {
            // Moves objects down in order and renews their stored index: [A, empty, B] becomes [A,
            // B], with B's index going from 2 to 1.
            if (i != j) objects_[j] = std::move(objects_[i]);
            objects_[j]->sceneIndex_ = j;
            ++j;
        }
    }
    objects_.resize(j);
    holes_ = 0;
}

}  // namespace engine
