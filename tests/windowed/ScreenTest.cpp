// Runs the window demo under a virtual X server with software OpenGL and checks what it drew.
#include <gtest/gtest.h>
#include <stb_image.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "DemoScene.h"
#include "Mat4.h"
#include "Renderer.h"
#include "ScreenImage.h"
#include "Screenshot.h"
#include "WidgetLayer.h"
#include "Window.h"

using namespace eng;
using namespace eng::windowed;
namespace fs = std::filesystem;

namespace {

using Image = ScreenImage;

// Runs the demo in a fresh virtual screen and loads its screenshot.
bool shoot(const std::string& name, const std::string& extra, Image& image, std::string& log) {
    fs::path png = fs::path(TARN_TEST_OUTPUT_DIR) / (name + ".png");
    fs::path err = fs::path(TARN_TEST_OUTPUT_DIR) / (name + ".log");
    fs::remove(png);
    std::string cmd = kScreenEnv +
                      "xvfb-run -a -s \"-screen 0 "
                      "1280x720x24\" \"" TARN_WINDOW_DEMO "\" --screenshot \"" +
                      png.string() + "\" --frames 4 " + extra;
    return runOnVirtualScreen(cmd, err, log) == 0 && image.load(png.string());
}

int channel(float v) {
    return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
}

bool near(const uint8_t* p, int r, int g, int b, int tolerance) {
    return std::abs(p[0] - r) <= tolerance && std::abs(p[1] - g) <= tolerance &&
           std::abs(p[2] - b) <= tolerance;
}

class DemoScreenshot : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        if (!onPath("xvfb-run")) return;
        ran = true;
        ok = shoot("demo", "", image, log);
    }
    void SetUp() override {
        if (!ran) GTEST_SKIP() << "xvfb-run is not installed";
        ASSERT_TRUE(ok) << log;
        ASSERT_EQ(image.width, 1280);
        ASSERT_EQ(image.height, 720);
    }
    static inline bool ran = false, ok = false;
    static inline Image image;
    static inline std::string log;
    RenderFrame scene = DemoScene::frame(4 / 60.0f);
};

}  // namespace

TEST_F(DemoScreenshot, IsNotBlank) {
    EXPECT_GT(image.distinctColours(), 100u);
}

TEST_F(DemoScreenshot, SkyDarkensUpwardsAndGroundIsLitBelow) {
    // At the horizon the sky has its own colour; towards the zenith it deepens.
    const Colour& sky = DemoScene::kSky;
    auto horizon =
        projectToScreen(scene.camera, scene.camera.position + Vec3{-40, 0, 200}, 1280, 720);
    ASSERT_TRUE(horizon);
    const uint8_t* low = image.at(static_cast<int>(horizon->x), static_cast<int>(horizon->y) - 3);
    EXPECT_TRUE(near(low, channel(sky.r), channel(sky.g), channel(sky.b), 12))
        << int(low[0]) << "," << int(low[1]) << "," << int(low[2]);
    const uint8_t* high = image.at(200, 2);
    EXPECT_LT(high[0] + high[1] + high[2], low[0] + low[1] + low[2] - 40);
    EXPECT_GT(high[2], high[0] + 40) << "still blue";
    // Flat ground close to the camera: colour * (ambient + light * cos), no fog yet.
    const Colour& g = DemoScene::kGround;
    Vec3 l = scene.light.direction.normalized();
    float lambert = std::max(0.0f, -l.y);
    auto lit = [&](float base, float ambient, float light) {
        return channel(base * (ambient + light * scene.light.intensity * lambert));
    };
    int r = lit(g.r, scene.ambient.r, scene.light.colour.r);
    int gg = lit(g.g, scene.ambient.g, scene.light.colour.g);
    int b = lit(g.b, scene.ambient.b, scene.light.colour.b);
    const uint8_t* p = image.at(200, 660);
    EXPECT_TRUE(near(p, r, gg, b, 4)) << int(p[0]) << "," << int(p[1]) << "," << int(p[2])
                                      << " expected " << r << "," << gg << "," << b;
    // Far ground fades into the fog and so towards the sky colour.
    const uint8_t* far = image.at(100, 300);
    EXPECT_GT(far[2], p[2] + 30);
}

