#pragma once
// The one way the game reads its content (scenes, pieces, models, sounds, settings), so that a
// phone or browser build can read from its packed assets instead of the file system, and the one
// way any JSON text (content, the store, input files) becomes a value, within sane limits.
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/core/Result.h"

namespace mc {

/// The deepest nesting of arrays and objects a JSON text may have; deeper texts are bad data.
inline constexpr int kMaxJsonDepth = 256;
/// The largest file the plain reader reads, in bytes; larger files are bad data.
inline constexpr std::size_t kMaxContentFileBytes = 32u * 1024u * 1024u;

/// Reads content file `path` whole; the error names the file.
Result<std::string> readContentFile(const std::string& path);

/// Replaces how content files are read (for example a phone's asset reader); an empty function
/// brings back the plain file reader.
void setContentReader(std::function<Result<std::string>(const std::string&)> reader);

/// Parses JSON `text`; any fault (syntax, nesting deeper than kMaxJsonDepth, a number out of
/// range) is a DataError naming `file` and the line.
Result<nlohmann::json> parseJson(std::string_view text, const std::string& file);

/// Reads content file `path` through the content reader and parses it.
Result<nlohmann::json> readJsonFile(const std::string& path);

/// `value` as one line of JSON text. Strings from outside (a command line, a file name) need not
/// be UTF-8: their bad bytes are written as replacement characters instead of failing.
std::string toJsonText(const nlohmann::json& value);

/// The whole number `value` holds when it lies in `lo`..`hi`; empty for a fraction, a value of
/// another type or a number out of that range (never narrowed).
std::optional<long long> wholeNumber(const nlohmann::json& value, long long lo, long long hi);
/// The whole number `value` holds when an int holds it.
std::optional<int> intNumber(const nlohmann::json& value);
/// The number `value` holds when a float holds it (a finite number within float range).
std::optional<float> floatNumber(const nlohmann::json& value);

/// True when `name` names a file inside its folder: not empty, no '/', '\\' or NUL, no "..".
/// Every name that content or the command line joins to a folder is checked by it.
bool isPlainFileName(std::string_view name);

}  // namespace mc
