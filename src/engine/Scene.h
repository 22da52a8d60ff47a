#pragma once

// Scene: the objects of one loaded scene, in load order.

#include <memory>
#include <string>
#include <vector>

namespace engine {

class GameObject;

// The objects of one loaded scene, in load order. Owned by the engine.
class Scene {
public:
    Scene(std::string name, std::string path, int buildIndex);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& GetName() const noexcept { return name_; }
    const std::string& GetPath() const noexcept { return path_; }
    int GetBuildIndex() const noexcept { return buildIndex_; }
    // Components of a running scene get callbacks; a scene being built or holding templates does not run.
    bool IsRunning() const noexcept { return running_; }
    std::size_t ObjectCount() const noexcept;
    void GetRootGameObjects(std::vector<GameObject*>& out) const;
    // Every object, in scene order (parents are not necessarily before children).
    template <class F>
    void ForEachObject(F&& f) const {
        for (const auto& o : objects_)
            if (o) f(*o);
    }

private:
    friend class Lifecycle;
    friend class GameObject;
    friend class SceneManager;
    friend class SceneManagerState;
    friend class Engine;
    void Compact();

    std::string name_;
    std::string path_;
    int buildIndex_;
    bool running_ = false;
    std::size_t holes_ = 0;
    std::vector<std::unique_ptr<GameObject>> objects_;
};

}  // namespace engine
