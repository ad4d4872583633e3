/*
 * Runs a level whose kill target and level number are kept in the preference store. onStarted
 * loads them and hides the panels; onFrame refreshes the labels and decides failure and success
 * from static counters that the kit hooks write. A success brings up the cleared dialog through
 * DelayGameCleare, after which Next_LevelMode raises the target and plays on in the same scene,
 * while Restrat_levelMode and Menu load one. isGameStopped keeps a success from being taken again,
 * and cleared_ shuts out a failure after it.
 */
#include "levels/InGamelevle.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <string>

#include "eng/AudioSource.h"
#include "eng/Engine.h"
#include "eng/Widgets.h"
#include "eng/kits/CreatureAI.h"
#include "foundation/AsynchronousLoad.h"
#include "foundation/PrefKeys.h"
#include "foundation/Scenes.h"
#include "foundation/SoundRules.h"
#include "foundation/StoreMath.h"
#include "levels/DisplayTimer.h"
#include "levels/KitAdditions.h"
#include "levels/MasterSound.h"
#include "levels/ShowAll.h"
#include "levels/SpawnerList.h"

namespace game {

bool InGamelevle::isGameStopped = false;

void InGamelevle::onStarted() {
    eng::PreferenceStore& store = engine().store();
    if (store.getInt(keys::levellevels) <= 0) store.setInt(keys::levellevels, 1);
    int stored = store.getInt(keys::spawnenemy);
    // A stored target below the scene's own value is replaced by 4, not by the scene's value: with
    // counter_enemy at 1, a stored 0 gives 4 and a stored 6 gives 6.
    counter_enemy = stored < counter_enemy ? 4 : stored;
    eng::SceneObject* camera = engine().find("Main Camera");
    audioS = camera ? camera->get<eng::AudioSource>() : nullptr;
    applyMasterSound(engine());
    isGameStopped = false;
    setActiveIfSet(Pause_dialog, false);
    admobsss = false;
    setActiveIfSet(Dialog_Over, false);
    setActiveIfSet(Dialog_Cleared, false);
    setActiveIfSet(LoadingObject, false);
    // The pause, failure and cleared dialogs set the scale to 0 and Menu() loads without restoring
    // it, so the start has to.
    engine().time().setTimeScale(1);
}

void InGamelevle::onFrame() {
    eng::Time& time = engine().time();
    eng::PreferenceStore& store = engine().store();
    // Acts in every frame while the key is held, and here it shows the pause panel.
    if (engine().input().held(eng::Key::Escape)) {
        isGameStopped = true;
        time.setTimeScale(0);
        setActiveIfSet(Pause_dialog, true);
    }
    if (coinz) coinz->text = std::to_string(store.getInt(keys::coins));
    if (death_text)
        death_text->text =
            std::to_string(CreatureAI::death_counter) + "/" + std::to_string(counter_enemy);
    // Holds in every frame while the health is gone; admobsss lets the inner part run only once.
    if (!cleared_ && FirstPersonPlayer::curr_health <= 0) {
        time.setTimeScale(0);
        setActiveIfSet(Dialog_Over, true);
        if (!admobsss) {
            isGameStopped = true;
            admobsss = true;
        }
    }
    if (Level_no) Level_no->text = "LEVEL " + std::to_string(store.getInt(keys::levellevels));
    // Comes after the failure test, which sets isGameStopped, so a frame where both hold for the
    // first time is a failure. Setting the flag here also stops the next frame from scheduling the
    // dialog again.
    if (CreatureAI::death_counter >= counter_enemy && !isGameStopped) {
        isGameStopped = true;
        setCleared(true);
        schedule("DelayGameCleare", 4);
    }
    keepTargetReachable();
}

// Example: target 6 and 2 kills leave 4 needed. With 1 creature alive and 1 still to be placed,
// the count is raised to 4 - 1 = 3.
void InGamelevle::keepTargetReachable() {
    const int needed = counter_enemy - CreatureAI::death_counter;
    // Leaves early when the spawner's count alone is enough, which saves walking the creatures and
    // the scene.
    if (needed <= 0 || SpawnerList::amountThings >= needed) return;
    int alive = 0;
    for (const eng::kits::CreatureAI* c : eng::kits::CreatureAI::all()) {
        const eng::SceneObject& o = c->object();
        if (!c->dead() && !o.destroyPending() && o.activeInScene()) ++alive;
    }
    // A negative count is taken as 0, or it would cancel creatures that are alive.
    if (alive + std::max(SpawnerList::amountThings, 0) >= needed) return;
    for (const auto& o : engine().scene().objects()) {
        const auto* s = o->activeInScene() ? o->get<SpawnerList>() : nullptr;
        // The shared count is raised only if an active, enabled spawner can use it; otherwise it
        // stays as it was.
        if (s && s->enabled() && s->placesCreatures()) {
            SpawnerList::amountThings = needed - alive;
            return;
        }
    }
}

void InGamelevle::DelayGameCleare() {
    setActiveIfSet(Dialog_Cleared, true);
    isGameStopped = true;
    engine().time().setTimeScale(0);
}

void InGamelevle::Pause_button() {
    isGameStopped = true;
    engine().time().setTimeScale(0);
    setActiveIfSet(Pause_dialog, true);
    PlayClick();
}

void InGamelevle::Resume_Pause() {
    isGameStopped = false;
    engine().time().setTimeScale(1);
    setActiveIfSet(Pause_dialog, false);
    PlayClick();
}

void InGamelevle::Next_LevelMode() {
    eng::PreferenceStore& store = engine().store();
    FirstPersonPlayer::curr_health = 100;
    setActiveIfSet(Dialog_Cleared, false);
    counter_enemy = addSaturating(counter_enemy, 1);
    setCleared(false);
    store.setInt(keys::spawnenemy, counter_enemy);
    addToStoredInt(store, keys::levellevels, 1);
    store.save();
    engine().time().setTimeScale(1);
    // Kills of the finished level must not count towards the new target: going from 4 to 5 with
    // the counter still at 4, one kill would end the level.
    CreatureAI::death_counter = 0;
    isGameStopped = false;
    PlayClick();
}

void InGamelevle::Restrat_levelMode() {
    admobsss = false;
    loadWithBar(engine().sceneName());
    isGameStopped = false;
    setActiveIfSet(Dialog_Over, false);
    setActiveIfSet(Dialog_Cleared, false);
    setActiveIfSet(Pause_dialog, false);
    // These counters are static and outlive the scene, and onStarted does not reset them.
    CreatureAI::death_counter = 0;
    CreatureAI::death_counter2 = 0;
    DisplayTimer::isGameOver = false;
    engine().time().setTimeScale(1);
    PlayClick();
}

void InGamelevle::Menu() {
    loadWithBar(scenes::GameMenu);
}  // no click here

void InGamelevle::loadWithBar(const std::string& scene) {
    setActiveIfSet(LoadingObject, true);
    LoadStyle style;
    style.fill = LoadStyle::Fill::ShownProgress;
    style.fillImage = ProgressBar;
    style.label = LoadStyle::Label::PlainShown;
    style.text = progressTextl;
    startRoutine(asynchronousLoad(engine(), scene, style));
}

// Keeps the flag and the player's invulnerability in step, so change cleared_ through this method
// only.
void InGamelevle::setCleared(bool cleared) {
    cleared_ = cleared;
    setPlayerInvulnerable(engine(), cleared);
}

void InGamelevle::PlayClick() {
    playClick(engine().store(), audioS, ButtonClip, ClickRule::AudioToggle);
}

void InGamelevle::dumpState(nlohmann::json& entry) const {
    entry["counter_enemy"] = counter_enemy;
    entry["admobsss"] = admobsss;
}

}  // namespace game
