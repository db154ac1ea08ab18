#pragma once
// The trace: one JSON line for each thing a player would see change. Tests and replays read it.
#include <functional>
#include <string_view>

#include <nlohmann/json.hpp>

namespace mc {

class Clock;

/// Collects trace events and hands each, stamped with frame and game time, to a sink.
class Trace {
public:
    /// Where events go; without a sink, nothing is recorded. A sink that writes lines writes them
    /// with `toJsonText` (core/ContentFile.h): names from outside need not be UTF-8.
    void setSink(std::function<void(const nlohmann::json&)> sink) { sink_ = std::move(sink); }
    /// True when a sink listens (callers may skip building costly events otherwise).
    bool enabled() const { return static_cast<bool>(sink_); }
    /// Records `event` with `fields` (an object) at the current frame and time.
    void emit(std::string_view event, nlohmann::json fields = nlohmann::json::object());

private:
    friend class Stage;
    const Clock* clock_ = nullptr;
    std::function<bool()> inFrame_;
    std::function<void(const nlohmann::json&)> sink_;
};

}  // namespace mc
