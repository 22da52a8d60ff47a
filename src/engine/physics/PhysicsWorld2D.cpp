/*
 * Runs a Box2D world behind integer ids and turns its contact list into begin, stay and end
 * events. Records map ids to Box2D objects, and each fixture carries its shape id, so a contact
 * leads back to ids. Simulate steps the world and has Collect compare the touching pairs with
 * those of the step before, which fills pending and points. DeliverContacts then passes these
 * events to the handlers. The two should alternate: a second Simulate discards undelivered events,
 * and neither may be called from a handler.
 */
#include "engine/physics/PhysicsWorld2D.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include <box2d/box2d.h>

#include "engine/physics/IdIndex.h"

namespace engine {

namespace {

b2Vec2 ToB2(glm::vec2 v) {
    return {v.x, v.y};
}
glm::vec2 ToGlm(const b2Vec2& v) {
    return {v.x, v.y};
}

}  // namespace

// The Box2D world owns the body. The shape ids are kept so that DestroyBody can drop their records
// too.
struct Body2DRec {
    Body2DId id = Body2DId::None;
    b2Body* body = nullptr;
    std::vector<Shape2DId> shapes;
};

// Either body is an id and own is null, or body is None and own is a static body made for this
// shape alone.
struct Shape2DRec {
    Shape2DId id = Shape2DId::None;
    b2Fixture* fixture = nullptr;
    Body2DId body = Body2DId::None;  // None: the shape owns its static body
    b2Body* own = nullptr;
};

enum class Phase2D : std::uint8_t { Begin, Stay, End };

// One touching pair of a step. Ordering a and b by id gives the pair the same key whichever way
// round Box2D reports it.
struct Pair2D {
    std::uint64_t key = 0;
    Shape2DId a = Shape2DId::None;  // the lower id
    Shape2DId b = Shape2DId::None;
    bool trigger = false;
    std::uint32_t offset = 0;  // points for a; b's follow, normals flipped
    std::uint32_t count = 0;
};

// One side's view of a pair event, so a reported pair yields two. It keeps ids, not pointers,
// because a handler may destroy a shape whose event is still waiting.
struct Pending2D {
    Phase2D phase = Phase2D::Begin;
    Shape2DId self = Shape2DId::None;
    Shape2DId other = Shape2DId::None;
    bool trigger = false;
    std::uint32_t offset = 0;
    std::uint32_t count = 0;
};

struct PhysicsWorld2D::Impl {
    b2World world{b2Vec2(0.0f, -9.81f)};
    IdIndex<Body2DRec> bodies;
    IdIndex<Shape2DRec> shapes;
    // Both counters start at 1 because 0 is None.
    std::uint32_t nextBody = 1;
    std::uint32_t nextShape = 1;
    // True only while DeliverContacts runs the handlers, not during the Box2D step.
    bool stepping = false;
    Contact2DHandler onBegin, onStay, onEnd;
    std::vector<Pair2D> previous, current;
    std::vector<Pending2D> pending;
    std::vector<Pending2D> delivering;  // swapped with pending while handlers run; both keep their blocks
    // Contact points of the last Simulate. Pending events refer to them by offset because the
    // vector may move as it grows.
    std::vector<ContactPoint2D> points;

    Body2DRec& Body(Body2DId id) {
        Body2DRec* b = bodies.Find(static_cast<std::uint32_t>(id));
        if (!b)
            throw std::invalid_argument("PhysicsWorld2D: expected a 2D body of this world, got 2D body " +
                                        std::to_string(static_cast<std::uint32_t>(id)));
        return *b;
    }
    Shape2DRec& Shape(Shape2DId id) {
        Shape2DRec* s = shapes.Find(static_cast<std::uint32_t>(id));
        if (!s)
            throw std::invalid_argument("PhysicsWorld2D: expected a 2D shape of this world, got 2D shape " +
                                        std::to_string(static_cast<std::uint32_t>(id)));
        return *s;
    }