TEST_F(DemoScreenshot, CreaturesShowWhereTheCameraSeesThem) {
    auto red = [](int r, int g, int b) { return r > 140 && g < 90 && b < 80; };
    auto purple = [](int r, int g, int b) { return b > 90 && r > 50 && g < r && g < b - 40; };
    struct Case {
        const char* what;
        Vec3 point;
        std::function<bool(int, int, int)> colour;
        int minimum;
    };
    const Case cases[] = {
        {"near ground creature", DemoScene::kNearCreature + Vec3{0, 0.6f, 0}, red, 400},
        {"far ground creature", DemoScene::kFarCreature + Vec3{0, 0.6f, 0}, red, 100},
        {"flying creature", DemoScene::kFlyerPosition, purple, 100}};
    for (const Case& c : cases) {
        auto s = projectToScreen(scene.camera, c.point, 1280, 720);
        ASSERT_TRUE(s) << c.what;
        int x = static_cast<int>(s->x), y = static_cast<int>(s->y);
        EXPECT_GE(image.count(x - 40, y - 40, x + 40, y + 40, c.colour), c.minimum) << c.what;
    }
    // And no creature colour in the open sky.
    EXPECT_EQ(image.count(0, 120, 300, 230, red), 0);
}

TEST_F(DemoScreenshot, HudShowsTitleHealthAndPauseButton) {
    const Colour& t = DemoScene::kLevelText;
    auto title = [&](int r, int g, int b) {
        return std::abs(r - channel(t.r)) < 40 && std::abs(g - channel(t.g)) < 40 &&
               std::abs(b - channel(t.b)) < 60;
    };
    // "LEVEL 1" is centred at the top: text pixels there, none in the corners of its box.
    EXPECT_GT(image.count(460, 18, 820, 78, title), 400);
    EXPECT_EQ(image.count(0, 420, 640, 720, title), 0);
    // Health image filled to 72% from the left: green, then dark red.
    EXPECT_TRUE(near(image.at(24 + 100, 38), 51, 217, 77, 6));
    EXPECT_TRUE(near(image.at(24 + 260, 38), 89, 20, 20, 25));
    // The pause button at the top right: its blue face with white text.
    auto white = [](int r, int g, int b) { return r > 220 && g > 220 && b > 220; };
    auto blue = [](int r, int g, int b) { return b > 120 && r < 80 && g < 110; };
    EXPECT_GT(image.count(1124, 16, 1264, 68, blue), 3000);
    EXPECT_GT(image.count(1124, 16, 1264, 68, white), 100);
    // The crosshair's white arms around the centre.
    EXPECT_GT(image.count(620, 355, 660, 365, white), 10);
}

TEST(DemoResized, AnchoredWidgetsFollowTheWindowSize) {
    if (!onPath("xvfb-run")) GTEST_SKIP() << "xvfb-run is not installed";
    Image image;
    std::string log;
    ASSERT_TRUE(shoot("demo_800x600", "--size 800x600", image, log)) << log;
    ASSERT_EQ(image.width, 800);
    ASSERT_EQ(image.height, 600);
    auto yellow = [](int r, int g, int b) { return r > 200 && g > 170 && b < 110; };
    auto blue = [](int r, int g, int b) { return b > 120 && r < 80 && g < 110; };
    EXPECT_GT(image.count(220, 18, 580, 78, yellow), 400);  // still centred at the top
    EXPECT_GT(image.count(644, 16, 784, 68, blue), 3000);   // still in the top-right corner
}

TEST(NoDisplay, WindowReportsOneLineAndDoesNotExit) {
    std::string saved[3];
    const char* names[3] = {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"};
    bool had[3];
    for (int i = 0; i < 3; ++i) {
        const char* v = std::getenv(names[i]);
        had[i] = v != nullptr;
        if (v) saved[i] = v;
        unsetenv(names[i]);
    }
    std::string error;
    auto window = Window::open({}, error);
    EXPECT_EQ(window, nullptr);
    EXPECT_NE(error.find("no display"), std::string::npos) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos);

    // A display that is named but cannot be reached fails inside SDL, still as one line.
    setenv("DISPLAY", ":7391", 1);
    setenv("SDL_VIDEODRIVER", "x11", 1);
    error.clear();
    window = Window::open({}, error);
    EXPECT_EQ(window, nullptr);
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(error.find('\n'), std::string::npos) << error;

    // Without a driver chosen by hand, a display nobody serves is no display: SDL must not
    // carry on with a driver that shows nothing.
    unsetenv("SDL_VIDEODRIVER");
    error.clear();
    window = Window::open({}, error);
    EXPECT_EQ(window, nullptr);
    EXPECT_NE(error.find("no display"), std::string::npos) << error;
    EXPECT_NE(error.find("DISPLAY=:7391"), std::string::npos) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    for (int i = 0; i < 3; ++i) {
        if (had[i])
            setenv(names[i], saved[i].c_str(), 1);
        else
            unsetenv(names[i]);
    }
}

