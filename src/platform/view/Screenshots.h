#pragma once
// Screenshot requests: a behaviour asks for a picture of the frame being rendered; the window app
// takes the requests after it has drawn the frame and writes them into the per-user data folder.
// Headless runs draw nothing: their requests are traced and dropped.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/System.h"

namespace mc {

class Stage;

/// One picture to write.
struct ScreenshotRequest {
    std::string fileName;  ///< a plain file name, no folder
    int multiple = 1;      ///< the picture is this many times the screen's width and height
    long long frame = 0;   ///< the frame that asked for it

    /// Where the picture goes inside `folder`.
    std::filesystem::path pathIn(const std::filesystem::path& folder) const { return folder / fileName; }
};

/// The world's screenshot service (a system owned by the world).
class Screenshots : public System {
public:
    /// The service of `world`, added to it on first use; that first use must not come from inside
    /// a system's step (a contact callback), where adding a system would disturb the world's walk.
    static Screenshots& of(Stage& world);
    explicit Screenshots(Stage& world) : world_(world) {}

    /// Queues a picture of this frame at `multiple` (at least 1) times the screen's resolution,
    /// written as `fileName` (a plain name: no folder, no ".."); false, with a line on stderr,
    /// when the name is refused. An accepted request is traced as "screenshot".
    bool request(const std::string& fileName, int multiple);
    /// The requests of the current frame not yet taken; the window app takes them after drawing.
    std::vector<ScreenshotRequest> takePending();
    /// The requests of the current frame not yet taken (a copy).
    std::vector<ScreenshotRequest> pending() const;

    /// True for a name that stays inside the folder it is joined to: not empty, no '/' or '\\',
    /// no "..", no NUL.
    static bool isPlainFileName(std::string_view name);

private:
    void dropStale();

    Stage& world_;
    std::vector<ScreenshotRequest> pending_;
};

}  // namespace mc
