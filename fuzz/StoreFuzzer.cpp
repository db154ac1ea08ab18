// The store loader on any file: whatever the file holds, opening it never fails loudly, a save
// after it succeeds, and the file then read back gives exactly the values the store held.
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "FuzzInput.h"
#include "platform/store/Store.h"

namespace {

namespace fs = std::filesystem;

const fs::path& folder() {
    static const fs::path made = [] {
        fs::path f = fs::temp_directory_path() / ("mc-fuzz-store-" + std::to_string(::getpid()));
        fs::remove_all(f);
        fs::create_directories(f);
        return f;
    }();
    return made;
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
