#include "eng/WindowedDevice.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>

#include "AdOverlays.h"
#include "FrameEffects.h"
#include "Renderer.h"
#include "SceneAdapter.h"
#include "SceneSound.h"
#include "Screenshot.h"
#include "SoundOutput.h"
#include "SpriteCache.h"
#include "Swipe.h"
#include "WidgetLayer.h"
#include "Window.h"
#include "eng/AdsSystem.h"
#include "eng/Engine.h"

namespace eng {

using windowed::FrameInput;
using windowed::RenderFrame;

namespace {

// A frame never lasts longer than this in game time, so a stall (a window drag, a slow
// load) does not throw objects through walls.
constexpr double kMaxFrameSeconds = 0.1;
// How fast a gamepad's right stick turns the view, in mouse pixels per second at full tilt.
constexpr float kStickPixelsPerSecond = 900;
// A swipe counts once the pointer has moved this share of the window's width.
constexpr float kSwipeShare = 0.06f;

}  // namespace

struct WindowedDevice::Parts {
    WindowedConfig config;
    std::unique_ptr<windowed::Window> window;
    std::unique_ptr<windowed::Renderer> renderer;
    std::unique_ptr<windowed::SpriteCache> sprites;  // uses the renderer's GL calls: goes first
    std::unique_ptr<windowed::WidgetLayer> widgets;
    std::unique_ptr<windowed::SoundOutput> sound;
    std::unique_ptr<windowed::SceneSound> sceneSound;
    std::string soundProblem;
    std::unique_ptr<windowed::AdOverlays> ads;
    std::unique_ptr<windowed::FrameEffects> effects;

    FrameInput input;    // this frame's, widget actions added when it is drawn
    FrameInput actions;  // the widget actions of the frame drawn last, for the next frame
    bool pointerWasOverWidget = false;
    windowed::Swipe swipe;
    int swipeKey = 0;  // a swipe seen in the last frame drawn: -1 left, 1 right
    bool mouseLeftBefore = false;
    uint64_t sceneLoads = 0;

    // The cursor: the game's code is in charge once it sets the cursor itself; until then a
    // level locks it after a click in the view or while the right button is held.
    bool gameSetsCursor = false;
    bool autoLocked = false;
    bool wroteLocked = false, wroteVisible = true;

    std::string capturePath;
    bool captured = false;
    std::string captureError;
    bool renderProblemLogged = false, soundProblemLogged = false;

    double frameDelta() const {
        if (config.fixedDelta > 0) return config.fixedDelta;
        return std::clamp(input.deltaSeconds, 0.0, kMaxFrameSeconds);
    }

    void poll(Engine& engine) {
        input = window->poll();
        if (input.toggleFullscreen) window->setFullscreen(!window->fullscreen());
        if (input.resized)
            engine.setScreenSize(static_cast<float>(input.windowWidth),
                                 static_cast<float>(input.windowHeight));
        // Out of focus the game's sounds pause and no new ones start until it comes back.
        if (input.focusLost) {
            engine.flushStore();
            if (sound) sound->setFocused(false);
        }
        if (input.focusGained && sound) sound->setFocused(true);
    }

    void feedInput(Engine& engine) {
        Input& in = engine.input();
        for (int i = 0; i < windowed::kKeyCount; ++i)
            in.setKey(static_cast<Key>(i), input.isHeld(static_cast<Key>(i)));
        // A swipe is one press of the arrow that brings the neighbour on that side: the row
        // follows the finger, so a swipe to the left shows the one on the right.
        if (swipeKey != 0) in.setKey(swipeKey < 0 ? Key::Right : Key::Left, true);
        swipeKey = 0;
        // A press on a widget is the widget's, not a shot.
        bool onWidget = pointerWasOverWidget && input.mouseLeft;
        in.setMouseButton(0, input.fireHeld && !onWidget);
        in.setMouseButton(1, input.mouseRight);
        in.setAxisOverride("Vertical", input.vertical);
        in.setAxisOverride("Horizontal", input.horizontal);
        Vec3 look{};
        // A free pointer moving over menus does not turn the view; touch look drags do.
        if (window->cursorMode() == windowed::CursorMode::Locked || input.touch.visible)
            look = {input.mouseDelta.x, -input.mouseDelta.y, 0};
        float turn = kStickPixelsPerSecond * static_cast<float>(frameDelta());
        look += Vec3{input.lookStick.x * turn, input.lookStick.y * turn, 0};
        in.addMouseDelta(look);
    }

