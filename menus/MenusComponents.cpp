#include "menus/MenusComponents.h"

#include "eng/Registry.h"
#include "eng/Statics.h"
#include "menus/ControlBackground.h"

namespace game {

void registerMenusComponents(eng::Registry& r) {
    r.add<ControlBackground>("ControlBackground");
}

void registerMenusStatics() {
    static bool done = false;
    if (done) return;
    done = true;
    eng::Statics& s = eng::statics();
    s.add("ControlBackground.isDryScene", &ControlBackground::isDryScene);
}

}  // namespace game
