// Runs the game itself in a window on a virtual screen and checks what its screenshots show:
// the HUD of a level where its scene puts the labels, the first scene's menu, and the plain
// error without a display.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <set>

#include "ScreenImage.h"
#include "eng/PreferenceStore.h"

namespace fs = std::filesystem;

namespace {

struct PixelRect {
    int x0, y0, x1, y1;
};

// Where a widget of a scene file lands on a window (1280x720 is the HUD's reference size), from
// its ScreenRect: anchor point, centre offset and size, the last two scaled with the HUD. A
// widget on a panel is placed from its own anchor, which holds at the reference size.
PixelRect rectOf(const std::string& sceneName, const std::string& objectName, int width = 1280,
                 int height = 720) {
    std::ifstream in(fs::path(TARN_CONTENT_DIR) / "scenes" / (sceneName + ".json"));
    nlohmann::json scene = nlohmann::json::parse(in);
    std::function<const nlohmann::json*(const nlohmann::json&)> find =
        [&](const nlohmann::json& objects) -> const nlohmann::json* {
        for (const auto& o : objects) {
            if (o.value("name", "") == objectName) return &o;
            if (o.contains("children"))
                if (const nlohmann::json* hit = find(o["children"])) return hit;
        }
        return nullptr;
    };
    const nlohmann::json* object = find(scene["objects"]);
    if (!object) throw std::runtime_error(sceneName + " has no object " + objectName);
    for (const auto& c : (*object)["components"])
        if (c["type"] == "ScreenRect") {
            const float s = std::min(width / 1280.0f, height / 720.0f);
            float cx = c.value("anchorX", 0.5f) * width + c.value("x", 0.0f) * s;
            float cy = c.value("anchorY", 0.5f) * height + c.value("y", 0.0f) * s;
            float w = c.value("width", 100.0f) * s, h = c.value("height", 30.0f) * s;
            return {static_cast<int>(cx - w / 2), static_cast<int>(cy - h / 2),
                    static_cast<int>(cx + w / 2), static_cast<int>(cy + h / 2)};
        }
    throw std::runtime_error(objectName + " has no ScreenRect");
}

// The colour a creature template draws its body in.
std::array<float, 3> bodyColour(const std::string& templateName) {
    std::ifstream in(fs::path(TARN_CONTENT_DIR) / "templates" / (templateName + ".json"));
    nlohmann::json t = nlohmann::json::parse(in);
    for (const auto& c : t["object"]["components"])
        if (c["type"] == "Renderable") return {c["color"][0], c["color"][1], c["color"][2]};
    throw std::runtime_error(templateName + " has no Renderable");
}

// A pixel of that colour lit or in shade: the same proportions between the channels.
auto shadeOf(std::array<float, 3> c) {
    return [c](uint8_t r, uint8_t g, uint8_t b) {
        if (g < 25) return false;
        float rg = float(r) / g, bg = float(b) / g;
        return std::abs(rg - c[0] / c[1]) < 0.12f && std::abs(bg - c[2] / c[1]) < 0.12f;
    };
}

bool whitish(uint8_t r, uint8_t g, uint8_t b) {
    return r > 215 && g > 215 && b > 215;
}

// Runs tarnvale with a fresh store and loads the screenshot of its last frame.
class GameShot {
public:
    // A non-empty `scenario` is played into the run before the shot; `screen` is the virtual
    // screen's size, which must hold the window; `env` goes in front of the command (after the
    // screen's own settings, so it may change them) and `prepare` readies the run's folder.
    GameShot(const std::string& name, std::string flags, const std::string& scenario = "",
             const std::string& screen = "1280x720", const std::string& env = "",
             const std::function<void(const fs::path& dir)>& prepare = {}) {
        fs::path dir = fs::path(TARN_TEST_OUTPUT_DIR) / name;
        fs::remove_all(dir);
        fs::create_directories(dir);
        if (prepare) prepare(dir);
        fs::path png = dir / "shot.png";
        if (!scenario.empty()) {
            std::ofstream(dir / "scenario.txt") << scenario;
            flags += " --scenario \"" + (dir / "scenario.txt").string() + "\"";
        }
        std::string cmd = kScreenEnv + env + " XDG_CONFIG_HOME=\"" + dir.string() +
                          "\" xvfb-run -a -s \"-screen 0 " + screen +
                          "x24\" \"" TARN_GAME "\" --store \"" + (dir / "prefs.db").string() +
                          "\" --screenshot \"" + png.string() + "\" " + flags;
        code = runOnVirtualScreen(cmd, dir / "run.log", log);
        loaded = code == 0 && image.load(png.string());
    }
    int code = -1;
    bool loaded = false;
    std::string log;
    ScreenImage image;
};

class GameWindow : public ::testing::Test {
protected:
    void SetUp() override {
        if (!onPath("xvfb-run")) GTEST_SKIP() << "xvfb-run is not installed";
    }
};

}  // namespace