TEST(NoDisplay, DemoPrintsTheErrorAndExitsWithTwo) {
    fs::path err = fs::path(TARN_TEST_OUTPUT_DIR) / "nodisplay.log";
    std::string cmd = "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER \"" TARN_WINDOW_DEMO
                      "\" 2>\"" +
                      err.string() + "\"";
    EXPECT_EQ(exitCode(std::system(cmd.c_str())), 2);
    std::string text = readFile(err);
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << text;
    EXPECT_NE(text.find("no display"), std::string::npos) << text;
}

TEST(Screenshot, WritesRowsTopFirstAndRejectsMismatchedData) {
    // Two rows given bottom first: red at the bottom, blue on top.
    std::vector<uint8_t> px = {255, 0, 0, 255, 255, 0, 0, 255, 0, 0, 255, 255, 0, 0, 255, 255};
    fs::path out = fs::path(TARN_TEST_OUTPUT_DIR) / "tiny.png";
    std::string error;
    ASSERT_TRUE(Screenshot::writePng(out.string(), 2, 2, px, error)) << error;
    Image img;
    ASSERT_TRUE(img.load(out.string()));
    EXPECT_TRUE(near(img.at(0, 0), 0, 0, 255, 0));
    EXPECT_TRUE(near(img.at(1, 1), 255, 0, 0, 0));

    EXPECT_FALSE(Screenshot::writePng(out.string(), 3, 2, px, error));
    EXPECT_NE(error.find("3x2"), std::string::npos);
    EXPECT_FALSE(Screenshot::writePng("/no/such/folder/x.png", 2, 2, px, error));
    EXPECT_NE(error.find("/no/such/folder/x.png"), std::string::npos);
}

TEST(Screenshot, APictureLargerThanOneCompressedChunkComesBackPixelForPixel) {
    // Smooth runs, hard edges and noise, so every row filter gets picked somewhere, on an odd
    // size whose compressed stream spans several chunks.
    const int w = 301, h = 203;
    std::vector<uint8_t> px(static_cast<size_t>(w) * h * 4);
    uint32_t noise = 12345;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* p = &px[(static_cast<size_t>(y) * w + x) * 4];
            noise = noise * 1664525u + 1013904223u;
            const bool noisy = (x / 40 + y / 40) % 3 == 0;
            p[0] = static_cast<uint8_t>(noisy ? noise >> 24 : x);
            p[1] = static_cast<uint8_t>(noisy ? noise >> 16 : y * 2);
            p[2] = static_cast<uint8_t>((x / 16 + y / 16) % 2 ? 250 : 5);
            p[3] = static_cast<uint8_t>(noisy ? noise >> 8 : 255);
        }
    fs::path out = fs::path(TARN_TEST_OUTPUT_DIR) / "round_trip.png";
    std::string error;
    ASSERT_TRUE(Screenshot::writePng(out.string(), w, h, px, error)) << error;
    EXPECT_GT(fs::file_size(out), 64u * 1024u);
    int lw = 0, lh = 0, channels = 0;
    uint8_t* back = stbi_load(out.string().c_str(), &lw, &lh, &channels, 4);
    ASSERT_NE(back, nullptr);
    ASSERT_EQ(lw, w);
    ASSERT_EQ(lh, h);
    size_t wrong = 0;
    for (int y = 0; y < h; ++y)  // the file holds the top row first
        wrong += std::memcmp(back + static_cast<size_t>(y) * w * 4,
                             &px[static_cast<size_t>(h - 1 - y) * w * 4],
                             static_cast<size_t>(w) * 4) != 0;
    stbi_image_free(back);
    EXPECT_EQ(wrong, 0u) << "rows that differ";
}

