/*
 * Implements a tree of transforms that store local position, rotation and scale. World values are
 * not cached: each query walks the parent chain and combines the local ones, so its cost grows
 * with depth and a changed parent shows at once. World setters convert into the parent's space and
 * store the local result. Parent and child links are kept on both sides and must change together.
 */
#include "engine/Transform.h"

#include <algorithm>
#include <cstddef>
#include <stdexcept>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

#include "engine/BlockPool.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Lifecycle.h"

namespace engine {

namespace {

// Transforms of their own pool: one object's rig lies in a few pages, in creation order. It lives for the
// program's life, since transforms may be freed during static destruction.
BlockPool& TransformPool() {
    static BlockPool* pool = new BlockPool;
    return *pool;
}

}  // namespace

// Blocks of the pool follow one another from a slab's aligned start, so whole-line blocks keep every
// transform's pose (its last 48 bytes) in one line.
static_assert((sizeof(Transform) + BlockPool::kGrain) % 64 == 0,
              "a pooled transform and its 16-byte header should fill whole cache lines");

// A derived class of another size goes to the global heap. The delete below must use the same size
// test, so that each block returns to where it came from.
void* Transform::operator new(std::size_t size) {
    return size == sizeof(Transform) ? TransformPool().Allocate(size) : ::operator new(size);
}

void Transform::operator delete(void* block, std::size_t size) noexcept {
    if (!block) return;
    if (size == sizeof(Transform))
        TransformPool().Free(block);
    else
        ::operator delete(block);
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    Lifecycle::Instance().SetParent(*this, parent, worldPositionStays);
}

Transform& Transform::GetChild(std::size_t index) const {
    if (index >= children_.size())
        throw std::out_of_range("Transform::GetChild: expected an index below the " +
                                std::to_string(children_.size()) + " children of '" + GetName() + "', got " +
                                std::to_string(index));
    return *children_[index];
}

// A linear search among the parent's children; a root reports 0.
std::size_t Transform::GetSiblingIndex() const noexcept {
    if (!parent_) return 0;
    const auto& s = parent_->children_;
    return static_cast<std::size_t>(std::find(s.begin(), s.end(), this) - s.begin());
}

void Transform::SetSiblingIndex(std::size_t index) {
    if (!parent_) return;
    auto& s = parent_->children_;
    // Removed first, so the index counts positions among the other siblings: moving A to 1 in A,
    // B, C gives B, A, C. Too large an index puts it last.
    s.erase(std::find(s.begin(), s.end(), this));
    s.insert(s.begin() + static_cast<std::ptrdiff_t>(std::min(index, s.size())), this);
}

Transform& Transform::GetRoot() noexcept {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return *t;
}

// The walk starts at this transform, so it counts as a child of itself.
bool Transform::IsChildOf(const Transform& ancestor) const noexcept {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &ancestor) return true;
    return false;
}