    void chooseCursor(Engine& engine) {
        Input& in = engine.input();
        if (in.cursorLocked() != wroteLocked || in.cursorVisible() != wroteVisible)
            gameSetsCursor = true;
        bool clicked = input.mouseLeft && !mouseLeftBefore && !pointerWasOverWidget;
        mouseLeftBefore = input.mouseLeft;
        if (gameSetsCursor || !engine.findWithTag("Player")) return;
        if (input.wasPressed(windowed::Key::Escape))
            autoLocked = false;
        else if (clicked)
            autoLocked = true;
        // A panel or dialog frees the cursor for its buttons; the lock comes back when it goes.
        bool locked =
            (autoLocked || input.mouseRight) && !windowed::SceneAdapter::panelShown(engine);
        in.setCursorLocked(locked);
        in.setCursorVisible(!locked);
        wroteLocked = locked;
        wroteVisible = !locked;
    }

    void applyCursor(Engine& engine, bool adCovering) {
        windowed::SceneAdapter::CursorChoice c =
            windowed::SceneAdapter::cursorFor(engine, adCovering);
        window->setCursorMode(c.mode);
        window->setCursorVisible(c.visible);
    }

    void noticeSceneChange(Engine& engine) {
        if (engine.sceneLoadCount() == sceneLoads) return;
        sceneLoads = engine.sceneLoadCount();
        if (sceneSound) sceneSound->sceneEnded();
        gameSetsCursor = autoLocked = false;
    }

