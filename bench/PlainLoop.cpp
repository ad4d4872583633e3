/*
 * Makes the objects for the plain loop, with their concrete type visible only here.
 */
#include "PlainLoop.h"

namespace bench {

PlainBase::~PlainBase() = default;

namespace {
struct PlainSpinner : PlainBase {
    int ticks = 0;
    void step() override { ++ticks; }
};
}  // namespace

// Zero or a negative n gives an empty vector.
std::vector<std::unique_ptr<PlainBase>> makePlainObjects(int n) {
    std::vector<std::unique_ptr<PlainBase>> objs;
    for (int i = 0; i < n; ++i)
        objs.push_back(std::make_unique<PlainSpinner>());
    return objs;
}

}  // namespace bench
