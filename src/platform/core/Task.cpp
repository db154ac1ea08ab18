/*
 * Sorts out an exception that leaves a sequence's body: a missing reference passes silently,
 * anything else marks the promise failed and is reported.
 */
#include "platform/core/Task.h"

#include <cstdio>

#include "platform/core/Ref.h"

namespace mc {

void Task::promise_type::unhandled_exception() noexcept {
    try {
        // Rethrown so that the handlers can tell its type.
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

}  // namespace mc
