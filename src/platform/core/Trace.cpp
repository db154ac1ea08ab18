#include "platform/core/Trace.h"

#include <cmath>

#include "platform/core/Clock.h"

namespace mc {

void Trace::emit(std::string_view event, nlohmann::json fields) {
    if (!sink_) return;
    nlohmann::json line = nlohmann::json::object();
    // What happens between frames (input, a scene loaded at start) belongs to the coming frame.
    line["frame"] = clock_ ? clock_->frameCount() + (inFrame_ && inFrame_() ? 0 : 1) : 0;
    // Rounded so that a trace reads the same whatever the last bits of the sum.
    line["time"] = clock_ ? std::round(clock_->time() * 1e6) / 1e6 : 0.0;
    line["event"] = event;
    for (auto& [k, v] : fields.items()) line[k] = v;
    sink_(line);
}

}  // namespace mc
