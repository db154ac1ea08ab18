// The input-file reader on any text, split into lines as the runner reads a file: every line is
// checked before the run starts, so a bad one is an error naming the file and the line, and a
// line that passes applies to a running world without a fault.
#include <algorithm>
#include <limits>
#include <vector>

#include "FuzzInput.h"
#include "FuzzWorld.h"
#include "app/runner/InputScript.h"
#include "game/Game.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view all = mc::fuzz::text(data, size);
    std::vector<std::string> lines;
    for (std::size_t start = 0; start < all.size();) {
        const std::size_t end = std::min(all.find('\n', start), all.size());
        lines.emplace_back(all.substr(start, end - start));
        start = end + 1;
    }
    const std::string file = "fuzzed.jsonl";
    auto script = mc::app::InputScript::fromLines(lines, file);
    if (!script) {
        const std::string& at = script.error().file;
        mc::fuzz::require(at.rfind(file + ":", 0) == 0, "an input error names no line: " + script.error().describe());
        return 0;
    }
    mc::World& world = mc::fuzz::gameEngine().world();
    script->apply(std::numeric_limits<long long>::max(), world);
    script->afterFrame(world);
    mc::game::resetSharedStatics();
    return 0;
}
