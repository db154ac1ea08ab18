#include "platform/store/Store.h"

#include <fcntl.h>
#include <unistd.h>

#include <cassert>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <iostream>
#include <limits>
#include <optional>
#include <system_error>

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
    const auto written = std::to_chars(text, text + sizeof text, value);
    double shortest = 0.0;
    if (written.ec == std::errc{} && std::from_chars(text, written.ptr, shortest).ec == std::errc{} &&
        nearestFloat(shortest) == value && std::signbit(shortest) == std::signbit(value)) {
        return shortest;
    }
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

// The file's bytes; nullopt with `missing` set when there is no file, with `error` set when it
// cannot be read.
std::optional<std::string> readBytes(const std::filesystem::path& file, bool& missing, std::string& error) {
    missing = false;
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        // A path through something that is not a folder cannot name a file either.
        if (errno == ENOENT || errno == ENOTDIR) {
            missing = true;
        } else {
            error = "cannot be read: " + errnoText(errno);
        }
        return std::nullopt;
    }
    std::string bytes;
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n > 0) {
            bytes.append(buffer, static_cast<std::size_t>(n));
        } else if (n == 0) {
            break;
        } else if (errno != EINTR) {
            error = "cannot be read: " + errnoText(errno);
            ::close(fd);
            return std::nullopt;
        }
    }
    ::close(fd);
    return bytes;
}

// Fills `values` from the file's text; returns what is wrong with it, or an empty string.
std::string parseValues(const std::string& bytes,
                        std::map<std::string, std::variant<int, float>, std::less<>>& values) {
    json doc;
    try {
        doc = json::parse(bytes);
    } catch (const json::parse_error& e) {
        return std::string("not valid JSON (") + e.what() + ")";
    } catch (const json::exception& e) {
        // A number too large for a double, for one.
        return std::string("a value that cannot be read (") + e.what() + ")";
    }
    if (!doc.is_object()) return "the top level is " + typeName(doc) + ", expected an object";
    const auto version = doc.find("version");
    if (version == doc.end()) return "no \"version\"";
    if (!version->is_number_integer() || version->get<std::int64_t>() != kVersion) {
        return "version " + version->dump() + ", expected " + std::to_string(kVersion);
    }
    for (const char* section : {"ints", "floats"}) {
        const auto it = doc.find(section);
        if (it == doc.end()) return std::string("no \"") + section + "\"";
        if (!it->is_object())
            return std::string("\"") + section + "\" is " + typeName(*it) + ", expected an object";
    }
    for (const auto& [key, value] : doc["ints"].items()) {
        if (!value.is_number_integer())
            return fieldName("ints", key) + " is " + typeName(value) + ", expected an integer";
        const bool inRange =
            value.is_number_unsigned()
                ? value.get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<int>::max())
                : value.get<std::int64_t>() >= std::numeric_limits<int>::min() &&
                      value.get<std::int64_t>() <= std::numeric_limits<int>::max();
        if (!inRange) return fieldName("ints", key) + " = " + value.dump() + " is out of the int range";
        values[key] = static_cast<int>(value.get<std::int64_t>());
    }
    for (const auto& [key, value] : doc["floats"].items()) {
        if (!value.is_number())
            return fieldName("floats", key) + " is " + typeName(value) + ", expected a number";
        const double number = value.get<double>();
        const std::optional<float> nearest = nearestFloat(number);
        if (!nearest) return fieldName("floats", key) + " = " + value.dump() + " is out of the float range";
        if (values.count(key) != 0) return "\"" + key + "\" is both in \"ints\" and in \"floats\"";
        values[key] = *nearest;
    }
    return {};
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
    bool missing = false;
    std::string problem;
    const std::optional<std::string> bytes = readBytes(store.file_, missing, problem);
    if (missing) return store;
    if (bytes) {
        problem = parseValues(*bytes, store.values_);
        if (problem.empty()) return store;
        problem = "is corrupt: " + problem;
        store.values_.clear();
    }
    const std::filesystem::path aside = withSuffix(store.file_, ".corrupt");
    std::string kept = "kept as " + quoted(aside);
    if (::rename(store.file_.c_str(), aside.c_str()) != 0) {
        kept = "could not keep it as " + quoted(aside) + ": " + errnoText(errno);
    }
    report(quoted(store.file_) + " " + problem + "; " + kept + "; starting with an empty store");
    return store;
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

bool Store::save() {
    if (file_.empty()) return true;
    json ints = json::object();
    json floats = json::object();
    for (const auto& [key, value] : values_) {
        (std::holds_alternative<int>(value) ? ints : floats)[key] = valueToJson(value);
    }
    const json doc = {{"version", kVersion}, {"ints", std::move(ints)}, {"floats", std::move(floats)}};
    const std::string failure =
        replaceFile(file_, doc.dump(2, ' ', false, json::error_handler_t::replace) + "\n");
    dirty_ = !failure.empty();
    if (!dirty_) {
        reportedFailure_.clear();
        return true;
    }
    // One line per kind of failure, not one per write, while the disk stays unusable.
    if (failure != reportedFailure_) {
        report("cannot save " + quoted(file_) + ": " + failure +
               "; the values stay in memory and the next write tries again");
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