    void draw(Engine& engine, bool gameRan) {
        if (gameRan) effects->observe(engine, frameDelta());
        RenderFrame frame = windowed::SceneAdapter::build(engine, input.windowWidth,
                                                          input.windowHeight, &effects->view());
        effects->addTo(frame);
        ads->addTo(frame);
        windowed::RenderStats stats = renderer->draw(frame, input.windowWidth, input.windowHeight);
        if (!stats.problem.empty() && !renderProblemLogged) {
            engine.logLine("Windowed device: " + stats.problem);
            renderProblemLogged = true;
        }
        const bool inPlay = engine.findWithTag("Player") != nullptr;
        // The on-screen stick and fire button belong to a level; menus and shops have none.
        if (!inPlay) input.touch.visible = false;
        input.touch.fireShown = frame.fireButtonShown;
        widgets->draw(frame, window->events(), input);
        // Over the 3D view of a scene without a player (a shop's carousel) a swipe steps it.
        const int swiped =
            swipe.update(input.pointerDown, input.pointerPosition, input.pointerOverWidget,
                         kSwipeShare * static_cast<float>(input.windowWidth));
        if (swiped != 0 && !inPlay) swipeKey = swiped;
        if (!capturePath.empty()) {
            captured = windowed::Screenshot::capture(renderer->gl(), input.windowWidth,
                                                     input.windowHeight, capturePath, captureError);
            capturePath.clear();
        }
        if (sceneSound && !sceneSound->problem().empty() && !soundProblemLogged) {
            engine.logLine("Windowed device: " + sceneSound->problem());
            soundProblemLogged = true;
        }
        window->present();
        // The close and skip buttons of an ad click as the game's buttons do.
        if (!input.overlaysClosed.empty() || !input.overlaysSkipped.empty())
            effects->play(engine, "click", windowed::FrameEffects::kUi);
        ads->handle(input);
        pointerWasOverWidget = input.pointerOverWidget;
    }
};

WindowedDevice::WindowedDevice() : parts_(std::make_unique<Parts>()) {}

WindowedDevice::~WindowedDevice() = default;

std::unique_ptr<WindowedDevice> WindowedDevice::open(const WindowedConfig& config,
                                                     std::string& error) {
    std::unique_ptr<WindowedDevice> device(new WindowedDevice());
    Parts& p = *device->parts_;
    p.config = config;
    if (p.config.soundsDir.empty()) p.config.soundsDir = TARN_SOUNDS_DIR;
    windowed::WindowConfig wc;
    wc.width = config.width;
    wc.height = config.height;
    wc.fullscreen = config.fullscreen;
    // Fixed-step runs (screenshots) go as fast as the machine can draw.
    if (config.fixedDelta > 0) {
        wc.vsync = false;
        wc.frameCap = 0;
    }
    p.window = windowed::Window::open(wc, error);
    if (!p.window) return nullptr;
    p.renderer = windowed::Renderer::create(error);
    if (!p.renderer) return nullptr;
    p.widgets = windowed::WidgetLayer::create(*p.window, error);
    if (!p.widgets) return nullptr;
    p.sprites = std::make_unique<windowed::SpriteCache>(p.renderer->gl());
    p.widgets->setSprites(p.sprites.get());
    if (config.sound) {
        std::string soundError;
        p.sound = windowed::SoundOutput::open(soundError);
        if (p.sound)
            p.sceneSound = std::make_unique<windowed::SceneSound>(*p.sound, p.config.soundsDir);
        else
            p.soundProblem = soundError;
    }
    p.ads = std::make_unique<windowed::AdOverlays>(nullptr);
    p.effects = std::make_unique<windowed::FrameEffects>(p.sound.get(), p.config.soundsDir);
    return device;
}

void WindowedDevice::attach(Engine& engine) {
    Parts& p = *parts_;
    engine.setScreenSize(static_cast<float>(p.window->width()),
                         static_cast<float>(p.window->height()));
    if (p.sceneSound) {
        engine.audio().setOutput(p.sceneSound.get());
        p.sceneSound->setListenerVolume(engine.audio().listenerVolume());
    }
    p.ads = std::make_unique<windowed::AdOverlays>(AdsSystem::serviceOf(engine));
    p.sceneLoads = engine.sceneLoadCount();
}

double WindowedDevice::nextFrameDelta() {
    return parts_->frameDelta();
}

bool WindowedDevice::pollInput(Engine& engine) {
    Parts& p = *parts_;
    p.poll(engine);
    p.noticeSceneChange(engine);
    p.feedInput(engine);
    p.chooseCursor(engine);
    return !p.input.quitRequested;
}

void WindowedDevice::deliverActions(Engine& engine) {
    windowed::SceneAdapter::apply(engine, parts_->actions);
    parts_->actions = {};
}

void WindowedDevice::present(Engine& engine) {
    Parts& p = *parts_;
    p.applyCursor(engine, p.ads->covering());
    p.draw(engine, true);
    p.actions.buttonsClicked = std::move(p.input.buttonsClicked);
    p.actions.togglesFlipped = std::move(p.input.togglesFlipped);
    p.actions.slidersChanged = std::move(p.input.slidersChanged);
}

bool WindowedDevice::adCovering() const {
    return parts_->ads->covering();
}

bool WindowedDevice::runCoveredFrame(Engine& engine) {
    Parts& p = *parts_;
    p.poll(engine);
    p.ads->advance(p.frameDelta());
    p.applyCursor(engine, true);
    p.draw(engine, false);
    return !p.input.quitRequested;
}

void WindowedDevice::openUrl(const std::string& url) {
    // Straight to the opener, never through a shell; the engine already checked the address.
    // The middle child exits at once so the opener is nobody's zombie.
    const char* argv[] = {"xdg-open", url.c_str(), nullptr};
    pid_t child = fork();
    if (child == 0) {
        if (fork() == 0) {
            execvp(argv[0], const_cast<char* const*>(argv));
            _exit(127);
        }
        _exit(0);
    }
    if (child > 0) waitpid(child, nullptr, 0);
}

void WindowedDevice::share(const std::string& text, const std::string&, const std::string&) {
    // A desktop has no share sheet: the text goes on the clipboard, ready to paste anywhere.
    SDL_SetClipboardText(text.c_str());
}

void WindowedDevice::captureNextFrame(const std::string& path) {
    parts_->capturePath = path;
    parts_->captured = false;
    parts_->captureError.clear();
}

bool WindowedDevice::captured() const {
    return parts_->captured;
}

const std::string& WindowedDevice::captureError() const {
    return parts_->captureError;
}

WindowedDevice::WindowState WindowedDevice::windowState() const {
    WindowState s;
    parts_->window->windowedSize(s.width, s.height);
    s.fullscreen = parts_->window->fullscreen();
    return s;
}

const std::string& WindowedDevice::soundProblem() const {
    return parts_->soundProblem;
}

}  // namespace eng
