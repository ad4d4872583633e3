/*
 * Applies a frame's SDL events in order to state that outlives the frame, then reads the frame's
 * result off that state. One-time happenings such as a key press, a resize or mouse travel go
 * straight into the FrameInput while events are handled; levels such as held keys, sticks and the
 * pointer are copied once all events are in. Keyboard keys and gamepad buttons both end in setKey
 * and share one set of held bits, so the later steps need not know which device was used. Touch is
 * applied near the end, and the fire edge is worked out last, from the final fireHeld.
 */
#include "InputCollector.h"

#include <algorithm>
#include <cmath>

namespace eng::windowed {
namespace {

constexpr float kStickDeadZone = 0.2f;
constexpr float kTriggerFire = 0.5f;
// A stick steps the button focus once it passes kTiltOn and again only after coming back
// inside kTiltOff, so a stick held over steps once and a shaky thumb does not repeat it.
constexpr float kTiltOn = 0.6f, kTiltOff = 0.3f;

// Dead zone and rescale for an axis used as an amount: 0.15 gives 0, 0.6 gives (0.6 - 0.2) / 0.8 =
// 0.5, and 1 stays 1. The clamp comes first because SDL's lowest axis value, -32768, divided by
// 32767 falls just below -1.
float stickValue(float raw) {
    float v = std::clamp(raw, -1.0f, 1.0f);
    if (std::fabs(v) < kStickDeadZone) return 0;
    // Rescale so the stick starts at 0 right after the dead zone instead of jumping.
    return std::copysign((std::fabs(v) - kStickDeadZone) / (1 - kStickDeadZone), v);
}

Key padButtonKey(Uint8 button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_A:
            return Key::Return;
        case SDL_CONTROLLER_BUTTON_B:
        case SDL_CONTROLLER_BUTTON_BACK:
        case SDL_CONTROLLER_BUTTON_START:
            return Key::Escape;
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            return Key::Up;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            return Key::Down;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            return Key::Left;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            return Key::Right;
        default:
            // Key::Count stands for "no key"; setKey drops it, so unmapped buttons need no check
            // by the caller.
            return Key::Count;
    }
}

// Returns the new direction, or `was` while the stick is between the two thresholds. Readings of
// 0.7, 0.45 and 0.2 give 1, 1 and 0. A stick thrown straight across to -0.7 gives -1 without
// having to pass through 0.
int tilt(float raw, int was) {
    if (raw > kTiltOn) return 1;
    if (raw < -kTiltOn) return -1;
    return std::fabs(raw) < kTiltOff ? 0 : was;
}

// One focus step along an axis: the keys first (the d-pad sends them too), then a new tilt.
int focusStep(const FrameInput& in, Key minus, Key plus, float stick, int& tiltWas) {
    int t = tilt(stick, tiltWas);
    // Both keys pressed in the same frame cancel to 0, which leaves room for a tilt to count.
    int step = (in.wasPressed(plus) ? 1 : 0) - (in.wasPressed(minus) ? 1 : 0);
    // A stick coming back to rest also differs from tiltWas, but then t is 0 and no step results.
    if (step == 0 && t != tiltWas) step = t;
    // Stored even when a key decided the step, so that the same tilt does not fire a frame later.
    tiltWas = t;
    return step;
}

}  // namespace

Key InputCollector::keyFor(SDL_Scancode code) {
    // The arithmetic needs Key::A to Key::Z, and Key::Digit1 to Digit9, to be consecutive and in
    // SDL's order. SDL places 0 after 9, so that digit has its own case below.
    if (code >= SDL_SCANCODE_A && code <= SDL_SCANCODE_Z)
        return static_cast<Key>(static_cast<int>(Key::A) + (code - SDL_SCANCODE_A));
    if (code >= SDL_SCANCODE_1 && code <= SDL_SCANCODE_9)
        return static_cast<Key>(static_cast<int>(Key::Digit1) + (code - SDL_SCANCODE_1));
    switch (code) {
        case SDL_SCANCODE_0:
            return Key::Digit0;
        case SDL_SCANCODE_ESCAPE:
        case SDL_SCANCODE_AC_BACK:
            return Key::Escape;
        case SDL_SCANCODE_RETURN:
        case SDL_SCANCODE_KP_ENTER:
            return Key::Return;
        case SDL_SCANCODE_SPACE:
            return Key::Space;
        case SDL_SCANCODE_UP:
            return Key::Up;
        case SDL_SCANCODE_DOWN:
            return Key::Down;
        case SDL_SCANCODE_LEFT:
            return Key::Left;
        case SDL_SCANCODE_RIGHT:
            return Key::Right;
        case SDL_SCANCODE_LSHIFT:
            return Key::LeftShift;
        case SDL_SCANCODE_RSHIFT:
            return Key::RightShift;
        default:
            return Key::Count;
    }
}

