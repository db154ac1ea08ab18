#include "platform/store/Store.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cassert>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <limits>
#include <optional>
#include <system_error>
#include <vector>

#include "platform/core/ContentFile.h"
#include "platform/core/Result.h"

namespace mc {

namespace {

using nlohmann::json;

constexpr int kVersion = 1;

void report(const std::string& message) {
    std::cerr << "store: " << message << '\n';
}

std::string quoted(const std::filesystem::path& path) {
    return "\"" + path.string() + "\"";
}

std::string errnoText(int error) {
    return std::generic_category().message(error);
}

std::filesystem::path withSuffix(const std::filesystem::path& file, const char* suffix) {
    std::filesystem::path result = file;
    result += suffix;
    return result;
}

// The float nearest to `number`, or nullopt when it lies beyond the largest float by more than
// rounding covers (the shortest decimal of the largest float is itself a little above it).
std::optional<float> nearestFloat(double number) {
    constexpr double kMax = std::numeric_limits<float>::max();
    const double limit = std::ldexp(1.0, 128) - std::ldexp(1.0, 103);  // halfway to the next power
    if (!std::isfinite(number) || std::fabs(number) >= limit) return std::nullopt;
    if (std::fabs(number) > kMax) return static_cast<float>(std::copysign(kMax, number));
    return static_cast<float>(number);
}

// The shortest decimal that reads back as the same float keeps the file and the trace readable
// (12.9, not 12.899999618530273); where the double nearest to it would not round back exactly,
// the float's own double value is written instead.
json floatToJson(float value) {
    char text[32];
#if defined(__cpp_lib_to_chars)
    const auto written = std::to_chars(text, text + sizeof text, value);
    double shortest = 0.0;
    if (written.ec == std::errc{} && std::from_chars(text, written.ptr, shortest).ec == std::errc{} &&
        nearestFloat(shortest) == value && std::signbit(shortest) == std::signbit(value)) {
        return shortest;
    }
#else
    // A standard library without the floating-point conversions (the browser build's): the fewest
    // significant digits that read back as the same float.
    for (int digits = 1; digits <= std::numeric_limits<float>::max_digits10; ++digits) {
        std::snprintf(text, sizeof text, "%.*g", digits, static_cast<double>(value));
        const double shortest = std::strtod(text, nullptr);
        if (nearestFloat(shortest) == value && std::signbit(shortest) == std::signbit(value)) return shortest;
    }
#endif
    return static_cast<double>(value);
}

json valueToJson(const std::variant<int, float>& value) {
    if (const int* i = std::get_if<int>(&value)) return *i;
    return floatToJson(std::get<float>(value));
}

bool sameValue(const std::variant<int, float>& a, const std::variant<int, float>& b) {
    if (a.index() != b.index()) return false;
    if (const int* i = std::get_if<int>(&a)) return *i == std::get<int>(b);
    // -0 equals 0, but a change of sign is still a change to save.
    return std::signbit(std::get<float>(a)) == std::signbit(std::get<float>(b)) &&
           std::get<float>(a) == std::get<float>(b);
}

std::string typeName(const json& value) {
    if (value.is_number_float()) return "a float";
    if (value.is_number()) return "an integer";
    if (value.is_boolean()) return "a boolean";
    if (value.is_string()) return "a string";
    if (value.is_null()) return "null";
    if (value.is_array()) return "an array";
    return "an object";
}

std::string fieldName(const char* section, const std::string& key) {
    return std::string(section) + ".\"" + key + "\"";
}

// A store file that cannot be read (as opposed to one that is missing or damaged).
struct ReadFile {
    enum class Kind { Missing, Unreadable, TooLarge, Bytes } kind = Kind::Missing;
    std::string bytes;  ///< the file's bytes (Bytes)
    std::string error;  ///< why it cannot be read (Unreadable)
};

ReadFile readFile(const std::filesystem::path& file) {
    ReadFile result;
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        // A path through something that is not a folder cannot name a file either.
        if (errno == ENOENT || errno == ENOTDIR) return result;
        result.kind = ReadFile::Kind::Unreadable;
        result.error = errnoText(errno);
        return result;
    }
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n > 0) {
            result.bytes.append(buffer, static_cast<std::size_t>(n));
            if (result.bytes.size() > kMaxContentFileBytes) {
                result.kind = ReadFile::Kind::TooLarge;
                result.bytes.clear();
                break;
            }
        } else if (n == 0) {
            result.kind = ReadFile::Kind::Bytes;
            break;
        } else if (errno != EINTR) {
            result.kind = ReadFile::Kind::Unreadable;
            result.error = errnoText(errno);
            result.bytes.clear();
            break;
        }
    }
    ::close(fd);
    return result;
}

