/*
 * Feeds hand-made SDL events through an EventTranslator and checks the Input that a game would
 * read for that frame. Each simulated frame runs beginFrame, then handle for each event in order,
 * then endFrame; the translator and the Input live on between frames, so held keys, fingers and
 * stick positions carry over. The tests cover pixel conversion, touch phases and ids, the left
 * mouse button standing in for a finger, keys, axes and loss of focus. The last fixture adds a
 * real World, to show that one mouse click reaches a button once.
 */
#include "app/window/EventTranslator.h"

#include <gtest/gtest.h>

#include "platform/core/Recorder.h"
#include "platform/core/WorldFixture.h"
#include "platform/ui/UiSystem.h"

namespace mc::app {
namespace {

// SDL gives finger positions as fractions of the window, 0 to 1 from the top left, unlike the
// mouse helpers below, which take window points.
SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

// `which` tells a real mouse from the one SDL makes up for touches: passing SDL_TOUCH_MOUSEID
// marks the event as such an echo.
SDL_Event mouseButton(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.which = which;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    return e;
}

SDL_Event mouseMotion(int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.which = which;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}

SDL_Event key(Uint32 type, SDL_Keycode sym, SDL_Scancode scancode, Uint8 repeat = 0) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = sym;
    e.key.keysym.scancode = scancode;
    e.key.repeat = repeat;
    return e;
}

// SDL's axis values run from -32768 to 32767, and on the vertical axis negative is away from the
// player.
SDL_Event stick(Uint8 axis, Sint16 value) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.axis = axis;
    e.caxis.value = value;
    return e;
}

// A translator on a high-density screen: 1280×720 pixels in a window of 640×360 points.
class EventTranslatorTest : public ::testing::Test {
  protected:
    EventTranslatorTest() { events.setScreen(1280, 720, 640, 360); }

    /// One frame carrying `list`.
    void frame(std::initializer_list<SDL_Event> list) {
        // beginFrame comes before the events and endFrame after them, even for an empty list: that
        // is how a finger with no news becomes Stationary and an ended one disappears.
        events.beginFrame(in);
        for (const SDL_Event& e : list) events.handle(e, in);
        events.endFrame(in);
    }
    std::vector<TouchPhase> phases() const {
        std::vector<TouchPhase> out;
        for (const Touch& t : in.touches()) out.push_back(t.phase);
        return out;
    }
    std::vector<int> ids() const {
        std::vector<int> out;
        for (const Touch& t : in.touches()) out.push_back(t.fingerId);
        return out;
    }

    EventTranslator events;
    Input in;
};

TEST_F(EventTranslatorTest, FingerIsInPixelsFromTheBottomLeft) {
    frame({finger(SDL_FINGERDOWN, 77, 0.25f, 0.25f)});
    ASSERT_EQ(in.touchCount(), 1);
    // 0.25 of 1280 is 320. The height is flipped, as SDL counts from the top: 720 - 0.25 * 720 =
    // 540.
    EXPECT_FLOAT_EQ(in.touches()[0].position.x, 320.0f);
    EXPECT_FLOAT_EQ(in.touches()[0].position.y, 540.0f);
    EXPECT_EQ(in.screenWidth(), 1280);
    EXPECT_EQ(in.screenHeight(), 720);
}

TEST_F(EventTranslatorTest, PhasesOverFrames) {
    using P = TouchPhase;
    frame({finger(SDL_FINGERDOWN, 5, 0.5f, 0.5f)});
    EXPECT_EQ(phases(), (std::vector<P>{P::Began}));
    frame({});
    EXPECT_EQ(phases(), (std::vector<P>{P::Stationary}));
    frame({finger(SDL_FINGERMOTION, 5, 0.6f, 0.5f)});
    EXPECT_EQ(phases(), (std::vector<P>{P::Moved}));
    EXPECT_FLOAT_EQ(in.touches()[0].position.x, 768.0f);
    frame({});
    EXPECT_EQ(phases(), (std::vector<P>{P::Stationary}));
    // The release carries its own position, which the Ended touch must report: 0.7 * 1280 = 896,
    // not the 768 of the last move. The touch stays listed for this one frame and is gone in the
    // next.
    frame({finger(SDL_FINGERUP, 5, 0.7f, 0.5f)});
    EXPECT_EQ(phases(), (std::vector<P>{P::Ended}));
    EXPECT_FLOAT_EQ(in.touches()[0].position.x, 896.0f);
    frame({});
    EXPECT_EQ(in.touchCount(), 0);
}

