/*
 * Feeds hand-built SDL events through the input code and checks what the game would see, together
 * with the rectangle, window-size and swipe arithmetic around it; no window is opened. Small
 * builders make the events, an InputCollector turns each batch into a FrameInput, and the
 * assertions read that. The ButtonFocus tests skip the collector and pass in FrameInputs filled by
 * hand, so a failure there points at the focus rules and not at event handling. Collectors,
 * focuses and swipes keep state between calls, so the order of calls within a test matters: a key
 * or finger put down in one frame still counts in the next.
 */
#include <gtest/gtest.h>

#include "ButtonFocus.h"
#include "InputCollector.h"
#include "Swipe.h"
#include "TouchControls.h"
#include "WidgetLayer.h"
#include "Window.h"

using namespace eng::windowed;

namespace {

// SDL marks the key-downs it sends while a key stays down with a non-zero repeat, so passing true
// here stands for auto-repeat and not for a second push.
SDL_Event key(SDL_Scancode code, bool down, bool repeat = false) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.scancode = code;
    e.key.repeat = repeat ? 1 : 0;
    return e;
}

// Takes SDL's raw range, where a stick pushed up or left is negative. Tests that expect up to be
// +1 therefore rely on the collector flipping the sign.
SDL_Event axis(SDL_GameControllerAxis a, Sint16 value) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.axis = static_cast<Uint8>(a);
    e.caxis.value = value;
    return e;
}

// The device id defaults to 0, an ordinary mouse. No position is set, and the pointer test further
// down relies on it reading as 0.
SDL_Event mouseButton(bool down, Uint32 which = 0) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.which = which;
    return e;
}

SDL_Event windowEvent(SDL_WindowEventID id) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = static_cast<Uint8>(id);
    return e;
}

// SDL gives finger positions as fractions of the window from 0 to 1, so callers divide pixels by
// 1280 or 720 before passing them.
SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

SDL_Event padButton(SDL_GameControllerButton button, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
    e.cbutton.button = static_cast<Uint8>(button);
    return e;
}

// Keeps one InputCollector for a whole test so that held keys, sticks and fingers carry over from
// frame to frame. The size is fixed at 1280x720, which the pixel values expected below depend on.
struct Collector {
    InputCollector c;
    FrameInput frame(std::vector<SDL_Event> events) {
        return c.collect(events, 1280, 720, 1 / 60.0);
    }
};

}  // namespace

TEST(Keys, PressedOnlyOnTheFirstFrameHeldUntilReleased) {
    Collector in;
    FrameInput f1 = in.frame({key(SDL_SCANCODE_SPACE, true)});
    EXPECT_TRUE(f1.wasPressed(Key::Space));
    EXPECT_TRUE(f1.isHeld(Key::Space));
    // The repeat must neither count as a new press nor disturb the held state, or holding a key
    // would trigger its action over and over.
    FrameInput f2 = in.frame({key(SDL_SCANCODE_SPACE, true, true)});  // auto-repeat
    EXPECT_FALSE(f2.wasPressed(Key::Space));
    EXPECT_TRUE(f2.isHeld(Key::Space));
    FrameInput f3 = in.frame({key(SDL_SCANCODE_SPACE, false)});
    EXPECT_FALSE(f3.isHeld(Key::Space));
}

TEST(Keys, ScancodesMapToTheGameKeys) {
    // Several scancodes may share one game key, as both Return keys do. F5 has no game key, and
    // Key::Count is the answer for that, so it must not be used as a real key.
    const std::pair<SDL_Scancode, Key> cases[] = {
        {SDL_SCANCODE_ESCAPE, Key::Escape}, {SDL_SCANCODE_AC_BACK, Key::Escape},
        {SDL_SCANCODE_RETURN, Key::Return}, {SDL_SCANCODE_KP_ENTER, Key::Return},
        {SDL_SCANCODE_W, Key::W},           {SDL_SCANCODE_Z, Key::Z},
        {SDL_SCANCODE_0, Key::Digit0},      {SDL_SCANCODE_1, Key::Digit1},
        {SDL_SCANCODE_9, Key::Digit9},      {SDL_SCANCODE_RSHIFT, Key::RightShift},
        {SDL_SCANCODE_LEFT, Key::Left},     {SDL_SCANCODE_F5, Key::Count},
    };
    for (auto [code, expected] : cases)
        EXPECT_EQ(InputCollector::keyFor(code), expected) << SDL_GetScancodeName(code);
}