// Widget interactions in a real window. These need a display; UnderXvfb runs them in one.
class LiveWindow : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs a display; UnderXvfb runs it";
        WindowConfig config;
        config.width = 640;
        config.height = 480;
        config.vsync = false;
        config.frameCap = 0;
        std::string error;
        window = Window::open(config, error);
        ASSERT_TRUE(window) << error;
        renderer = Renderer::create(error);
        ASSERT_TRUE(renderer) << error;
        widgets = WidgetLayer::create(*window, error);
        ASSERT_TRUE(widgets) << error;
        frame.widgets.push_back(make("go", WidgetKind::Button, {100, 100}, {200, 60}));
        WidgetDraw toggle = make("sound", WidgetKind::Toggle, {100, 200}, {200, 40});
        toggle.on = true;
        frame.widgets.push_back(toggle);
        WidgetDraw slider = make("look", WidgetKind::Slider, {100, 300}, {300, 30});
        slider.maxValue = 10;
        frame.widgets.push_back(slider);
    }

    static WidgetDraw make(const char* id, WidgetKind kind, Vec2 offset, Vec2 size) {
        WidgetDraw w;
        w.id = id;
        w.kind = kind;
        w.offset = offset;
        w.size = size;
        w.text = id;
        return w;
    }

    // Runs frames and gathers what they reported.
    FrameInput run(int frames) {
        FrameInput all;
        for (int i = 0; i < frames; ++i) {
            FrameInput in = window->poll();
            renderer->draw(frame, in.windowWidth, in.windowHeight);
            widgets->draw(frame, window->events(), in);
            window->present();
            merge(all, in);
        }
        return all;
    }

    // Draws one frame (the widgets too when asked), saves it as `name` in the test output
    // folder and reads it back into `image`.
    ::testing::AssertionResult shoot(const std::string& name, bool withWidgets, Image& image,
                                     RenderStats* stats = nullptr) {
        FrameInput in = window->poll();
        RenderStats drawn = renderer->draw(frame, in.windowWidth, in.windowHeight);
        if (stats) *stats = drawn;
        if (withWidgets) widgets->draw(frame, window->events(), in);
        fs::path png = fs::path(TARN_TEST_OUTPUT_DIR) / name;
        std::string error;
        bool saved = Screenshot::capture(renderer->gl(), in.windowWidth, in.windowHeight,
                                         png.string(), error);
        window->present();
        if (!saved) return ::testing::AssertionFailure() << error;
        if (!image.load(png.string()))
            return ::testing::AssertionFailure() << "cannot read " << png;
        return ::testing::AssertionSuccess();
    }

    // A gamepad button pressed and let go, with what the window reported over both.
    FrameInput pad(SDL_GameControllerButton b) {
        FrameInput all;
        for (bool down : {true, false}) {
            SDL_Event e{};
            e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
            e.cbutton.button = static_cast<Uint8>(b);
            e.cbutton.state = down ? SDL_PRESSED : SDL_RELEASED;
            SDL_PushEvent(&e);
            merge(all, run(2));
        }
        return all;
    }
    static void merge(FrameInput& all, const FrameInput& in) {
        auto add = [](auto& to, const auto& from) {
            to.insert(to.end(), from.begin(), from.end());
        };
        add(all.buttonsClicked, in.buttonsClicked);
        add(all.togglesFlipped, in.togglesFlipped);
        add(all.slidersChanged, in.slidersChanged);
        add(all.overlaysClosed, in.overlaysClosed);
        add(all.overlaysSkipped, in.overlaysSkipped);
        all.pointerOverWidget = in.pointerOverWidget;
        all.fireHeld = all.fireHeld || in.fireHeld;
    }

    void button(bool down, int x, int y) {
        SDL_Event e{};
        e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.windowID = SDL_GetWindowID(window->sdlWindow());
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.button.clicks = 1;
        e.button.x = x;
        e.button.y = y;
        SDL_PushEvent(&e);
    }

    // Moves the pointer there and clicks; returns what the frames around the click reported.
    FrameInput clickAt(int x, int y, FrameInput* whileDown = nullptr) {
        SDL_WarpMouseInWindow(window->sdlWindow(), x, y);
        run(3);
        button(true, x, y);
        FrameInput down = run(1);
        if (whileDown) *whileDown = down;
        button(false, x, y);
        FrameInput all = down;
        merge(all, run(3));
        return all;
    }

    std::unique_ptr<Window> window;
    std::unique_ptr<Renderer> renderer;
    std::unique_ptr<WidgetLayer> widgets;
    RenderFrame frame;
};

