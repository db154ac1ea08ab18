// Template copies: a deep copy of the objects, components and field values; references into the
// template point into the copy, references out of it keep pointing out.
#include <gtest/gtest.h>

#include "platform/core/WorldFixture.h"

namespace mc::test {
namespace {

// Builds one template object with a child, fills its Shell with values and references of several
// kinds, then copies it and compares the copy with the template. The fixture constructor sets the
// template up again for each test, and the tests read the result through the pointers it keeps.
// Shell also notes, from onCreate, how often it was created and where its object stood at that
// moment. Recorder's journal lines show which moments the copied child received.
class Shell : public Behaviour {
public:
    static void describe(ClassBuilder<Shell>& c) {
        // The members listed here are the ones instantiate carries over. created and poseAtCreate
        // are left out like secret, so a copy's values come from its own onCreate and not from the
        // template.
        c.field("count", &Shell::count)
            .field("speed", &Shell::speed)
            .field("word", &Shell::word)
            .field("dir", &Shell::dir)
            .field("tint", &Shell::tint)
            .field("self", &Shell::self)
            .field("inner", &Shell::inner)
            .field("outer", &Shell::outer)
            .field("innerRecorder", &Shell::innerRecorder)
            .field("outerRecorder", &Shell::outerRecorder)
            .field("mixed", &Shell::mixed)
            .field("onHit", &Shell::onHit)
            .method("Hit", &Shell::Hit);
    }
    int count = 0;
    float speed = 0.0f;
    std::string word;
    Vec3 dir{0.0f};
    Color tint{0.0f};
    Ref<Object> self, inner, outer;
    Ref<Recorder> innerRecorder, outerRecorder;
    std::vector<Ref<Object>> mixed;
    Call onHit;
    int secret = 0;  ///< not a field: a copy starts without it
    int created = 0;
    Vec3 poseAtCreate{0.0f};

