#pragma once
// The baseline of the frame step: objects with one virtual step, made in another file so the
// loop over them makes real virtual calls, as the engine's frame does, instead of calls the
// compiler could resolve because it sees every type.
#include <memory>
#include <vector>

namespace bench {

struct PlainBase {
    virtual ~PlainBase();
    virtual void step() = 0;
};

std::vector<std::unique_ptr<PlainBase>> makePlainObjects(int n);

}  // namespace bench
