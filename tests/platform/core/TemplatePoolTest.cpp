// Pooled template copies: a copy removed whole lends its objects and components to the next copy
// of the same template, and that copy is in every way a new one: the template's values, no state
// of the old copy, new handles, created and started again.
#include <gtest/gtest.h>

#include "platform/core/WorldFixture.h"

namespace mc::test {
namespace {

class Charge : public Behaviour {
public:
    static void describe(ClassBuilder<Charge>& c) {
        c.field("power", &Charge::power).field("word", &Charge::word).field("tip", &Charge::tip);
    }
    int power = 0;
    std::string word;
    Ref<Object> tip;
    int secret = 0;  ///< not a field: a copy starts without it
    int created = 0;
    int started = 0;

protected:
    void onCreate() override { ++created; }
    void onStart() override { ++started; }
};

class TemplatePoolTest : public WorldFixture {
protected:
    TemplatePoolTest() {
        TypeRegistry::global().add<Charge>("PoolCharge");
        tmpl = &world.createObject("Shot");
        tmpl->setTag("Hot");
        tmpl->setLayer(7);
        tmpl->setLocalScale(Vec3(0.5f));
        Object& tip = world.createObject("Tip", tmpl);
        tip.setLocalPosition({0.0f, 0.0f, 2.0f});
        tip.add<Recorder>().label = "tip";
        Charge& c = tmpl->add<Charge>();
        c.power = 5;
        c.word = "a word longer than the short-string buffer";
        c.tip = &tip;
        tmpl->setActive(false);  // a template waits switched off, as in the scenes
    }

    /// A copy of the template, switched on at `at`.
    Object& fire(Vec3 at = Vec3(1.0f, 2.0f, 3.0f)) {
        Object& o = world.instantiate(*tmpl, at, Quat(1.0f, 0.0f, 0.0f, 0.0f));
        o.setActive(true);
        return o;
    }
    /// Disturbs every value a copy takes from the template.
    static void spoil(Object& copy) {
        copy.setName("Spoilt");
        copy.setTag("Cold");
        copy.setLayer(2);
        copy.setLocalScale(Vec3(9.0f));
        copy.child(0)->setLocalPosition(Vec3(5.0f));
        copy.child(0)->get<Recorder>()->setEnabled(false);
        Charge& c = *copy.get<Charge>();
        c.power = 99;
        c.word = "spoilt";
        c.secret = 42;
    }

