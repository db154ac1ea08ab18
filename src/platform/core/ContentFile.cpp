/*
 * Turns content files and other JSON text into values, with read and syntax failures returned as a
 * DataError instead of thrown. A path goes through readContentFile, which picks the installed
 * reader or the plain one, then through parseJson, which scans the nesting before the parser runs.
 * The number helpers take a parsed value and give an empty optional rather than a wrapped or
 * out-of-range number.
 */
#include "platform/core/ContentFile.h"

#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>

namespace mc {

namespace {

Result<std::string> readPlainFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) return DataError{path, "", "", "cannot be read"};
    const auto size = in.tellg();
    // A failed tellg gives -1, which would look enormous as a size_t, so the sign is tested first.
    if (size > 0 && static_cast<std::size_t>(size) > kMaxContentFileBytes)
        return DataError{path, "", "", "is larger than " + std::to_string(kMaxContentFileBytes) + " bytes"};
    in.seekg(0);
    std::stringstream ss;
    ss << in.rdbuf();
    if (in.bad()) return DataError{path, "", "", "cannot be read"};
    // An empty file ends up here as an empty string, not an error; parseJson is what refuses it.
    return ss.str();
}

std::function<Result<std::string>(const std::string&)>& reader() {
    static std::function<Result<std::string>(const std::string&)> r;
    return r;
}

// The line of the first bracket that nests deeper than the limit, or 0. Checked before parsing,
// since building, printing and walking a value are recursive.
int tooDeepAt(std::string_view text) {
    int depth = 0;
    int line = 1;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\n') ++line;
        if (inString) {
            // Steps over the escaped character, so an escaped quote does not end the string and
            // brackets after it stay uncounted.
            if (c == '\\') ++i;
            else if (c == '"') inString = false;
            continue;
        }
        if (c == '"') inString = true;
        else if (c == '[' || c == '{') {
            // 256 open brackets pass and the 257th is reported.
            if (++depth > kMaxJsonDepth) return line;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return 0;
}

}  // namespace

Result<std::string> readContentFile(const std::string& path) { return reader() ? reader()(path) : readPlainFile(path); }

void setContentReader(std::function<Result<std::string>(const std::string&)> r) { reader() = std::move(r); }

Result<nlohmann::json> parseJson(std::string_view text, const std::string& file) {
    if (const int line = tooDeepAt(text)) {
        const std::string at = text.find('\n') == std::string_view::npos ? "" : "line " + std::to_string(line) + ": ";
        return DataError{file, "", "", at + "nests deeper than " + std::to_string(kMaxJsonDepth) + " levels"};
    }
    try {
        return nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception& e) {
        return DataError{file, "", "", std::string("is not valid JSON: ") + e.what()};
    }
}

Result<nlohmann::json> readJsonFile(const std::string& path) {
    auto text = readContentFile(path);
    if (!text) return text.error();
    return parseJson(text.value(), path);
}

std::string toJsonText(const nlohmann::json& value) {
    return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::optional<long long> wholeNumber(const nlohmann::json& value, long long lo, long long hi) {
    // A positive literal is read as unsigned; above the signed range no signed bound can hold it.
    if (value.is_number_unsigned()) {
        const auto u = value.get<unsigned long long>();
        // Without this, 9223372036854775808 would turn negative in the cast and could land inside
        // lo..hi.
        if (u > static_cast<unsigned long long>(std::numeric_limits<long long>::max())) return std::nullopt;
        const auto v = static_cast<long long>(u);
        return v >= lo && v <= hi ? std::optional<long long>(v) : std::nullopt;
    }
    // A literal such as 3.0 is stored as a float and is refused here, although its value is whole.
    if (!value.is_number_integer()) return std::nullopt;
    const auto v = value.get<long long>();
    return v >= lo && v <= hi ? std::optional<long long>(v) : std::nullopt;
}

std::optional<int> intNumber(const nlohmann::json& value) {
    const auto v = wholeNumber(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    return v ? std::optional<int>(static_cast<int>(*v)) : std::nullopt;
}

std::optional<float> floatNumber(const nlohmann::json& value) {
    if (!value.is_number()) return std::nullopt;
    const double v = value.get<double>();
    // Written as a negated <= so that NaN fails too; 1e39 is refused before the cast, which is
    // undefined beyond float range.
    if (!(std::abs(v) <= static_cast<double>(std::numeric_limits<float>::max()))) return std::nullopt;
    return static_cast<float>(v);
}

bool isPlainFileName(std::string_view name) {
    if (name.empty()) return false;
    // The length 3 is given because the literal holds a NUL, where a plain string_view would stop.
    if (name.find_first_of(std::string_view("/\\\0", 3)) != std::string_view::npos) return false;
    return name.find("..") == std::string_view::npos;
}

}  // namespace mc