TEST_F(GameWindow, LevelShowsTheWorldAndTheHudWhereTheSceneLaysItOut) {
    // The first creatures come three seconds in.
    GameShot shot("level",
                  "--frames 300 --start-scene \"snow green\" --static LevelsController.levelNo=1");
    ASSERT_TRUE(shot.loaded) << "exit " << shot.code << ": " << shot.log;
    const ScreenImage& img = shot.image;
    ASSERT_EQ(img.width, 1280);
    ASSERT_EQ(img.height, 720);
    EXPECT_GT(img.distinctColours(), 50u);

    // The level and coin labels are white text on the sky: some, not all, of their box.
    for (const char* label : {"Level_no", "coinz"}) {
        PixelRect r = rectOf("snow green", label);
        int area = (r.x1 - r.x0) * (r.y1 - r.y0);
        int text = img.count(r.x0, r.y0, r.x1, r.y1, whitish);
        EXPECT_GT(text, 30) << label;
        EXPECT_LT(text, area / 2) << label;
    }
    // The health bar is a full red bar.
    PixelRect bar = rectOf("snow green", "Health_bar");
    int red = img.count(bar.x0, bar.y0, bar.x1, bar.y1, [](uint8_t r, uint8_t g, uint8_t b) {
        return r > 150 && g < 80 && b < 80;
    });
    EXPECT_GT(red, (bar.x1 - bar.x0) * (bar.y1 - bar.y0) * 3 / 4);
    // Sky above the horizon, the snow-white ground below it.
    auto skyish = [](uint8_t r, uint8_t, uint8_t b) { return b > r + 20 && b > 150; };
    EXPECT_GT(img.count(300, 150, 900, 250, skyish), 600 * 100 * 9 / 10);
    EXPECT_GT(img.count(100, 450, 600, 600, whitish), 500 * 150 / 2);
    // The first wave (the roster's first creature) stands on the far spawn points, about the
    // horizon; nothing else in the level has its colour.
    auto creature = shadeOf(bodyColour("LowPoly"));
    EXPECT_GT(img.count(0, 300, 1280, 460, creature), 1500) << "the first wave in view";
    EXPECT_EQ(img.count(0, 100, 1280, 300, creature), 0) << "nothing of it in the sky";
}

// After a scenario's `aim` down at the snow the outlined crosshair still shows at the centre,
// and the ground below it carries a texture, not one flat white.
TEST_F(GameWindow, AimedAtTheSnowTheCrosshairShowsOnATexturedGround) {
    GameShot shot("aim",
                  "--frames 200 --start-scene \"snow green\" --static LevelsController.levelNo=1",
                  "0 ads vendor fill_rate 0\n100 aim 30 -5\n");
    ASSERT_TRUE(shot.loaded) << "exit " << shot.code << ": " << shot.log;
    const ScreenImage& img = shot.image;
    auto dark = [](uint8_t r, uint8_t g, uint8_t b) { return r < 70 && g < 70 && b < 70; };
    EXPECT_GT(img.count(615, 335, 665, 385, dark), 40) << "the crosshair's outline";
    EXPECT_GT(img.count(615, 335, 665, 385, whitish), 20) << "its white arms";
    // Left of the rifle, below the horizon: many shades of snow.
    std::set<int> shades;
    for (int y = 450; y < 700; y += 2)
        for (int x = 20; x < 700; x += 2) {
            const uint8_t* p = img.at(x, y);
            shades.insert(p[0] << 16 | p[1] << 8 | p[2]);
        }
    EXPECT_GT(shades.size(), 60u);
}

const char* kLevel1At300 =
    "--frames 300 --start-scene \"snow green\" --static LevelsController.levelNo=1";

bool flashColour(uint8_t r, uint8_t g, uint8_t b) {
    return r > 235 && g > 140 && b < 160 && r > b + 90;
}
bool biteRed(uint8_t r, uint8_t g, uint8_t b) {
    return r > g + 50 && r > b + 50;
}

// The frames after a shot and after a bite, each beside the same frame without it: the shot
// flashes at the rifle's muzzle (lower right), the bite reddens the screen's edges.
TEST_F(GameWindow, ShotFlashesAtTheWeaponAndABiteReddensTheEdges) {
    struct Case {
        const char* name;
        const char* line;
        int flash, red;  // at least (or, with no line, at most) so many pixels
    };
    const Case cases[] = {{"quiet", "", 20, 50},
                          {"shot", "298 fire down\n", 150, 50},
                          {"bitten", "298 damage \"Player\" 30\n", 20, 20000}};
    for (const Case& c : cases) {
        GameShot shot(std::string("feedback-") + c.name, kLevel1At300,
                      std::string("0 ads vendor fill_rate 0\n") + c.line);
        ASSERT_TRUE(shot.loaded) << c.name << ": exit " << shot.code << ": " << shot.log;
        const ScreenImage& img = shot.image;
        int flash = img.count(640, 360, 1280, 720, flashColour);
        // The top band and the two sides (the HUD's red health bar sits at the bottom).
        int red = img.count(0, 0, 1280, 40, biteRed) + img.count(0, 40, 40, 640, biteRed) +
                  img.count(1240, 40, 1280, 640, biteRed);
        const bool shotCase = std::string(c.name) == "shot",
                   bitten = std::string(c.name) == "bitten";
        if (shotCase)
            EXPECT_GT(flash, c.flash) << c.name;
        else
            EXPECT_LT(flash, c.flash) << c.name;
        if (bitten)
            EXPECT_GT(red, c.red) << c.name;
        else
            EXPECT_LT(red, c.red) << c.name;
    }
}

// A creature's damage number rises from the creature, not from the corner of the screen.
TEST_F(GameWindow, DamageNumberShowsAboveTheCreature) {
    GameShot shot("popup", kLevel1At300,
                  "0 ads vendor fill_rate 0\n296 damage \"LowPoly(Clone)\" 20\n");
    ASSERT_TRUE(shot.loaded) << "exit " << shot.code << ": " << shot.log;
    const ScreenImage& img = shot.image;
    auto yellow = [](uint8_t r, uint8_t g, uint8_t b) { return r > 200 && g > 160 && b < 110; };
    long sx = 0, sy = 0, n = 0;
    for (int y = 0; y < 720; ++y)
        for (int x = 0; x < 1280; ++x)
            if (const uint8_t* p = img.at(x, y); yellow(p[0], p[1], p[2])) {
                sx += x;
                sy += y;
                ++n;
            }
    ASSERT_GT(n, 30) << "the number is drawn";
    int cx = static_cast<int>(sx / n), cy = static_cast<int>(sy / n);
    EXPECT_GT(cy, 150) << "not up in the corner";
    // Right below it stands the creature it belongs to.
    auto creature = shadeOf(bodyColour("LowPoly"));
    EXPECT_GT(img.count(cx - 60, cy, cx + 60, cy + 160, creature), 150) << cx << "," << cy;
}

