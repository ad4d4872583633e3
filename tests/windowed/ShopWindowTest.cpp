// The road through the shops in a real window, as a player takes it: the mouse opens the item
// shop, a swipe and an arrow key turn its carousel, the gamepad/keyboard ring buys the item in
// focus, and the mouse starts the level that hands the player the weapon. LiveShop needs a
// display; UnderXvfb runs it on a virtual one.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "GameSetup.h"
#include "ScreenImage.h"
#include "eng/Engine.h"
#include "eng/Statics.h"
#include "eng/Widgets.h"
#include "eng/WindowedDevice.h"
#include "eng/kits/PlayerWeapon.h"
#include "shop/CharacterSelectionController.h"

namespace fs = std::filesystem;

namespace {

class LiveShop : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs a display; UnderXvfb runs it";
        app::registerGameStatics();
        eng::statics().resetAll();
        eng::WindowedConfig wc;
        wc.fixedDelta = 1.0 / 60;
        wc.sound = false;
        std::string error;
        device = eng::WindowedDevice::open(wc, error);
        ASSERT_TRUE(device) << error;
        eng::EngineConfig cfg;
        cfg.contentDir = TARN_CONTENT_DIR;
        cfg.useEnvironment = false;
        engine = std::make_unique<eng::Engine>(cfg, *device);
        engine->log().setEchoToStderr(false);
        setup = std::make_unique<app::GameSetup>(*engine);
        device->attach(*engine);
    }
    void TearDown() override {
        setup.reset();
        engine.reset();
        device.reset();
        eng::statics().resetAll();
    }
    void run(int frames) {
        for (int i = 0; i < frames; ++i)
            if (device->adCovering())
                device->runCoveredFrame(*engine);
            else
                engine->runFrame();
    }
    Uint32 window() const { return SDL_GetWindowID(SDL_GL_GetCurrentWindow()); }
    // The pointer goes there as the server sees it (the GUI asks it where the mouse is), and the
    // motion event tells the game.
    void mouseTo(int x, int y, bool held) {
        SDL_WarpMouseInWindow(SDL_GL_GetCurrentWindow(), x, y);
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.windowID = window();
        e.motion.x = x;
        e.motion.y = y;
        e.motion.state = held ? SDL_BUTTON_LMASK : 0;
        SDL_PushEvent(&e);
    }
    void mouseButton(bool down, int x, int y) {
        SDL_Event e{};
        e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.windowID = window();
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.button.clicks = 1;
        e.button.x = x;
        e.button.y = y;
        SDL_PushEvent(&e);
    }
    void key(SDL_Scancode code) {
        for (bool down : {true, false}) {
            SDL_Event e{};
            e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
            e.key.windowID = window();
            e.key.keysym.scancode = code;
            e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
            SDL_PushEvent(&e);
            run(2);
        }
    }
    // The centre of an object's widget on the 1280x720 window.
    std::pair<int, int> centreOf(const std::string& name) {
        const eng::ScreenRect* r = engine->scene().findAny(name)->get<eng::ScreenRect>();
        return {static_cast<int>(r->anchorX * 1280 + r->x),
                static_cast<int>(r->anchorY * 720 + r->y)};
    }
    void clickOn(const std::string& name) {
        auto [x, y] = centreOf(name);
        mouseTo(x, y, false);
        run(3);
        mouseButton(true, x, y);
        run(2);
        mouseButton(false, x, y);
        run(3);
    }
    void swipeLeft() {
        mouseTo(700, 330, false);
        run(3);
        mouseButton(true, 700, 330);
        run(2);
        for (int x = 640; x >= 460; x -= 60) {
            mouseTo(x, 334, true);
            run(1);
        }
        mouseButton(false, 460, 334);
        run(2);
    }
    int focused() {
        return engine->scene()
            .findAny("CharacterSelector")
            ->get<game::CharacterSelectionController>()
            ->GetSelectedObjectIndex();
    }

    std::unique_ptr<eng::WindowedDevice> device;
    std::unique_ptr<eng::Engine> engine;
    std::unique_ptr<app::GameSetup> setup;
};

TEST_F(LiveShop, TheRoadTakesMouseSwipeArrowAndTheFocusRing) {
    engine->store().setInt("coins", 1100);
    engine->loadFirstScene("weaponPannel");
    run(10);
    clickOn("Lets_play");
    ASSERT_EQ(engine->sceneName(), "selection");
    run(5);
    swipeLeft();
    run(125);
    EXPECT_EQ(focused(), 1) << "a swipe to the left brings the right neighbour";
    key(SDL_SCANCODE_RIGHT);
    run(125);
    EXPECT_EQ(focused(), 2);
    swipeLeft();
    run(125);
    ASSERT_EQ(focused(), 3);
    // The ring shows on the shop's action with the first step, and Return presses it.
    key(SDL_SCANCODE_DOWN);
    key(SDL_SCANCODE_RETURN);
    run(3);
    EXPECT_EQ(engine->store().getInt("Revolver"), 1);
    EXPECT_EQ(engine->store().getInt("coins"), 800);
    mouseTo(20, 20, false);  // the mouse hides the ring again
    run(2);
    clickOn("m_StartButton");
    run(60);
    ASSERT_EQ(engine->sceneName(), "snow green");
    run(3);
    EXPECT_TRUE(engine->scene().findAny("Revolver")->get<eng::kits::PlayerWeapon>()->haveWeapon);
}

TEST(UnderXvfb, LiveShopTestsPass) {
    if (!onPath("xvfb-run")) GTEST_SKIP() << "xvfb-run is not installed";
    if (std::getenv("DISPLAY")) GTEST_SKIP() << "LiveShop tests run directly on this display";
    fs::path log = fs::path(TARN_TEST_OUTPUT_DIR) / "live-shop.log";
    std::string self = fs::read_symlink("/proc/self/exe").string();
    std::string cmd = kScreenEnv + "SDL_AUDIODRIVER=dummy xvfb-run -a -s \"" + kLiveScreenArgs +
                      "\" \"" + self + "\" --gtest_filter='LiveShop.*' >\"" + log.string() +
                      "\" 2>&1";
    // The pointer moves through the X server, which a loaded machine may answer late; a
    // failed run is tried once more, as the other live window tests are.
    int code = 0;
    std::string text;
    for (int attempt = 0; attempt < 2; ++attempt) {
        code = exitCode(std::system(cmd.c_str()));
        text = readFile(log);
        if (code == 0) break;
    }
    EXPECT_EQ(code, 0) << text;
    EXPECT_NE(text.find("[  PASSED  ] 1 test"), std::string::npos) << text;
}

}  // namespace
