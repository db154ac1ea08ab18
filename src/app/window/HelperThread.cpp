#include "app/window/HelperThread.h"

#include <system_error>
#include <utility>

namespace mc::app {

HelperThread::HelperThread(std::function<void()> work) : work_(std::move(work)) {
    try {
        thread_ = std::thread([this] { run(); });
    } catch (const std::system_error&) {
        run();
    }
}

HelperThread::~HelperThread() {
    if (thread_.joinable()) thread_.join();
}

void HelperThread::finish() {
    if (thread_.joinable()) thread_.join();
    if (thrown_) std::rethrow_exception(std::exchange(thrown_, nullptr));
}

void HelperThread::run() {
    // What the work throws is thrown again by `finish`, as if it had run there.
    try {
        work_();
    } catch (...) {
        thrown_ = std::current_exception();
    }
}

}  // namespace mc::app