// The pause button as a scenario presses it, ten frames before the shot.
const char* kLevel1 =
    "--frames 60 --start-scene \"snow green\" --static LevelsController.levelNo=1";
const char* kPause = "30 click \"Pause_button\"\n";
// No network fills, so the pause shows no interstitial over its panel.
const char* kNoFills =
    "0 ads vendor fill_rate 0\n0 ads chartboost fill_rate 0\n0 ads adcolony fill_rate 0\n"
    "0 ads applovin fill_rate 0\n0 ads audience fill_rate 0\n";

// The dark blue face of the dialogs' buttons; the sky is a lighter blue with far more red.
bool buttonFace(uint8_t r, uint8_t g, uint8_t b) {
    return r < 90 && b > 130 && b > g + 40;
}

TEST_F(GameWindow, PauseFromAScenarioShowsThePausePanelWithItsButtons) {
    GameShot paused("pause", kLevel1, std::string(kNoFills) + kPause);
    ASSERT_TRUE(paused.loaded) << "exit " << paused.code << ": " << paused.log;
    GameShot playing("pause-not-pressed", kLevel1, kNoFills);
    ASSERT_TRUE(playing.loaded) << "exit " << playing.code << ": " << playing.log;

    PixelRect panel = rectOf("snow green", "PausePanel");
    int area = (panel.x1 - panel.x0) * (panel.y1 - panel.y0);
    auto faces = [&](const ScreenImage& img) {
        return img.count(panel.x0, panel.y0, panel.x1, panel.y1, buttonFace);
    };
    // Three buttons (resume, restart, menu) fill a good part of the panel.
    EXPECT_GT(faces(paused.image), area / 8);
    EXPECT_GT(paused.image.count(panel.x0, panel.y0, panel.x1, panel.y1, whitish), 200)
        << "the title and the button labels";
    EXPECT_LT(faces(playing.image), area / 100) << "no panel before the press";

    // The HUD's crosshair shows in play and hides behind the panel.
    PixelRect cross = rectOf("snow green", "Crosshair");
    EXPECT_GT(playing.image.count(cross.x0, cross.y0, cross.x1, cross.y1, whitish), 10);
    EXPECT_EQ(paused.image.count(cross.x0, cross.y0, cross.x1, cross.y1, whitish), 0);
}

// Five kills clear level 1: four creatures come 3 s in, one more after the fourth death, and
// a dead creature stays 2 s, so each kill waits for the one before to be gone.
const char* kFiveKills =
    "190 damage \"LowPoly(Clone)\" 40\n320 damage \"LowPoly(Clone)\" 40\n"
    "450 damage \"LowPoly(Clone)\" 40\n580 damage \"LowPoly(Clone)\" 40\n"
    "780 damage \"LowPoly(Clone)\" 40\n";

// At another shape of window a panel and what is on it scale together: its title and its
// buttons stay on the dark panel, where they are on it at the reference size.
TEST_F(GameWindow, PanelsHoldTogetherAt800x600) {
    struct Case {
        const char* name;
        std::string flags, scenario;
        const char* panel;
        const char* title;
    };
    const Case cases[] = {
        {"pause-800x600", kLevel1, std::string(kNoFills) + kPause, "PausePanel", "PauseTitle"},
        {"cleared-800x600",
         "--frames 1040 --start-scene \"snow green\" --static LevelsController.levelNo=1",
         std::string(kNoFills) + kFiveKills, "Dialog_Cleared", "ClearedTitle"},
    };
    for (const Case& c : cases) {
        GameShot shot(c.name, c.flags + " --window 800x600", c.scenario);
        ASSERT_TRUE(shot.loaded) << c.name << ": exit " << shot.code << ": " << shot.log;
        const ScreenImage& img = shot.image;
        ASSERT_EQ(img.width, 800);
        ASSERT_EQ(img.height, 600);
        // 1280x720 content on 800x600: scaled by 800/1280 about the panel's anchor point.
        const float s = 800.0f / 1280;
        PixelRect p = rectOf("snow green", c.panel);
        float ax = (p.x0 + p.x1) / 2.0f, ay = (p.y0 + p.y1) / 2.0f;  // anchors are the centres
        auto at = [&](float x, float y) {
            return std::pair<int, int>{static_cast<int>(ax / 1280 * 800 + (x - ax) * s),
                                       static_cast<int>(ay / 720 * 600 + (y - ay) * s)};
        };
        auto [x0, y0] = at(p.x0, p.y0);
        auto [x1, y1] = at(p.x1, p.y1);
        PixelRect title = rectOf("snow green", c.title);
        auto [tx0, ty0] = at(title.x0, title.y0);
        auto [tx1, ty1] = at(title.x1, title.y1);
        EXPECT_GE(ty0, y0) << c.name;
        EXPECT_GT(img.count(tx0, ty0, tx1, ty1, whitish), 50) << c.name << ": the title";
        // Just above the panel there is only the sky: no title slipped out of it.
        auto skyish = [](uint8_t r, uint8_t, uint8_t b) { return b > r + 20 && b > 150; };
        EXPECT_GT(img.count(x0, y0 - 12, x1, y0 - 2, skyish), (x1 - x0) * 10 * 9 / 10) << c.name;
        int area = (x1 - x0) * (y1 - y0);
        EXPECT_GT(img.count(x0, y0, x1, y1, buttonFace), area / 8) << c.name << ": buttons";
    }
}

TEST_F(GameWindow, AnInterstitialOnPauseCoversTheWholeScreen) {
    GameShot shot("pause-ad", kLevel1, kPause);
    ASSERT_TRUE(shot.loaded) << "exit " << shot.code << ": " << shot.log;
    auto dark = [](uint8_t r, uint8_t g, uint8_t b) { return r < 60 && g < 60 && b < 70; };
    EXPECT_GT(shot.image.count(0, 0, 1280, 720, dark), 1280 * 720 * 3 / 4);
}

