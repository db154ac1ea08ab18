#pragma once
// A process-wide list of what test behaviours were called, with the frame of each call.
#include <string>
#include <vector>

namespace mc::test {

/// One call heard by a test behaviour.
struct JournalEntry {
    long long frame;   ///< the world's frame count at the call (0 before the first frame)
    std::string line;  ///< "who.what", for example "A.update"
};

/// What test behaviours were called, in order. Cleared by every world fixture.
class Journal {
public:
    /// Records `who.what` in frame `frame`.
    static void add(long long frame, const std::string& who, const std::string& what) {
        entries().push_back({frame, who + "." + what});
    }
    static void clear() { entries().clear(); }
    /// Every line, in order.
    static std::vector<std::string> lines() {
        std::vector<std::string> out;
        for (const auto& e : entries()) out.push_back(e.line);
        return out;
    }
    /// The lines recorded in frame `frame`, in order.
    static std::vector<std::string> inFrame(long long frame) {
        std::vector<std::string> out;
        for (const auto& e : entries())
            if (e.frame == frame) out.push_back(e.line);
        return out;
    }
    /// How many times `line` was recorded.
    static int count(const std::string& line) {
        int n = 0;
        for (const auto& e : entries()) n += e.line == line;
        return n;
    }
    /// The frames in which `line` was recorded, in order.
    static std::vector<long long> framesOf(const std::string& line) {
        std::vector<long long> out;
        for (const auto& e : entries())
            if (e.line == line) out.push_back(e.frame);
        return out;
    }
    static std::vector<JournalEntry>& entries() {
        static std::vector<JournalEntry> list;
        return list;
    }
};

}  // namespace mc::test
