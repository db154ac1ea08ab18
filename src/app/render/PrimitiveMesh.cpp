#include "app/render/PrimitiveMesh.h"

#include <cmath>
#include <glm/gtc/constants.hpp>

namespace mc::app {
namespace {

constexpr int kSegments = 24;  // around the Y axis
constexpr int kRings = 16;     // pole to pole of a sphere

void addTriangle(PrimitiveMesh& m, std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    m.indices.push_back(static_cast<std::uint16_t>(a));
    m.indices.push_back(static_cast<std::uint16_t>(b));
    m.indices.push_back(static_cast<std::uint16_t>(c));
}

// A quad given by its corners in order around it; wound so that its face points along `normal`.
void addQuad(PrimitiveMesh& m, Vec3 normal, Vec3 p0, Vec3 p1, Vec3 p2, Vec3 p3) {
    const auto base = static_cast<std::uint32_t>(m.vertices.size());
    for (Vec3 p : {p0, p1, p2, p3}) m.vertices.push_back({p, normal});
    if (glm::dot(glm::cross(p1 - p0, p2 - p0), normal) > 0.0f) {
        addTriangle(m, base, base + 1, base + 2);
        addTriangle(m, base, base + 2, base + 3);
    } else {
        addTriangle(m, base, base + 2, base + 1);
        addTriangle(m, base, base + 3, base + 2);
    }
}

PrimitiveMesh box() {
    PrimitiveMesh m;
    const float h = 0.5f;
    for (int axis = 0; axis < 3; ++axis) {
        for (float side : {-1.0f, 1.0f}) {
            Vec3 n(0.0f);
            n[axis] = side;
            Vec3 u(0.0f), v(0.0f);
            u[(axis + 1) % 3] = h;
            v[(axis + 2) % 3] = h;
            const Vec3 c = n * h;
            addQuad(m, n, c - u - v, c + u - v, c + u + v, c - u + v);
        }
    }
    return m;
}

PrimitiveMesh plane() {
    PrimitiveMesh m;
    const float h = 5.0f;
    addQuad(m, kUp, {-h, 0, -h}, {h, 0, -h}, {h, 0, h}, {-h, 0, h});
    return m;
}

// A surface of revolution about Y from a profile of (radius, height, normal radial, normal y)
// rows running from the bottom to the top; rows of radius 0 are poles.
struct ProfilePoint {
    float radius;
    float y;
    Vec2 normal;  // (outward, up)
};

void addRevolution(PrimitiveMesh& m, const std::vector<ProfilePoint>& profile) {
    const auto base = static_cast<std::uint32_t>(m.vertices.size());
    const int cols = kSegments + 1;  // the seam is doubled
    for (const ProfilePoint& p : profile) {
        for (int s = 0; s < cols; ++s) {
            const float a = glm::two_pi<float>() * static_cast<float>(s) / kSegments;
            const Vec3 dir{std::sin(a), 0.0f, std::cos(a)};
            m.vertices.push_back({dir * p.radius + Vec3(0, p.y, 0),
                                  glm::normalize(dir * p.normal.x + Vec3(0, p.normal.y, 0))});
        }
    }
    for (std::size_t r = 0; r + 1 < profile.size(); ++r) {
        for (int s = 0; s < kSegments; ++s) {
            const auto i0 = base + static_cast<std::uint32_t>(r * cols + s);
            const auto i1 = i0 + 1;
            const auto j0 = i0 + cols;
            const auto j1 = j0 + 1;
            // Round by increasing angle (from +Z towards +X) and then up the profile points out.
            // Triangles that would collapse onto a pole are left out.
            if (profile[r].radius > 0.0f) addTriangle(m, i0, i1, j0);
            if (profile[r + 1].radius > 0.0f) addTriangle(m, i1, j1, j0);
        }
    }
}

// Rings of a hemisphere of radius 0.5 centred at height `centreY`, from `fromAngle` to `toAngle`
// (latitude in radians, -pi/2 at the bottom pole).
void addLatitudes(std::vector<ProfilePoint>& profile, float centreY, float fromAngle, float toAngle,
                  int rings) {
    for (int i = 0; i <= rings; ++i) {
        const float lat = fromAngle + (toAngle - fromAngle) * static_cast<float>(i) / rings;
        const bool pole = std::abs(std::abs(lat) - glm::half_pi<float>()) < 1e-6f;
        const Vec2 n = pole ? Vec2{0.0f, lat > 0.0f ? 1.0f : -1.0f} : Vec2{std::cos(lat), std::sin(lat)};
        profile.push_back({pole ? 0.0f : 0.5f * n.x, centreY + 0.5f * n.y, n});
    }
}

PrimitiveMesh sphere() {
    PrimitiveMesh m;
    std::vector<ProfilePoint> profile;
    addLatitudes(profile, 0.0f, -glm::half_pi<float>(), glm::half_pi<float>(), kRings);
    addRevolution(m, profile);
    return m;
}

PrimitiveMesh capsule() {
    PrimitiveMesh m;
    std::vector<ProfilePoint> profile;
    addLatitudes(profile, -0.5f, -glm::half_pi<float>(), 0.0f, kRings / 2);
    addLatitudes(profile, 0.5f, 0.0f, glm::half_pi<float>(), kRings / 2);
    addRevolution(m, profile);
    return m;
}

// A flat disc of radius 0.5 at height y facing up (or down).
void addCap(PrimitiveMesh& m, float y, bool up) {
    const auto centre = static_cast<std::uint32_t>(m.vertices.size());
    const Vec3 n = up ? kUp : -kUp;
    m.vertices.push_back({{0, y, 0}, n});
    for (int s = 0; s < kSegments; ++s) {
        const float a = glm::two_pi<float>() * static_cast<float>(s) / kSegments;
        m.vertices.push_back({{0.5f * std::sin(a), y, 0.5f * std::cos(a)}, n});
    }
    for (int s = 0; s < kSegments; ++s) {
        const std::uint32_t a = centre + 1 + s;
        const std::uint32_t b = centre + 1 + (s + 1) % kSegments;
        if (up) {
            addTriangle(m, centre, a, b);
        } else {
            addTriangle(m, centre, b, a);
        }
    }
}

PrimitiveMesh cylinder() {
    PrimitiveMesh m;
    addRevolution(m, {{0.5f, -1.0f, {1, 0}}, {0.5f, 1.0f, {1, 0}}});
    addCap(m, 1.0f, true);
    addCap(m, -1.0f, false);
    return m;
}

}  // namespace

PrimitiveMesh PrimitiveMesh::build(Primitive kind) {
    switch (kind) {
        case Primitive::Box:
            return box();
        case Primitive::Sphere:
            return sphere();
        case Primitive::Capsule:
            return capsule();
        case Primitive::Cylinder:
            return cylinder();
        case Primitive::Plane:
            return plane();
    }
    return box();
}

}  // namespace mc::app