TEST_F(GameWindow, FirstSceneShowsItsMenu) {
    GameShot shot("first", "--frames 20");
    ASSERT_TRUE(shot.loaded) << "exit " << shot.code << ": " << shot.log;
    const ScreenImage& img = shot.image;
    EXPECT_GT(img.distinctColours(), 10u);
    // The play button: a blue face with its white label in the middle.
    PixelRect play = rectOf("Main menu", "StartGame");
    int area = (play.x1 - play.x0) * (play.y1 - play.y0);
    int face = img.count(play.x0, play.y0, play.x1, play.y1, [](uint8_t r, uint8_t g, uint8_t b) {
        return b > 140 && b > r + 50 && g < b;
    });
    EXPECT_GT(face, area / 2);
    EXPECT_GT(img.count(play.x0, play.y0, play.x1, play.y1, whitish), 20);
    PixelRect title = rectOf("Main menu", "Title");
    EXPECT_GT(img.count(title.x0, title.y0, title.x1, title.y1, whitish), 200);
    // The promotion button shows its picture's colour (orange), not a blue button face.
    PixelRect promo = rectOf("Main menu", "PromoButton");
    int promoArea = (promo.x1 - promo.x0) * (promo.y1 - promo.y0);
    int orange =
        img.count(promo.x0, promo.y0, promo.x1, promo.y1,
                  [](uint8_t r, uint8_t g, uint8_t b) { return r > 200 && g > 110 && b < 90; });
    EXPECT_GT(orange, promoArea * 8 / 10);
}

// --- the shops ---------------------------------------------------------------------------

using Shade = bool (*)(uint8_t, uint8_t, uint8_t);
bool gold(uint8_t r, uint8_t g, uint8_t b) {
    return r > 200 && g > 150 && g < 225 && b < 110;
}
bool orange(uint8_t r, uint8_t g, uint8_t b) {
    return r > 200 && g > 120 && g < 190 && b < 80;
}
bool green(uint8_t r, uint8_t g, uint8_t b) {
    return g > r + 40 && g > b + 30;
}
// The light metal of the weapon pictures.
bool metal(uint8_t r, uint8_t g, uint8_t b) {
    return r > 180 && g > 180 && b > 190;
}

// Every shop screen at the reference size and turned to portrait: the parts a player needs
// are where the scene puts them, in their colours, and the pictures show.
TEST_F(GameWindow, ShopScreensShowTheirPartsInLandscapeAndInPortrait) {
    struct Part {
        const char* object;
        Shade shade;
        int permille;  // at least this share of the part's rectangle has the shade
    };
    struct Screen {
        const char* scene;
        std::string scenario;
        std::vector<Part> parts;
    };
    const Screen screens[] = {
        {"weaponPannel",
         "",
         {{"TitleBanner", orange, 600},
          {"weapons_objects", metal, 80},
          {"Next", buttonFace, 500},
          {"Equiped_weapon", green, 600},
          {"StartGameNow", buttonFace, 500},
          {"weaponSelector", buttonFace, 500}}},
        {"selection", "", {{"m_StartButton", buttonFace, 500}, {"ScrollRight", buttonFace, 500}}},
        {"weaponSelector",
         "",
         {{"shotgun_image", metal, 40},
          {"get_btn_shotgun", buttonFace, 500},
          {"M4_btn", buttonFace, 500}}},
        {"selectionMenu",
         "5 click \"Start_Selection\"\n",
         {{"ak47", gold, 500},
          {"m66", whitish, 500},
          {"ak", metal, 40},
          {"menu", buttonFace, 500}}},
        {"weaponPerchase", "", {{"ak47", gold, 500}, {"katana5", whitish, 500}, {"ak", metal, 40}}},
    };
    struct Layout {
        int width, height;
        const char* screen;
    };
    for (const Layout& l : {Layout{1280, 720, "1280x720"}, Layout{720, 1280, "1280x1280"}}) {
        const std::string size = std::to_string(l.width) + "x" + std::to_string(l.height);
        for (const Screen& s : screens) {
            const std::string name = std::string(s.scene) + "-" + size;
            GameShot shot(name,
                          "--frames 30 --window " + size + " --start-scene \"" + s.scene + "\"",
                          s.scenario, l.screen);
            ASSERT_TRUE(shot.loaded) << name << ": exit " << shot.code << ": " << shot.log;
            ASSERT_EQ(shot.image.width, l.width) << name;
            for (const Part& p : s.parts) {
                PixelRect r = rectOf(s.scene, p.object, l.width, l.height);
                const int area = (r.x1 - r.x0) * (r.y1 - r.y0);
                EXPECT_GT(shot.image.count(r.x0, r.y0, r.x1, r.y1, p.shade) * 1000,
                          area * p.permille)
                    << name << ": " << p.object;
            }
            if (std::string(s.scene) == "selection") {
                // The focused item stands in the middle of the view, in front of sky and floor,
                // which are both bluish; the knife's wood and steel are not.
                const int cx = l.width / 2, cy = l.height / 2;
                auto item = [](uint8_t r, uint8_t, uint8_t b) { return r + 8 >= b; };
                EXPECT_GT(shot.image.count(cx - 150, cy - 60, cx + 150, cy + 60, item), 800)
                    << name;
            }
        }
    }
}

