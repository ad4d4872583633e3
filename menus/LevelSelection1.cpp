/*
 * Draws the level selector for the campaign that isDryScene picks, and hands the level to play to
 * the level scene. The stored unlock index decides each button's state: onCreated sets the
 * previews, onStarted colours and locks the buttons, and LevelNo answers a tap. PlayStart keeps or
 * replaces LevelsController::levelNo, a static that outlives this screen, before it starts the
 * load. The unlock index and the list positions count from 0 while level numbers count from 1, so
 * LevelNo subtracts one to reach a list.
 */
#include "menus/LevelSelection1.h"

#include <algorithm>

#include "eng/Engine.h"
#include "eng/Widgets.h"
#include "foundation/AsynchronousLoad.h"
#include "foundation/PrefKeys.h"
#include "foundation/Scenes.h"
#include "levels/KitAdditions.h"
#include "levels/LevelsController.h"
#include "menus/ControlBackground.h"
#include "menus/MenuParts.h"

namespace game {

int LevelSelection1::totalEnemies = 0;

namespace {

// The level director knows levels 1 to 10; a higher stored level would play level 1's
// roster under its own number.
constexpr int kFirstLevel = 1, kLastLevel = 10;

bool campaign1() {
    return ControlBackground::isDryScene;
}
// Worked out on each call, so the key follows isDryScene and the two campaigns keep separate
// progress.
const char* unlockKey() {
    return campaign1() ? keys::level1 : keys::level2;
}
const char* currentKey() {
    return campaign1() ? keys::currlevel1 : keys::currlevel2;
}

void setText(eng::Text* t, const std::string& s) {
    if (t) t->text = s;
}

std::string nameOf(const eng::SceneObject* o) {
    return o ? o->name() : std::string();
}

}  // namespace

int LevelSelection1::unlockIndex() const {
    return engine().store().getInt(unlockKey());
}

void LevelSelection1::colour(long index, const eng::Color& c) const {
    if (eng::SceneObject* button = itemAt(levelsbtns, index))
        if (auto* image = button->get<eng::Image>()) image->color = c;
}

// Shows the preview at the unlock index and hides the others. The loop runs over the buttons, so
// itemAt covers a shorter preview list; an index past the buttons shows none.
void LevelSelection1::onCreated() {
    const long unlock = unlockIndex();
    for (size_t i = 0; i < levelsbtns.size(); ++i) {
        const bool shown = static_cast<long>(i) == unlock;
        setActiveIfSet(itemAt(charcterList, static_cast<long>(i)), shown);
        if (shown) engine().logLine("I AM INTI THE TRUE");
    }
}

void LevelSelection1::onStarted() {
    eng::PreferenceStore& store = engine().store();
    setActiveIfSet(loadingImage, false);
    islevelClicked = false;
    // A static count, which would otherwise carry over from the last level played.
    CreatureAI::death_counter = 0;
    if (campaign1()) engine().logLine("level 1");
    // Zero counts as not yet set. The unlock key gets 0, which opens level 1 alone, and the
    // current level gets 1, since 0 is no level number.
    if (store.getInt(unlockKey()) == 0) store.setInt(unlockKey(), 0);
    if (store.getInt(currentKey()) == 0) store.setInt(currentKey(), 1);
    const long unlock = unlockIndex();
    // With an unlock index of 2, buttons 0 and 1 get the passed colour, button 2 is highlighted as
    // current and the rest are locked.
    for (long i = 0; i < static_cast<long>(levelsbtns.size()); ++i) {
        if (i == unlock) {
            LevelsController::levelNo = static_cast<int>(unlock);
            setActiveIfSet(startBtn, true);
            colour(i, CurUnlockedsp);
            setActiveIfSet(itemAt(CurrbtnsEffect, i), true);
            setActiveIfSet(itemAt(lockedsbtns, i), false);
            setText(levelLocked, "");
            if (campaign1()) {
                setActiveIfSet(itemAt(charcterList, i), true);
                engine().logLine("its a level 1");
            } else {
                setText(charcterName, nameOf(itemAt(charcterList, i)));
            }
        } else if (i < unlock) {
            colour(i, PreUnlockedsp);
            setActiveIfSet(itemAt(lockedsbtns, i), false);
            setActiveIfSet(itemAt(CurrbtnsEffect, i), false);
        } else {
            colour(i, lockedsp);
            setActiveIfSet(itemAt(lockedsbtns, i), true);
            setActiveIfSet(itemAt(CurrbtnsEffect, i), false);
        }
    }
}

void LevelSelection1::LevelNo(int lno) {
    islevelClicked = true;
    const long unlock = unlockIndex();
    // With unlock 2, level 4 is locked (2 < 3) and level 3 is open (2 < 2 fails). A locked tap
    // hides the start button and clears the highlights and previews of the open levels; a later
    // tap on an open level brings the button back.
    if (unlock < static_cast<long>(lno) - 1) {
        setText(charcterName, "LOCKED");
        setText(levelLocked, "Clear previous level to unlock this");
        setActiveIfSet(startBtn, false);
        for (long k = 0; k <= unlock; ++k) {
            setActiveIfSet(itemAt(CurrbtnsEffect, k), false);
            setActiveIfSet(itemAt(charcterList, k), false);
        }
        return;
    }
    // The open levels up to the one after the unlock index; a stored index far past the
    // buttons goes no further than the buttons and the tapped level.
    const long last = std::min(
        unlock + 1, std::max(static_cast<long>(levelsbtns.size()), static_cast<long>(lno)));
    // With unlock 3, ten buttons and a tap on level 2, `last` is min(4, 10) = 4: level 2 is
    // highlighted, and 1, 3 and 4 go back to the passed colour. With unlock 500 the loop stops at
    // 10.
    for (long i = 1; i <= last; ++i) {
        if (i == lno) {
            LevelsController::levelNo = lno;
            engine().logLine("level current: " + std::to_string(lno));
            setActiveIfSet(startBtn, true);
            colour(lno - 1, CurUnlockedsp);
            setActiveIfSet(itemAt(CurrbtnsEffect, lno - 1), true);
            setActiveIfSet(itemAt(charcterList, lno - 1), true);
            setText(charcterName, nameOf(itemAt(charcterList, lno - 1)));
        } else {
            colour(i - 1, PreUnlockedsp);
            setActiveIfSet(itemAt(CurrbtnsEffect, i - 1), false);
            setActiveIfSet(itemAt(charcterList, i - 1), false);
        }
        setText(levelLocked, "");
    }
}

void LevelSelection1::PlayStart() {
    eng::PreferenceStore& store = engine().store();
    if (!campaign1() || !islevelClicked) {
        // The stored counter goes on past the last level (the campaign 2 gate reads it), so
        // what is handed over is kept within the levels there are; the key stays as it is.
        const int stored = store.getInt(currentKey());
        // A stored 11 becomes 10 and a stored 0 becomes 1.
        const int level = std::clamp(stored, kFirstLevel, kLastLevel);
        if (level != stored)
            engine().logLine(std::string("Stored ") + currentKey() + " " + std::to_string(stored) +
                             " is not a level; playing level " + std::to_string(level));
        LevelsController::levelNo = level;
    }
    for (eng::SceneObject* preview : charcterList)
        setActiveIfSet(preview, false);
    setActiveIfSet(loadingImage, true);
    load(campaign1() ? scenes::SnowGreen : scenes::SnowGreen2);
}

void LevelSelection1::BACKMENUINVEN(const std::string& sceneName) {
    for (eng::SceneObject* preview : charcterList)
        setActiveIfSet(preview, false);
    setActiveIfSet(loadingImage, true);
    load(sceneName);
}

// Runs the load as a routine of this component, with ProgressBar as the fill image; the callers
// show loadingImage first.
void LevelSelection1::load(const std::string& scene) {
    LoadStyle style;
    style.fill = LoadStyle::Fill::ShownProgress;
    style.fillImage = ProgressBar;
    startRoutine(asynchronousLoad(engine(), scene, style));
}

}  // namespace game