TEST_F(EventTranslatorTest, TapWithinOneFrameBeginsThenEnds) {
    using P = TouchPhase;
    // A touch has one phase a frame, so a game would miss the press if the release overwrote it.
    // The end is held back to the next frame, with the release's position: 0.6 * 1280 = 768.
    frame({finger(SDL_FINGERDOWN, 5, 0.5f, 0.5f), finger(SDL_FINGERMOTION, 5, 0.55f, 0.5f),
           finger(SDL_FINGERUP, 5, 0.6f, 0.5f)});
    EXPECT_EQ(phases(), (std::vector<P>{P::Began}));
    frame({});
    EXPECT_EQ(phases(), (std::vector<P>{P::Ended}));
    EXPECT_FLOAT_EQ(in.touches()[0].position.x, 768.0f);
    frame({});
    EXPECT_EQ(in.touchCount(), 0);
}

TEST_F(EventTranslatorTest, TouchesInOrderOfGoingDownWithSmallStableIds) {
    // SDL's finger ids may be large or negative. The game sees the lowest free number instead, so
    // 9001 becomes 0 and -4 becomes 1.
    frame({finger(SDL_FINGERDOWN, 9001, 0.1f, 0.1f), finger(SDL_FINGERDOWN, -4, 0.2f, 0.2f)});
    EXPECT_EQ(ids(), (std::vector<int>{0, 1}));
    // The lifted finger still holds id 0 during its Ended frame; the id is free for the finger of
    // the next one.
    frame({finger(SDL_FINGERUP, 9001, 0.1f, 0.1f)});
    frame({finger(SDL_FINGERDOWN, 123, 0.3f, 0.3f)});
    // The new finger takes the free id 0 but is listed after the one that went down before it.
    EXPECT_EQ(ids(), (std::vector<int>{1, 0}));
    EXPECT_FLOAT_EQ(in.touches()[1].position.x, 384.0f);
}

TEST_F(EventTranslatorTest, TouchGeneratedMouseEventsAreDropped) {
    // SDL can echo a touch as mouse events. Were these let through, one tap would count as a
    // finger and as a click, so even the mouse position must stay at zero.
    frame({finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f),
           mouseButton(SDL_MOUSEBUTTONDOWN, 320, 180, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID),
           mouseMotion(10, 10, SDL_TOUCH_MOUSEID)});
    EXPECT_EQ(in.touchCount(), 1);
    EXPECT_FALSE(in.mouseButton(0));
    EXPECT_FALSE(in.mouseButtonDown(0));
    EXPECT_EQ(in.mousePosition(), Vec2(0.0f));
}

TEST_F(EventTranslatorTest, MouseInPixelsWithButtons) {
    frame({mouseButton(SDL_MOUSEBUTTONDOWN, 100, 50, SDL_BUTTON_RIGHT)});
    EXPECT_TRUE(in.mouseButtonDown(1));
    EXPECT_TRUE(in.mouseButton(1));
    EXPECT_FLOAT_EQ(in.mousePosition().x, 201.0f);  // the point's centre, two pixels a point
    // From the top the point's centre is (50 + 0.5) * 2 = 101 pixels, and 720 - 101 = 619 from the
    // bottom.
    EXPECT_FLOAT_EQ(in.mousePosition().y, 619.0f);
    EXPECT_EQ(in.touchCount(), 0) << "only the left button stands in for a finger";
    // A release and a press of different buttons in one frame are both seen. Input numbers the
    // buttons 0 left, 1 right and 2 middle, which is not SDL's order.
    frame({mouseButton(SDL_MOUSEBUTTONUP, 100, 50, SDL_BUTTON_RIGHT),
           mouseButton(SDL_MOUSEBUTTONDOWN, 0, 0, SDL_BUTTON_MIDDLE)});
    EXPECT_TRUE(in.mouseButtonUp(1));
    EXPECT_FALSE(in.mouseButton(1));
    EXPECT_TRUE(in.mouseButtonDown(2));
}