// The menu screens at the reference size and in portrait, where the layout about the screen's
// centre shows whole, scaled down: each part is checked where that puts it.
TEST_F(GameWindow, MenuScreensInLandscapeAndPortrait) {
    using Pred = std::function<bool(uint8_t, uint8_t, uint8_t)>;
    auto near = [](int r, int g, int b) -> Pred {
        return [r, g, b](uint8_t pr, uint8_t pg, uint8_t pb) {
            return std::abs(pr - r) < 10 && std::abs(pg - g) < 10 && std::abs(pb - b) < 10;
        };
    };
    const Pred panel = near(31, 41, 61), card = near(43, 56, 82), preview = near(64, 102, 153);
    const Pred face = buttonFace, white = whitish;
    const Pred chosen = near(242, 166, 38), locked = near(77, 82, 92);
    const Pred sliderBlue = near(77, 153, 242), on = near(51, 166, 89);
    const Pred orange = [](uint8_t r, uint8_t g, uint8_t b) {
        return r > 200 && g > 110 && b < 90;
    };
    struct Part {
        const char* object;
        Pred pred;
        float least, most;  // share of its rectangle
    };
    struct Screen {
        const char* name;
        const char* scene;  // where the parts are laid out
        std::string flags, scenario;
        std::vector<Part> parts;
    };
    const std::string toSelector =
        "2 click \"StartGame\"\n4 click \"weaponSceneLoadDry 1\"\n"
        "wait scene \"LevelSelector 1\"\n";
    const Screen screens[] = {
        {"main-menu",
         "Main menu",
         "--frames 20",
         "",
         {{"StartGame", face, 0.5f, 1},
          {"Title", white, 0.04f, 0.6f},
          {"PromoButton", orange, 0.8f, 1}}},
        {"main-settings",
         "Main menu",
         "--frames 60",
         "2 click \"OpenSettings\"\n",
         {{"setting_pannel_anim", panel, 0.4f, 1},
          {"MusicOn", on, 0.5f, 1},
          {"closeSettings", face, 0.5f, 1},
          {"Title", white, 0, 0.001f}}},
        {"campaign-panel",
         "Main menu",
         "--frames 60",
         "2 click \"StartGame\"\n",
         {{"weaponSceneLoadDry 1", face, 0.5f, 1},
          {"weaponSceneLoadSnowGreen", face, 0.5f, 1},
          {"Title", white, 0, 0.001f}}},
        {"selector-1",
         "LevelSelector 1",
         "--frames 200",
         toSelector,
         {{"levelsbtns 1", chosen, 0.6f, 1},
          {"levelsbtns 2", locked, 0.5f, 1},
          {"Sector 1", preview, 0.5f, 1},
          {"startBtn", face, 0.5f, 1}}},
        {"selector-2",
         "LevelSelector 2",
         "--frames 20 --start-scene \"LevelSelector 2\"",
         "",
         {{"Outpost 1", preview, 0.5f, 1}, {"charcterName", white, 0.03f, 0.6f}}},
        {"missions",
         "Missions",
         "--frames 60 --start-scene Missions",
         "2 click \"dustb\"\n4 click \"HostageMode\"\n",
         {{"dustb", face, 0.5f, 1},
          {"Dust_hostage", card, 0.3f, 1},
          {"Dust_bombgs", card, 0, 0.05f},
          {"DustPaneelAnim 2", panel, 0.4f, 1}}},
        {"game-menu-help",
         "Game menu",
         "--frames 20 --start-scene \"Game menu\"",
         "",
         {{"Help_dialog", panel, 0.4f, 1}, {"Play", face, 0.5f, 1}, {"Exit_btn", face, 0.5f, 1}}},
        {"game-settings",
         "Game menu",
         "--frames 40 --start-scene \"Game menu\"",
         "2 click \"Exit_btn\"\n3 click \"Settings_btn\"\n5 click \"Control_btn\"\n",
         {{"Senstivity", sliderBlue, 0.05f, 1},
          {"Reset_Settings", face, 0.5f, 1},
          {"Help_dialog", panel, 0, 0.05f},
          {"sen_valuse", white, 0.01f, 0.6f}}},
    };
    for (const bool portrait : {false, true}) {
        const int W = portrait ? 720 : 1280, H = portrait ? 1280 : 720;
        for (const Screen& sc : screens) {
            const std::string name = std::string(sc.name) + (portrait ? "-portrait" : "");
            GameShot shot(name,
                          sc.flags + " --window " + std::to_string(W) + "x" + std::to_string(H),
                          std::string(kNoFills) + sc.scenario, "1600x1600");
            ASSERT_TRUE(shot.loaded) << name << ": exit " << shot.code << ": " << shot.log;
            ASSERT_EQ(shot.image.width, W);
            for (const Part& p : sc.parts) {
                PixelRect r = rectOf(sc.scene, p.object, W, H);
                const float area = float((r.x1 - r.x0) * (r.y1 - r.y0));
                const float share = float(shot.image.count(r.x0, r.y0, r.x1, r.y1, p.pred)) / area;
                EXPECT_GE(share, p.least) << name << ": " << p.object;
                EXPECT_LE(share, p.most) << name << ": " << p.object;
            }
        }
    }
}

TEST_F(GameWindow, BrokenScreenshotPathFailsWithTheFileNamed) {
    GameShot shot("badpath", "--frames 2 --screenshot /nonexistent-dir/shot.png");
    EXPECT_EQ(shot.code, 2) << shot.log;
    EXPECT_NE(shot.log.find("/nonexistent-dir/shot.png"), std::string::npos) << shot.log;
}