    // Creates the fixture on the given Box2D body; body and own only go into the record. Sizes are
    // checked before an id is taken, so a refused description adds no record.
    Shape2DId AddFixture(const Shape2DDesc& desc, b2Body* on, Body2DId body, b2Body* own) {
        b2PolygonShape box;
        b2CircleShape circle;
        b2FixtureDef def;
        if (desc.kind == Shape2DDesc::Kind::Box) {
            // The negated comparison also refuses NaN.
            if (!(desc.size.x > 0.0f) || !(desc.size.y > 0.0f))
                throw std::invalid_argument("PhysicsWorld2D: expected a 2D box size greater than 0, got " +
                                            std::to_string(desc.size.x) + "x" + std::to_string(desc.size.y));
            // SetAsBox takes half extents: a size of 2 by 1 is passed as 1 and 0.5.
            box.SetAsBox(desc.size.x * 0.5f, desc.size.y * 0.5f, ToB2(desc.center), 0.0f);
            def.shape = &box;
        } else {
            if (!(desc.radius > 0.0f))
                throw std::invalid_argument(
                    "PhysicsWorld2D: expected a 2D circle radius greater than 0, got " +
                    std::to_string(desc.radius));
            circle.m_radius = desc.radius;
            circle.m_p = ToB2(desc.center);
            def.shape = &circle;
        }
        def.isSensor = desc.isTrigger;
        def.density = desc.density;
        const auto id = static_cast<Shape2DId>(nextShape++);
        Shape2DRec& rec = shapes.Insert(static_cast<std::uint32_t>(id), Shape2DRec{id, nullptr, body, own});
        def.userData.pointer = static_cast<std::uintptr_t>(static_cast<std::uint32_t>(id));
        // Box2D clones the shape here, so the local box or circle may go out of scope afterwards.
        rec.fixture = on->CreateFixture(&def);
        return id;
    }

