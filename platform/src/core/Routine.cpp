/*
 * Suspending a routine only records in its promise what it waits for. The due time is absolute: 2
 * seconds awaited at game time 10 gives 12.
 */
#include "eng/Routine.h"

#include "eng/Engine.h"

namespace eng {

void WaitSeconds::await_suspend(Routine::Handle h) const noexcept {
    auto& p = h.promise();
    p.wait = Routine::promise_type::Wait::Seconds;
    p.dueGameTime = p.engine->time().gameTime() + seconds;
    p.waitFrame = p.engine->time().frameCount();
}

void WaitFrame::await_suspend(Routine::Handle h) const noexcept {
    auto& p = h.promise();
    p.wait = Routine::promise_type::Wait::Frame;
    p.waitFrame = p.engine->time().frameCount();
}

}  // namespace eng
