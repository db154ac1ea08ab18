/*
 * Builds the mesh of each primitive and checks it on the vertices and indices alone, without a GL
 * context. One test compares the bounding box with the expected size, the other walks the
 * triangles and compares winding, stored normals and the outward direction. Both run once per
 * entry in the table at the end, so a new shape needs an entry there.
 */
#include "app/render/PrimitiveMesh.h"

#include <gtest/gtest.h>

namespace mc::app {
namespace {

struct Case {
    Primitive kind;
    const char* name;
    // Half of the full size: the capsule's 1.0 in y means it is 2 units tall, and the plane's 5.0
    // means 10 by 10.
    Vec3 halfExtent;  // of the bounding box, centred on the origin
};

void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

class PrimitiveMeshTest : public testing::TestWithParam<Case> {};

TEST_P(PrimitiveMeshTest, HasTheDocumentedSize) {
    const PrimitiveMesh m = PrimitiveMesh::build(GetParam().kind);
    Vec3 lo(1e9f), hi(-1e9f);
    for (const MeshVertex& v : m.vertices) {
        lo = glm::min(lo, v.position);
        hi = glm::max(hi, v.position);
    }
    const Vec3 e = GetParam().halfExtent;
    for (int a = 0; a < 3; ++a) {
        EXPECT_NEAR(hi[a], e[a], 1e-4f) << "axis " << a;
        EXPECT_NEAR(lo[a], GetParam().kind == Primitive::Plane && a == 1 ? 0.0f : -e[a], 1e-4f)
            << "axis " << a;
    }
}

// The renderer culls by winding, so a triangle wound the wrong way is a hole in the shape.
TEST_P(PrimitiveMeshTest, EveryTriangleFacesOutwardAndMatchesItsNormals) {
    const PrimitiveMesh m = PrimitiveMesh::build(GetParam().kind);
    ASSERT_FALSE(m.indices.empty());
    ASSERT_EQ(m.indices.size() % 3, 0u);
    for (std::size_t t = 0; t < m.indices.size(); t += 3) {
        SCOPED_TRACE(testing::Message() << "triangle " << t / 3);
        ASSERT_LT(m.indices[t + 2], m.vertices.size());
        const MeshVertex& a = m.vertices[m.indices[t]];
        const MeshVertex& b = m.vertices[m.indices[t + 1]];
        const MeshVertex& c = m.vertices[m.indices[t + 2]];
        // Points to the side from which a, b, c run anticlockwise. For (-.5,-.5,.5), (.5,-.5,.5),
        // (.5,.5,.5) on a box the edges (1,0,0) and (1,1,0) give (0,0,1), which is outward.
        const Vec3 face = glm::cross(b.position - a.position, c.position - a.position);
        // The length is twice the triangle's area, so a triangle with two equal corners gives zero
        // and has no direction to test.
        ASSERT_GT(glm::length(face), 1e-7f) << "degenerate";
        const Vec3 centroid = (a.position + b.position + c.position) / 3.0f;
        // The solids are convex around the origin, so a triangle's centroid points outward. The
        // plane passes through the origin, where the centroid lies in the surface and the dot
        // product would be zero.
        const Vec3 out = GetParam().kind == Primitive::Plane ? kUp : centroid;
        EXPECT_GT(glm::dot(face, out), 0.0f);
        for (const MeshVertex* v : {&a, &b, &c}) {
            EXPECT_NEAR(glm::length(v->normal), 1.0f, 1e-4f);
            // Smooth shapes tilt their normals away from the flat face, so the same side is asked
            // for and not the same direction.
            EXPECT_GT(glm::dot(v->normal, face), 0.0f);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(All, PrimitiveMeshTest,
                         testing::Values(Case{Primitive::Box, "Box", {0.5f, 0.5f, 0.5f}},
                                         Case{Primitive::Sphere, "Sphere", {0.5f, 0.5f, 0.5f}},
                                         Case{Primitive::Capsule, "Capsule", {0.5f, 1.0f, 0.5f}},
                                         Case{Primitive::Cylinder, "Cylinder", {0.5f, 1.0f, 0.5f}},
                                         Case{Primitive::Plane, "Plane", {5.0f, 0.0f, 5.0f}}),
                         [](const testing::TestParamInfo<Case>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
}  // namespace mc::app