TEST_F(EventTranslatorTest, LeftMouseIsAFingerWhileNoRealFingerIsDown) {
    using P = TouchPhase;
    frame({mouseButton(SDL_MOUSEBUTTONDOWN, 100, 300)});
    ASSERT_EQ(ids(), (std::vector<int>{EventTranslator::kMouseFingerId}));
    EXPECT_EQ(phases(), (std::vector<P>{P::Began}));
    EXPECT_EQ(in.touches()[0].position, in.mousePosition());
    frame({mouseMotion(120, 300)});
    EXPECT_EQ(phases(), (std::vector<P>{P::Moved}));
    EXPECT_FLOAT_EQ(in.touches()[0].position.x, 241.0f);
    frame({});
    EXPECT_EQ(phases(), (std::vector<P>{P::Stationary}));
    frame({mouseButton(SDL_MOUSEBUTTONUP, 130, 300)});
    EXPECT_EQ(phases(), (std::vector<P>{P::Ended}));
    frame({mouseMotion(140, 300)});
    EXPECT_EQ(in.touchCount(), 0);
}

TEST_F(EventTranslatorTest, RealFingerTakesOverFromTheMouse) {
    using P = TouchPhase;
    frame({mouseButton(SDL_MOUSEBUTTONDOWN, 100, 300)});
    // The mouse button is still held here. Its finger must end rather than vanish, so that
    // whatever followed it gets a release, and the real finger begins in the same frame.
    frame({finger(SDL_FINGERDOWN, 3, 0.5f, 0.5f)});
    EXPECT_EQ(ids(), (std::vector<int>{EventTranslator::kMouseFingerId, 0}));
    EXPECT_EQ(phases(), (std::vector<P>{P::Ended, P::Began}));
    // Moving the held mouse does not bring its finger back once a real one has taken over.
    frame({mouseMotion(200, 200)});
    EXPECT_EQ(ids(), (std::vector<int>{0}));
    // With a finger down, a new mouse press is the mouse only.
    frame({mouseButton(SDL_MOUSEBUTTONUP, 200, 200), mouseButton(SDL_MOUSEBUTTONDOWN, 200, 200)});
    EXPECT_EQ(ids(), (std::vector<int>{0}));
    EXPECT_TRUE(in.mouseButton(0));
}

TEST_F(EventTranslatorTest, MousePressOnTheInterfaceIsNoFinger) {
    // The test gets pixels, not points: the press at point 100 is at x = 201 and on the interface,
    // while the one at point 300 is at x = 601 and off it.
    events.setUiTargetTest([](Vec2 p) { return p.x < 400.0f; });
    frame({mouseButton(SDL_MOUSEBUTTONDOWN, 100, 100)});
    EXPECT_TRUE(in.mouseButtonDown(0));
    EXPECT_EQ(in.touchCount(), 0);
    frame({mouseMotion(300, 100)});
    EXPECT_EQ(in.touchCount(), 0) << "moving off the target does not make the press a finger";
    // The target is tested at each press, so letting go and pressing again at the same place does
    // make a finger.
    frame({mouseButton(SDL_MOUSEBUTTONUP, 300, 100), mouseButton(SDL_MOUSEBUTTONDOWN, 300, 100)});
    EXPECT_EQ(ids(), (std::vector<int>{EventTranslator::kMouseFingerId}));
}

