// The frame's moments reach each behaviour whose class overrides them, in creation order, and a
// failing call ends only that behaviour's call wherever it stands in the walk.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/WorldFixture.h"

namespace mc::test {
namespace {

std::vector<std::string> calls;

/// Writes "name.moment" for each moment; fails in the ways it is told to.
class Walker : public Behaviour {
public:
    static void describe(ClassBuilder<Walker>&) {}
    bool missing = false;  // a missing reference in every update
    bool broken = false;   // another error in every update
    Ref<Object> gone;

protected:
    void onUpdate() override {
        if (missing) need(gone);
        if (broken) throw std::runtime_error("walker broke");
        calls.push_back(object().name() + ".update");
    }
    void onFixedUpdate() override { calls.push_back(object().name() + ".fixed"); }
    void onLateUpdate() override { calls.push_back(object().name() + ".late"); }
};

/// Overrides only the after-frame update, through a base class of its own.
class LateBase : public Behaviour {
protected:
    void onLateUpdate() override { calls.push_back(object().name() + ".late"); }
};
class LateOnly : public LateBase {
public:
    static void describe(ClassBuilder<LateOnly>&) {}
};

/// Overrides no moment; only its sequence runs.
class Quiet : public Behaviour {
public:
    static void describe(ClassBuilder<Quiet>& c) { c.sequence("Count", &Quiet::Count); }
    Task Count() {
        for (;;) {
            co_await NextFrame{};
            calls.push_back(object().name() + ".sequence");
        }
    }
};

class MomentListTest : public WorldFixture {
protected:
    MomentListTest() {
        TypeRegistry::global().add<Walker>("MomentWalker");
        TypeRegistry::global().add<LateOnly>("MomentLateOnly");
        TypeRegistry::global().add<Quiet>("MomentQuiet");
        calls.clear();
    }
};

TEST_F(MomentListTest, OnlyTheOverriddenMomentsAreListed) {
    EXPECT_TRUE(TypeRegistry::global().of<Walker>().moments.update);
    EXPECT_TRUE(TypeRegistry::global().of<Walker>().moments.fixedUpdate);
    const Moments late = TypeRegistry::global().of<LateOnly>().moments;
    EXPECT_FALSE(late.update);
    EXPECT_FALSE(late.fixedUpdate);
    EXPECT_TRUE(late.lateUpdate);
    const Moments quiet = TypeRegistry::global().of<Quiet>().moments;
    EXPECT_FALSE(quiet.update || quiet.fixedUpdate || quiet.lateUpdate);
}

TEST_F(MomentListTest, EachMomentKeepsCreationOrderAcrossClasses) {
    world.createObject("A").add<Walker>();
    world.createObject("B").add<LateOnly>();
    world.createObject("C").add<Quiet>().startSequence("Count");
    world.createObject("D").add<Walker>();
    run(1);  // starts
    calls.clear();
    world.frame(0.02f);  // one fixed step
    EXPECT_EQ(calls, (std::vector<std::string>{"A.fixed", "D.fixed", "A.update", "D.update", "C.sequence",
                                               "A.late", "B.late", "D.late"}));
}

// Which of five behaviours fail, and how; every other one updates, in order, every frame.
struct Failing {
    std::vector<int> missing;
    std::vector<int> broken;
};

class FailingWalkTest : public MomentListTest, public ::testing::WithParamInterface<Failing> {};

TEST_P(FailingWalkTest, AFailingUpdateEndsOnlyItsOwnCall) {
    std::vector<Walker*> walkers;
    for (int i = 0; i < 5; ++i) walkers.push_back(&world.createObject("W" + std::to_string(i)).add<Walker>());
    for (int i : GetParam().missing) walkers[i]->missing = true;
    for (int i : GetParam().broken) walkers[i]->broken = true;
    run(1);
    calls.clear();
    ::testing::internal::CaptureStderr();
    world.clock().setTimeScale(0.0f);  // no fixed steps
    run(2);
    const std::string err = ::testing::internal::GetCapturedStderr();
    std::vector<std::string> expected;
    for (int frame = 0; frame < 2; ++frame) {
        for (int i = 0; i < 5; ++i) {
            const bool fails = walkers[i]->missing || walkers[i]->broken;
            if (!fails) expected.push_back("W" + std::to_string(i) + ".update");
        }
        for (int i = 0; i < 5; ++i) expected.push_back("W" + std::to_string(i) + ".late");
    }
    EXPECT_EQ(calls, expected);
    // Each other error is reported once a frame; a missing reference says nothing.
    std::size_t reports = 0;
    for (auto at = err.find("walker broke"); at != std::string::npos; at = err.find("walker broke", at + 1))
        ++reports;
    EXPECT_EQ(reports, 2 * GetParam().broken.size());
}

INSTANTIATE_TEST_SUITE_P(Walk, FailingWalkTest,
                         ::testing::Values(Failing{{0}, {}}, Failing{{4}, {}}, Failing{{1, 2}, {}},
                                           Failing{{}, {0, 4}}, Failing{{0}, {1}}, Failing{{1, 3}, {2, 4}},
                                           Failing{{0, 1, 2, 3, 4}, {}}));

}  // namespace
}  // namespace mc::test
