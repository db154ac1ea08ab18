#pragma once
// The game binary's command line as the tests give it: the words after the program name.
#include <string>
#include <vector>

#include "app/runner/RunOptions.h"

namespace mc::test {

/// Reads `args` as the command line `morphcity ARGS...` would be read.
inline app::ParsedArgs parseCommandLine(std::vector<std::string> args) {
    args.insert(args.begin(), "morphcity");
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    return app::parseArgs(static_cast<int>(argv.size()), argv.data());
}

}  // namespace mc::test
