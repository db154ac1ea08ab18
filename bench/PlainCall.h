#pragma once
// The yardstick of the call benchmarks: a plain virtual call through a base pointer. The class
// that answers lives in its own source file, so that the compiler, seeing no implementation,
// makes every call a real indirect one.
#include <memory>

namespace mc_bench {

/// Something with one virtual call.
class PlainBase {
public:
    virtual ~PlainBase() = default;
    /// Counts one call.
    virtual void update() = 0;
};

/// A new object whose `update` adds one to a counter of its own (owned by the caller).
std::unique_ptr<PlainBase> makePlainCounter();

}  // namespace mc_bench
