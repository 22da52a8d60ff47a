#include "engine/physics/ShapeCasts.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/glm.hpp>

namespace engine::shapecast {

namespace {

constexpr float kMiss = -1.0f;

// First entry of the ray into a sphere.
float RaySphere(glm::vec3 o, glm::vec3 d, glm::vec3 c, float r) {
    const glm::vec3 oc = o - c;
    const float cc = glm::dot(oc, oc) - r * r;
    if (cc <= 0) return 0.0f;
    const float b = glm::dot(oc, d);
    if (b > 0) return kMiss;
    const float disc = b * b - cc;
    if (disc < 0) return kMiss;
    return -b - std::sqrt(disc);
}

// First entry into the side of a capped cylinder (caps excluded; the capsule adds spheres).
float RayCylinderSide(glm::vec3 o, glm::vec3 d, glm::vec3 a, glm::vec3 b, float r) {
    const glm::vec3 ba = b - a;
    const float baba = glm::dot(ba, ba);
    if (baba <= 0) return kMiss;
    const glm::vec3 oa = o - a;
    const float bard = glm::dot(ba, d);
    const float baoa = glm::dot(ba, oa);
    const float k2 = baba - bard * bard;
    if (k2 <= 1e-12f * baba) return kMiss;  // parallel to the axis: only the caps can be met
    const float k1 = baba * glm::dot(oa, d) - baoa * bard;
    const float k0 = baba * glm::dot(oa, oa) - baoa * baoa - r * r * baba;
    const float disc = k1 * k1 - k2 * k0;
    if (disc < 0) return kMiss;
    float t = (-k1 - std::sqrt(disc)) / k2;
    if (k0 <= 0) t = 0.0f;  // starts within the infinite cylinder
    if (t < 0) return kMiss;
    const float y = baoa + t * bard;
    return (y >= 0 && y <= baba) ? t : kMiss;
}

float RaySlab(glm::vec3 o, glm::vec3 d, glm::vec3 h) {
    float enter = 0.0f;
    float exit = std::numeric_limits<float>::max();
    for (int i = 0; i < 3; ++i) {
        if (std::abs(d[i]) < 1e-12f) {
            if (std::abs(o[i]) > h[i]) return kMiss;
            continue;
        }
        float t0 = (-h[i] - o[i]) / d[i];
        float t1 = (h[i] - o[i]) / d[i];
        if (t0 > t1) std::swap(t0, t1);
        enter = std::max(enter, t0);
        exit = std::min(exit, t1);
        if (enter > exit) return kMiss;
    }
    return enter;
}

float Nearest(float best, float t) {
    return (t >= 0 && (best < 0 || t < best)) ? t : best;
}

}  // namespace

float SweepSphere(glm::vec3 origin, glm::vec3 dir, float sweptRadius, glm::vec3 center, float radius) {
    return RaySphere(origin, dir, center, radius + sweptRadius);
}

float SweepCapsule(glm::vec3 origin, glm::vec3 dir, float sweptRadius, glm::vec3 a, glm::vec3 b,
                   float radius) {
    const float r = radius + sweptRadius;
    float best = RayCylinderSide(origin, dir, a, b, r);
    best = Nearest(best, RaySphere(origin, dir, a, r));
    best = Nearest(best, RaySphere(origin, dir, b, r));
    return best;
}

// The box grown by the radius is the union of three boxes, each grown along one axis, and twelve capsules
// around the edges; the first touch is the nearest entry into any of them.
float SweepBox(glm::vec3 origin, glm::vec3 dir, float r, glm::vec3 h) {
    float best = kMiss;
    for (int axis = 0; axis < 3; ++axis) {
        glm::vec3 grown = h;
        grown[axis] += r;
        best = Nearest(best, RaySlab(origin, dir, grown));
    }
    for (int axis = 0; axis < 3; ++axis) {
        const int u = (axis + 1) % 3, v = (axis + 2) % 3;
        for (int su = -1; su <= 1; su += 2)
            for (int sv = -1; sv <= 1; sv += 2) {
                glm::vec3 a(0.0f);
                a[u] = float(su) * h[u];
                a[v] = float(sv) * h[v];
                glm::vec3 b = a;
                a[axis] = -h[axis];
                b[axis] = h[axis];
                best = Nearest(best, SweepCapsule(origin, dir, 0.0f, a, b, r));
            }
    }
    return best;
}

glm::vec3 ClosestOnBox(glm::vec3 p, glm::vec3 h) {
    return glm::clamp(p, -h, h);
}

glm::vec3 ClosestOnSegment(glm::vec3 p, glm::vec3 a, glm::vec3 b) {
    const glm::vec3 ab = b - a;
    const float len2 = glm::dot(ab, ab);
    if (len2 <= 0) return a;
    return a + ab * std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f);
}

}  // namespace engine::shapecast
