// The order of the store's file calls in a save. A kill cannot show a missing sync (the page cache
// outlives the process), a power cut would: the new bytes must be on the disk before the rename
// makes them the store, and the rename itself is synced after. The test binary's own `fsync` and
// `rename` stand in front of the C library's and write down each call while a save runs.
#include <dlfcn.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/store/Store.h"

namespace {

bool gRecording = false;
std::vector<std::string> gCalls;

std::string pathOf(int fd) {
    char link[64];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    std::error_code ec;
    return std::filesystem::read_symlink(link, ec).string();
}

}  // namespace

extern "C" int fsync(int fd) {
    using Fn = int (*)(int);
    static const Fn real = reinterpret_cast<Fn>(::dlsym(RTLD_NEXT, "fsync"));
    if (gRecording) gCalls.push_back("fsync " + pathOf(fd));
    return real(fd);
}

extern "C" int rename(const char* from, const char* to) {
    using Fn = int (*)(const char*, const char*);
    static const Fn real = reinterpret_cast<Fn>(::dlsym(RTLD_NEXT, "rename"));
    if (gRecording) gCalls.push_back(std::string("rename ") + from + " " + to);
    return real(from, to);
}

namespace mc {
namespace {

namespace fs = std::filesystem;

TEST(StoreSyncOrderTest, TheTemporaryFileIsSyncedBeforeTheRenameAndTheFolderAfter) {
    const fs::path folder = fs::weakly_canonical(fs::path(::testing::TempDir()) /
                                                 ("mc-store-sync-" + std::to_string(::getpid())));
    fs::remove_all(folder);
    fs::create_directories(folder);
    const fs::path file = folder / "store.json";
    const fs::path temp = folder / "store.json.tmp";
    Store store = Store::open(file);
    for (int save = 1; save <= 2; ++save) {
        SCOPED_TRACE(save);
        gCalls.clear();
        gRecording = true;
        store.setInt("Level", save);
        gRecording = false;
        ASSERT_TRUE(store.isSaved());
        const std::vector<std::string> expected = {
            "fsync " + temp.string(),
            "rename " + temp.string() + " " + file.string(),
            "fsync " + folder.string(),
        };
        EXPECT_EQ(gCalls, expected);
    }
    fs::remove_all(folder);
}

}  // namespace
}  // namespace mc
