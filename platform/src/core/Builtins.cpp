/*
 * Tells the registry the names of the built-in component types, the members that content may set
 * and the methods that can be called by name. Each add opens one type, and the field and handler
 * calls chained to it fill that type in. The engine calls registerBuiltins once during its setup,
 * before it makes its first scene.
 */
#include "eng/Builtins.h"

#include "eng/AnimationPlayer.h"
#include "eng/AudioSource.h"
#include "eng/Camera.h"
#include "eng/ClipAnimation.h"
#include "eng/Registry.h"
#include "eng/Renderable.h"
#include "eng/UiAnimation.h"
#include "eng/Widgets.h"

namespace eng {

// Scene files set a toggle's state and a slider's value without firing their bindings.
void registerToggle(Registry& r) {
    // The string is the name used in content and the pointer is the member behind it. They need
    // not match, as isOn and on_ show, so a member can be renamed freely but a string cannot
    // without changing the content too.
    r.add<Toggle>("Toggle")
        .field("label", &Toggle::label)
        .field("interactable", &Toggle::interactable)
        .field("isOn", &Toggle::on_)
        .field("onValueChanged", &Toggle::onValueChanged);
}

void registerSlider(Registry& r) {
    r.add<Slider>("Slider")
        .field("minValue", &Slider::minValue)
        .field("maxValue", &Slider::maxValue)
        .field("value", &Slider::value_)
        .field("interactable", &Slider::interactable)
        .field("onValueChanged", &Slider::onValueChanged);
}

// A new built-in component type needs its own entry here, directly or through a helper such as
// registerSlider.
void registerBuiltins(Registry& r) {
    r.add<Text>("Text")
        .field("text", &Text::text)
        .field("color", &Text::color)
        .field("fontSize", &Text::fontSize);
    r.add<Image>("Image")
        .field("sprite", &Image::sprite)
        .field("color", &Image::color)
        .field("fillAmount", &Image::fillAmount)
        .field("filled", &Image::filled);
    r.add<Button>("Button")
        .field("label", &Button::label)
        .field("interactable", &Button::interactable)
        .field("onClick", &Button::onClick);
    registerToggle(r);
    registerSlider(r);
    r.add<CanvasGroup>("CanvasGroup")
        .field("alpha", &CanvasGroup::alpha)
        .field("interactable", &CanvasGroup::interactable)
        .field("blocksInput", &CanvasGroup::blocksInput);
    r.add<ScreenRect>("ScreenRect")
        .field("anchorX", &ScreenRect::anchorX)
        .field("anchorY", &ScreenRect::anchorY)
        .field("x", &ScreenRect::x)
        .field("y", &ScreenRect::y)
        .field("width", &ScreenRect::width)
        .field("height", &ScreenRect::height)
        .field("relativeWidth", &ScreenRect::relativeWidth)
        .field("relativeHeight", &ScreenRect::relativeHeight);
    r.add<AudioSource>("AudioSource")
        .field("clip", &AudioSource::clip)
        .field("volume", &AudioSource::volume)
        .field("pitch", &AudioSource::pitch)
        .field("loop", &AudioSource::loop)
        .field("playOnStart", &AudioSource::playOnStart)
        .field("finishWhenGone", &AudioSource::finishWhenGone);
    // Here playOnStart is the name of a clip, and an empty one plays nothing; in AudioSource and
    // ClipAnimation the same name belongs to a yes-or-no flag.
    r.add<AnimationPlayer>("AnimationPlayer")
        .field("clips", &AnimationPlayer::clips)
        .field("playOnStart", &AnimationPlayer::playOnStart);
    r.add<Renderable>("Renderable")
        .field("mesh", &Renderable::mesh)
        .field("color", &Renderable::color)
        .field("size", &Renderable::size)
        .field("offset", &Renderable::offset);
    // The handler entries let Component::schedule find these methods by their names. Without them
    // a scheduled call would log a line and do nothing.
    r.add<UiAnimation>("UiAnimation")
        .field("state", &UiAnimation::state)
        .field("duration", &UiAnimation::duration)
        .field("outOffset", &UiAnimation::outOffset)
        .handler("PlayIn", &UiAnimation::PlayIn)
        .handler("PlayOut", &UiAnimation::PlayOut);
    // The handler is Play with a capital, a different method from the play that onStarted calls.
    r.add<ClipAnimation>("ClipAnimation")
        .field("length", &ClipAnimation::length)
        .field("playOnStart", &ClipAnimation::playOnStart)
        .field("disableAtEnd", &ClipAnimation::disableAtEnd)
        .handler("Play", &ClipAnimation::Play);
    r.add<Camera>("Camera")
        .field("fieldOfView", &Camera::fieldOfView)
        .field("nearPlane", &Camera::nearPlane)
        .field("farPlane", &Camera::farPlane);
}

}  // namespace eng