    void Hit() {}

protected:
    void onCreate() override {
        ++created;
        // Reads the world position during creation, so a copy that was moved into place only
        // afterwards would record the wrong spot.
        poseAtCreate = object().position();
    }
};

class InstantiateTest : public WorldFixture {
protected:
    InstantiateTest() {
        // gtest builds a new fixture for each test, so this registration is repeated under the
        // same name in the global registry. It has to come before the first add<Shell>.
        TypeRegistry::global().add<Shell>("InstantiateShell");
        outside = &world.createObject("Outside");
        outside->add<Recorder>();
        tmpl = &world.createObject("Shell");
        tmpl->setTag("Fire");
        tmpl->setLayer(9);
        tmpl->setLocalScale({2.0f, 2.0f, 2.0f});
        Object& tip = world.createObject("Tip", tmpl);
        tip.setLocalPosition({0.0f, 0.0f, 1.5f});
        Recorder& tipRecorder = tip.add<Recorder>();
        tipRecorder.label = "tip";
        // The disabled state is part of what must be copied. It also keeps the copy's Recorder
        // down to a single "create" line.
        tipRecorder.setEnabled(false);
        shell = &tmpl->add<Shell>();
        shell->count = 7;
        shell->speed = 12.5f;
        shell->word = "boom";
        shell->dir = {0.0f, 1.0f, 0.0f};
        shell->tint = {1.0f, 0.5f, 0.25f, 1.0f};
        shell->self = tmpl;
        shell->inner = &tip;
        shell->outer = outside;
        shell->innerRecorder = &tipRecorder;
        shell->outerRecorder = outside->get<Recorder>();
        // One list holds a child of the template, an object outside it and the template root, so
        // each entry has to be redirected or kept on its own. The order matches the index checks
        // in the reference test.
        shell->mixed = {Ref<Object>(&tip), Ref<Object>(outside), Ref<Object>(tmpl)};
        // The target sits inside a Call and not directly in a Ref field, so redirecting has to
        // reach into this value too.
        shell->onHit = Call{Ref<Object>(&tip), "Recorder", "Tick", {}};
        shell->secret = 99;
    }
    // These are plain pointers to objects the world holds. Once outside has been destroyed and a
    // frame has run, this one must no longer be used.
    Object* outside = nullptr;
    Object* tmpl = nullptr;
    Shell* shell = nullptr;
};

TEST_F(InstantiateTest, CopiesObjectsComponentsAndFieldValues) {
    Object& copy = world.instantiate(*tmpl);
    ASSERT_NE(&copy, tmpl);
    EXPECT_EQ(copy.name(), "Shell");
    EXPECT_EQ(copy.tag(), "Fire");
    EXPECT_EQ(copy.layer(), 9);
    EXPECT_EQ(copy.localScale(), Vec3(2.0f));
    ASSERT_EQ(copy.children().size(), 1u);
    Object& tip = *copy.child(0);
    // Without this check, a copy that shared the template's child would pass the value comparisons
    // below.
    EXPECT_NE(&tip, tmpl->child(0));
    EXPECT_EQ(tip.localPosition(), Vec3(0.0f, 0.0f, 1.5f));
    ASSERT_NE(tip.get<Recorder>(), nullptr);
    EXPECT_EQ(tip.get<Recorder>()->label, "tip");
    EXPECT_FALSE(tip.get<Recorder>()->enabled());

    Shell* s = copy.get<Shell>();
    ASSERT_NE(s, nullptr);
    EXPECT_NE(s, shell);
    EXPECT_EQ(s->count, 7);
    EXPECT_FLOAT_EQ(s->speed, 12.5f);
    EXPECT_EQ(s->word, "boom");
    EXPECT_EQ(s->dir, Vec3(0.0f, 1.0f, 0.0f));
    EXPECT_EQ(s->tint, Color(1.0f, 0.5f, 0.25f, 1.0f));
    EXPECT_EQ(s->secret, 0);

    // The copy is its own: changing it leaves the template.
    s->word = "pop";
    tip.setName("Changed");
    EXPECT_EQ(shell->word, "boom");
    EXPECT_EQ(tmpl->child(0)->name(), "Tip");
}

TEST_F(InstantiateTest, ReferencesIntoTheTemplatePointIntoTheCopy) {
    Object& copy = world.instantiate(*tmpl);
    Object& tip = *copy.child(0);
    Shell& s = *copy.get<Shell>();
    EXPECT_EQ(s.self.get(), &copy);
    EXPECT_EQ(s.inner.get(), &tip);
    // A component reference must lead to the matching component on the copied child, not just to
    // the right object.
    EXPECT_EQ(s.innerRecorder.get(), tip.get<Recorder>());
    EXPECT_EQ(s.outer.get(), outside);
    EXPECT_EQ(s.outerRecorder.get(), outside->get<Recorder>());
    ASSERT_EQ(s.mixed.size(), 3u);
    EXPECT_EQ(s.mixed[0].get(), &tip);
    EXPECT_EQ(s.mixed[1].get(), outside);
    EXPECT_EQ(s.mixed[2].get(), &copy);
    EXPECT_EQ(s.onHit.target.get(), &tip);
    EXPECT_EQ(s.onHit.method, "Tick");
}

TEST_F(InstantiateTest, TheCopyStandsAtTheGivenPoseAndIsCreatedAtOnce) {
    Object& holder = world.createObject("Holder");
    holder.setPosition({10.0f, 0.0f, 0.0f});
    // The turned and shifted parent makes world and local pose differ. If the given pose were
    // taken as local to the holder, the copy would end up far from x = 1.
    holder.setEulerAngles({0.0f, 45.0f, 0.0f});
    const Quat turn = eulerToQuat({0.0f, 90.0f, 0.0f});
    // Drops the lines written while the template was built, so the list checked below holds only
    // what instantiate caused.
    Journal::clear();
    Object& copy = world.instantiate(*tmpl, {1.0f, 2.0f, 3.0f}, turn, &holder);
    EXPECT_EQ(copy.parent(), &holder);
    const Vec3 p = copy.position();
    EXPECT_NEAR(p.x, 1.0f, 1e-4f);
    EXPECT_NEAR(p.y, 2.0f, 1e-4f);
    EXPECT_NEAR(p.z, 3.0f, 1e-4f);
    // q and -q describe the same rotation, so the absolute value of the dot product is compared
    // with 1.
    EXPECT_NEAR(std::abs(glm::dot(copy.rotation(), turn)), 1.0f, 1e-5f);

    // Created before instantiate returns, already at its pose; started in the next frame.
    Shell& s = *copy.get<Shell>();
    EXPECT_EQ(s.created, 1);
    EXPECT_NEAR(s.poseAtCreate.x, 1.0f, 1e-4f);
    EXPECT_NEAR(s.poseAtCreate.z, 3.0f, 1e-4f);
    EXPECT_FALSE(s.started());
    // The line reads "tip.create" and not "Tip.create", because Recorder falls back to the
    // object's name while its label is empty. The label must therefore be copied before onCreate
    // runs.
    EXPECT_EQ(Journal::lines(), (std::vector<std::string>{"tip.create"}));  // disabled: created only
    run(1);
    EXPECT_TRUE(s.started());
}

TEST_F(InstantiateTest, CopiesOfCopiesAndOfADestroyedTargetStayConsistent) {
    Object& first = world.instantiate(*tmpl);
    // The source is itself a copy, so its inner reference already leads to its own child. The
    // second copy must follow that to its own child, not to the first copy's or the template's.
    Object& second = world.instantiate(first);
    EXPECT_EQ(second.get<Shell>()->inner.get(), second.child(0));
    EXPECT_EQ(second.get<Shell>()->outer.get(), outside);

    world.destroy(*outside);
    // The frame completes the removal. From then on the template's own outward references read as
    // missing, and copying them must give missing references as well.
    run(1);
    Object& third = world.instantiate(*tmpl);
    EXPECT_FALSE(third.get<Shell>()->outer);
    EXPECT_FALSE(third.get<Shell>()->outerRecorder);
    EXPECT_EQ(third.get<Shell>()->inner.get(), third.child(0));
}

// No frame runs here, so the checks see the trace as it stands right after the copy is made.
TEST_F(InstantiateTest, ACopyTakesNoActivationTraceLines) {
    world.instantiate(*tmpl);
    EXPECT_TRUE(traced("activated").empty());
    EXPECT_TRUE(traced("deactivated").empty());
}

}  // namespace
}  // namespace mc::test