// No display at all, or one that nobody serves (SDL would otherwise go on to a driver with no
// visible window, and the game would run on unseen): one line, and exit code 2.
TEST(GameWithoutDisplay, PrintsOneLineSuggestingHeadlessAndExitsWithTwo) {
    struct Case {
        const char* name;
        std::string env;
    };
    // A display number nobody serves: no X socket, no lock file.
    int unserved = 97;
    while (fs::exists("/tmp/.X11-unix/X" + std::to_string(unserved)) ||
           fs::exists("/tmp/.X" + std::to_string(unserved) + "-lock"))
        ++unserved;
    const Case cases[] = {
        {"unset", "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER"},
        {"unreachable",
         "env -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER DISPLAY=:" + std::to_string(unserved)},
    };
    for (const Case& c : cases) {
        fs::path err =
            fs::path(TARN_TEST_OUTPUT_DIR) / ("game-nodisplay-" + std::string(c.name) + ".log");
        fs::path store =
            fs::path(TARN_TEST_OUTPUT_DIR) / ("game-nodisplay-" + std::string(c.name) + ".db");
        // `timeout` ends a game that runs on without a window instead of hanging the test.
        std::string cmd = c.env + " SDL_AUDIODRIVER=dummy timeout 20 \"" TARN_GAME "\" --store \"" +
                          store.string() + "\" 2>\"" + err.string() + "\"";
        EXPECT_EQ(exitCode(std::system(cmd.c_str())), 2) << c.name;
        std::string text = readFile(err);
        EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << c.name << ": " << text;
        EXPECT_NE(text.find("no display"), std::string::npos) << c.name << ": " << text;
        EXPECT_NE(text.find("--headless"), std::string::npos) << c.name << ": " << text;
    }
}

// --- combat ------------------------------------------------------------------------------

namespace {

// Where a world point lands in a 1280x720 shot taken from the dumped "Main Camera" (level view,
// no pitch; the camera's 60 degree vertical field of view).
struct ScreenPoint {
    float x, y;
    bool inFront;
};
ScreenPoint project(const nlohmann::json& dump, std::array<float, 3> p) {
    const auto& cam = dump["objects"]["Main Camera"];
    const float yaw = cam["yaw"].get<float>() * 3.14159265f / 180;
    const float rx = p[0] - cam["position"][0].get<float>();
    const float ry = p[1] - cam["position"][1].get<float>();
    const float rz = p[2] - cam["position"][2].get<float>();
    const float x = rx * std::cos(yaw) - rz * std::sin(yaw);
    const float z = rx * std::sin(yaw) + rz * std::cos(yaw);
    const float k = 360 / std::tan(30 * 3.14159265f / 180);
    return {640 + x / z * k, 360 - ry / z * k, z > 0.2f};
}

std::array<float, 3> positionOf(const nlohmann::json& entry, float lift = 0) {
    return {entry["position"][0].get<float>(), entry["position"][1].get<float>() + lift,
            entry["position"][2].get<float>()};
}

nlohmann::json readDump(const fs::path& file) {
    std::ifstream in(file);
    return nlohmann::json::parse(in);
}

fs::path shotDir(const std::string& name) {
    return fs::path(TARN_TEST_OUTPUT_DIR) / name;
}

const char* kLevel1Combat =
    "--frames 40 --start-scene \"snow green\" --static LevelsController.levelNo=1";

}  // namespace

// A launched rocket shows its orange body where its dumped position projects, off the
// crosshair's line.
TEST_F(GameWindow, ARocketInFlightShowsWhereItIs) {
    const fs::path dump = shotDir("rocket") / "frame.json";
    GameShot shot("rocket",
                  "--frames 25 --start-scene \"snow green\" --static LevelsController.levelNo=1",
                  "0 ads vendor fill_rate 0\n5 key 5 press\n8 aim 20 0\n10 fire down\n"
                  "11 fire up\n24 dump \"" +
                      dump.string() + "\"\n");
    ASSERT_TRUE(shot.loaded) << "exit " << shot.code << ": " << shot.log;
    const nlohmann::json d = readDump(dump);
    const nlohmann::json* flying = nullptr;
    for (const auto& r : d["objects"]["Rocket(Clone)"])
        if (r["active"] == true) flying = &r;
    ASSERT_NE(flying, nullptr);
    const ScreenPoint at = project(d, positionOf(*flying));
    ASSERT_TRUE(at.inFront);
    auto rocketOrange = [](uint8_t r, uint8_t g, uint8_t b) {
        return r > 150 && g < r * 0.8f && b < r * 0.45f;
    };
    const int x = static_cast<int>(at.x), y = static_cast<int>(at.y);
    EXPECT_GT(shot.image.count(x - 25, y - 25, x + 25, y + 25, rocketOrange), 8);
    EXPECT_EQ(shot.image.count(x - 300, 0, x - 100, 300, rocketOrange), 0) << "nowhere else";
}

// An explosion is a bright ball that swells where it went off, and is gone after its 2 s.
TEST_F(GameWindow, AnExplosionGlowsWhereItIsThenFades) {
    auto bright = [](uint8_t r, uint8_t g, uint8_t b) { return r > 220 && g > 120 && b < 150; };
    const std::string spawn =
        "0 ads vendor fill_rate 0\n5 spawn \"Explosion\" 0 0 8 near \"Main Camera\"\n";
    GameShot early("explosion",
                   "--frames 30 --start-scene \"snow green\" --static LevelsController.levelNo=1",
                   spawn);
    ASSERT_TRUE(early.loaded) << "exit " << early.code << ": " << early.log;
    EXPECT_GT(early.image.count(540, 260, 740, 460, bright), 3000) << "round the view's centre";
    EXPECT_LT(early.image.count(0, 0, 200, 200, bright), 10);
    GameShot late("explosion-late",
                  "--frames 200 --start-scene \"snow green\" --static LevelsController.levelNo=1",
                  spawn + "190 dump \"" + (shotDir("explosion-late") / "d.json").string() + "\"\n");
    ASSERT_TRUE(late.loaded) << "exit " << late.code << ": " << late.log;
    if (readDump(shotDir("explosion-late") / "d.json")["game_time"].get<double>() > 2.5) {
        EXPECT_LT(late.image.count(540, 260, 740, 460, bright), 50) << "faded out";
    }
}

