#pragma once
// Work that needs no GL (loading the game and its scene) done on a helper thread while the main
// thread makes the GL context, or on the calling thread where none can be started (the browser
// build has no threads).
#include <exception>
#include <functional>
#include <thread>

namespace mc::app {

/// One piece of work beside the main thread. Waits for it when destroyed.
class HelperThread {
  public:
    /// Starts `work` (on the calling thread at once when no thread can be started).
    explicit HelperThread(std::function<void()> work);
    ~HelperThread();
    HelperThread(const HelperThread&) = delete;
    HelperThread& operator=(const HelperThread&) = delete;

    /// Waits until the work is done and throws again what it threw, on the calling thread.
    void finish();

  private:
    void run();

    std::function<void()> work_;
    std::thread thread_;
    std::exception_ptr thrown_;
};

}  // namespace mc::app