    void Collect();
};

namespace {

Shape2DId IdOf(b2Fixture* f) {
    return static_cast<Shape2DId>(static_cast<std::uint32_t>(f->GetUserData().pointer));
}

// The first id fills the upper 32 bits, so keys sort by a, then by b: shapes 3 and 7 give 3 * 2^32
// + 7 = 12884901895.
std::uint64_t Key(Shape2DId a, Shape2DId b) {
    return (std::uint64_t(static_cast<std::uint32_t>(a)) << 32) | static_cast<std::uint32_t>(b);
}

}  // namespace

// This step's touching shape pairs, compared with the last step's.
void PhysicsWorld2D::Impl::Collect() {
    current.clear();
    pending.clear();
    points.clear();
    for (b2Contact* c = world.GetContactList(); c != nullptr; c = c->GetNext()) {
        // Box2D also lists pairs whose bounding boxes overlap without the shapes touching.
        if (!c->IsTouching() || !c->IsEnabled()) continue;
        Shape2DId a = IdOf(c->GetFixtureA());
        Shape2DId b = IdOf(c->GetFixtureB());
        const bool trigger = c->GetFixtureA()->IsSensor() || c->GetFixtureB()->IsSensor();
        // Box2D's normal points from A to B; each side's points normal towards itself.
        float towardsA = -1.0f;
        // After the swap a is Box2D's fixture B, which the normal already points to, so the sign
        // turns positive.
        if (b < a) {
            std::swap(a, b);
            towardsA = 1.0f;
        }
        Pair2D pair{Key(a, b), a, b, trigger, static_cast<std::uint32_t>(points.size()), 0};
        // Triggers keep a count of 0, so their events carry an empty span.
        if (!trigger) {
            b2WorldManifold wm;
            c->GetWorldManifold(&wm);
            const int n = c->GetManifold()->pointCount;
            const glm::vec2 normal = ToGlm(wm.normal) * towardsA;
            // Each side gets its own run of points. With 2 points and an offset of 4, a reads
            // entries 4 and 5, b reads 6 and 7.
            for (int i = 0; i < n; ++i) points.push_back({ToGlm(wm.points[i]), normal, wm.separations[i]});
            for (int i = 0; i < n; ++i) points.push_back({ToGlm(wm.points[i]), -normal, wm.separations[i]});
            pair.count = static_cast<std::uint32_t>(n);
        }
        current.push_back(pair);
    }
    // The merge below needs both lists in key order; previous was sorted here one step earlier.
    std::sort(current.begin(), current.end(), [](const Pair2D& x, const Pair2D& y) { return x.key < y.key; });
    std::size_t prev = 0;
    const auto ended = [&](const Pair2D& gone) {
        pending.push_back({Phase2D::End, gone.a, gone.b, gone.trigger, 0, 0});
        pending.push_back({Phase2D::End, gone.b, gone.a, gone.trigger, 0, 0});
    };
    // Walks both sorted lists together. With previous keys 1 and 3 and current keys 3 and 5, 1
    // ends, 3 is known and 5 begins.
    for (const Pair2D& pair : current) {
        while (prev < previous.size() && previous[prev].key < pair.key) ended(previous[prev++]);
        const bool known = prev < previous.size() && previous[prev].key == pair.key;
        if (known) ++prev;
        // Saves queuing events nobody would receive. The test is made here, so a stay handler set
        // after Simulate gets its first events from the next step.
        if (known && !onStay) continue;
        const Phase2D phase = known ? Phase2D::Stay : Phase2D::Begin;
        pending.push_back({phase, pair.a, pair.b, pair.trigger, pair.offset, pair.count});
        pending.push_back({phase, pair.b, pair.a, pair.trigger, pair.offset + pair.count, pair.count});
    }
    // Previous pairs beyond the last current key have ended too.
    for (; prev < previous.size(); ++prev) ended(previous[prev]);
    // This step's pairs become the baseline for the next, whether or not their events get
    // delivered.
    previous.swap(current);
}

PhysicsWorld2D::PhysicsWorld2D() : impl_(std::make_unique<Impl>()) {}
PhysicsWorld2D::~PhysicsWorld2D() = default;

void PhysicsWorld2D::SetGravity(glm::vec2 gravity) {
    impl_->world.SetGravity(ToB2(gravity));
}
glm::vec2 PhysicsWorld2D::GetGravity() const {
    return ToGlm(impl_->world.GetGravity());
}

void PhysicsWorld2D::Step(float dt) {
    Simulate(dt);
    DeliverContacts();
}

void PhysicsWorld2D::Simulate(float dt) {
    if (impl_->stepping)
        throw std::logic_error(
            "PhysicsWorld2D::Simulate: expected a call between steps, got one from a contact handler");
    // Refuses 0, negative values and NaN.
    if (!(dt > 0))
        throw std::invalid_argument("PhysicsWorld2D::Simulate: expected a step time greater than 0, got " +
                                    std::to_string(dt));
    // The last two arguments are Box2D's velocity and position iteration counts.
    impl_->world.Step(dt, 8, 3);
    impl_->Collect();
}

void PhysicsWorld2D::DeliverContacts() {
    if (impl_->stepping)
        throw std::logic_error(
            "PhysicsWorld2D::DeliverContacts: expected a call between steps, got one from a contact handler");
    // Blocks Simulate and nested delivery, which would replace the points and events being read.
    impl_->stepping = true;
    // Copies, so that a handler may replace the handlers while it runs.
    const Contact2DHandler begin = impl_->onBegin, stay = impl_->onStay, end = impl_->onEnd;
    std::vector<Pending2D>& events = impl_->delivering;
    events.swap(impl_->pending);
    impl_->pending.clear();
    try {
        for (const Pending2D& e : events) {
            const Contact2DHandler& handler = e.phase == Phase2D::Begin  ? begin
                                              : e.phase == Phase2D::Stay ? stay
                                                                         : end;
            if (!handler) continue;
            // Looked up anew for each event. One missing shape drops the event for both sides, so
            // destroying a touching shape sends its partner no End.
            const Shape2DRec* self = impl_->shapes.Find(static_cast<std::uint32_t>(e.self));
            const Shape2DRec* other = impl_->shapes.Find(static_cast<std::uint32_t>(e.other));
            if (!self || !other) continue;  // destroyed by an earlier handler
            Contact2DEvent event;
            event.self = e.self;
            event.other = e.other;
            event.selfBody = self->body;
            event.otherBody = other->body;
            event.trigger = e.trigger;
            // The span points straight into points, so a handler must copy whatever it needs
            // beyond the next Simulate.
            event.points = std::span<const ContactPoint2D>(impl_->points.data() + e.offset, e.count);
            handler(event);
        }
    } catch (...) {
        // A throwing handler drops the rest of the batch. Those events are not queued again, since
        // Collect has already stored their pairs, but later steps can run.
        events.clear();
        impl_->stepping = false;
        throw;
    }
    events.clear();
    impl_->stepping = false;
}

Body2DId PhysicsWorld2D::CreateBody(const Body2DDesc& desc) {
    b2BodyDef def;
    def.type = desc.type == Body2DType::Static      ? b2_staticBody
               : desc.type == Body2DType::Kinematic ? b2_kinematicBody
                                                    : b2_dynamicBody;
    def.position = ToB2(desc.position);
    def.angle = desc.angle;
    def.gravityScale = desc.gravityScale;
    def.fixedRotation = desc.fixedRotation;
    const auto id = static_cast<Body2DId>(impl_->nextBody++);
    Body2DRec& rec = impl_->bodies.Insert(static_cast<std::uint32_t>(id), Body2DRec{id, nullptr, {}});
    rec.body = impl_->world.CreateBody(&def);
    return id;
}

void PhysicsWorld2D::DestroyBody(Body2DId body) {
    Body2DRec& b = impl_->Body(body);
    // Box2D destroys the fixtures with the body, so only their records are removed here. The
    // body's record goes last because b refers to it.
    for (Shape2DId s : b.shapes) impl_->shapes.Erase(static_cast<std::uint32_t>(s));
    impl_->world.DestroyBody(b.body);
    impl_->bodies.Erase(static_cast<std::uint32_t>(body));
}

bool PhysicsWorld2D::IsValid(Body2DId body) const {
    return impl_->bodies.Contains(static_cast<std::uint32_t>(body));
}

void PhysicsWorld2D::SetBodyPose(Body2DId body, glm::vec2 position, float angle) {
    impl_->Body(body).body->SetTransform(ToB2(position), angle);
}
glm::vec2 PhysicsWorld2D::GetBodyPosition(Body2DId body) const {
    return ToGlm(impl_->Body(body).body->GetPosition());
}
float PhysicsWorld2D::GetBodyAngle(Body2DId body) const {
    return impl_->Body(body).body->GetAngle();
}
glm::vec2 PhysicsWorld2D::GetVelocity(Body2DId body) const {
    return ToGlm(impl_->Body(body).body->GetLinearVelocity());
}
void PhysicsWorld2D::SetVelocity(Body2DId body, glm::vec2 velocity) {
    impl_->Body(body).body->SetLinearVelocity(ToB2(velocity));
}
Body2DType PhysicsWorld2D::GetBodyType(Body2DId body) const {
    switch (impl_->Body(body).body->GetType()) {
        case b2_staticBody:
            return Body2DType::Static;
        case b2_kinematicBody:
            return Body2DType::Kinematic;
        default:
            return Body2DType::Dynamic;
    }
}
void PhysicsWorld2D::SetBodyType(Body2DId body, Body2DType type) {
    impl_->Body(body).body->SetType(type == Body2DType::Static      ? b2_staticBody
                                    : type == Body2DType::Kinematic ? b2_kinematicBody
                                                                    : b2_dynamicBody);
}
bool PhysicsWorld2D::IsAwake(Body2DId body) const {
    return impl_->Body(body).body->IsAwake();
}

Shape2DId PhysicsWorld2D::CreateShape(const Shape2DDesc& desc, Body2DId body) {
    Body2DRec& b = impl_->Body(body);
    const Shape2DId id = impl_->AddFixture(desc, b.body, body, nullptr);
    b.shapes.push_back(id);
    return id;
}

// The static body made here gets no Body2DId, so BodyCount leaves it out.
Shape2DId PhysicsWorld2D::CreateShape(const Shape2DDesc& desc, glm::vec2 position, float angle) {
    b2BodyDef def;
    def.type = b2_staticBody;
    def.position = ToB2(position);
    def.angle = angle;
    b2Body* own = impl_->world.CreateBody(&def);
    try {
        return impl_->AddFixture(desc, own, Body2DId::None, own);
    } catch (...) {
        // Without this, a refused size would leave an empty static body in the world that no
        // record refers to.
        impl_->world.DestroyBody(own);
        throw;
    }
}

void PhysicsWorld2D::DestroyShape(Shape2DId shape) {
    Shape2DRec& s = impl_->Shape(shape);
    if (s.own != nullptr) {
        // Destroying the shape's own body takes the fixture with it.
        impl_->world.DestroyBody(s.own);
    } else {
        Body2DRec& b = impl_->Body(s.body);
        b.body->DestroyFixture(s.fixture);
        // CreateShape put the id in this list; it must leave together with the record so that the
        // list names only live shapes.
        b.shapes.erase(std::find(b.shapes.begin(), b.shapes.end(), shape));
    }
    impl_->shapes.Erase(static_cast<std::uint32_t>(shape));
}

bool PhysicsWorld2D::IsValid(Shape2DId shape) const {
    return impl_->shapes.Contains(static_cast<std::uint32_t>(shape));
}

void PhysicsWorld2D::SetShapePose(Shape2DId shape, glm::vec2 position, float angle) {
    Shape2DRec& s = impl_->Shape(shape);
    if (s.own == nullptr)
        throw std::invalid_argument(
            "PhysicsWorld2D::SetShapePose: expected a static 2D shape, got 2D shape " +
            std::to_string(static_cast<std::uint32_t>(shape)) + " on a body (move the body)");
    s.own->SetTransform(ToB2(position), angle);
}

Body2DId PhysicsWorld2D::GetAttachedBody(Shape2DId shape) const {
    return impl_->Shape(shape).body;
}

// Delivery works on copies, so a handler replaced while one runs takes effect from the next
// DeliverContacts.
void PhysicsWorld2D::SetContactBeginHandler(Contact2DHandler handler) {
    impl_->onBegin = std::move(handler);
}
void PhysicsWorld2D::SetContactStayHandler(Contact2DHandler handler) {
    impl_->onStay = std::move(handler);
}
void PhysicsWorld2D::SetContactEndHandler(Contact2DHandler handler) {
    impl_->onEnd = std::move(handler);
}

std::size_t PhysicsWorld2D::BodyCount() const {
    return impl_->bodies.Size();
}
std::size_t PhysicsWorld2D::ShapeCount() const {
    return impl_->shapes.Size();
}

}  // namespace engine