// Records a press only when the key goes from up to down. A key pressed and let go within one
// frame ends up not held, yet its `pressed` bit stays set, so a quick tap is not lost.
void InputCollector::setKey(Key k, bool down, FrameInput& in) {
    if (k == Key::Count) return;
    int i = static_cast<int>(k);
    if (down && !held_[i]) in.pressed[i] = true;
    held_[i] = down;
}

// Clears the lasting state only; presses already noted in this frame's FrameInput remain.
void InputCollector::releaseEverything() {
    held_.reset();
    std::fill(std::begin(axes_), std::end(axes_), 0.0f);
    mouseLeft_ = mouseRight_ = false;
    touch_.releaseAll();
    finger_ = -1;
}

void InputCollector::handle(const SDL_Event& e, FrameInput& in) {
    switch (e.type) {
        case SDL_QUIT:
            in.quitRequested = true;
            break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                in.focusLost = true;
                // Keys let go while another window had focus never send their key-up.
                releaseEverything();
            } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
                in.focusGained = true;
            } else if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                in.resized = true;
            } else if (e.window.event == SDL_WINDOWEVENT_CLOSE) {
                in.quitRequested = true;
            }
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            // held_ would already stop a repeated ordinary key, but F11 never reaches setKey, so
            // without this check holding it would keep flipping the mode.
            if (e.key.repeat) break;
            // F11 and Alt+Enter switch between a window and the full screen; that Enter is
            // the window's, not a press for the game.
            if (e.type == SDL_KEYDOWN &&
                (e.key.keysym.scancode == SDL_SCANCODE_F11 ||
                 (keyFor(e.key.keysym.scancode) == Key::Return && (e.key.keysym.mod & KMOD_ALT)))) {
                // Flipped rather than set, so two switches within one frame cancel out. The
                // Enter's later key-up still reaches setKey, where it merely clears a bit.
                in.toggleFullscreen = !in.toggleFullscreen;
                break;
            }
            setKey(keyFor(e.key.keysym.scancode), e.type == SDL_KEYDOWN, in);
            break;
        case SDL_MOUSEMOTION:
            // Touch screens also send made-up mouse events; the touch controls handle those.
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;
            // Movement adds up over all motion events of the frame, while the position keeps just
            // the latest.
            in.mouseDelta.x += static_cast<float>(e.motion.xrel);
            in.mouseDelta.y += static_cast<float>(e.motion.yrel);
            mouse_ = {static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)};
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID) break;
            if (e.button.button == SDL_BUTTON_LEFT) mouseLeft_ = e.type == SDL_MOUSEBUTTONDOWN;
            if (e.button.button == SDL_BUTTON_RIGHT) mouseRight_ = e.type == SDL_MOUSEBUTTONDOWN;
            mouse_ = {static_cast<float>(e.button.x), static_cast<float>(e.button.y)};
            break;
        case SDL_CONTROLLERAXISMOTION:
            // The axis number indexes axes_, which has SDL_CONTROLLER_AXIS_MAX entries, so
            // anything beyond is ignored.
            if (e.caxis.axis < SDL_CONTROLLER_AXIS_MAX)
                axes_[e.caxis.axis] = static_cast<float>(e.caxis.value) / 32767.0f;
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            setKey(padButtonKey(e.cbutton.button), e.type == SDL_CONTROLLERBUTTONDOWN, in);
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            // Without this a stick pushed over when its pad is unplugged could go on steering. The
            // axes are not kept per pad, so removing any pad zeroes them.
            std::fill(std::begin(axes_), std::end(axes_), 0.0f);
            break;
        case SDL_FINGERDOWN:
            touch_.fingerDown(e.tfinger.fingerId, e.tfinger.x, e.tfinger.y);
            // The first finger stays the pointer until it lifts. Others already down do not take
            // over; the next new touch does.
            if (finger_ < 0) finger_ = e.tfinger.fingerId;
            // SDL gives finger positions as fractions of the window: 0.5 across a width of 1280
            // becomes pixel 640.
            if (finger_ == e.tfinger.fingerId)
                fingerAt_ = {e.tfinger.x * static_cast<float>(width_),
                             e.tfinger.y * static_cast<float>(height_)};
            break;
        case SDL_FINGERMOTION:
            touch_.fingerMotion(e.tfinger.fingerId, e.tfinger.x, e.tfinger.y);
            if (finger_ == e.tfinger.fingerId)
                fingerAt_ = {e.tfinger.x * static_cast<float>(width_),
                             e.tfinger.y * static_cast<float>(height_)};
            break;
        case SDL_FINGERUP:
            touch_.fingerUp(e.tfinger.fingerId);
            if (finger_ == e.tfinger.fingerId) finger_ = -1;
            break;
        default:
            break;
    }
}

