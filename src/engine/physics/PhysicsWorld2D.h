#pragma once

// A 2D rigid-body world in the x-y plane over Box2D: bodies, box and circle shapes, sensors (triggers), and
// contact and trigger events that begin, stay and end, delivered after each step to both sides.

#include <cstdint>
#include <functional>
#include <memory>
#include <span>

#include <glm/vec2.hpp>

#include "engine/physics/Collision2D.h"

namespace engine {

// Ids are never reused within one world.
enum class Body2DId : std::uint32_t { None = 0 };
enum class Shape2DId : std::uint32_t { None = 0 };

enum class Body2DType : std::int32_t { Dynamic = 0, Kinematic = 1, Static = 2 };

struct Body2DDesc {
    glm::vec2 position{0.0f};
    float angle = 0.0f;  // radians, counter-clockwise
    Body2DType type = Body2DType::Dynamic;
    float gravityScale = 1.0f;
    bool fixedRotation = false;
};

struct Shape2DDesc {
    enum class Kind { Box, Circle };
    Kind kind = Kind::Box;
    glm::vec2 center{0.0f};  // in the frame of the body (or of the static shape's pose)
    glm::vec2 size{1.0f};    // box: full width and height
    float radius = 0.5f;     // circle
    bool isTrigger = false;
    float density = 1.0f;
};

// One side of a contact: `self` receives, `other` is the party it touches.
struct Contact2DEvent {
    Shape2DId self = Shape2DId::None;
    Shape2DId other = Shape2DId::None;
    Body2DId selfBody = Body2DId::None;
    Body2DId otherBody = Body2DId::None;
    bool trigger = false;  // one of the two is a trigger: an overlap, no points
    std::span<const ContactPoint2D> points;
};
using Contact2DHandler = std::function<void(const Contact2DEvent&)>;

class PhysicsWorld2D {
public:
    PhysicsWorld2D();
    ~PhysicsWorld2D();
    PhysicsWorld2D(const PhysicsWorld2D&) = delete;
    PhysicsWorld2D& operator=(const PhysicsWorld2D&) = delete;

    void SetGravity(glm::vec2 gravity);
    glm::vec2 GetGravity() const;

    // One step of dt seconds, then its events. Simulate and DeliverContacts are the two halves.
    void Step(float dt);
    void Simulate(float dt);
    void DeliverContacts();

    Body2DId CreateBody(const Body2DDesc& desc);
    // Its shapes go with it.
    void DestroyBody(Body2DId body);
    bool IsValid(Body2DId body) const;
    void SetBodyPose(Body2DId body, glm::vec2 position, float angle);
    glm::vec2 GetBodyPosition(Body2DId body) const;
    float GetBodyAngle(Body2DId body) const;
    glm::vec2 GetVelocity(Body2DId body) const;
    void SetVelocity(Body2DId body, glm::vec2 velocity);
    Body2DType GetBodyType(Body2DId body) const;
    void SetBodyType(Body2DId body, Body2DType type);
    bool IsAwake(Body2DId body) const;

    // A shape on a body, or a static shape at a pose of its own.
    Shape2DId CreateShape(const Shape2DDesc& desc, Body2DId body);
    Shape2DId CreateShape(const Shape2DDesc& desc, glm::vec2 position, float angle);
    void DestroyShape(Shape2DId shape);
    bool IsValid(Shape2DId shape) const;
    // Static shapes only: moves the shape's own pose.
    void SetShapePose(Shape2DId shape, glm::vec2 position, float angle);
    Body2DId GetAttachedBody(Shape2DId shape) const;  // None for static shapes

    // Begin fires once when two shapes start touching (or overlapping, for triggers); stay every later step
    // while they do; end once when they part. At least one of the two must be on a dynamic body.
    void SetContactBeginHandler(Contact2DHandler handler);
    void SetContactStayHandler(Contact2DHandler handler);
    void SetContactEndHandler(Contact2DHandler handler);

    std::size_t BodyCount() const;
    std::size_t ShapeCount() const;

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
