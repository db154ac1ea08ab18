// The store loader on any file: whatever the file holds, opening it never fails loudly, a save
// after it succeeds, and the file then read back gives exactly the values the store held.
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "FuzzInput.h"
#include "platform/store/Store.h"

namespace {

namespace fs = std::filesystem;

// The scratch folder of this process, removed when the run ends.
struct Scratch {
    Scratch() {
        // A memory file system where there is one: every input costs two synced saves.
        const fs::path base = fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
        path = base / ("mc-fuzz-store-" + std::to_string(::getpid()));
        fs::remove_all(path);
        fs::create_directories(path);
    }
    ~Scratch() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
    fs::path path;
};

const fs::path& folder() {
    static const Scratch scratch;
    return scratch.path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const fs::path file = folder() / "store.json";
    // Damaged files are moved aside to new names: start each input from an empty folder.
    for (const auto& entry : fs::directory_iterator(folder())) fs::remove_all(entry.path());
    {
        std::ofstream out(file, std::ios::binary);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    nlohmann::json held;
    {
        mc::Store store = mc::Store::open(file);
        mc::fuzz::require(!store.isHeld(), "a readable file was held");
        store.setInt("fuzzMark", 1);
        mc::fuzz::require(store.isSaved(), "a save after reading failed");
        held = store.toJson();
    }
    mc::Store reopened = mc::Store::open(file);
    mc::fuzz::require(reopened.toJson() == held, "the saved file reads back other values: " +
                                                     reopened.toJson().dump() + " != " + held.dump());
    return 0;
}