// Meant to be called once a frame even without events, since held keys, sticks and the edge
// tracking for focus and fire carry on from the previous call.
FrameInput InputCollector::collect(const std::vector<SDL_Event>& events, int width, int height,
                                   double deltaSeconds) {
    FrameInput in;
    in.windowWidth = width;
    in.windowHeight = height;
    in.deltaSeconds = deltaSeconds;
    touch_.setWindowSize(width, height);
    // Must be set before the events are handled, because the finger cases scale by these.
    width_ = width;
    height_ = height;
    for (const SDL_Event& e : events)
        handle(e, in);
    in.mousePosition = mouse_;
    // A finger that is down takes precedence over the mouse, for both the state and the position.
    in.pointerDown = finger_ >= 0 || mouseLeft_;
    in.pointerPosition = finger_ >= 0 ? fingerAt_ : mouse_;
    in.held = held_;
    in.mouseLeft = mouseLeft_;
    in.mouseRight = mouseRight_;

    // Two keys for the same direction count once and opposite keys cancel, so the result is -1, 0
    // or 1.
    auto keyAxis = [&](Key plus1, Key plus2, Key minus1, Key minus2) {
        float v = 0;
        if (in.isHeld(plus1) || in.isHeld(plus2)) v += 1;
        if (in.isHeld(minus1) || in.isHeld(minus2)) v -= 1;
        return v;
    };
    // Gamepad sticks report +y downwards; the game's axes have up as +1.
    in.vertical = std::clamp(
        keyAxis(Key::W, Key::Up, Key::S, Key::Down) - stickValue(axes_[SDL_CONTROLLER_AXIS_LEFTY]),
        -1.0f, 1.0f);
    // Key and stick add up before the clamp: D with the stick at 0.5 makes 1.5, cut to 1.
    in.horizontal = std::clamp(keyAxis(Key::D, Key::Right, Key::A, Key::Left) +
                                   stickValue(axes_[SDL_CONTROLLER_AXIS_LEFTX]),
                               -1.0f, 1.0f);
    in.lookStick = {stickValue(axes_[SDL_CONTROLLER_AXIS_RIGHTX]),
                    -stickValue(axes_[SDL_CONTROLLER_AXIS_RIGHTY])};
    in.fireHeld = mouseLeft_ || axes_[SDL_CONTROLLER_AXIS_TRIGGERRIGHT] > kTriggerFire;
    // Focus steps use the raw axis, since the tilt thresholds are not on stickValue's rescaled
    // range, where 0.6 has become 0.5.
    in.focusStepX =
        focusStep(in, Key::Left, Key::Right, axes_[SDL_CONTROLLER_AXIS_LEFTX], stickTiltX_);
    // Here -1 means up, unlike in.vertical: SDL's y axis already points down, so the stick needs
    // no sign change.
    in.focusStepY =
        focusStep(in, Key::Up, Key::Down, axes_[SDL_CONTROLLER_AXIS_LEFTY], stickTiltY_);
    in.focusPress = in.wasPressed(Key::Return);
    touch_.apply(in);
    // Taken after touch_.apply so that it judges the same fireHeld the caller receives.
    in.firePressed = in.fireHeld && !fireWasHeld_;
    fireWasHeld_ = in.fireHeld;
    return in;
}

}  // namespace eng::windowed