    Object* tmpl = nullptr;
};

TEST_F(TemplatePoolTest, ARemovedCopyLendsItsObjectsToTheNextCopyAsNew) {
    Object& first = fire();
    run(1);
    spoil(first);
    Object* const firstTip = first.child(0);
    const Charge* const firstCharge = first.get<Charge>();
    world.destroy(first);
    run(1);

    Object& next = fire(Vec3(4.0f, 5.0f, 6.0f));
    run(1);
    // The same memory, taken up again.
    EXPECT_EQ(&next, &first);
    EXPECT_EQ(next.child(0), firstTip);
    EXPECT_EQ(next.get<Charge>(), firstCharge);
    // The template's values.
    EXPECT_EQ(next.name(), "Shot");
    EXPECT_EQ(next.tag(), "Hot");
    EXPECT_EQ(next.layer(), 7);
    EXPECT_EQ(next.localScale(), Vec3(0.5f));
    EXPECT_EQ(next.position(), Vec3(4.0f, 5.0f, 6.0f));
    ASSERT_EQ(next.children().size(), 1u);
    EXPECT_EQ(next.child(0)->localPosition(), Vec3(0.0f, 0.0f, 2.0f));
    EXPECT_EQ(next.child(0)->parent(), &next);
    EXPECT_TRUE(next.child(0)->get<Recorder>()->enabled());
    const Charge& c = *next.get<Charge>();
    EXPECT_EQ(c.power, 5);
    EXPECT_EQ(c.word, "a word longer than the short-string buffer");
    EXPECT_EQ(c.tip.get(), next.child(0));
    // Nothing of the old copy's own state.
    EXPECT_EQ(c.secret, 0);
    EXPECT_EQ(c.created, 1);
    EXPECT_EQ(c.started, 1);
}

TEST_F(TemplatePoolTest, APooledCopyHearsItsMomentsInTheOrderOfANewOne) {
    // Frames of one fixed step each, so that every frame of either copy has the same moments.
    const auto momentsOfACopy = [&] {
        Journal::clear();
        Object& o = fire();
        run(2, Clock::kFixedStep);
        world.destroy(o);
        run(1, Clock::kFixedStep);
        return Journal::lines();
    };
    const auto fresh = momentsOfACopy();
    const auto pooled = momentsOfACopy();
    ASSERT_FALSE(fresh.empty());
    EXPECT_EQ(pooled, fresh);
}

TEST_F(TemplatePoolTest, HandlesToARemovedCopyStayEmptyWhenItsMemoryIsTakenUp) {
    Object& first = fire();
    run(1);
    const Ref<Object> oldObject(&first);
    const Ref<Object> oldTip(first.child(0));
    const Ref<Charge> oldCharge(first.get<Charge>());
    const unsigned long long oldId = first.id();
    world.destroy(first);
    run(1);
    Object& next = fire();
    ASSERT_EQ(&next, &first);
    EXPECT_EQ(oldObject.get(), nullptr);
    EXPECT_EQ(oldTip.get(), nullptr);
    EXPECT_EQ(oldCharge.get(), nullptr);
    EXPECT_GT(next.id(), oldId);
    EXPECT_NE(Ref<Object>(&next).get(), nullptr);
}

TEST_F(TemplatePoolTest, ACopyRemovedInPartsOrChangedInShapeIsNotLent) {
    struct Case {
        const char* name;
        void (*change)(World&, Object& copy, Object& elsewhere);
    };
    const Case cases[] = {
        {"a child removed first", [](World& w, Object& copy, Object&) { w.destroy(*copy.child(0)); }},
        {"a child moved out and kept", [](World&, Object& copy, Object& elsewhere) { copy.child(0)->setParent(&elsewhere); }},
        {"a component added", [](World&, Object& copy, Object&) { copy.add<Recorder>(); }},
    };
    Object& elsewhere = world.createObject("Elsewhere");
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Object& copy = fire();
        run(1);
        k.change(world, copy, elsewhere);
        run(1);
        world.destroy(copy);
        run(1);
        Object& next = fire();
        run(1);
        ASSERT_EQ(next.children().size(), 1u);
        EXPECT_EQ(next.components().size(), 1u);
        EXPECT_EQ(next.get<Charge>()->tip.get(), next.child(0));
        EXPECT_EQ(next.get<Charge>()->created, 1);
        world.destroy(next);
        run(1);
    }
    // The child moved out lives on, untouched by the copies after it.
    ASSERT_EQ(elsewhere.children().size(), 1u);
    EXPECT_EQ(elsewhere.child(0)->name(), "Tip");
    EXPECT_TRUE(elsewhere.child(0)->live());
}

TEST_F(TemplatePoolTest, ACopyFollowsATemplateChangedSinceTheLastCopy) {
    Object& first = fire();
    run(1);
    world.destroy(first);
    run(1);
    world.createObject("Fin", tmpl);
    tmpl->get<Charge>()->power = 6;
    Object& next = fire();
    ASSERT_EQ(next.children().size(), 2u);
    EXPECT_EQ(next.child(1)->name(), "Fin");
    EXPECT_EQ(next.get<Charge>()->power, 6);
}

TEST_F(TemplatePoolTest, TheSequencesOfARemovedCopyEndWithIt) {
    tmpl->child(0)->get<Recorder>()->stepsOnStart = true;
    Object& first = fire();
    run(3);
    world.destroy(first);
    run(1);
    Journal::clear();
    fire();
    run(3);
    // One sequence, the new copy's: a step a frame from its start.
    EXPECT_EQ(Journal::count("tip.step"), 3);
}

TEST_F(TemplatePoolTest, RemovingTheTemplateDropsItsWaitingCopies) {
    Object& copy = fire();
    run(1);
    world.destroy(copy);
    world.destroy(*tmpl);
    run(1);
    // A new template may take the removed one's memory; its copies are its own.
    Object& other = world.createObject("Other");
    other.add<Recorder>();
    Object& c = world.instantiate(other);
    EXPECT_EQ(c.name(), "Other");
    EXPECT_EQ(c.children().size(), 0u);
    ASSERT_EQ(c.components().size(), 1u);
    EXPECT_NE(c.get<Recorder>(), nullptr);
}

}  // namespace
}  // namespace mc::test