TEST(Axes, KeysArrowsAndStickCombineAndClamp) {
    Collector in;
    FrameInput f = in.frame({key(SDL_SCANCODE_W, true), key(SDL_SCANCODE_A, true)});
    EXPECT_EQ(f.vertical, 1);
    EXPECT_EQ(f.horizontal, -1);
    // W and the up arrow together still give 1; S cancels W.
    f = in.frame({key(SDL_SCANCODE_UP, true), key(SDL_SCANCODE_A, false)});
    EXPECT_EQ(f.vertical, 1);
    EXPECT_EQ(f.horizontal, 0);
    // W and the up arrow are both still down here. The result has to be 0, so the two count as a
    // single 1 before S is subtracted; adding them up first would give 1 + 1 - 1 = 1.
    f = in.frame({key(SDL_SCANCODE_S, true)});
    EXPECT_EQ(f.vertical, 0);
    // The keys are let go in the same frame, leaving the stick as the only source, so the next two
    // values can only come from it.
    f = in.frame({key(SDL_SCANCODE_W, false), key(SDL_SCANCODE_UP, false),
                  key(SDL_SCANCODE_S, false), axis(SDL_CONTROLLER_AXIS_LEFTY, -32767),
                  axis(SDL_CONTROLLER_AXIS_LEFTX, 32767)});
    EXPECT_NEAR(f.vertical, 1, 1e-4);  // stick up is +1
    EXPECT_NEAR(f.horizontal, 1, 1e-4);
    f = in.frame({key(SDL_SCANCODE_D, true)});  // keyboard and a full stick do not add past 1
    EXPECT_EQ(f.horizontal, 1);
}

TEST(Axes, StickDeadZoneAndLook) {
    Collector in;
    // 3000 of 32767 is about 0.09, which has to fall inside the dead zone. 16384 is just over half
    // of the range, yet the look value must come out below 0.5, so the raw fraction is not passed
    // through unchanged.
    FrameInput f =
        in.frame({axis(SDL_CONTROLLER_AXIS_LEFTX, 3000), axis(SDL_CONTROLLER_AXIS_RIGHTY, -32767),
                  axis(SDL_CONTROLLER_AXIS_RIGHTX, 16384)});
    EXPECT_EQ(f.horizontal, 0);  // a resting stick drifts a little
    // Full up stays at 1 although the stick is also pushed sideways, so the pair is not shortened
    // to a length of 1.
    EXPECT_NEAR(f.lookStick.y, 1, 1e-4);
    EXPECT_GT(f.lookStick.x, 0.3f);
    EXPECT_LT(f.lookStick.x, 0.5f);
}

TEST(Fire, MouseAndTriggerFireButTouchMadeMouseEventsDoNot) {
    Collector in;
    FrameInput f = in.frame({mouseButton(true)});
    EXPECT_TRUE(f.fireHeld);
    EXPECT_TRUE(f.firePressed);
    // A frame without events tells the two flags apart: the button is still down, but the press
    // belonged to the frame before.
    f = in.frame({});
    EXPECT_TRUE(f.fireHeld);
    EXPECT_FALSE(f.firePressed);
    f = in.frame({mouseButton(false)});
    EXPECT_FALSE(f.fireHeld);
    // SDL can make mouse events out of touches and marks them with this device id. If they
    // counted, touching the screen anywhere would fire, whatever the touch controls made of the
    // finger.
    f = in.frame({mouseButton(true, SDL_TOUCH_MOUSEID)});
    EXPECT_FALSE(f.fireHeld);
    // The trigger is an axis and sends no button event, so the press has to be worked out from its
    // value; 30000 of 32767 is about 0.92.
    f = in.frame({axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 30000)});
    EXPECT_TRUE(f.firePressed);
}

TEST(Window, FocusLossReleasesHeldKeysAndReportsEvents) {
    Collector in;
    in.frame({key(SDL_SCANCODE_W, true), mouseButton(true)});
    // No key-up or button-up is fed in, so the collector must drop what is held by itself. A
    // release that happens while another window has the focus may not reach this one, and W would
    // otherwise stay down.
    FrameInput f = in.frame({windowEvent(SDL_WINDOWEVENT_FOCUS_LOST)});
    EXPECT_TRUE(f.focusLost);
    EXPECT_FALSE(f.isHeld(Key::W));
    EXPECT_FALSE(f.fireHeld);
    f = in.frame(
        {windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED), windowEvent(SDL_WINDOWEVENT_SIZE_CHANGED)});
    EXPECT_TRUE(f.focusGained);
    EXPECT_TRUE(f.resized);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    EXPECT_TRUE(in.frame({quit}).quitRequested);
}