// The weapon HUD at the start of a level, at the reference size and in portrait: the rifle's
// picture, its "600/30" and the fire-mode button.
TEST_F(GameWindow, TheHudShowsTheWeaponInHandAndItsCounter) {
    struct Layout {
        int width, height;
        const char* screen;
    };
    for (const Layout& l : {Layout{1280, 720, "1280x720"}, Layout{720, 1280, "1280x1280"}}) {
        const std::string size = std::to_string(l.width) + "x" + std::to_string(l.height);
        GameShot shot("hud-" + size,
                      "--frames 40 --window " + size +
                          " --start-scene \"snow green\" --static LevelsController.levelNo=1",
                      "0 ads vendor fill_rate 0\n", l.screen);
        ASSERT_TRUE(shot.loaded) << size << ": exit " << shot.code << ": " << shot.log;
        const ScreenImage& img = shot.image;
        ASSERT_EQ(img.width, l.width);
        PixelRect counter = rectOf("snow green", "bullet_counter", l.width, l.height);
        EXPECT_GT(img.count(counter.x0, counter.y0, counter.x1, counter.y1, whitish), 25)
            << size << ": 600/30";
        // The rifle's picture: its wooden stock, neither sky nor snow.
        PixelRect icon = rectOf("snow green", "AK47Image", l.width, l.height);
        auto wood = [](uint8_t r, uint8_t g, uint8_t b) { return r > 120 && r > g + 30 && g > b; };
        EXPECT_GT(img.count(icon.x0, icon.y0, icon.x1, icon.y1, wood), 40) << size;
        // The fire-mode button says MANUAL: white text on a button face.
        PixelRect mode = rectOf("snow green", "Manual", l.width, l.height);
        EXPECT_GT(img.count(mode.x0, mode.y0, mode.x1, mode.y1, whitish), 20) << size;
    }
}

// The companion (blue clothes) and the turret (grey steel) stand where the dump puts them.
TEST_F(GameWindow, TheFollowerAndTheTurretShowWhereTheyStand) {
    // Both in the dark, steely shades the light leaves them in: blue clothes, grey steel.
    using Shade = bool (*)(uint8_t, uint8_t, uint8_t);
    Shade clothes = [](uint8_t r, uint8_t g, uint8_t b) { return b < 170 && b > r + 15 && b >= g; };
    Shade steel = [](uint8_t r, uint8_t g, uint8_t b) {
        return r < 120 && std::abs(int(r) - int(g)) < 12 && b >= r && b < r + 25;
    };
    const struct {
        const char* name;
        const char* object;
        int yaw;
        Shade shade;
        float lift;
    } cases[] = {{"follower", "Follower", 143, clothes, 1.1f},
                 {"turret", "Turret", -85, steel, 1.0f}};
    for (const auto& c : cases) {
        const fs::path dump = shotDir(c.name) / "frame.json";
        GameShot shot(c.name, kLevel1Combat,
                      "0 ads vendor fill_rate 0\n2 aim " + std::to_string(c.yaw) +
                          " 0\n39 dump \"" + dump.string() + "\"\n");
        ASSERT_TRUE(shot.loaded) << c.name << ": exit " << shot.code << ": " << shot.log;
        const nlohmann::json d = readDump(dump);
        const ScreenPoint at = project(d, positionOf(d["objects"][c.object], c.lift));
        ASSERT_TRUE(at.inFront) << c.name;
        const int x = static_cast<int>(at.x), y = static_cast<int>(at.y);
        EXPECT_GT(shot.image.count(x - 20, y - 20, x + 20, y + 20, c.shade), 60) << c.name;
    }
}

// A creature that reached the player bites from its attack distance, in front of the camera:
// the view shows it with the snow around it, never the inside of its body, and its health bar
// stays a small strip (hidden when it is that close). The big Ogre, a beast on foot and a flyer
// coming in at eye height, each spawned six metres ahead.
TEST_F(GameWindow, ABitingCreatureStandsInFrontOfTheCameraWithASmallBar) {
    auto barGreen = [](uint8_t r, uint8_t g, uint8_t b) { return g > 180 && r < 120 && b < 120; };
    const struct {
        const char* creature;
        const char* height;  // above the player's feet
    } cases[] = {{"Ogre", "0"}, {"LowPoly", "0"}, {"redmob", "1.2"}};
    const int frameArea = 1280 * 720;
    for (const auto& c : cases) {
        const std::string name = std::string("biting-") + c.creature;
        const fs::path dump = shotDir(name) / "frame.json";
        GameShot shot(
            name, "--frames 240 --start-scene \"snow green\" --static LevelsController.levelNo=1",
            std::string(kNoFills) + "5 spawn \"" + c.creature + "\" 0 " + c.height +
                " 6 near \"Player\"\n239 dump \"" + dump.string() + "\"\n");
        ASSERT_TRUE(shot.loaded) << c.creature << ": exit " << shot.code << ": " << shot.log;
        EXPECT_LT(readDump(dump)["objects"]["Player"]["hit_points"].get<int>(), 100)
            << c.creature << " bites";
        const int body = shot.image.count(0, 0, 1280, 720, shadeOf(bodyColour(c.creature)));
        EXPECT_GT(body, 5000) << c.creature << " in view";
        EXPECT_LT(body, frameArea * 7 / 10) << c.creature << " does not fill the view";
        EXPECT_LT(shot.image.count(0, 0, 1280, 720, barGreen), frameArea / 200)
            << c.creature << "'s bar";
    }
}

