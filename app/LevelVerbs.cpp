/*
 * Carries out the scenario verbs that play a level: view, trigger, movement axes, damage and
 * spawning. A verb checks its word count and numbers before it touches the engine, then returns an
 * empty string on success or a message saying what failed. The player is looked up afresh by
 * object name on every call that needs one, so no pointer is kept from one scenario line to the
 * next.
 */
#include "LevelVerbs.h"

#include <cmath>
#include <cstdlib>

#include "eng/Engine.h"
#include "eng/kits/DamageReceiver.h"
#include "eng/kits/FirstPersonPlayer.h"
#include "eng/kits/PlayerWeapon.h"

namespace app {

namespace {
// The whole text must be a finite number: "1.5x", "inf" and "nan" are refused. The empty test is
// needed because strtof stops at the terminator of "" too. The output is written even on failure,
// so use it only after true.
bool parseFloat(const std::string& s, float& out) {
    char* end = nullptr;
    out = std::strtof(s.c_str(), &end);
    return !s.empty() && *end == '\0' && std::isfinite(out);
}

// Null covers both a missing object and one without the component.
eng::kits::FirstPersonPlayer* findPlayer(eng::Engine& e) {
    eng::SceneObject* o = e.find("Player");
    return o ? o->get<eng::kits::FirstPersonPlayer>() : nullptr;
}

std::string aimVerb(eng::Engine& e, const std::vector<std::string>& a) {
    float yaw = 0, pitch = 0;
    if (a.size() != 2 || !parseFloat(a[0], yaw) || !parseFloat(a[1], pitch))
        return "aim takes a yaw and a pitch in degrees";
    auto* player = findPlayer(e);
    if (!player) return "no active \"Player\" with a FirstPersonPlayer";
    player->setView(yaw, pitch);
    return "";
}

std::string fireVerb(eng::Engine& e, const std::vector<std::string>& a) {
    if (a.size() != 1 || (a[0] != "down" && a[0] != "up")) return "fire takes down or up";
    auto* player = findPlayer(e);
    if (!player) return "no active \"Player\" with a FirstPersonPlayer";
    for (auto* w : eng::kits::PlayerWeapon::weaponsOf(*player))
        w->setTriggerHeld(a[0] == "down");
    return "";
}

std::string moveVerb(eng::Engine& e, const std::vector<std::string>& a) {
    float forward = 0, right = 0;
    if (a.size() != 2 || !parseFloat(a[0], forward) || !parseFloat(a[1], right) ||
        std::fabs(forward) > 1 || std::fabs(right) > 1)
        return "move takes two axis values from -1 to 1";
    e.input().setAxisOverride("Vertical", forward);
    e.input().setAxisOverride("Horizontal", right);
    return "";
}

std::string damageVerb(eng::Engine& e, const std::vector<std::string>& a) {
    char* end = nullptr;
    // With a wrong word count strtol is skipped and end stays null; the size test below comes
    // first so that end is not read then.
    long amount = a.size() == 2 ? std::strtol(a[1].c_str(), &end, 10) : 0;
    if (a.size() != 2 || a[1].empty() || *end != '\0' || amount < 0 || amount > 1000000)
        return "damage takes an object name and a whole amount from 0 to 1000000";
    // The first active object of that name that damage still changes: a creature killed by
    // the line before, waiting to be removed, is passed over.
    eng::SceneObject* o = e.find(a[0]);
    if (!o) return "no active object \"" + a[0] + "\"";
    // This receiver is the fallback: if the loop finds none that still takes damage, the hit goes
    // to it all the same.
    eng::kits::DamageReceiver* receiver = eng::kits::findDamageReceiver(*o);
    if (!receiver) return "\"" + a[0] + "\" takes no damage";
    for (const auto& other : e.scene().objects()) {
        if (other->name() != a[0] || !other->activeInScene() || other->destroyPending()) continue;
        auto* r = eng::kits::findDamageReceiver(*other);
        if (r && r->takesDamage()) {
            receiver = r;
            break;
        }
    }
    // Without a player the damage is still dealt, with a null source.
    auto* player = findPlayer(e);
    receiver->receiveDamage(static_cast<float>(amount), player ? &player->object() : nullptr,
                            false);
    return "";
}
std::string spawnVerb(eng::Engine& e, const std::vector<std::string>& a) {
    eng::Vec3 p;
    const bool near = a.size() == 6 && a[4] == "near";
    if ((a.size() != 4 && !near) || !parseFloat(a[1], p.x) || !parseFloat(a[2], p.y) ||
        !parseFloat(a[3], p.z))
        return "spawn takes a template, X Y Z, and optionally near \"OBJECT\"";
    // A pointer, because the reference from objectTemplate has to outlive the try block.
    const eng::ObjectTemplate* tmpl = nullptr;
    try {
        tmpl = &e.objectTemplate(a[0]);
    } catch (const eng::LoadError& err) {
        return "no template \"" + a[0] + "\": " + err.what();
    }
    if (near) {
        eng::SceneObject* o = e.find(a[5]);
        if (!o) return "no active object \"" + a[5] + "\"";
        // The offset follows the object's own axes: with right (1,0,0), up (0,1,0), forward
        // (0,0,1) and position (10,0,5), the offset 0 1 2 gives (10,1,7).
        p = o->position() + o->right() * p.x + o->up() * p.y + o->forward() * p.z;
    }
    if (!e.instantiate(*tmpl, p, eng::Quat{})) return "template \"" + a[0] + "\" made nothing";
    return "";
}
}  // namespace

void addLevelVerbs(ScenarioVerbs& verbs) {
    verbs.add("aim", aimVerb);
    verbs.add("fire", fireVerb);
    verbs.add("move", moveVerb);
    verbs.add("damage", damageVerb);
    verbs.add("spawn", spawnVerb);
}

}  // namespace app
