#pragma once
// The command line of the game binary.
#include <optional>
#include <string>
#include <vector>

namespace mc::app {

/// What the command line asks for.
struct RunOptions {
    bool headless = false;        ///< run without a window, as fast as possible
    std::string scene = "0";      ///< build index or scene name to start from
    int frames = 600;             ///< frames to run (headless and screenshots)
    float dt = 1.0f / 60.0f;      ///< frame time in seconds (headless and screenshots)
    int width = 1280;             ///< screen size in pixels
    int height = 720;
    std::string input;            ///< input file (JSON Lines), or empty
    std::string trace;            ///< trace file, "-" for standard output, or empty
    std::string store;            ///< store file, or empty for the per-user data folder
    std::string screenshot;       ///< write the last frame to this PNG file (offscreen)
    std::string content;          ///< content folder, or empty for the built-in one
    std::vector<std::string> watch;  ///< object paths or names whose poses the final trace line gives
    unsigned seed = 1;            ///< random seed
    bool autoplay = false;        ///< the scripted player plays the levels headless
    std::string record;           ///< the scripted player's actions go to this input file, or empty
    int levels = 0;               ///< the scripted player stops after this many levels; 0: at the last
};

/// Reads the command line; on a bad option, the error to print.
struct ParsedArgs {
    std::optional<RunOptions> options;
    std::string error;
    bool help = false;
};
ParsedArgs parseArgs(int argc, char** argv);

/// The usage text.
const char* usage();

/// The per-user data folder (created if missing): $XDG_DATA_HOME/morphcity, else
/// ~/.local/share/morphcity.
std::string userDataDir();

}  // namespace mc::app