// A soldier's "30 coins" rises from where it fell, not from the middle of the view, and the
// soldier's own bar image is no slab over the HUD's level label.
TEST_F(GameWindow, AScorePopupRisesWhereItsSoldierFell) {
    const fs::path dump = shotDir("score-popup") / "fell.json";
    GameShot shot("score-popup",
                  "--frames 45 --start-scene \"snow green\" --static LevelsController.levelNo=1",
                  std::string(kNoFills) +
                      "5 spawn \"Soldier\" 0 0 6 near \"Player\"\n30 damage \"Soldier(Clone)\" "
                      "500\n30 dump \"" +
                      dump.string() + "\"\n");
    ASSERT_TRUE(shot.loaded) << "exit " << shot.code << ": " << shot.log;
    const nlohmann::json d = readDump(dump);
    ASSERT_EQ(d["popups"].size(), 1u);
    const ScreenPoint fell = project(d, positionOf(d["objects"]["Soldier(Clone)"], 1.2f));
    ASSERT_TRUE(fell.inFront);
    auto yellow = [](uint8_t r, uint8_t g, uint8_t b) { return r > 200 && g > 160 && b < 110; };
    long sx = 0, sy = 0, n = 0;
    for (int y = 0; y < 720; ++y)
        for (int x = 0; x < 1280; ++x)
            if (const uint8_t* p = shot.image.at(x, y); yellow(p[0], p[1], p[2])) {
                sx += x;
                sy += y;
                ++n;
            }
    ASSERT_GT(n, 30) << "the popup is drawn";
    const float cx = float(sx) / n, cy = float(sy) / n;
    EXPECT_NEAR(cx, fell.x, 40) << "over the soldier, at " << fell.x << "," << fell.y;
    EXPECT_LT(cy, fell.y + 10) << "risen from there";
    EXPECT_GT(cy, fell.y - 80) << "by a little";
    PixelRect label = rectOf("snow green", "Level_no");
    EXPECT_GT(shot.image.count(label.x0, label.y0, label.x1, label.y1, whitish), 30)
        << "the level label uncovered";
}

// A banner across the top takes its strip from the HUD: the level and coin labels move below
// it instead of vanishing under it. The banner comes from the main menu (AppLovin's, at the top,
// when Audience Network has no fill) and stays up in the level.
TEST_F(GameWindow, TheLevelLabelShowsBelowATopBanner) {
    GameShot shot("banner-top", "--frames 200 --static LevelsController.levelNo=1",
                  "0 ads vendor fill_rate 0\n0 ads audience fill_rate 0\n60 load \"snow green\"\n");
    ASSERT_TRUE(shot.loaded) << "exit " << shot.code << ": " << shot.log;
    const ScreenImage& img = shot.image;
    // The banner's pale strip from the top edge down.
    int bannerBottom = 0;
    while (bannerBottom < 200 && whitish(img.at(20, bannerBottom)[0], img.at(20, bannerBottom)[1],
                                         img.at(20, bannerBottom)[2]))
        ++bannerBottom;
    ASSERT_GT(bannerBottom, 20) << "a banner across the top";
    for (const char* label : {"Level_no", "coinz"}) {
        PixelRect r = rectOf("snow green", label);
        int text = img.count(r.x0, bannerBottom, r.x1, bannerBottom + r.y1 + 10, whitish);
        EXPECT_GT(text, 30) << label << " below the banner";
        EXPECT_LT(text, (r.x1 - r.x0) * (r.y1 - r.y0) / 2) << label;
    }
}

// The cleared dialog's stars go with the dialog: NEXT LEVEL leaves none on the screen.
TEST_F(GameWindow, ClearedStarsGoWithTheDialog) {
    PixelRect stars = rectOf("snow green", "ClearedStars");
    const std::string flags = " --start-scene \"snow green\" --static LevelsController.levelNo=1";
    GameShot cleared("stars-cleared", "--frames 1040" + flags, std::string(kNoFills) + kFiveKills);
    ASSERT_TRUE(cleared.loaded) << "exit " << cleared.code << ": " << cleared.log;
    EXPECT_GT(cleared.image.count(stars.x0, stars.y0, stars.x1, stars.y1, whitish), 20)
        << "the stars with the dialog";
    GameShot next("stars-next", "--frames 1100" + flags,
                  std::string(kNoFills) + kFiveKills + "1045 click \"Next_LevelMode\"\n");
    ASSERT_TRUE(next.loaded) << "exit " << next.code << ": " << next.log;
    EXPECT_EQ(next.image.count(stars.x0, stars.y0, stars.x1, stars.y1, whitish), 0);
}

// Sound that is heard: the game under SDL's disk audio driver writes what it plays to a file.
// A fresh store has no "Sound" setting, and the screens play their clicks only once it is 1,
// so the store here has it on (and the music off, so that only what the run does is heard).
// A menu click and a shot are heard; a run that does neither records silence.
TEST_F(GameWindow, ClicksAndShotsAreHeardInTheDiskRecording) {
    const std::string level = " --start-scene \"snow green\" --static LevelsController.levelNo=1";
    struct Case {
        const char* name;
        std::string flags, scenario;
        bool heard;
    };
    // Frames run faster than real time here while the driver writes in real time, so each run
    // goes on well past its sound for the mixer to reach it.
    const Case cases[] = {
        {"click", "--frames 300", "30 click \"StartGame\"\n", true},
        {"shot", "--frames 300" + level, "30 fire down\n40 fire up\n", true},
        {"silence", "--frames 300" + level, "", false},
    };
    auto seed = [](const fs::path& dir) {
        eng::PreferenceStore store((dir / "prefs.db").string());
        store.setInt("Sound", 1);
        store.setInt("Music", 0);
        store.save();
    };
    for (const Case& c : cases) {
        const std::string name = std::string("sound-") + c.name;
        const fs::path raw = fs::path(TARN_TEST_OUTPUT_DIR) / name / "audio.raw";
        GameShot shot(name, c.flags, std::string(kNoFills) + c.scenario, "1280x720",
                      "SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=\"" + raw.string() + "\"", seed);
        ASSERT_EQ(shot.code, 0) << c.name << ": " << shot.log;
        std::string bytes = readFile(raw);
        ASSERT_GT(bytes.size(), 4000u) << c.name << ": the driver recorded";
        int peak = 0;
        for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
            int16_t v = static_cast<int16_t>(static_cast<uint8_t>(bytes[i]) |
                                             static_cast<uint8_t>(bytes[i + 1]) << 8);
            peak = std::max(peak, std::abs(static_cast<int>(v)));
        }
        if (c.heard)
            EXPECT_GT(peak, 2000) << c.name;
        else
            EXPECT_LT(peak, 100) << c.name;
    }
}