TEST(Gamepad, ButtonsActAsBackAndConfirm) {
    Collector in;
    SDL_Event b{};
    b.type = SDL_CONTROLLERBUTTONDOWN;
    b.cbutton.button = SDL_CONTROLLER_BUTTON_B;
    EXPECT_TRUE(in.frame({b}).wasPressed(Key::Escape));
    // B is not released first, so Return must be reported as pressed even with another pad button
    // still held.
    b.cbutton.button = SDL_CONTROLLER_BUTTON_A;
    EXPECT_TRUE(in.frame({b}).wasPressed(Key::Return));
}

TEST(Touch, StickOnTheLeftMovesFireButtonFiresRightHalfLooks) {
    Collector in;
    FrameInput f = in.frame({});
    EXPECT_FALSE(f.touch.visible);
    // A copy, because f is assigned again below while the layout of the first frame is still
    // needed to aim the fingers.
    const TouchOverlay t = f.touch;
    float sx = t.stickCentre.x / 1280, sy = t.stickCentre.y / 720;
    // Finger pushed a full radius up from the stick centre: forward at full speed.
    f = in.frame({finger(SDL_FINGERDOWN, 1, sx, sy),
                  finger(SDL_FINGERMOTION, 1, sx, (t.stickCentre.y - t.stickRadius * 2) / 720)});
    EXPECT_TRUE(f.touch.visible);
    EXPECT_NEAR(f.vertical, 1, 1e-3);
    EXPECT_NEAR(f.horizontal, 0, 1e-3);
    // The finger travelled two radii, but the knob stops at one, as the movement does at 1.
    EXPECT_NEAR(f.touch.knob.y, t.stickCentre.y - t.stickRadius, 0.5);
    EXPECT_FALSE(f.fireHeld);

    // Finger 1 gets no event in this frame. Fingers are told apart by id, so the second one fires
    // without taking over the stick.
    f = in.frame({finger(SDL_FINGERDOWN, 2, t.fireCentre.x / 1280, t.fireCentre.y / 720)});
    EXPECT_TRUE(f.fireHeld);
    EXPECT_TRUE(f.firePressed);
    EXPECT_TRUE(f.touch.firing);
    EXPECT_NEAR(f.vertical, 1, 1e-3);  // the stick finger is still down

    f = in.frame({finger(SDL_FINGERUP, 1, 0, 0), finger(SDL_FINGERUP, 2, 0, 0),
                  finger(SDL_FINGERDOWN, 3, 0.7f, 0.3f), finger(SDL_FINGERMOTION, 3, 0.75f, 0.3f)});
    EXPECT_EQ(f.vertical, 0);
    EXPECT_FALSE(f.fireHeld);
    // The drag covers 0.05 of the width, 64 pixels, and comes out as mouse movement, so looking by
    // touch and by mouse share one value.
    EXPECT_NEAR(f.mouseDelta.x, 0.05f * 1280, 0.5);
    EXPECT_EQ(in.frame({}).mouseDelta.x, 0);  // a look drag counts once
}

TEST(WidgetRects, AnchorsKeepWidgetsInPlaceWhenTheWindowResizes) {
    WidgetDraw w;
    w.size = {140, 50};
    w.offset = {-16, 16};
    w.anchor = w.pivot = {1, 0};  // top-right corner
    for (auto [width, height] : {std::pair{1280, 720}, {800, 600}, {1920, 1080}}) {
        // The anchor picks a point of the window, the offset moves it, and the pivot says which
        // point of the widget lands there. At 1280 wide x is 1280 - 16 - 140 = 1124, which puts
        // the right edge at 1264.
        Rect r = WidgetLayer::resolve(w, width, height, 1);
        EXPECT_FLOAT_EQ(r.x + r.w, static_cast<float>(width) - 16);
        EXPECT_FLOAT_EQ(r.y, 16);
    }
    w.anchor = w.pivot = {0.5f, 1};  // bottom centre, doubled by the UI scale
    Rect r = WidgetLayer::resolve(w, 1000, 500, 2);
    EXPECT_FLOAT_EQ(r.w, 280);
    // The scale doubles both offset and size: half of the 1000 width, less 2 * 16, less half of
    // the 280 width, gives 328.
    EXPECT_FLOAT_EQ(r.x, 500 - 32 - 140);
    // Here 500 is the window's height. The positive offset pushes the widget 32 pixels past the
    // bottom edge, and it is not pulled back inside.
    EXPECT_FLOAT_EQ(r.y + r.h, 500 + 32);
    WidgetDraw plain;  // defaults: offset is the top-left pixel
    plain.offset = {10, 20};
    r = WidgetLayer::resolve(plain, 640, 480, 1);
    EXPECT_FLOAT_EQ(r.x, 10);
    EXPECT_FLOAT_EQ(r.y, 20);
}