// What reading a store file's text gave: a problem that makes the whole file unusable, or the
// values with a list of the values left out for their type.
struct ParsedValues {
    std::string damage;
    std::vector<std::string> leftOut;
};

// Fills `values` from the file's text; a value of the wrong type is left out, the others kept.
ParsedValues parseValues(const std::string& bytes, const std::filesystem::path& file,
                         std::map<std::string, std::variant<int, float>, std::less<>>& values) {
    ParsedValues result;
    Result<json> parsed = parseJson(bytes, file.string());
    if (!parsed) {
        result.damage = parsed.error().message;
        return result;
    }
    const json& doc = parsed.value();
    if (!doc.is_object()) {
        result.damage = "the top level is " + typeName(doc) + ", expected an object";
        return result;
    }
    const auto version = doc.find("version");
    if (version == doc.end()) {
        result.damage = "no \"version\"";
        return result;
    }
    if (!version->is_number_integer() || version->get<std::int64_t>() != kVersion) {
        result.damage = "version " + version->dump() + ", expected " + std::to_string(kVersion);
        return result;
    }
    for (const char* section : {"ints", "floats"}) {
        const auto it = doc.find(section);
        if (it == doc.end()) {
            result.damage = std::string("no \"") + section + "\"";
            return result;
        }
        if (!it->is_object()) {
            result.damage = std::string("\"") + section + "\" is " + typeName(*it) + ", expected an object";
            return result;
        }
    }
    auto leaveOut = [&](std::string why) { result.leftOut.push_back(std::move(why)); };
    for (const auto& [key, value] : doc["ints"].items()) {
        if (!value.is_number_integer()) {
            leaveOut(fieldName("ints", key) + " is " + typeName(value) + ", expected an integer");
            continue;
        }
        const bool inRange =
            value.is_number_unsigned()
                ? value.get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<int>::max())
                : value.get<std::int64_t>() >= std::numeric_limits<int>::min() &&
                      value.get<std::int64_t>() <= std::numeric_limits<int>::max();
        if (!inRange) {
            leaveOut(fieldName("ints", key) + " = " + value.dump() + " is out of the int range");
            continue;
        }
        values[key] = static_cast<int>(value.get<std::int64_t>());
    }
    for (const auto& [key, value] : doc["floats"].items()) {
        if (!value.is_number()) {
            leaveOut(fieldName("floats", key) + " is " + typeName(value) + ", expected a number");
            continue;
        }
        const std::optional<float> nearest = nearestFloat(value.get<double>());
        if (!nearest) {
            leaveOut(fieldName("floats", key) + " = " + value.dump() + " is out of the float range");
            continue;
        }
        if (doc["ints"].contains(key)) {
            leaveOut(fieldName("floats", key) + " is also in \"ints\"");
            continue;
        }
        values[key] = *nearest;
    }
    return result;
}

// The first of `<file>.corrupt`, `<file>.corrupt.1`, ... that names nothing yet, so that a damaged
// file never replaces one kept aside before; nullopt when none is free.
std::optional<std::filesystem::path> freeAsideName(const std::filesystem::path& file) {
    constexpr int kMaxKept = 1000;
    for (int n = 0; n < kMaxKept; ++n) {
        const std::string suffix = n == 0 ? ".corrupt" : ".corrupt." + std::to_string(n);
        const std::filesystem::path candidate = withSuffix(file, suffix.c_str());
        struct stat info {};
        if (::lstat(candidate.c_str(), &info) != 0 && errno == ENOENT) return candidate;
    }
    return std::nullopt;
}

