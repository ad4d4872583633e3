/*
 * Makes the level scripts reachable by name. The registry receives each component type with its
 * settable fields and its handlers, eng::statics() receives the addresses of class-wide counters
 * and flags, and the kits receive one hook object. The strings are lookup keys: LevelsController,
 * for example, finds the level scripts by the names given here, so a name has to change together
 * with its users. Registration only describes types and variables; no level logic runs here.
 */
#include "levels/LevelsComponents.h"

#include <string>

#include "eng/AudioSource.h"
#include "eng/Registry.h"
#include "eng/Statics.h"
#include "eng/Widgets.h"
#include "levels/ControllerHostage.h"
#include "levels/DisplayTimer.h"
#include "levels/GetHostage.h"
#include "levels/InGamelevle.h"
#include "levels/InGamelevleGreen.h"
#include "levels/KitAdditions.h"
#include "levels/Level1.h"
#include "levels/LevelsController.h"
#include "levels/SpawnerList.h"
#include "levels/TriggerHostage.h"
#include "levels/WaveLevel.h"

namespace game {

namespace {
// Registers the script of one level number. All fields are declared in WaveLevel, so
// &WaveLevel::minTime points to a member of the base, while the registry entry is for L; the
// lambda m bridges the two and is generic because the fields have several types. A field added to
// WaveLevel needs its own line here before the registry knows it.
template <int N>
void registerWaveLevel(eng::Registry& r) {
    using L = WaveLevelN<N>;
    // The fields live on the shared base; the registry wants them as members of L.
    auto m = [](auto WaveLevel::*field) {
        using M = std::remove_reference_t<decltype(std::declval<WaveLevel&>().*field)>;
        // Converting a base member pointer to a derived one is valid because each L contains a
        // WaveLevel. For minTime, M is float, so float WaveLevel::* becomes float L::*. The
        // remove_reference above is needed since the member access in decltype yields float&, and
        // a pointer to a reference member cannot exist.
        return static_cast<M L::*>(field);
    };
    // The number is part of the type name: N = 4 gives "Level4", the same string
    // LevelsController::onStarted builds for its lookup. If the two spellings drift apart, the
    // lookup finds no script and its enabled state stays as it was.
    r.add<L>("Level" + std::to_string(N))
        .field("FlycounterIn", m(&WaveLevel::FlycounterIn))
        .field("Walkcounterout", m(&WaveLevel::Walkcounterout))
        .field("totalEnemy", m(&WaveLevel::totalEnemy))
        .field("minTime", m(&WaveLevel::minTime))
        .field("maxTime", m(&WaveLevel::maxTime))
        .field("isGreeterValue", m(&WaveLevel::isGreeterValue))
        .field("counterIn", m(&WaveLevel::counterIn))
        .field("counterout", m(&WaveLevel::counterout))
        .field("enemies", m(&WaveLevel::enemies))
        .field("points", m(&WaveLevel::points))
        .field("Flyingenemies", m(&WaveLevel::Flyingenemies))
        .field("Flyingpoints", m(&WaveLevel::Flyingpoints))
        .field("SpawnCount", m(&WaveLevel::SpawnCount))
        .field("FlyingSpawnCount", m(&WaveLevel::FlyingSpawnCount))
        .field("FlyingisGreeterValue", m(&WaveLevel::FlyingisGreeterValue));
}

// The fold calls registerWaveLevel once per number in the sequence, in order. Sequences start at 0
// and wave levels at 2, hence the shift: 0 becomes Level2 and 8 becomes Level10.
template <int... N>
void registerWaveLevels(eng::Registry& r, std::integer_sequence<int, N...>) {
    (registerWaveLevel<N + 2>(r), ...);
}
}  // namespace

void registerLevelsComponents(eng::Registry& r) {
    r.add<LevelsController>("LevelsController");
    r.add<Level1>("Level1")
        .field("isGreeterValue", &Level1::isGreeterValue)
        .field("enemies", &Level1::enemies)
        .field("points", &Level1::points);
    // Nine numbers, 0 to 8, cover Level2 to Level10; Level1 is a class of its own and is
    // registered above. Another wave level needs a larger count here and a higher upper limit in
    // both checks of LevelsController::onStarted.
    registerWaveLevels(r, std::make_integer_sequence<int, 9>{});
    // A mission sets how many copies its spawner places, on every load of its scene.
    r.add<SpawnerList>("SpawnerList")
        .field("spawns", &SpawnerList::spawns)
        .field("Bone", &SpawnerList::Bone)
        .staticField("amountThings", &SpawnerList::amountThings);

    // The kill target totalEnemies is not bound as a field here, because the level scripts write
    // it from code: Level1 in onStarted, WaveLevel in onCreated.
    r.add<InGamelevleGreen>("InGamelevleGreen")
        .field("buttonAudio", &InGamelevleGreen::buttonAudio)
        .field("buttonAudiosource", &InGamelevleGreen::buttonAudiosource)
        .field("musicAudio", &InGamelevleGreen::musicAudio)
        .field("musicAudiosourse", &InGamelevleGreen::musicAudiosourse)
        .field("clearedObjects", &InGamelevleGreen::clearedObjects)
        .field("clearedObjectsoff", &InGamelevleGreen::clearedObjectsoff)
        .field("PauseObjects", &InGamelevleGreen::PauseObjects)
        .field("LoadingObject", &InGamelevleGreen::LoadingObject)
        .field("ProgressBar", &InGamelevleGreen::ProgressBar)
        .field("progressTextl", &InGamelevleGreen::progressTextl)
        .field("Dialog_Over", &InGamelevleGreen::Dialog_Over)
        .field("Dialog_Oversoff", &InGamelevleGreen::Dialog_Oversoff)
        .field("Dialog_Cleared", &InGamelevleGreen::Dialog_Cleared)
        .field("coinz", &InGamelevleGreen::coinz)
        .field("Level_no", &InGamelevleGreen::Level_no)
        .handler("Pause_button", &InGamelevleGreen::Pause_button)
        .handler("Resume_Pause", &InGamelevleGreen::Resume_Pause)
        .handler("Next_LevelMode", &InGamelevleGreen::Next_LevelMode)
        .handler("Restrat_levelMode", &InGamelevleGreen::Restrat_levelMode)
        .handler("Menu", &InGamelevleGreen::Menu)
        .handler("delayMap", &InGamelevleGreen::delayMap)
        .handler("CallInsatiator", &InGamelevleGreen::CallInsatiator)
        .handler("DelayGameCleare", &InGamelevleGreen::DelayGameCleare);

    // Shares its handler names with InGamelevleGreen, apart from PlayClick, but each name is bound
    // to this class's own method. A change to one screen's handler therefore leaves the other's
    // alone.
    r.add<InGamelevle>("InGamelevle")
        .field("LoadingObject", &InGamelevle::LoadingObject)
        .field("ProgressBar", &InGamelevle::ProgressBar)
        .field("progressTextl", &InGamelevle::progressTextl)
        .field("counter_enemy", &InGamelevle::counter_enemy)
        .field("Pause_dialog", &InGamelevle::Pause_dialog)
        .field("Dialog_Over", &InGamelevle::Dialog_Over)
        .field("Dialog_Cleared", &InGamelevle::Dialog_Cleared)
        .field("death_text", &InGamelevle::death_text)
        .field("coinz", &InGamelevle::coinz)
        .field("Level_no", &InGamelevle::Level_no)
        .field("ButtonClip", &InGamelevle::ButtonClip)
        .handler("Pause_button", &InGamelevle::Pause_button)
        .handler("Resume_Pause", &InGamelevle::Resume_Pause)
        .handler("Next_LevelMode", &InGamelevle::Next_LevelMode)
        .handler("Restrat_levelMode", &InGamelevle::Restrat_levelMode)
        .handler("Menu", &InGamelevle::Menu)
        .handler("delayMap", &InGamelevle::delayMap)
        .handler("CallInsatiator", &InGamelevle::CallInsatiator)
        .handler("DelayGameCleare", &InGamelevle::DelayGameCleare)
        .handler("PlayClick", &InGamelevle::PlayClick);

    // Registered by name alone, with no fields to set. TriggerHostage keeps its state in two
    // statics, which registerLevelsStatics publishes.
    r.add<TriggerHostage>("TriggerHostage");
    r.add<ControllerHostage>("ControllerHostage");
    r.add<GetHostage>("GetHostage");
    // The scene sets the mission's countdown; it outlives the scene as the run's static.
    r.add<DisplayTimer>("DisplayTimer")
        .field("link_1", &DisplayTimer::link_1)
        .field("link_2", &DisplayTimer::link_2)
        .field("timer", &DisplayTimer::timer)
        .staticField("minutes", &DisplayTimer::minutes)
        .staticField("seconds", &DisplayTimer::seconds)
        .field("miliseconds", &DisplayTimer::miliseconds)
        .handler("OpenLink1", &DisplayTimer::OpenLink1)
        .handler("OpenLink2", &DisplayTimer::OpenLink2);

    KitAdditions::registerOn(r);
}

// Hands over addresses, not values, which is sound because statics live as long as the process.
// The done flag makes a second call return before anything is added twice.
void registerLevelsStatics() {
    static bool done = false;
    if (done) return;
    done = true;
    eng::Statics& s = eng::statics();
    s.add("LevelsController.levelNo", &LevelsController::levelNo);
    // Read together with CreatureAI.death_counter: Level1 sizes its next batch from the
    // difference. With a target of 6 and 4 kills the batch is min(6 - 4, 4) = 2.
    s.add("InGamelevleGreen.totalEnemies", &InGamelevleGreen::totalEnemies);
    s.add("InGamelevleGreen.isGameStopped", &InGamelevleGreen::isGameStopped);
    s.add("InGamelevle.isGameStopped", &InGamelevle::isGameStopped);
    s.add("Level1.SpawnCount", &Level1::SpawnCount);
    s.add("Level1.totalEnimiesLenght", &Level1::totalEnimiesLenght);
    s.add("SpawnerList.amountThings", &SpawnerList::amountThings);
    // Inside namespace game the plain name CreatureAI means the game's struct of counters, not the
    // kit component.
    s.add("CreatureAI.death_counter", &CreatureAI::death_counter);
    s.add("CreatureAI.death_counter2", &CreatureAI::death_counter2);
    s.add("CreatureAI.redmobdeath_counter2", &CreatureAI::redmobdeath_counter2);
    s.add("FirstPersonPlayer.curr_health", &FirstPersonPlayer::curr_health);
    s.add("FirstPersonPlayer.isHostage_picking", &FirstPersonPlayer::isHostage_picking);
    // The same two variables are also bound as static fields of the DisplayTimer type above, so a
    // value set through either route is seen through the other.
    s.add("DisplayTimer.minutes", &DisplayTimer::minutes);
    s.add("DisplayTimer.seconds", &DisplayTimer::seconds);
    s.add("DisplayTimer.isGameOver", &DisplayTimer::isGameOver);
    s.add("TriggerHostage.isPicked", &TriggerHostage::isPicked);
    s.add("TriggerHostage.isPicked_hos", &TriggerHostage::isPicked_hos);
}

void installLevelHooks() {
    // A function-local static is built on the first call and then kept, so the pointer given to
    // the kits stays valid after this function returns. Calling again passes the same object.
    static KitAdditions additions;
    eng::kits::setKitHooks(&additions);
}

}  // namespace game