TEST(WidgetRects, FilledImagesFillFromTheirStartEdge) {
    Rect r{10, 20, 200, 100};
    struct Case {
        FillDirection d;
        float fill;
        Rect expect;
    };
    // Filling from the right or the bottom moves the origin as well as the size: a quarter of 200
    // leaves x at 10 + 150 = 160. Fills outside 0 to 1 are clamped, so 1.7 gives the whole
    // rectangle and -1 an empty one.
    const Case cases[] = {{FillDirection::LeftToRight, 0.25f, {10, 20, 50, 100}},
                          {FillDirection::RightToLeft, 0.25f, {160, 20, 50, 100}},
                          {FillDirection::TopToBottom, 0.5f, {10, 20, 200, 50}},
                          {FillDirection::BottomToTop, 0.5f, {10, 70, 200, 50}},
                          {FillDirection::LeftToRight, 1.7f, {10, 20, 200, 100}},
                          {FillDirection::LeftToRight, -1, {10, 20, 0, 100}}};
    for (const Case& c : cases) {
        Rect f = WidgetLayer::filledPart(r, c.fill, c.d);
        EXPECT_FLOAT_EQ(f.x, c.expect.x);
        EXPECT_FLOAT_EQ(f.y, c.expect.y);
        EXPECT_FLOAT_EQ(f.w, c.expect.w);
        EXPECT_FLOAT_EQ(f.h, c.expect.h);
    }
}

TEST(WindowSize, ParsesWidthByHeight) {
    int w = 0, h = 0;
    EXPECT_TRUE(Window::parseSize("1280x720", w, h));
    EXPECT_EQ(w, 1280);
    EXPECT_EQ(h, 720);
    // Covers missing numbers, a zero, a stray letter, a negative, a third number and a width that
    // is too large. Each must be refused as a whole, without using the part that could be read.
    for (const char* bad : {"", "x", "1280", "1280x", "x720", "0x720", "12a0x720", "-5x5",
                            "1280x720x3", "99999999x1"}) {
        EXPECT_FALSE(Window::parseSize(bad, w, h)) << bad;
        // w still holds 1280 from the good parse, so a width stored before the rest was checked,
        // such as 99999999, would show up here.
        EXPECT_EQ(w, 1280) << bad;  // untouched on failure
    }
}

