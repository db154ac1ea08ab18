#pragma once
// The one way the game reads its content (scenes, pieces, models, sounds, settings), so that a
// phone or browser build can read from its packed assets instead of the file system.
#include <functional>
#include <string>

#include "platform/core/Result.h"

namespace mc {

/// Reads content file `path` whole; the error names the file.
Result<std::string> readContentFile(const std::string& path);

/// Replaces how content files are read (for example a phone's asset reader); an empty function
/// brings back the plain file reader.
void setContentReader(std::function<Result<std::string>(const std::string&)> reader);

}  // namespace mc