bool writeAll(int fd, const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// Writes `text` to `file` through a synced temporary file renamed over it; returns what went
// wrong, or an empty string.
std::string replaceFile(const std::filesystem::path& file, const std::string& text) {
    const std::filesystem::path folder = file.parent_path();
    if (!folder.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(folder, ec);
        if (ec) return "cannot create the folder " + quoted(folder) + ": " + ec.message();
    }
    const std::filesystem::path temp = withSuffix(file, ".tmp");
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return "cannot create " + quoted(temp) + ": " + errnoText(errno);
    std::string failure;
    if (!writeAll(fd, text)) {
        failure = "cannot write " + quoted(temp) + ": " + errnoText(errno);
    } else if (::fsync(fd) != 0) {
        failure = "cannot sync " + quoted(temp) + ": " + errnoText(errno);
    }
    if (::close(fd) != 0 && failure.empty())
        failure = "cannot close " + quoted(temp) + ": " + errnoText(errno);
    if (failure.empty() && ::rename(temp.c_str(), file.c_str()) != 0) {
        failure = "cannot rename " + quoted(temp) + " to " + quoted(file) + ": " + errnoText(errno);
    }
    if (!failure.empty()) {
        ::unlink(temp.c_str());
        return failure;
    }
    // Syncing the folder makes the rename itself durable; some file systems refuse it, and the
    // values are then as safe as that file system allows, so a refusal is not a failed save.
    const int dir = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return {};
}

}  // namespace

Store Store::open(std::filesystem::path file) {
    assert(!file.empty() && "a file-backed store needs a file name");
    Store store(std::move(file));
    const std::string name = quoted(store.file_);
    const std::string heldTail =
        ": it is left as it is and not written over in this run; values set in this run are kept in memory only";
    ReadFile read = readFile(store.file_);
    std::string damage;
    switch (read.kind) {
        case ReadFile::Kind::Missing:
            return store;
        case ReadFile::Kind::Unreadable:
            // Permissions or a failing disk: the player's progress may be whole, only out of reach.
            store.held_ = true;
            report(name + " cannot be read (" + read.error + ")" + heldTail);
            return store;
        case ReadFile::Kind::TooLarge:
            damage = "it is larger than " + std::to_string(kMaxContentFileBytes) + " bytes";
            break;
        case ReadFile::Kind::Bytes: {
            ParsedValues parsed = parseValues(read.bytes, store.file_, store.values_);
            damage = std::move(parsed.damage);
            if (damage.empty()) {
                if (!parsed.leftOut.empty()) {
                    std::string list;
                    for (const std::string& why : parsed.leftOut) list += (list.empty() ? "" : "; ") + why;
                    report(name + " holds values of the wrong type, which read as 0: " + list +
                           "; the other values are kept, and the file as it is now is kept aside before the "
                           "next save");
                    store.unsavedOriginal_ = std::move(read.bytes);
                }
                return store;
            }
            break;
        }
    }
    store.values_.clear();
    const std::optional<std::filesystem::path> aside = freeAsideName(store.file_);
    if (!aside || ::rename(store.file_.c_str(), aside->c_str()) != 0) {
        // A damaged file that cannot be moved aside is not written over either.
        const std::string why = aside ? errnoText(errno) : "no free name beside it";
        store.held_ = true;
        report(name + " is corrupt: " + damage + "; it cannot be kept aside (" + why + ")" + heldTail);
        return store;
    }
    report(name + " is corrupt: " + damage + "; kept as " + quoted(*aside) + "; starting with an empty store");
    return store;
}

Store::Store(Store&& other) noexcept
    : file_(std::move(other.file_)),
      values_(std::move(other.values_)),
      observer_(std::move(other.observer_)),
      dirty_(other.dirty_),
      held_(other.held_),
      saveCount_(other.saveCount_),
      reportedFailure_(std::move(other.reportedFailure_)),
      unsavedOriginal_(std::move(other.unsavedOriginal_)) {
    other.file_.clear();
    other.values_.clear();
    other.observer_ = nullptr;
    other.dirty_ = false;
    other.held_ = false;
}