TEST(InputFocus, DpadArrowsAndStickStepOncePerPushAOrReturnPresses) {
    Collector in;
    struct Case {
        const char* what;
        std::vector<SDL_Event> events;
        // Steps count in screen directions, so down is +1. This is the opposite of FrameInput's
        // vertical, where up is +1.
        int x, y;
        bool press;
    };
    // The rows are consecutive frames of one collector, so they cannot be reordered. The stick
    // must step at 26000 but not at 12000, and easing back to 15000 is not far enough to allow
    // another step; without that gap a shaky thumb would step repeatedly. W and D feed the
    // movement axes only, while the arrows also step the focus.
    const Case cases[] = {
        {"d-pad down", {padButton(SDL_CONTROLLER_BUTTON_DPAD_DOWN, true)}, 0, 1, false},
        {"d-pad held", {}, 0, 0, false},
        {"d-pad let go, left",
         {padButton(SDL_CONTROLLER_BUTTON_DPAD_DOWN, false),
          padButton(SDL_CONTROLLER_BUTTON_DPAD_LEFT, true)},
         -1,
         0,
         false},
        {"up arrow", {key(SDL_SCANCODE_UP, true)}, 0, -1, false},
        {"right arrow", {key(SDL_SCANCODE_RIGHT, true)}, 1, 0, false},
        {"stick a little right", {axis(SDL_CONTROLLER_AXIS_LEFTX, 12000)}, 0, 0, false},
        {"stick past half way", {axis(SDL_CONTROLLER_AXIS_LEFTX, 26000)}, 1, 0, false},
        {"stick held over", {}, 0, 0, false},
        {"stick wobbles back a bit", {axis(SDL_CONTROLLER_AXIS_LEFTX, 15000)}, 0, 0, false},
        {"and over again", {axis(SDL_CONTROLLER_AXIS_LEFTX, 26000)}, 0, 0, false},
        {"back to the middle", {axis(SDL_CONTROLLER_AXIS_LEFTX, 0)}, 0, 0, false},
        {"stick up", {axis(SDL_CONTROLLER_AXIS_LEFTY, -30000)}, 0, -1, false},
        {"pad A", {padButton(SDL_CONTROLLER_BUTTON_A, true)}, 0, 0, true},
        {"pad A held", {}, 0, 0, false},
        {"A let go, Return",
         {padButton(SDL_CONTROLLER_BUTTON_A, false), key(SDL_SCANCODE_RETURN, true)},
         0,
         0,
         true},
        {"W and D walk but do not step",
         {key(SDL_SCANCODE_W, true), key(SDL_SCANCODE_D, true)},
         0,
         0,
         false},
    };
    for (const Case& c : cases) {
        FrameInput f = in.frame(c.events);
        EXPECT_EQ(f.focusStepX, c.x) << c.what;
        EXPECT_EQ(f.focusStepY, c.y) << c.what;
        EXPECT_EQ(f.focusPress, c.press) << c.what;
    }
}

namespace {

// The first scene's buttons: PLAY in the middle, GAME MENU below it, MORE GAMES at the right.
const std::vector<ButtonFocus::Target> kMenu = {
    {"play", {480, 330, 320, 60}}, {"menu", {480, 416, 320, 60}}, {"more", {1036, 270, 180, 180}}};

FrameInput step(int x, int y) {
    FrameInput f;
    f.focusStepX = x;
    f.focusStepY = y;
    return f;
}

FrameInput press() {
    FrameInput f;
    f.focusPress = true;
    return f;
}

}  // namespace