TEST_F(EventTranslatorTest, KeysByNameWithBackAsEscape) {
    // Android's back button arrives as the key SDLK_AC_BACK, and the game hears it as escape.
    frame({key(SDL_KEYDOWN, SDLK_AC_BACK, SDL_SCANCODE_AC_BACK), key(SDL_KEYDOWN, SDLK_z, SDL_SCANCODE_Z),
           key(SDL_KEYDOWN, SDLK_SPACE, SDL_SCANCODE_SPACE),
           key(SDL_KEYDOWN, SDLK_RETURN, SDL_SCANCODE_RETURN)});
    EXPECT_TRUE(in.keyDown("escape"));
    EXPECT_TRUE(in.keyDown("z"));
    EXPECT_TRUE(in.keyDown("space"));
    EXPECT_TRUE(in.keyDown("return"));
    frame({key(SDL_KEYDOWN, SDLK_z, SDL_SCANCODE_Z, 1), key(SDL_KEYUP, SDLK_AC_BACK, SDL_SCANCODE_AC_BACK)});
    EXPECT_FALSE(in.keyDown("z")) << "a key repeat is not a new press";
    EXPECT_TRUE(in.key("z"));
    EXPECT_TRUE(in.keyUp("escape"));
    EXPECT_FALSE(in.key("escape"));
}

TEST_F(EventTranslatorTest, ArrowsAndWasdMakeTheAxes) {
    struct Case {
        std::vector<std::pair<SDL_Keycode, SDL_Scancode>> held;
        float horizontal, vertical;
    };
    // Opposite keys cancel out, and two keys for the same direction count once: down with S gives
    // -1, not -2.
    const std::vector<Case> cases = {
        {{}, 0, 0},
        {{{SDLK_RIGHT, SDL_SCANCODE_RIGHT}}, 1, 0},
        {{{SDLK_a, SDL_SCANCODE_A}}, -1, 0},
        {{{SDLK_w, SDL_SCANCODE_W}, {SDLK_d, SDL_SCANCODE_D}}, 1, 1},
        {{{SDLK_DOWN, SDL_SCANCODE_DOWN}, {SDLK_s, SDL_SCANCODE_S}}, 0, -1},
        {{{SDLK_LEFT, SDL_SCANCODE_LEFT}, {SDLK_RIGHT, SDL_SCANCODE_RIGHT}, {SDLK_UP, SDL_SCANCODE_UP}},
         0,
         1},
    };
    for (const Case& c : cases) {
        // A new translator for each case, since keys held in one case would otherwise still be
        // down in the next.
        EventTranslator t;
        Input input;
        t.beginFrame(input);
        for (const auto& [sym, sc] : c.held) t.handle(key(SDL_KEYDOWN, sym, sc), input);
        t.endFrame(input);
        EXPECT_FLOAT_EQ(input.axis("Horizontal"), c.horizontal) << c.held.size() << " keys";
        EXPECT_FLOAT_EQ(input.axis("Vertical"), c.vertical) << c.held.size() << " keys";
    }
    frame({key(SDL_KEYDOWN, SDLK_w, SDL_SCANCODE_W)});
    frame({key(SDL_KEYUP, SDLK_w, SDL_SCANCODE_W)});
    EXPECT_FLOAT_EQ(in.axis("Vertical"), 0.0f);
}

TEST_F(EventTranslatorTest, ControllerStickAddsToTheAxesBeyondItsPlay) {
    // 16384 is half of the stick's range, so what lies beyond the play is not rescaled. The
    // vertical value changes sign: -32768 becomes 1.
    frame({stick(SDL_CONTROLLER_AXIS_LEFTX, 16384), stick(SDL_CONTROLLER_AXIS_LEFTY, -32768)});
    EXPECT_NEAR(in.axis("Horizontal"), 0.5f, 1e-3f);
    EXPECT_FLOAT_EQ(in.axis("Vertical"), 1.0f) << "stick pushed away is up";
    // 2000 is about 0.06 of the range and within the play, so the D key alone makes the axis
    // exactly 1.
    frame({stick(SDL_CONTROLLER_AXIS_LEFTX, 2000), key(SDL_KEYDOWN, SDLK_d, SDL_SCANCODE_D)});
    EXPECT_FLOAT_EQ(in.axis("Horizontal"), 1.0f);
    frame({key(SDL_KEYUP, SDLK_d, SDL_SCANCODE_D)});
    EXPECT_FLOAT_EQ(in.axis("Horizontal"), 0.0f) << "a stick in its play counts as centred";
    // The stick was last reported fully up and sends nothing more once unplugged, so the removal
    // itself has to centre it.
    SDL_Event removed{};
    removed.type = SDL_CONTROLLERDEVICEREMOVED;
    frame({removed});
    EXPECT_FLOAT_EQ(in.axis("Vertical"), 0.0f);
}