// Follows one name per path part through direct children: "Arm/Hand" takes the first child named
// "Arm", then looks for "Hand" below it, without trying a second "Arm". An empty path returns this
// transform.
Transform* Transform::Find(std::string_view path) const {
    const Transform* cur = this;
    while (!path.empty()) {
        const auto slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (const Transform* c : cur->children_)
            if (c->GetName() == part) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        cur = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Transform*>(cur);
}

// Does not unlink the child from a former parent, so it must be detached beforehand.
void Transform::AttachChild(Transform& child, std::size_t index) {
    child.parent_ = this;
    children_.insert(children_.begin() + static_cast<std::ptrdiff_t>(std::min(index, children_.size())),
                     &child);
}

void Transform::DetachChild(Transform& child) noexcept {
    auto it = std::find(children_.begin(), children_.end(), &child);
    if (it != children_.end()) children_.erase(it);
    child.parent_ = nullptr;
}

// The angles are derived from the quaternion and may differ from those set while meaning the same
// rotation: y = 120 reads back as y = 60 with x and z turned by 180.
glm::vec3 Transform::GetLocalEulerAngles() const {
    return glm::degrees(glm::eulerAngles(localRotation_));
}

void Transform::SetLocalEulerAngles(const glm::vec3& degrees) {
    localRotation_ = glm::normalize(glm::quat(glm::radians(degrees)));
}

// Scale applies first, then rotation, then translation. With scale 2, 90 degrees about z and
// position (5, 0, 0), the point (1, 0, 0) becomes (2, 0, 0), (0, 2, 0) and finally (5, 2, 0).
glm::mat4 Transform::GetLocalMatrix() const {
    glm::mat4 m = glm::translate(glm::mat4(1.0f), localPosition_);
    m *= glm::toMat4(localRotation_);
    return glm::scale(m, localScale_);
}

glm::mat4 Transform::GetLocalToWorldMatrix() const {
    glm::mat4 m = GetLocalMatrix();
    // Each ancestor multiplies from the left, since its matrix applies after those below it.
    for (const Transform* p = parent_; p; p = p->parent_) m = p->GetLocalMatrix() * m;
    return m;
}

// Needs a non-zero scale on each axis along the whole chain, or the matrix has no inverse.
glm::mat4 Transform::GetWorldToLocalMatrix() const {
    return glm::inverse(GetLocalToWorldMatrix());
}

glm::vec3 Transform::GetPosition() const {
    if (!parent_) return localPosition_;
    return glm::vec3(parent_->GetLocalToWorldMatrix() * glm::vec4(localPosition_, 1.0f));
}

void Transform::SetPosition(const glm::vec3& p) {
    // Under an unrotated parent at (10, 0, 0) with scale 2, world (14, 0, 0) is stored as local
    // (2, 0, 0).
    localPosition_ = parent_ ? glm::vec3(parent_->GetWorldToLocalMatrix() * glm::vec4(p, 1.0f)) : p;
}

glm::quat Transform::GetRotation() const {
    glm::quat r = localRotation_;
    for (const Transform* p = parent_; p; p = p->parent_) r = p->localRotation_ * r;
    return r;
}

void Transform::SetRotation(const glm::quat& r) {
    // Undoes the parent's rotation so that GetRotation yields r again; normalizing keeps rounding
    // errors from building up.
    localRotation_ = glm::normalize(parent_ ? glm::inverse(parent_->GetRotation()) * r : r);
}

void Transform::SetPositionAndRotation(const glm::vec3& p, const glm::quat& r) {
    SetPosition(p);
    SetRotation(r);
}

glm::vec3 Transform::GetEulerAngles() const {
    return glm::degrees(glm::eulerAngles(GetRotation()));
}

void Transform::SetEulerAngles(const glm::vec3& degrees) {
    SetRotation(glm::quat(glm::radians(degrees)));
}

// Multiplies scales per axis and ignores rotations, so it is inexact when a rotated child sits
// under a non-uniform scale.
glm::vec3 Transform::GetLossyScale() const {
    glm::vec3 s = localScale_;
    for (const Transform* p = parent_; p; p = p->parent_) s *= p->localScale_;
    return s;
}

glm::vec3 Transform::TransformPoint(const glm::vec3& p) const {
    return glm::vec3(GetLocalToWorldMatrix() * glm::vec4(p, 1.0f));
}

glm::vec3 Transform::InverseTransformPoint(const glm::vec3& p) const {
    return glm::vec3(GetWorldToLocalMatrix() * glm::vec4(p, 1.0f));
}

// Applies rotation without scale or position, so the vector keeps its length.
glm::vec3 Transform::TransformDirection(const glm::vec3& d) const {
    return GetRotation() * d;
}

glm::vec3 Transform::InverseTransformDirection(const glm::vec3& d) const {
    return glm::inverse(GetRotation()) * d;
}

glm::vec3 Transform::Forward() const {
    return GetRotation() * glm::vec3(0, 0, 1);
}
glm::vec3 Transform::Right() const {
    return GetRotation() * glm::vec3(1, 0, 0);
}
glm::vec3 Transform::Up() const {
    return GetRotation() * glm::vec3(0, 1, 0);
}

void Transform::Rotate(const glm::vec3& localEulerDegrees) {
    // Multiplying on the right turns about the transform's own axes; on the left it would turn
    // about the parent's.
    localRotation_ = glm::normalize(localRotation_ * glm::quat(glm::radians(localEulerDegrees)));
}

void Transform::LookAt(const glm::vec3& worldTarget, const glm::vec3& worldUp) {
    const glm::vec3 dir = worldTarget - GetPosition();
    // A target at the transform's own position gives no direction to normalize, so the rotation
    // stays.
    if (glm::length(dir) < 1e-6f) return;
    // The left-handed form maps +z onto the direction, matching Forward().
    SetRotation(glm::quatLookAtLH(glm::normalize(dir), worldUp));
}

}  // namespace engine
