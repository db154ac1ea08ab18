/*
 * The counter class sits in an unnamed namespace, so callers reach it only through the factory's
 * PlainBase pointer.
 */
#include "PlainCall.h"

namespace mc_bench {

namespace {

class PlainCounter final : public PlainBase {
public:
    void update() override { ++count_; }

private:
    int count_ = 0;
};

}  // namespace

std::unique_ptr<PlainBase> makePlainCounter() { return std::make_unique<PlainCounter>(); }

}  // namespace mc_bench