TEST_F(EventTranslatorTest, LosingFocusReleasesWhatIsHeld) {
    // The releases of these may go to another window and never arrive, so losing focus must itself
    // let go of the key, the button and the finger the button stands for.
    frame({key(SDL_KEYDOWN, SDLK_RIGHT, SDL_SCANCODE_RIGHT), mouseButton(SDL_MOUSEBUTTONDOWN, 10, 10)});
    SDL_Event lost{};
    lost.type = SDL_WINDOWEVENT;
    lost.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    frame({lost});
    EXPECT_TRUE(in.keyUp("right"));
    EXPECT_TRUE(in.mouseButtonUp(0));
    EXPECT_FLOAT_EQ(in.axis("Horizontal"), 0.0f);
    EXPECT_EQ(phases(), (std::vector<TouchPhase>{TouchPhase::Ended}));
}

// The names are those SDL_GetPlatform returns. An unlisted name and a null pointer both give
// Other.
TEST(PlatformName, FromSdl) {
    EXPECT_EQ(platformFromName("Android"), RuntimePlatform::Android);
    EXPECT_EQ(platformFromName("iOS"), RuntimePlatform::IPhone);
    EXPECT_EQ(platformFromName("Linux"), RuntimePlatform::Other);
    EXPECT_EQ(platformFromName(nullptr), RuntimePlatform::Other);
}

// The whole way from mouse events to a button: one press and release is one click, although the
// interface hears both touches and mouse buttons.
class MouseClickTest : public test::WorldFixture {};

TEST_F(MouseClickTest, MouseClickOnAButtonIsOneClick) {
    Object& hud = world.createObject("HUD");
    hud.add<Canvas>();
    Object& b = world.createObject("Button", &hud);
    auto& r = b.add<UiRect>();
    r.anchor = {0, 0};
    r.pivot = {0, 0};
    r.size = {200, 100};
    b.add<Image>();
    b.add<test::Recorder>();
    b.add<Button>().onClick = {Call{Ref<Object>(&b), "Recorder", "Tick", {}}};

    EventTranslator events;
    // Window and pixels are the same size here, so mouse points convert one to one, plus the half
    // for the centre.
    events.setScreen(1280, 720, 1280, 720);
    events.setUiTargetTest([this](Vec2 p) { return world.ui().graphicAt(p) != nullptr; });
    // The world's frame runs after endFrame, when the input for the frame is complete, and before
    // the next beginFrame starts changing it.
    auto frame = [&](std::initializer_list<SDL_Event> list) {
        events.beginFrame(world.input());
        for (const SDL_Event& e : list) events.handle(e, world.input());
        events.endFrame(world.input());
        world.frame(1.0f / 60.0f);
    };
    // 690 from the top is 29.5 from the bottom, inside the button, which covers 200 by 100 from
    // the bottom left corner.
    frame({mouseButton(SDL_MOUSEBUTTONDOWN, 50, 690)});
    EXPECT_TRUE(b.get<Button>()->pressed());
    frame({});
    frame({mouseButton(SDL_MOUSEBUTTONUP, 50, 690)});
    // An extra frame before counting, so that a second click arriving late would be counted too.
    frame({});
    EXPECT_EQ(test::Journal::count("Button.tick"), 1);

    // Off the button the mouse is a finger (for the joysticks), and still presses nothing.
    frame({mouseButton(SDL_MOUSEBUTTONDOWN, 600, 300)});
    EXPECT_EQ(world.input().touchCount(), 1);
    // The press began off the button, so dragging onto it and letting go there is no click and the
    // count stays at 1.
    frame({mouseMotion(50, 690)});
    frame({mouseButton(SDL_MOUSEBUTTONUP, 50, 690)});
    frame({});
    EXPECT_EQ(test::Journal::count("Button.tick"), 1);
}

}  // namespace
}  // namespace mc::app
