// The user-interface model: clamped values, bindings, hits on the screen, screen elements.
#include "platform/ui/Ui.h"

#include <gtest/gtest.h>

#include "platform/core/WorldFixture.h"
#include "platform/scene/FieldProbe.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/UiSystem.h"
#include "platform/world/World.h"

namespace mc::test {
namespace {

using Heard = std::vector<std::string>;

/// Operations that change bindings while they run: registered as "BindingEditor".
class BindingEditor : public Behaviour {
public:
    static void describe(ClassBuilder<BindingEditor>& c) {
        c.method("Rewire", &BindingEditor::Rewire).method("ClickOther", &BindingEditor::ClickOther);
    }
    Ref<Object> button;  ///< the button whose bindings Rewire replaces
    Ref<Object> other;   ///< the button ClickOther clicks
    Ref<Object> probe;

    /// Drops every binding of `button` and gives it many new ones, so that its list moves.
    void Rewire() {
        std::vector<Call>& calls = need(button).get<Button>()->onClick;
        calls.clear();
        for (int n = 100; n < 164; ++n) calls.push_back(Call{probe, "FieldProbe", "SetNumber", n});
    }
    void ClickOther() { world().ui().click(need(other)); }
};

class UiTest : public WorldFixture {
protected:
    UiTest() {
        registerFieldProbe();
        probe = &world.createObject("Probe").add<FieldProbe>();
    }
    // A button on `parent` at `size` pixels around `anchor` (bottom-left pivot at `at` when given)
    // whose click calls Probe's SetNumber(n).
    Object& button(const std::string& name, Object& parent, Vec2 size, Vec2 at, int n) {
        Object& o = world.createObject(name, &parent);
        UiRect& r = o.add<UiRect>();
        r.anchor = {0.0f, 0.0f};
        r.pivot = {0.0f, 0.0f};
        r.size = size;
        r.offset = at;
        o.add<Image>();
        o.add<Button>().onClick.push_back(Call{Ref<Object>(&probe->object()), "FieldProbe", "SetNumber", n});
        return o;
    }
    Object& canvas(const std::string& name, int sortOrder) {
        Object& o = world.createObject(name);
        o.add<Canvas>().sortOrder = sortOrder;
        return o;
    }
    // A mouse press and release at the screen points `down` and `up`, one frame each.
    void mouseClick(Vec2 down, Vec2 up) {
        Input& in = world.input();
        in.beginFrame();
        in.setMousePosition(down);
        in.setMouseButton(0, true);
        run(1);
        in.beginFrame();
        in.setMousePosition(up);
        in.setMouseButton(0, false);
        run(1);
        in.beginFrame();
    }
    FieldProbe* probe = nullptr;
};

struct FillCase {
    float written;
    float read;
};

class FillAmount : public UiTest, public ::testing::WithParamInterface<FillCase> {};

TEST_P(FillAmount, IsClampedOnEveryWrite) {
    const FillCase& c = GetParam();
    Image& image = world.createObject("Bar").add<Image>();
    image.setFillAmount(c.written);
    EXPECT_FLOAT_EQ(image.fillAmount(), c.read);

    // Through the field table too (scene files, template copies and tools write that way).
    Image& other = world.createObject("Bar2").add<Image>();
    const FieldInfo* f = other.typeInfo().field("fillAmount");
    ASSERT_NE(f, nullptr);
    EXPECT_FALSE(f->read(other, c.written, {}).has_value());
    EXPECT_FLOAT_EQ(other.fillAmount(), c.read);
    Object& copy = world.instantiate(other.object());
    EXPECT_FLOAT_EQ(copy.get<Image>()->fillAmount(), c.read);

    Slider& slider = world.createObject("Slider").add<Slider>();
    slider.setValue(c.written);
    EXPECT_FLOAT_EQ(slider.value(), c.read);
}

INSTANTIATE_TEST_SUITE_P(Values, FillAmount,
                         ::testing::Values(FillCase{-0.5f, 0.0f}, FillCase{0.0f, 0.0f}, FillCase{0.3f, 0.3f},
                                           FillCase{1.0f, 1.0f}, FillCase{1.5f, 1.0f}, FillCase{-1e9f, 0.0f}));

TEST_F(UiTest, AHealthBarLoweredPastZeroReadsExactlyZero) {
    Image& bar = world.createObject("Health").add<Image>();
    for (int i = 0; i < 7; ++i) bar.setFillAmount(bar.fillAmount() - 0.15f);
    EXPECT_EQ(bar.fillAmount(), 0.0f);
}

TEST_F(UiTest, AButtonFromASceneFileRunsItsOperationsInOrderOnAClick) {
    ASSERT_TRUE(world.scenes().loadList().ok());
    ASSERT_TRUE(world.scenes().loadNow("kinds").ok());
    Object& go = *world.findPath("Canvas/Go");
    FieldProbe& p = *world.findPath("Probe")->get<FieldProbe>();
    EXPECT_TRUE(world.ui().click(go));
    EXPECT_EQ(p.heard, (Heard{"SetNumber(42)", "Ping"}));
    EXPECT_EQ(p.number, 42);

    go.get<Button>()->interactable = false;
    EXPECT_FALSE(world.ui().click(go));
    go.get<Button>()->interactable = true;
    go.setActive(false);
    EXPECT_FALSE(world.ui().click(go));
    EXPECT_EQ(p.heard.size(), 2u);
}

class ScreenHits : public UiTest {
protected:
    // On a 1280 × 720 screen (layout pixels are screen pixels): Back 440..840 × 160..560 with
    // Front 540..740 × 260..460 drawn over it; a higher canvas holds Top, 545..645 × 265..365.
    ScreenHits() {
        Object& low = canvas("Low", 0);
        back = &button("Back", low, {400, 400}, {440, 160}, 1);
        front = &button("Front", low, {200, 200}, {540, 260}, 2);
        Object& high = canvas("High", 5);
        top = &button("Top", high, {100, 100}, {545, 265}, 3);
    }
    Object* back = nullptr;
    Object* front = nullptr;
    Object* top = nullptr;
};

TEST_F(ScreenHits, APointHitsTheTopmostButtonUnderIt) {
    EXPECT_EQ(world.ui().hit({700, 420}), front);  // later sibling over earlier
    EXPECT_EQ(world.ui().hit({600, 300}), top);    // higher canvas over lower
    EXPECT_EQ(world.ui().hit({450, 200}), back);
    EXPECT_EQ(world.ui().hit({440, 160}), back);  // edges count
    EXPECT_EQ(world.ui().hit({10, 10}), nullptr);

    front->setActive(false);
    EXPECT_EQ(world.ui().hit({700, 420}), back);
    front->setActive(true);
    front->get<Button>()->setEnabled(false);  // a picture without a button: it takes the pointer
    EXPECT_EQ(world.ui().hit({700, 420}), nullptr);
    front->get<Button>()->setEnabled(true);
    front->get<Button>()->interactable = false;  // drawn on top, so still nothing beneath is pressed
    EXPECT_EQ(world.ui().hit({700, 420}), nullptr);
    EXPECT_EQ(world.ui().graphicAt({700, 420}), front);
    front->get<Button>()->interactable = true;
    world.findPath("High")->setActive(false);
    EXPECT_EQ(world.ui().hit({600, 300}), front);
    world.findPath("Low")->get<Canvas>()->setEnabled(false);
    EXPECT_EQ(world.ui().hit({450, 200}), nullptr);
}

TEST_F(ScreenHits, AShownPanelTakesEveryPointerThatLandsOnIt) {
    // A full-screen panel on a higher canvas with one button of its own, as the game's panels are.
    Object& panels = canvas("Panels", 10);
    Object& panel = world.createObject("Panel", &panels);
    panel.add<UiRect>().stretch = true;
    panel.add<Image>();
    Object& ok = button("Continue", panel, {100, 60}, {100, 100}, 9);

    for (Vec2 p : {Vec2{700, 420}, Vec2{600, 300}, Vec2{450, 200}, Vec2{10, 10}})
        EXPECT_EQ(world.ui().hit(p), nullptr) << p.x << ", " << p.y;
    EXPECT_EQ(world.ui().graphicAt({700, 420}), &panel);
    EXPECT_EQ(world.ui().hit({150, 130}), &ok);
    mouseClick({700, 420}, {700, 420});
    mouseClick({600, 300}, {600, 300});
    EXPECT_TRUE(probe->heard.empty());
    EXPECT_FALSE(front->get<Button>()->pressed());
    mouseClick({150, 130}, {150, 130});
    EXPECT_EQ(probe->heard, (Heard{"SetNumber(9)"}));

    // Hidden, the panel takes nothing; a decorative overlay never does.
    panel.setActive(false);
    EXPECT_EQ(world.ui().hit({700, 420}), front);
    panel.setActive(true);
    panel.get<Image>()->raycastTarget = false;
    EXPECT_EQ(world.ui().hit({700, 420}), front);
    EXPECT_EQ(world.ui().hit({150, 130}), &ok);
    panel.get<Image>()->raycastTarget = true;
    panel.get<Image>()->setEnabled(false);
    EXPECT_EQ(world.ui().hit({700, 420}), front);
}

TEST_F(ScreenHits, APictureInsideAButtonPressesTheButton) {
    Object& icon = world.createObject("Icon", front);
    UiRect& r = icon.add<UiRect>();
    r.size = {50, 50};
    icon.add<Image>();
    // Front's centre is (640, 360); the icon sits there, drawn over Front and under Top.
    EXPECT_EQ(world.ui().graphicAt({660, 380}), &icon);
    EXPECT_EQ(world.ui().hit({660, 380}), front);
    mouseClick({660, 380}, {660, 380});
    EXPECT_EQ(probe->heard, (Heard{"SetNumber(2)"}));
}

TEST_F(ScreenHits, ANestedCanvasDrawsAndTakesPointersByItsOwnOrder) {
    // Below Low in its own order, though it sits inside the higher canvas.
    Object& nested = canvas("Nested", -1);
    nested.setParent(world.findPath("High"));
    Object& under = button("Under", nested, {1280, 720}, {0, 0}, 7);
    EXPECT_EQ(world.ui().hit({700, 420}), front);
    EXPECT_EQ(world.ui().hit({10, 10}), &under);
}

TEST_F(ScreenHits, APressAndReleaseOnAButtonClicksIt) {
    mouseClick({600, 300}, {610, 310});
    EXPECT_EQ(probe->heard, (Heard{"SetNumber(3)"}));
    mouseClick({700, 420}, {700, 420});
    EXPECT_EQ(probe->heard, (Heard{"SetNumber(3)", "SetNumber(2)"}));
}

TEST_F(ScreenHits, AButtonIsPressedWhileHeldAndAReleaseElsewhereDoesNotClick) {
    Input& in = world.input();
    in.beginFrame();
    in.setMousePosition({700, 420});
    in.setMouseButton(0, true);
    run(1);
    EXPECT_TRUE(front->get<Button>()->pressed());
    EXPECT_FALSE(back->get<Button>()->pressed());
    in.beginFrame();
    in.setMousePosition({450, 200});  // over Back, not Front
    in.setMouseButton(0, false);
    run(1);
    EXPECT_FALSE(front->get<Button>()->pressed());
    EXPECT_TRUE(probe->heard.empty());
}

TEST_F(ScreenHits, TouchesPressAndReleaseByFinger) {
    Input& in = world.input();
    in.setTouches({Touch{3, TouchPhase::Began, {600, 300}}, Touch{4, TouchPhase::Began, {450, 200}}});
    run(1);
    in.setTouches({Touch{3, TouchPhase::Stationary, {600, 300}}, Touch{4, TouchPhase::Ended, {450, 200}}});
    run(1);
    EXPECT_EQ(probe->heard, (Heard{"SetNumber(1)"}));
    in.setTouches({Touch{3, TouchPhase::Ended, {600, 300}}});
    run(1);
    in.setTouches({});
    run(1);
    EXPECT_EQ(probe->heard, (Heard{"SetNumber(1)", "SetNumber(3)"}));
}

TEST_F(ScreenHits, APressedButtonDestroyedBeforeTheReleaseIsForgotten) {
    Input& in = world.input();
    in.beginFrame();
    in.setMousePosition({700, 420});
    in.setMouseButton(0, true);
    run(1);
    world.destroy(*front);
    run(1);
    in.beginFrame();
    in.setMouseButton(0, false);
    run(1);
    EXPECT_TRUE(probe->heard.empty());
}

TEST_F(UiTest, PointerEventsRunOnPressAndOnRelease) {
    Object& c = canvas("C", 0);
    Object& pad = world.createObject("Pad", &c);
    pad.add<UiRect>().stretch = true;
    pad.add<Image>().color = Color(0.0f);  // invisible, and still under the pointer
    PointerEvents& e = pad.add<PointerEvents>();
    e.onDown.push_back(Call{Ref<Object>(&probe->object()), "FieldProbe", "SetNumber", 10});
    e.onUp.push_back(Call{Ref<Object>(&probe->object()), "FieldProbe", "SetNumber", 11});
    mouseClick({5, 5}, {1000, 700});
    EXPECT_EQ(probe->heard, (Heard{"SetNumber(10)", "SetNumber(11)"}));
}

TEST_F(UiTest, AClickRunsTheBindingsAsTheyStoodWhenACallReplacesThem) {
    TypeRegistry::global().add<BindingEditor>("BindingEditor");
    Object& go = world.createObject("Go");
    BindingEditor& editor = world.createObject("Editor").add<BindingEditor>();
    editor.button = &go;
    editor.probe = &probe->object();
    Button& b = go.add<Button>();
    b.onClick.push_back(Call{Ref<Object>(&probe->object()), "FieldProbe", "SetNumber", 1});
    b.onClick.push_back(Call{Ref<Object>(&editor.object()), "BindingEditor", "Rewire", {}});
    b.onClick.push_back(Call{Ref<Object>(&probe->object()), "FieldProbe", "SetNumber", 2});
    b.onClick.push_back(Call{Ref<Object>(&probe->object()), "FieldProbe", "Ping", {}});

    EXPECT_TRUE(world.ui().click(go));
    EXPECT_EQ(probe->heard, (Heard{"SetNumber(1)", "SetNumber(2)", "Ping"}));
    ASSERT_EQ(b.onClick.size(), 64u);

    // The next click runs the new list, longer than any run before it.
    probe->heard.clear();
    EXPECT_TRUE(world.ui().click(go));
    ASSERT_EQ(probe->heard.size(), 64u);
    EXPECT_EQ(probe->heard.front(), "SetNumber(100)");
    EXPECT_EQ(probe->heard.back(), "SetNumber(163)");

    // A binding removed without a replacement leaves a click that runs nothing.
    b.onClick.clear();
    probe->heard.clear();
    EXPECT_TRUE(world.ui().click(go));
    EXPECT_TRUE(probe->heard.empty());
}

TEST_F(UiTest, AClickWhoseCallClicksAnotherButtonRunsBothListsWhole) {
    TypeRegistry::global().add<BindingEditor>("BindingEditor");
    Object& outer = world.createObject("Outer");
    Object& inner = world.createObject("Inner");
    BindingEditor& editor = world.createObject("Editor").add<BindingEditor>();
    editor.other = &inner;
    editor.button = &inner;
    editor.probe = &probe->object();
    const Ref<Object> p(&probe->object());
    Button& ob = outer.add<Button>();
    ob.onClick = {Call{p, "FieldProbe", "SetNumber", 1}, Call{Ref<Object>(&editor.object()), "BindingEditor", "ClickOther", {}},
                  Call{p, "FieldProbe", "SetNumber", 2}};
    // The inner click changes its own list as it runs, too.
    inner.add<Button>().onClick = {Call{p, "FieldProbe", "SetNumber", 10},
                                   Call{Ref<Object>(&editor.object()), "BindingEditor", "Rewire", {}},
                                   Call{p, "FieldProbe", "SetNumber", 11}};

    EXPECT_TRUE(world.ui().click(outer));
    EXPECT_EQ(probe->heard, (Heard{"SetNumber(1)", "SetNumber(10)", "SetNumber(11)", "SetNumber(2)"}));
    EXPECT_EQ(inner.get<Button>()->onClick.size(), 64u);

    // Again, with the inner list now longer than the outer one.
    probe->heard.clear();
    EXPECT_TRUE(world.ui().click(outer));
    ASSERT_EQ(probe->heard.size(), 66u);
    EXPECT_EQ(probe->heard[1], "SetNumber(100)");
    EXPECT_EQ(probe->heard.back(), "SetNumber(2)");
}

TEST_F(UiTest, ARewardReachesEveryActiveRewardBinding) {
    Object& a = world.createObject("A");
    a.add<RewardEvents>().onRewarded.push_back(Call{Ref<Object>(&probe->object()), "FieldProbe", "Ping", {}});
    Object& b = world.createObject("B");
    b.add<RewardEvents>().onRewarded.push_back(Call{Ref<Object>(&probe->object()), "FieldProbe", "SetNumber", 5});
    b.setActive(false);
    world.deliverReward();
    EXPECT_EQ(probe->heard, (Heard{"Ping"}));
    EXPECT_EQ(traced("ads_reward").size(), 1u);
}

struct ElementCase {
    int width, height;
    Vec2 point;
    bool inside;
};

class ScreenElementHit : public UiTest, public ::testing::WithParamInterface<ElementCase> {};

TEST_P(ScreenElementHit, TellsWhetherAScreenPointIsInside) {
    const ElementCase& c = GetParam();
    // At a quarter of the width, half the height; 140 layout pixels at a screen 720 pixels high.
    Object& knob = world.createObject("Knob");
    knob.setLocalPosition({0.25f, 0.5f, 0.0f});
    ScreenElement& e = knob.add<ScreenElement>();
    EXPECT_EQ(e.contains(c.point, c.width, c.height), c.inside)
        << c.width << "x" << c.height << " (" << c.point.x << ", " << c.point.y << ")";
}

INSTANTIATE_TEST_SUITE_P(
    Points, ScreenElementHit,
    ::testing::Values(ElementCase{1280, 720, {320, 360}, true},   // centre
                      ElementCase{1280, 720, {390, 360}, true},   // right edge
                      ElementCase{1280, 720, {391, 360}, false},  // just outside
                      ElementCase{1280, 720, {320, 290}, true},   // bottom edge
                      ElementCase{1280, 720, {320, 289}, false},
                      ElementCase{1280, 720, {0, 0}, false},
                      ElementCase{2560, 1440, {640, 720}, true},  // twice the screen: twice the size
                      ElementCase{2560, 1440, {779, 720}, true},
                      ElementCase{2560, 1440, {781, 720}, false}));

}  // namespace
}  // namespace mc::test
