#pragma once
// The persistent key/value store: named ints and floats that survive restarts of the game.
//
// The values live in memory and in one JSON file, {"version": 1, "ints": {...}, "floats": {...}}.
// Every write saves the whole file at once through a temporary file that is flushed, synced and
// renamed over the old one, so a crash during a save leaves the values of the previous save.
// A save that fails is tried again by the next write, by `flush` and when the store is destroyed.
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <variant>

#include <nlohmann/json.hpp>

namespace mc {

/// Named ints and floats kept in one JSON file; move-only, one owner per file.
class Store {
public:
    /// Called after every write with the key and the value written (a JSON integer or float).
    using WriteObserver = std::function<void(const std::string& key, const nlohmann::json& value)>;

    /// The store saved in `file`. Empty when the file is missing; empty when it is damaged (reported,
    /// moved aside to the first free name of `<file>.corrupt`, `<file>.corrupt.1`, ...); a value of
    /// the wrong type is left out (it reads 0) and the others are kept. A file that exists but
    /// cannot be read is reported and left as it is: the store then keeps its values in memory only.
    static Store open(std::filesystem::path file);
    /// An empty store that never touches the disk.
    static Store inMemory();

    /// Moves the store; `other` is left empty, in memory, with nothing to save.
    Store(Store&& other) noexcept;
    /// Saves what this store has not saved yet (as its destruction would), then takes `other`'s place.
    Store& operator=(Store&& other) noexcept;
    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;
    /// Tries once more to save values that a failed save left in memory only.
    ~Store();

    /// The int under `key`; 0 when the key is absent or holds a float.
    int getInt(std::string_view key) const;
    /// The float under `key`; 0 when the key is absent or holds an int.
    float getFloat(std::string_view key) const;
    /// True when `key` holds an int or a float.
    bool hasKey(std::string_view key) const;

    /// Stores `value` under `key` (replacing a float there) and saves at once.
    void setInt(std::string_view key, int value);
    /// Stores `value` under `key` (replacing an int there) and saves at once; refuses a non-finite one.
    void setFloat(std::string_view key, float value);

    /// Makes sure the file holds the current values (retries a failed save); true when it does,
    /// never for a held store.
    bool flush();
    /// True when the file holds the current values (always for an in-memory store).
    bool isSaved() const { return !dirty_; }
    /// True when the file could not be read, or was damaged and could not be moved aside: it is
    /// never written over, and this run's values stay in memory.
    bool isHeld() const { return held_; }
    /// The number of saves that reached the file since the store was opened (0 in memory): a
    /// host whose file system needs its own sync afterwards (a browser's storage) compares it.
    unsigned long long saveCount() const { return saveCount_; }
    /// The file backing the store; empty for an in-memory store.
    const std::filesystem::path& file() const { return file_; }

    /// Sets the function called after every write (replaces the previous one; empty to remove).
    void setWriteObserver(WriteObserver observer) { observer_ = std::move(observer); }

    /// Every value in one object, keys sorted, e.g. {"Level": 3, "score": 1.5}.
    nlohmann::json toJson() const;

private:
    using Value = std::variant<int, float>;

    explicit Store(std::filesystem::path file) : file_(std::move(file)) {}

    void write(std::string_view key, Value value);
    bool save(bool last = false);
    void saveAtExit();

    std::filesystem::path file_;
    std::map<std::string, Value, std::less<>> values_;
    WriteObserver observer_;
    bool dirty_ = false;           ///< the file lags behind the values (a save failed)
    bool held_ = false;            ///< the file could not be read: never write over it
    unsigned long long saveCount_ = 0;  ///< saves that reached the file
    std::string reportedFailure_;  ///< the save failure last reported, until a save succeeds
    /// The file as read, while it holds values of the wrong type that the next save would drop;
    /// the first save keeps it aside first.
    std::string unsavedOriginal_;
};

}  // namespace mc
