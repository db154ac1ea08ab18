// The per-type component lists the world keeps: every component of a type (or derived) on live
// objects, active or not, in creation order, as objects and components come and go.
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/WorldFixture.h"

namespace mc::test {
namespace {

class Marker : public Component {
  public:
    static void describe(ClassBuilder<Marker>&) {}
};

class FancyMarker : public Marker {
  public:
    static void describe(ClassBuilder<FancyMarker>&) {}
};

class ComponentListTest : public WorldFixture {
  protected:
    ComponentListTest() {
        TypeRegistry::global().add<Marker>("ListMarker");
        TypeRegistry::global().add<FancyMarker>("ListFancyMarker");
    }

    /// What the list must hold: a walk over every live object in creation order.
    template <class T>
    std::vector<T*> walked() const {
        std::vector<T*> out;
        for (Object* o : world.allObjects())
            for (T* c : o->getAll<T>()) out.push_back(c);
        return out;
    }
};

TEST_F(ComponentListTest, CreationOrderWithLateAdditionsDerivedTypesAndInactiveObjects) {
    Object& a = world.createObject("A");
    Marker& a1 = a.add<Marker>();
    Object& b = world.createObject("B");
    FancyMarker& b1 = b.add<FancyMarker>();
    EXPECT_EQ(world.findAll<Marker>(), (std::vector<Marker*>{&a1, &b1}));
    EXPECT_EQ(world.findAll<FancyMarker>(), (std::vector<FancyMarker*>{&b1}));

    // Added later to the older object: it still comes before the younger object's.
    Marker& a2 = a.add<Marker>();
    Object& c = world.createObject("C");
    c.setActive(false);
    Marker& c1 = c.add<Marker>();
    EXPECT_EQ(world.findAll<Marker>(), (std::vector<Marker*>{&a1, &a2, &b1, &c1}));
    EXPECT_EQ(world.findAll<Marker>(), walked<Marker>());
}

TEST_F(ComponentListTest, RemovedObjectsLeaveAndCopiesJoin) {
    Object& a = world.createObject("A");
    a.add<Marker>();
    Object& b = world.createObject("B");
    Object& child = world.createObject("Child", &b);
    child.add<FancyMarker>();
    EXPECT_EQ(world.findAll<Marker>().size(), 2u);

    Object& copy = world.instantiate(b);
    EXPECT_EQ(world.findAll<Marker>().size(), 3u);
    EXPECT_EQ(world.findAll<Marker>().back()->object().parent(), &copy);

    world.destroy(b);
    world.frame(1.0f / 60.0f);
    EXPECT_EQ(world.findAll<Marker>(), walked<Marker>());
    EXPECT_EQ(world.findAll<Marker>().size(), 2u);
    EXPECT_EQ(world.allObjects(), (std::vector<Object*>{&a, &copy, copy.child(0)}));
}

TEST_F(ComponentListTest, ObjectsTheWorldHasNotTakenInAreNotListed) {
    world.findAll<Marker>();  // the list exists before the stray object gets its component
    Object stray(world, "Stray");
    stray.add<Marker>();
    EXPECT_TRUE(world.findAll<Marker>().empty());
}

TEST_F(ComponentListTest, ListsMatchAWalkThroughChurn) {
    std::vector<Object*> made;
    for (int round = 0; round < 6; ++round) {
        for (int i = 0; i < 8; ++i) {
            Object& o = world.createObject("O", i % 3 == 0 && !made.empty() ? made.back() : nullptr);
            if (i % 2) o.add<Marker>();
            if (i % 3) o.add<FancyMarker>();
            made.push_back(&o);
        }
        // Late additions to older objects, and removals of some roots with their children.
        for (Object* r : world.roots())
            if (r->id() % 4 == 0) r->add<Marker>();
        for (Object* r : world.roots())
            if (r->id() % 5 == static_cast<unsigned long long>(round % 5)) world.destroy(*r);
        ASSERT_EQ(world.findAll<Marker>(), walked<Marker>()) << "round " << round << ", before the sweep";
        world.frame(1.0f / 60.0f);
        made.clear();
        ASSERT_EQ(world.findAll<Marker>(), walked<Marker>()) << "round " << round;
        ASSERT_EQ(world.findAll<FancyMarker>(), walked<FancyMarker>()) << "round " << round;
    }
}

}  // namespace
}  // namespace mc::test
