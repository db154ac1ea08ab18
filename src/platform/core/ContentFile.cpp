#include "platform/core/ContentFile.h"

#include <fstream>
#include <sstream>

namespace mc {

namespace {

Result<std::string> readPlainFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) return DataError{path, "", "", "cannot be read"};
    const auto size = in.tellg();
    if (size > 0 && static_cast<std::size_t>(size) > kMaxContentFileBytes)
        return DataError{path, "", "", "is larger than " + std::to_string(kMaxContentFileBytes) + " bytes"};
    in.seekg(0);
    std::stringstream ss;
    ss << in.rdbuf();
    if (in.bad()) return DataError{path, "", "", "cannot be read"};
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
            if (c == '\\') ++i;
            else if (c == '"') inString = false;
            continue;
        }
        if (c == '"') inString = true;
        else if (c == '[' || c == '{') {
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
    if (const int line = tooDeepAt(text))
        return DataError{file, "", "", "line " + std::to_string(line) + ": nests deeper than " +
                                           std::to_string(kMaxJsonDepth) + " levels"};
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

}  // namespace mc