Store& Store::operator=(Store&& other) noexcept {
    if (this == &other) return *this;
    saveAtExit();
    file_ = std::move(other.file_);
    values_ = std::move(other.values_);
    observer_ = std::move(other.observer_);
    dirty_ = other.dirty_;
    held_ = other.held_;
    saveCount_ = other.saveCount_;
    reportedFailure_ = std::move(other.reportedFailure_);
    unsavedOriginal_ = std::move(other.unsavedOriginal_);
    other.file_.clear();
    other.values_.clear();
    other.observer_ = nullptr;
    other.dirty_ = false;
    other.held_ = false;
    return *this;
}

Store::~Store() {
    saveAtExit();
}

void Store::saveAtExit() {
    if (dirty_ && !held_) save(true);
}

Store Store::inMemory() {
    return Store(std::filesystem::path{});
}

int Store::getInt(std::string_view key) const {
    const auto it = values_.find(key);
    if (it == values_.end()) return 0;
    const int* value = std::get_if<int>(&it->second);
    return value ? *value : 0;
}

float Store::getFloat(std::string_view key) const {
    const auto it = values_.find(key);
    if (it == values_.end()) return 0.0f;
    const float* value = std::get_if<float>(&it->second);
    return value ? *value : 0.0f;
}

bool Store::hasKey(std::string_view key) const {
    return values_.find(key) != values_.end();
}

void Store::setInt(std::string_view key, int value) {
    write(key, value);
}

void Store::setFloat(std::string_view key, float value) {
    if (!std::isfinite(value)) {
        // The file cannot hold it, and a file that does not read back would cost every other key.
        report("the float for \"" + std::string(key) + "\" is not finite; it is not stored");
        return;
    }
    write(key, value);
}

void Store::write(std::string_view key, Value value) {
    auto it = values_.find(key);
    bool changed = true;
    if (it == values_.end()) {
        it = values_.emplace(std::string(key), value).first;
    } else {
        changed = !sameValue(it->second, value);
        it->second = value;
    }
    if (changed || dirty_) save();
    if (observer_) observer_(it->first, valueToJson(value));
}

bool Store::flush() {
    return !dirty_ || save();
}

bool Store::save(bool last) {
    if (file_.empty()) return true;
    if (held_) {
        // Said once when the store was opened: the file that could not be read is never replaced.
        dirty_ = true;
        return false;
    }
    std::string failure;
    if (!unsavedOriginal_.empty()) {
        // The values of the wrong type are dropped by this save: keep the file as it was first.
        const std::optional<std::filesystem::path> aside = freeAsideName(file_);
        failure = aside ? replaceFile(*aside, unsavedOriginal_) : "no free name to keep the old file aside";
        if (failure.empty()) {
            report(quoted(file_) + " as it was, with its values of the wrong type, is kept as " + quoted(*aside));
            unsavedOriginal_.clear();
        }
    }
    if (failure.empty()) {
        json ints = json::object();
        json floats = json::object();
        for (const auto& [key, value] : values_) {
            (std::holds_alternative<int>(value) ? ints : floats)[key] = valueToJson(value);
        }
        const json doc = {{"version", kVersion}, {"ints", std::move(ints)}, {"floats", std::move(floats)}};
        failure = replaceFile(file_, doc.dump(2, ' ', false, json::error_handler_t::replace) + "\n");
    }
    dirty_ = !failure.empty();
    if (!dirty_) {
        ++saveCount_;
        reportedFailure_.clear();
        return true;
    }
    if (last) {
        report("cannot save " + quoted(file_) + " at exit: " + failure +
               "; the values set since the last good save are lost");
        return false;
    }
    // One line per kind of failure, not one per write, while the disk stays unusable.
    if (failure != reportedFailure_) {
        report("cannot save " + quoted(file_) + ": " + failure +
               "; the values stay in memory, and the next write, the game going to the background and "
               "its exit try again");
        reportedFailure_ = failure;
    }
    return false;
}

nlohmann::json Store::toJson() const {
    json all = json::object();
    for (const auto& [key, value] : values_) all[key] = valueToJson(value);
    return all;
}

}  // namespace mc
