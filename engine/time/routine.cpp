/*
 * Awaiting a routine starts it at once, but the awaiting one resumes in a later frame at the
 * earliest, even if the nested one ends immediately.
 */
#include "engine/time/routine.hpp"

#include "engine/time/scheduler.hpp"

namespace engine {

std::suspend_always Routine::promise_type::await_transform(Routine r) {
    RoutineHandle h;
    if (owner && scheduler) h = scheduler->start(owner, std::move(r));
    pending.wait = WaitUntil{[h] { return !h.running(); }};
    return {};
}

}  // namespace engine