TEST(InputFocus, FirstStepShowsTheFirstButtonThenStepsGoToTheNearestThatWay) {
    ButtonFocus focus;
    // The empty braces are a FrameInput with no input in it, as in a frame where the player does
    // nothing.
    EXPECT_EQ(focus.update(kMenu, {}), "");
    EXPECT_EQ(focus.shown(), "") << "hidden until the pad or the arrows are used";
    focus.update(kMenu, step(0, 1));
    EXPECT_EQ(focus.shown(), "play") << "the step that shows the focus does not move it";
    struct Case {
        int x, y;
        const char* expect;
    };
    // The rows continue from the focus on "play". By centres, PLAY is at (640, 360), GAME MENU at
    // (640, 446) and MORE GAMES at (1126, 360). Going left from MORE GAMES, both others are 486
    // away sideways, but the menu is also 86 lower, so PLAY wins. A step with nothing that way
    // leaves the focus where it is.
    const Case cases[] = {
        {0, 1, "menu"},  {0, 1, "menu"},  // nothing further down
        {1, 0, "more"},                   // off to the side, but the only one that way
        {0, -1, "more"},                  // PLAY is level with it, not above
        {-1, 0, "play"},                  // straight ahead beats the one below
        {0, -1, "play"}, {-1, 0, "play"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(focus.update(kMenu, step(c.x, c.y)), "") << "a step presses nothing";
        EXPECT_EQ(focus.shown(), c.expect) << c.x << "," << c.y;
    }
}

TEST(InputFocus, PressReportsTheFocusedButtonOnce) {
    ButtonFocus focus;
    // A press with the focus hidden must not activate anything, since the player cannot yet see
    // which button would be hit.
    EXPECT_EQ(focus.update(kMenu, press()), "") << "the first press only shows the focus";
    EXPECT_EQ(focus.shown(), "play");
    EXPECT_EQ(focus.update(kMenu, press()), "play");
    EXPECT_EQ(focus.update(kMenu, {}), "");
    focus.update(kMenu, step(0, 1));
    EXPECT_EQ(focus.update(kMenu, press()), "menu");
    // Nothing to press when no button can take the focus (a level in play).
    EXPECT_EQ(focus.update({}, press()), "");
    EXPECT_EQ(focus.shown(), "");
}

TEST(InputFocus, MouseHidesItAndNewButtonsStartAtTheirFirst) {
    ButtonFocus focus;
    focus.update(kMenu, step(0, 1));
    // The first step only made the focus visible on "play"; this second one moves it to "menu".
    focus.update(kMenu, step(0, 1));
    ASSERT_EQ(focus.shown(), "menu");
    FrameInput moved;
    moved.mouseDelta = {3, 0};
    focus.update(kMenu, moved);
    EXPECT_EQ(focus.shown(), "");
    EXPECT_EQ(focus.update(kMenu, press()), "") << "hidden, a press shows it first";
    EXPECT_EQ(focus.shown(), "menu") << "where it was";
    FrameInput clicked;
    clicked.mouseLeft = true;
    focus.update(kMenu, clicked);
    EXPECT_EQ(focus.shown(), "");

    // Still shown from play, a panel that comes up has its first button focused at once.
    focus.update({}, step(0, 1));
    const std::vector<ButtonFocus::Target> pause = {{"resume", {510, 340, 260, 56}},
                                                    {"restart", {510, 412, 260, 56}}};
    focus.update(pause, {});
    EXPECT_EQ(focus.shown(), "resume");
    EXPECT_EQ(focus.update(pause, press()), "resume");
    // The focused button gone, the first of those left takes it.
    focus.update(pause, step(0, 1));
    // The step before moved the focus to "restart", which this shorter list no longer has.
    focus.update({pause[0]}, {});
    EXPECT_EQ(focus.shown(), "resume");
}

// On a settings dialog the ring goes over a toggle and a slider as over buttons; left and right
// on the slider move the slider and keep the focus there, up and down leave it.
TEST(InputFocus, SideStepsOnASliderMoveItInsteadOfTheFocus) {
    // The third value marks the slider. "side" lies level with it on the right, so an ordinary
    // step to the right would go there; staying put shows that the slider takes the step for
    // itself.
    const std::vector<ButtonFocus::Target> dialog = {{"toggle", {500, 200, 280, 50}},
                                                     {"slider", {500, 300, 280, 40}, true},
                                                     {"reset", {500, 400, 280, 50}},
                                                     {"side", {900, 300, 120, 40}}};
    ButtonFocus focus;
    focus.update(dialog, step(0, 1));
    EXPECT_EQ(focus.update(dialog, press()), "toggle") << "A or Return flips a toggle";
    focus.update(dialog, step(0, 1));
    ASSERT_EQ(focus.shown(), "slider");
    focus.update(dialog, step(1, 0));
    EXPECT_EQ(focus.shown(), "slider");
    EXPECT_EQ(focus.sideStep(), 1);
    focus.update(dialog, step(-1, 0));
    EXPECT_EQ(focus.sideStep(), -1);
    // sideStep describes the latest update only. If it kept its value, the slider would go on
    // moving in frames without input.
    focus.update(dialog, {});
    EXPECT_EQ(focus.sideStep(), 0) << "one step, one move";
    focus.update(dialog, step(0, 1));
    EXPECT_EQ(focus.shown(), "reset");
    // "side" is higher up than "reset", but it is the only target to the right, so it is chosen.
    focus.update(dialog, step(1, 0));
    EXPECT_EQ(focus.shown(), "side") << "off a slider a side step moves the focus";
    EXPECT_EQ(focus.sideStep(), 0);
}

// With SDL's high-density flag the drawable can have twice the window's points. The layer lays
// out in drawable pixels with the HUD scale of the drawable, and the pointer, which arrives in
// points, is turned into pixels: a widget shows at the size it has on a plain 1280x720 screen
// and the pointer hits it where it is seen.
TEST(ScreenDensity, PointerInWindowPointsHitsWidgetsLaidOutInDrawablePixels) {
    WidgetDraw w;
    w.anchor = w.pivot = {0.5f, 0.5f};
    w.size = {200, 50};
    const float uiScale = 2;  // the HUD scale of a 2560x1440 drawable
    Rect r = WidgetLayer::resolve(w, 2560, 1440, uiScale);
    EXPECT_FLOAT_EQ(r.w, 400);
    EXPECT_FLOAT_EQ(r.x + r.w / 2, 1280);
    struct Case {
        Vec2 point;
        bool hits;
    };
    // In pixels the widget spans 1080 to 1480 across and 670 to 770 down, which is 540 to 740 and
    // 335 to 385 in points. The cases sit 5 points either side of its edges: 545 becomes 1090 and
    // hits, 535 becomes 1070 and misses.
    const Case cases[] = {{{640, 360}, true},  {{545, 360}, true},  {{735, 380}, true},
                          {{535, 360}, false}, {{745, 360}, false}, {{640, 390}, false}};
    for (const Case& c : cases) {
        // The window's size in points comes first, then the drawable's in pixels; swapping them
        // would halve the position instead of doubling it.
        Vec2 p = WidgetLayer::toPixels(c.point, 1280, 720, 2560, 1440);
        EXPECT_EQ(r.contains(p.x, p.y), c.hits) << c.point.x << "," << c.point.y;
    }
    // A plain screen is left as it is.
    Vec2 same = WidgetLayer::toPixels({545, 360}, 1280, 720, 1280, 720);
    EXPECT_FLOAT_EQ(same.x, 545);
    EXPECT_FLOAT_EQ(same.y, 360);
}

TEST(Swipes, ASidewaysDragOffTheWidgetsSwipesOnceThatWay) {
    struct Case {
        const char* name;
        bool startsOnWidget;
        Vec2 to;  // from (600, 300)
        int swipe;
    };
    // Start and end decide the result. Going 40 sideways is too short, and (520, 120) is 80
    // sideways but 180 up, so it is no swipe either. The last case goes 200 sideways and fails
    // only because it began on a widget.
    const Case cases[] = {
        {"left", false, {500, 310}, -1},        {"right", false, {700, 290}, 1},
        {"too short", false, {560, 300}, 0},    {"more up than sideways", false, {520, 120}, 0},
        {"from a button", true, {400, 300}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Swipe swipe;
        EXPECT_EQ(swipe.update(true, {600, 300}, c.startsOnWidget, 60), 0);
        // The widget flag is false from here on, even for the drag that began on a button, so the
        // swipe has to remember the flag from the call in which the pointer went down. The results
        // are added because it does not matter which of the two moves reports the swipe.
        EXPECT_EQ(swipe.update(true, {(600 + c.to.x) / 2, (300 + c.to.y) / 2}, false, 60) +
                      swipe.update(true, c.to, false, 60),
                  c.swipe);
        if (c.swipe != 0) {
            // Carries on as far again in the same direction: a left drag reaches x = 400, another
            // 100 past the point where it had already swiped.
            EXPECT_EQ(swipe.update(true, {c.to.x * 2 - 600, c.to.y}, false, 60), 0)
                << "one drag, one swipe";
        }
        EXPECT_EQ(swipe.update(false, c.to, false, 60), 0);
    }
}

TEST(Swipes, TheFirstFingerOrTheMouseIsThePointer) {
    Collector in;
    FrameInput f = in.frame({finger(SDL_FINGERDOWN, 4, 0.5f, 0.5f)});
    EXPECT_TRUE(f.pointerDown);
    EXPECT_NEAR(f.pointerPosition.x, 640, 0.5);
    // Finger 4 moves to 0.25 * 1280 = 320, while finger 5 lands at 1152, so the expected value
    // shows which of them is followed.
    f = in.frame({finger(SDL_FINGERDOWN, 5, 0.9f, 0.9f), finger(SDL_FINGERMOTION, 4, 0.25f, 0.5f)});
    EXPECT_NEAR(f.pointerPosition.x, 320, 0.5) << "the second finger does not take over";
    f = in.frame({finger(SDL_FINGERUP, 4, 0, 0), finger(SDL_FINGERUP, 5, 0, 0)});
    EXPECT_FALSE(f.pointerDown);
    SDL_Event move{};
    move.type = SDL_MOUSEMOTION;
    move.motion.x = 100;
    move.motion.y = 200;
    // Leaves the pointer at (100, 200), so the 0 expected after the click can only come from the
    // button event and not from a position that was never set.
    in.frame({move});
    f = in.frame({mouseButton(true)});
    EXPECT_TRUE(f.pointerDown);
    EXPECT_EQ(f.pointerPosition.x, 0) << "a button event carries its own position";
    f = in.frame({});
    EXPECT_TRUE(f.pointerDown) << "held";
}
