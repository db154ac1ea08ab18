#pragma once
// The input file: JSON Lines, each {"frame": F, ...} with one action applied before frame F
// (the first frame is frame 1).
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/Result.h"
#include "platform/input/Input.h"

namespace mc {
class World;
}

namespace mc::app {

/// A checked input file, replayed frame by frame.
class InputScript {
public:
    /// Reads and checks `path`; errors name the file and the line.
    static Result<InputScript> load(const std::string& path);
    /// Checks parsed lines; `file` names them in errors.
    static Result<InputScript> fromLines(const std::vector<std::string>& lines, const std::string& file);

    /// Checks one line (`at` names it in errors); gives its frame.
    static Result<long long> checkLine(const nlohmann::json& line, const std::string& at);
    /// An empty script named `file`, fed line by line with `add` (the scripted player).
    static InputScript fed(std::string file);
    /// Checks `line` and queues it, as a line of the file would be; lines come in frame order and
    /// no earlier than the next frame to run.
    Result<void> add(nlohmann::json line);

    /// Applies every line of frame `frame` to `world`, then advances the standing touch list.
    /// Call before running that frame.
    void apply(long long frame, World& world);
    /// Called after a frame: touches that began or moved hold still, ended ones go.
    void afterFrame(World& world);

private:
    struct Line {
        long long frame;
        nlohmann::json action;
        int lineNumber;
    };
    std::vector<Line> lines_;
    std::string file_;
    std::size_t next_ = 0;
    long long applied_ = 0;  // the last frame applied
    std::vector<Touch> touches_;
    std::size_t maxTouches_ = 0;  // the most touches of one line

    void noteTouches(const nlohmann::json& line);
};

}  // namespace mc::app
