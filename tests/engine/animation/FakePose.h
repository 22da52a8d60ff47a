/*
 * Stands in for a scene hierarchy by keeping a flat list of children. A path is turned into an
 * index once by FindChild, and the getters and setters then work on that index without a range
 * check.
 */
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/animation/PoseTarget.h"

// A pose target of named children with plain values, for checking what an animator wrote.
struct FakePose : engine::PoseTarget {
    struct Child {
        std::string path;
        glm::vec3 position{0.0f};
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
        glm::vec3 scale{1.0f};
    };
    // A child's index is its handle, so the list must not be reordered while an animator is bound.
    std::vector<Child> children;

    explicit FakePose(std::vector<std::string> paths) {
        for (auto& p : paths) children.push_back(Child{p});
    }
    // The path must exist: a miss gives -1, which becomes a huge index.
    Child& operator[](const std::string& path) { return children[static_cast<std::size_t>(FindChild(path))]; }

    // With duplicate paths the first one wins.
    int FindChild(const std::string& path) override {
        for (std::size_t i = 0; i < children.size(); ++i)
            if (children[i].path == path) return static_cast<int>(i);
        return -1;
    }
    glm::vec3 GetLocalPosition(int c) override { return children[static_cast<std::size_t>(c)].position; }
    glm::quat GetLocalRotation(int c) override { return children[static_cast<std::size_t>(c)].rotation; }
    glm::vec3 GetLocalScale(int c) override { return children[static_cast<std::size_t>(c)].scale; }
    void SetLocalPosition(int c, const glm::vec3& v) override {
        children[static_cast<std::size_t>(c)].position = v;
    }
    void SetLocalRotation(int c, const glm::quat& v) override {
        children[static_cast<std::size_t>(c)].rotation = v;
    }
    void SetLocalScale(int c, const glm::vec3& v) override {
        children[static_cast<std::size_t>(c)].scale = v;
    }
};