TEST_F(LiveWindow, ButtonClickIsReportedAndDoesNotFire) {
    FrameInput down;
    FrameInput f = clickAt(200, 130, &down);
    EXPECT_EQ(f.buttonsClicked, std::vector<std::string>{"go"});
    EXPECT_TRUE(down.pointerOverWidget);
    EXPECT_FALSE(down.fireHeld);
    // A click on empty ground is a shot, not a widget.
    f = clickAt(500, 50, &down);
    EXPECT_TRUE(f.buttonsClicked.empty());
    EXPECT_TRUE(down.fireHeld);
}

TEST_F(LiveWindow, ToggleFlipsAndSliderTakesThePointerPosition) {
    FrameInput f = clickAt(150, 220);
    ASSERT_EQ(f.togglesFlipped.size(), 1u);
    EXPECT_EQ(f.togglesFlipped[0], (std::pair<std::string, bool>{"sound", false}));
    f = clickAt(100 + 225, 315);  // three quarters along a 0..10 slider
    ASSERT_FALSE(f.slidersChanged.empty());
    EXPECT_EQ(f.slidersChanged.back().first, "look");
    EXPECT_NEAR(f.slidersChanged.back().second, 7.5f, 0.1f);
}

TEST_F(LiveWindow, FullScreenAdBlocksWidgetsUntilClosed) {
    frame.overlays.push_back({"ad1", AdKind::Interstitial, "AppLovin", "Play now", 0});
    FrameInput f = clickAt(200, 130);
    EXPECT_TRUE(f.buttonsClicked.empty());
    f = clickAt(640 - 100, 45);  // the close button in the top-right corner
    EXPECT_EQ(f.overlaysClosed, std::vector<std::string>{"ad1"});
    // Before its time is up there is no close button to press.
    frame.overlays[0].secondsLeft = 3;
    f = clickAt(640 - 100, 45);
    EXPECT_TRUE(f.overlaysClosed.empty());
    frame.overlays[0].kind = AdKind::Rewarded;
    f = clickAt(640 - 100, 480 - 50);
    EXPECT_EQ(f.overlaysSkipped, std::vector<std::string>{"ad1"});
}

