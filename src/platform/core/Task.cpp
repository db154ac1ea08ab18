#include "platform/core/Task.h"

#include <cstdio>

#include "platform/core/Ref.h"

namespace mc {

void Task::promise_type::unhandled_exception() noexcept {
    try {
        throw;
    } catch (const MissingReference&) {
        // A missing reference ends the sequence quietly.
    } catch (const std::exception& e) {
        failed = true;
        std::fprintf(stderr, "morphcity: a timed sequence stopped on an error: %s\n", e.what());
    } catch (...) {
        failed = true;
        std::fprintf(stderr, "morphcity: a timed sequence stopped on an unknown error\n");
    }
}

void Wait::await_suspend(Task::Handle h) const noexcept {
    h.promise().wait.kind = WaitState::Kind::Seconds;
    h.promise().wait.seconds = seconds;
}

void NextFrame::await_suspend(Task::Handle h) const noexcept {
    h.promise().wait.kind = WaitState::Kind::Frame;
    h.promise().wait.seconds = 0.0f;
}

}  // namespace mc