// A gamepad alone works a menu: the d-pad shows the focus on the first button that can take
// it and moves it, A presses the focused button once and it is reported as a click is.
TEST_F(LiveWindow, GamepadFocusesAndPressesButtons) {
    frame.widgets[0].focusable = true;
    WidgetDraw stop = make("stop", WidgetKind::Button, {100, 380}, {200, 60});
    stop.focusable = true;
    frame.widgets.push_back(stop);
    run(3);
    EXPECT_TRUE(pad(SDL_CONTROLLER_BUTTON_A).buttonsClicked.empty()) << "shows the focus only";
    FrameInput f = pad(SDL_CONTROLLER_BUTTON_A);
    EXPECT_EQ(f.buttonsClicked, std::vector<std::string>{"go"});
    EXPECT_TRUE(f.togglesFlipped.empty());
    f = pad(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    EXPECT_TRUE(f.buttonsClicked.empty());

    // The focused button is drawn with a ring around it.
    Image image;
    ASSERT_TRUE(shoot("pad_focus.png", true, image));
    auto ring = [](int r, int g, int b) { return r > 200 && g > 170 && b < 120; };
    EXPECT_GT(image.count(110, 376, 290, 380, ring), 300) << "around stop";
    EXPECT_EQ(image.count(110, 96, 290, 100, ring), 0) << "not around go";

    f = pad(SDL_CONTROLLER_BUTTON_A);
    EXPECT_EQ(f.buttonsClicked, std::vector<std::string>{"stop"});
}

// The ring goes over switches and sliders too: A flips the switch it is on, and on a slider
// the d-pad's left and right move it by a twentieth of its range instead of moving the ring.
TEST_F(LiveWindow, GamepadFlipsTogglesAndMovesSliders) {
    for (WidgetDraw& w : frame.widgets)
        w.focusable = true;
    run(3);
    pad(SDL_CONTROLLER_BUTTON_DPAD_DOWN);  // shows the ring on the first, the button
    pad(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    FrameInput f = pad(SDL_CONTROLLER_BUTTON_A);
    EXPECT_TRUE(f.buttonsClicked.empty());
    EXPECT_EQ(f.togglesFlipped, (std::vector<std::pair<std::string, bool>>{{"sound", false}}));
    pad(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    f = pad(SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
    ASSERT_EQ(f.slidersChanged.size(), 1u);
    EXPECT_EQ(f.slidersChanged[0].first, "look");
    EXPECT_FLOAT_EQ(f.slidersChanged[0].second, 0.5f);
    EXPECT_TRUE(pad(SDL_CONTROLLER_BUTTON_DPAD_LEFT).slidersChanged.empty()) << "already at 0";
    f = pad(SDL_CONTROLLER_BUTTON_A);
    EXPECT_TRUE(f.togglesFlipped.empty()) << "the ring stayed on the slider";
    EXPECT_TRUE(f.buttonsClicked.empty());
}

// The player's weapon is drawn over the world: a wall right in front of the camera, nearer
// than most of the rifle, does not cut it.
TEST_F(LiveWindow, WeaponShowsOverAWallCloseInFront) {
    frame.widgets.clear();
    frame.fog.enabled = false;
    frame.camera.position = {0, 0, 0};
    MeshDraw wall;
    wall.kind = Primitive::Box;
    wall.position = {0, 0, 0.3f};
    wall.scale = {4, 4, 0.02f};
    wall.colour = {0.9f, 0.1f, 0.1f, 1};
    frame.meshes.push_back(wall);
    MeshDraw rifle;
    rifle.kind = Primitive::Model;
    rifle.model = "rifle";
    rifle.position = {0.2f, -0.17f, 0.5f};
    rifle.scale = {0.7f, 0.7f, 0.7f};
    rifle.colour = {0.18f, 0.18f, 0.2f, 1};
    rifle.inFront = true;
    frame.meshes.push_back(rifle);
    auto s = projectToScreen(frame.camera, rifle.position, 640, 480);
    ASSERT_TRUE(s);
    int x = static_cast<int>(s->x), y = static_cast<int>(s->y);

    Image image;
    ASSERT_TRUE(shoot("weapon_in_front.png", false, image));
    auto red = [](int r, int g, int b) { return r > 120 && g < 60 && b < 60; };
    auto dark = [](int r, int g, int b) { return r < 90 && g < 90 && b < 90; };
    EXPECT_GT(image.count(0, 0, 200, 200, red), 200 * 200 * 9 / 10) << "the wall fills the view";
    EXPECT_GT(image.count(x - 10, y - 10, x + 10, y + 10, dark), 300) << "the rifle over it";
}

// A creature's bar keeps one size on screen: right in front of the camera it is no slab over
// the view, far off it is the same bar; inside 1.5 m it is not drawn.
// Each kind draws all its copies at once, near to far, small round ones with a coarser mesh:
// every copy still stands where it was put, in its own colour, among the others' copies.
TEST_F(LiveWindow, EveryShapeNearAndFarShowsWhereItStandsInItsOwnColour) {
    frame.widgets.clear();
    frame.fog.enabled = false;
    frame.camera.position = {0, 0, 0};
    struct Case {
        Primitive kind;
        Vec3 at;
        float size;
        Colour colour;
    };
    // A near row (large on the view) and a far row above it (a dozen pixels across).
    const Case cases[] = {
        {Primitive::Box, {-1.8f, -0.6f, 4}, 0.8f, {1, 0, 0, 1}},
        {Primitive::Sphere, {-0.6f, -0.6f, 4}, 0.8f, {0, 1, 0, 1}},
        {Primitive::Capsule, {0.6f, -0.6f, 4}, 0.4f, {0, 0, 1, 1}},
        {Primitive::Cylinder, {1.8f, -0.6f, 4}, 0.8f, {1, 1, 0, 1}},
        {Primitive::Sphere, {-6, 3, 30}, 1.2f, {1, 0, 1, 1}},
        {Primitive::Capsule, {-2, 3, 30}, 0.8f, {0, 1, 1, 1}},
        {Primitive::Cylinder, {2, 3, 30}, 1.2f, {1, 0.5f, 0, 1}},
        {Primitive::Sphere, {6, 3, 30}, 1.2f, {1, 1, 1, 1}},
    };
    for (const Case& c : cases) {
        MeshDraw d;
        d.kind = c.kind;
        d.position = c.at;
        d.scale = {c.size, c.size, c.size};
        d.colour = c.colour;
        d.unlit = true;
        frame.meshes.push_back(d);
    }
    Image image;
    ASSERT_TRUE(shoot("shapes.png", false, image));
    for (const Case& c : cases) {
        auto s = projectToScreen(frame.camera, c.at, 640, 480);
        ASSERT_TRUE(s);
        const int x = static_cast<int>(s->x), y = static_cast<int>(s->y);
        auto same = [&](int r, int g, int b) {
            return std::abs(r - c.colour.r * 255) < 12 && std::abs(g - c.colour.g * 255) < 12 &&
                   std::abs(b - c.colour.b * 255) < 12;
        };
        EXPECT_GE(image.count(x - 2, y - 2, x + 3, y + 3, same), 20)
            << "kind " << static_cast<int>(c.kind) << " at " << x << "," << y;
    }
}

// What lies wholly outside the view is left out before it is drawn; whatever reaches into the
// view, however far its middle lies outside, still shows there.
TEST_F(LiveWindow, ShapesAndBarsReachingIntoTheViewShowAndOnlyWhatLiesOutsideIsLeftOut) {
    frame.widgets.clear();
    frame.fog.enabled = false;
    frame.camera.position = {0, 0, 0};
    // At 5 m the view's left edge is 3.85 m to the left (640 x 480, 60 degrees high).
    struct Case {
        const char* what;
        Primitive kind;
        Vec3 at, scale;
        float yawDeg;
        Colour colour;
        Vec3 seen;  // a point of it in view
    };
    const Case cases[] = {
        {"a rod from behind the camera",
         Primitive::Box,
         {1, -0.5f, -4},
         {0.2f, 0.2f, 12},
         0,
         {1, 0, 0, 1},
         {1, -0.5f, 1.5f}},
        {"the same rod turned along the view",
         Primitive::Box,
         {-1, -0.5f, -4},
         {12, 0.2f, 0.2f},
         90,
         {0, 1, 0, 1},
         {-1, -0.5f, 1.5f}},
        {"a ball past the left edge",
         Primitive::Sphere,
         {-4.5f, 0.8f, 5},
         {2, 2, 2},
         0,
         {0, 0, 1, 1},
         {-3.75f, 0.8f, 5}},
        {"a pillar past the top edge",
         Primitive::Capsule,
         {0.5f, 4.2f, 5},
         {0.6f, 1.6f, 0.6f},
         0,
         {1, 1, 0, 1},
         {0.5f, 2.75f, 5}},
    };
    for (const Case& c : cases) {
        MeshDraw d;
        d.kind = c.kind;
        d.position = c.at;
        d.rotation = Quat::axisAngle({0, 1, 0}, c.yawDeg);
        d.scale = c.scale;
        d.colour = c.colour;
        d.unlit = true;
        frame.meshes.push_back(d);
    }
    MeshDraw behind;  // wholly behind the camera
    behind.position = {0, 0, -20};
    frame.meshes.push_back(behind);
    // A wide bar whose middle is 40 pixels past the right edge: its left end is in view.
    HealthBar bar;
    bar.position = {3.85f + 40 * 2 * 5 * std::tan(30 * kDegToRad) / 480, -1, 5};
    bar.width = 200;  // pixels at 720 high: 133 here
    bar.fillColour = {1, 0, 1, 1};
    frame.bars.push_back(bar);

    Image image;
    RenderStats stats;
    ASSERT_TRUE(shoot("reaching_into_view.png", false, image, &stats));
    for (const Case& c : cases) {
        auto s = projectToScreen(frame.camera, c.seen, 640, 480);
        ASSERT_TRUE(s) << c.what;
        const int x = static_cast<int>(s->x), y = static_cast<int>(s->y);
        auto same = [&](int r, int g, int b) {
            return std::abs(r - c.colour.r * 255) < 12 && std::abs(g - c.colour.g * 255) < 12 &&
                   std::abs(b - c.colour.b * 255) < 12;
        };
        EXPECT_GE(image.count(x - 2, y - 2, x + 3, y + 3, same), 20)
            << c.what << " at " << x << "," << y;
    }
    auto magenta = [](int r, int g, int b) { return r > 200 && g < 60 && b > 200; };
    EXPECT_GT(image.count(600, 0, 640, 480, magenta), 60) << "the bar's end at the right edge";
    EXPECT_EQ(stats.barsDrawn, 1);
    EXPECT_EQ(stats.culled, 1) << "only the box behind the camera is left out";
}

TEST_F(LiveWindow, HealthBarsKeepOneSizeAndHideUpClose) {
    frame.widgets.clear();
    frame.fog.enabled = false;
    frame.camera.position = {0, 0, 0};
    auto red = [](int r, int g, int b) { return r > 150 && g < 60 && b < 60; };
    struct Case {
        const char* name;
        float distance;
        int least, most;  // red pixels
    };
    // 64 x 7 pixels at 720 high is about 43 x 5 on this 480-high window.
    const Case cases[] = {{"close", 1.8f, 120, 400}, {"far", 30, 120, 400}, {"inside", 1.2f, 0, 0}};
    for (const Case& c : cases) {
        frame.bars = {HealthBar{}};
        frame.bars[0].position = {0, 0, c.distance};
        Image image;
        ASSERT_TRUE(shoot(std::string("bar_") + c.name + ".png", false, image));
        int n = image.count(0, 0, 640, 480, red);
        EXPECT_GE(n, c.least) << c.name;
        EXPECT_LE(n, c.most) << c.name;
    }
}

// A banner across the top or the bottom takes its strip from the HUD: a label anchored to
// the top edge moves down below a top banner instead of vanishing under it.
TEST_F(LiveWindow, HudLaysOutClearOfABanner) {
    frame.widgets.clear();
    WidgetDraw label = make("level", WidgetKind::Label, {0, 0}, {200, 30});
    label.text = "LEVEL 1";
    label.fontSize = 24;
    label.colour = {1, 0.2f, 0.2f, 1};
    label.anchor = label.pivot = {0.5f, 0};  // the middle of the top edge
    frame.widgets.push_back(label);
    auto red = [](int r, int g, int b) { return r > 200 && g < 90 && b < 90; };
    for (BannerPosition where : {BannerPosition::Top, BannerPosition::Bottom}) {
        frame.overlays = {AdOverlay{"b", AdKind::Banner, "Vungle", "banner", 0, where}};
        Rect area = WidgetLayer::layoutArea(frame, 640, 480);
        Rect r = WidgetLayer::resolve(frame.widgets[0], area, frame.uiScale);
        Image image;
        ASSERT_TRUE(shoot(where == BannerPosition::Top ? "banner_top.png" : "banner_bottom.png",
                          true, image));
        const int strip = static_cast<int>(WidgetLayer::kBannerHeight);
        EXPECT_GT(image.count(static_cast<int>(r.x), static_cast<int>(r.y),
                              static_cast<int>(r.x + r.w), static_cast<int>(r.y + r.h), red),
                  40);
        if (where == BannerPosition::Top) {
            EXPECT_GE(r.y, strip);
            EXPECT_EQ(image.count(0, 0, 640, strip, red), 0) << "nothing under the banner";
        } else {
            EXPECT_EQ(r.y, 0);
        }
    }
}

TEST(UnderXvfb, LiveWindowTestsPass) {
    if (!onPath("xvfb-run")) GTEST_SKIP() << "xvfb-run is not installed";
    if (std::getenv("DISPLAY")) GTEST_SKIP() << "LiveWindow tests run directly on this display";
    fs::path log = fs::path(TARN_TEST_OUTPUT_DIR) / "live.log";
    std::string self = fs::read_symlink("/proc/self/exe").string();
    std::string cmd = kScreenEnv + "xvfb-run -a -s \"" + kLiveScreenArgs + "\" \"" + self +
                      "\" --gtest_filter='LiveWindow.*' >\"" + log.string() + "\" 2>&1";
    // The live tests move the pointer and wait a few frames for the server's events; on a
    // loaded machine one run can miss them, so a failed run is tried once more.
    int status = 0;
    std::string text;
    for (int attempt = 0; attempt < 2; ++attempt) {
        status = std::system(cmd.c_str());
        text = readFile(log);
        if (exitCode(status) == 0) break;
    }
    EXPECT_EQ(exitCode(status), 0) << text;
    // Every live test ran and passed, however many there are.
    auto occurrences = [&](const std::string& what) {
        size_t n = 0;
        for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
            ++n;
        return n;
    };
    EXPECT_GT(occurrences("[ RUN      ] LiveWindow."), 0u) << text;
    EXPECT_EQ(occurrences("[       OK ] LiveWindow."), occurrences("[ RUN      ] LiveWindow."))
        << text;
    EXPECT_EQ(text.find("SKIPPED"), std::string::npos) << text;
}
