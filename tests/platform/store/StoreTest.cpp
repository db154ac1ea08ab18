/*
 * Exercises the store through its file: values set in one Store are mostly read back through a
 * second one opened on the same path, so the checks see what was saved and not only what is in
 * memory. Failures are staged with the file system itself, often a folder put at the temporary
 * file's path, which makes saves fail until it is removed. Messages are checked by capturing
 * stderr around a call, and around the end of a scope where the destructor makes the last save.
 * Each test starts in an empty folder of its own, with no store file.
 */
#include "platform/store/Store.h"
#include "platform/store/StoreFolderFixture.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <functional>
#include <limits>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "platform/core/ContentFile.h"

namespace mc {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Truncating first leaves no tail of a longer older text, and the stream closes on return, so the
// bytes are in place before the next open. The parent folder must exist already.
void writeText(const fs::path& file, const std::string& text) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << text;
}

class StoreTest : public StoreFolderFixture {
protected:
    // Opens the store, setting `err` to what it wrote to stderr.
    Store openCapturing(std::string& err) {
        ::testing::internal::CaptureStderr();
        // Only the open is captured: what later saves or the destructor write goes to the real
        // stderr unless the test captures again.
        Store store = Store::open(file_);
        // gtest allows one stderr capture at a time, so a test must end its own before it calls
        // this helper.
        err = ::testing::internal::GetCapturedStderr();
        return store;
    }

};

TEST_F(StoreTest, ValuesSurviveReopening) {
    {
        Store store = Store::open(file_);
        // A missing file is an ordinary first start: the store is empty.
        EXPECT_TRUE(store.toJson().empty());
        store.setInt("Level", 3);
        store.setInt("LionControllerTip", 1);
        store.setInt("neg", std::numeric_limits<int>::min());
        store.setInt("max", std::numeric_limits<int>::max());
        store.setFloat("score", 1.5f);
        // The quotes must be escaped in the JSON text and the two-byte UTF-8 letter must pass
        // unchanged. The float values here are exact in binary, so plain equality is enough below.
        store.setFloat("odd \"key\" \xc3\xa9", -2.25f);
        // The empty string is a key like any other, and counts as one of the seven below.
        store.setInt("", 7);
        EXPECT_TRUE(store.isSaved());
    }
    Store store = Store::open(file_);
    EXPECT_EQ(store.getInt("Level"), 3);
    EXPECT_EQ(store.getInt("LionControllerTip"), 1);
    EXPECT_EQ(store.getInt("neg"), std::numeric_limits<int>::min());
    EXPECT_EQ(store.getInt("max"), std::numeric_limits<int>::max());
    EXPECT_EQ(store.getFloat("score"), 1.5f);
    EXPECT_EQ(store.getFloat("odd \"key\" \xc3\xa9"), -2.25f);
    EXPECT_EQ(store.getInt(""), 7);
    EXPECT_EQ(store.toJson().size(), 7u);

    // The file's layout is checked apart from the store's own reader: a mistake made alike in
    // writing and reading would pass the checks above.
    const json doc = json::parse(readText(file_));
    EXPECT_EQ(doc["version"], 1);
    EXPECT_EQ(doc["ints"]["Level"], 3);
    EXPECT_EQ(doc["floats"]["score"], 1.5);
    EXPECT_FALSE(doc["ints"].contains("score"));
}

TEST_F(StoreTest, AbsentKeysAndKeysOfTheOtherTypeReadZero) {
    Store store = Store::open(file_);
    store.setInt("Level", 4);
    store.setFloat("score", 12.5f);
    Store reopened = Store::open(file_);
    // The live store answers from what was set and the reopened one from what was parsed; the rule
    // on types has to hold for both.
    for (const Store* check : {&store, &reopened}) {
        EXPECT_EQ(check->getInt("missing"), 0);
        EXPECT_EQ(check->getFloat("missing"), 0.0f);
        EXPECT_FALSE(check->hasKey("missing"));
        // Nothing is converted between the types: the int 4 reads as 0.0f here and not as 4.0f. A
        // caller tells a stored zero from a missing key with hasKey.
        EXPECT_EQ(check->getFloat("Level"), 0.0f);
        EXPECT_EQ(check->getInt("score"), 0);
        EXPECT_TRUE(check->hasKey("Level"));
        EXPECT_TRUE(check->hasKey("score"));
    }
}

TEST_F(StoreTest, WritingTheOtherTypeReplacesTheKey) {
    {
        Store store = Store::open(file_);
        // "a" goes from float to int and "b" from int to float, so both directions of the
        // replacement are covered.
        store.setFloat("a", 2.5f);
        store.setInt("a", 9);
        store.setInt("b", 9);
        store.setFloat("b", 0.5f);
        EXPECT_EQ(store.getInt("a"), 9);
        EXPECT_EQ(store.getFloat("a"), 0.0f);
        EXPECT_EQ(store.getFloat("b"), 0.5f);
        EXPECT_EQ(store.getInt("b"), 0);
    }
    ::testing::internal::CaptureStderr();
    Store store = Store::open(file_);
    // An old value left in the other section would make this open report a key of both types, so
    // silence shows that it was removed from the file too.
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(store.getInt("a"), 9);
    EXPECT_EQ(store.getFloat("b"), 0.5f);
    EXPECT_EQ(store.toJson(), json::parse(R"({"a": 9, "b": 0.5})"));
}

TEST_F(StoreTest, ToJsonHoldsEveryValueWithSortedKeys) {
    Store store = Store::inMemory();
    store.setFloat("score", 1.5f);
    store.setInt("Level", 3);
    store.setFloat("c", 12.9f);
    // Keys sort by byte value, so the capital L of "Level" comes before "c". 12.9f is written as
    // 12.9, although its exact value as a double is 12.899999618530273.
    EXPECT_EQ(store.toJson().dump(), R"({"Level":3,"c":12.9,"score":1.5})");
    EXPECT_TRUE(store.toJson()["Level"].is_number_integer());
    EXPECT_TRUE(store.toJson()["score"].is_number_float());
}

TEST_F(StoreTest, InMemoryStoreNeverTouchesTheDisk) {
    const fs::path before = fs::current_path();
    // A write to a relative path would land in the current folder, so the test moves into its
    // empty one, where such a file would show.
    fs::current_path(folder_);
    Store store = Store::inMemory();
    store.setInt("Level", 2);
    store.setFloat("score", 3.0f);
    // With no file behind the store there is nothing to fail: flush succeeds and the values count
    // as saved.
    EXPECT_TRUE(store.flush());
    EXPECT_TRUE(store.isSaved());
    fs::current_path(before);
    EXPECT_TRUE(fs::is_empty(folder_));
    EXPECT_EQ(store.getInt("Level"), 2);
}

TEST_F(StoreTest, FloatsKeepTheirExactBitsThroughTheFile) {
    // The edges of the float format: negative zero, the smallest subnormal and normal values, both
    // extremes, the neighbour of 1, and 16777216 (2 to the power 24), above which floats no longer
    // hold every integer.
    const std::vector<float> values = {0.1f,
                                       12.9f,
                                       499.9f,
                                       500.0f,
                                       1.0f / 3.0f,
                                       -0.0f,
                                       16777216.0f,
                                       16777215.0f,
                                       1e-30f,
                                       std::numeric_limits<float>::denorm_min(),
                                       std::numeric_limits<float>::min(),
                                       std::numeric_limits<float>::max(),
                                       std::numeric_limits<float>::lowest(),
                                       std::nextafter(1.0f, 2.0f)};
    {
        Store store = Store::open(file_);
        for (std::size_t i = 0; i < values.size(); ++i) store.setFloat("f" + std::to_string(i), values[i]);
    }
    Store store = Store::open(file_);
    for (std::size_t i = 0; i < values.size(); ++i) {
        SCOPED_TRACE(values[i]);
        // Bits are compared because == takes 0.0f and -0.0f for equal, and would miss a lost sign.
        EXPECT_EQ(std::bit_cast<std::uint32_t>(store.getFloat("f" + std::to_string(i))),
                  std::bit_cast<std::uint32_t>(values[i]));
    }
    // Stays readable: the shortest decimal, not the double expansion.
    EXPECT_NE(readText(file_).find("12.9,"), std::string::npos);
}

TEST_F(StoreTest, RandomFloatsKeepTheirExactBitsThroughTheEncoding) {
    // The file holds the same encoding as toJson; sweep it with random bit patterns.
    std::mt19937 random(12345);
    // In memory, so that the sweep does not cost thousands of file saves.
    Store store = Store::inMemory();
    for (int i = 0; i < 20000; ++i) {
        const float value = std::bit_cast<float>(static_cast<std::uint32_t>(random()));
        // Patterns with all exponent bits set are infinities and NaNs, about one in 256; setFloat
        // refuses them, so "x" would still hold the value before.
        if (!std::isfinite(value)) continue;
        store.setFloat("x", value);
        // The decimal text is read as a double and then narrowed to a float; after both roundings
        // the starting bits must come back.
        const float back = static_cast<float>(json::parse(store.toJson().dump())["x"].get<double>());
        ASSERT_EQ(std::bit_cast<std::uint32_t>(back), std::bit_cast<std::uint32_t>(value)) << value;
    }
}

TEST_F(StoreTest, StaleTemporaryFileOfACrashedSaveLosesNothing) {
    {
        Store store = Store::open(file_);
        store.setInt("Level", 5);
        store.setFloat("score", 250.5f);
    }
    // A save that died half-way through its temporary file.
    const fs::path temp = folder_ / "store.json.tmp";
    // The text stops inside a key, so it would be reported as damaged if the store took it for its
    // file.
    writeText(temp, R"({"version": 1, "ints": {"Lev)");

    std::string storeErr;
    Store store = openCapturing(storeErr);
    // Opening reads only the store file and passes over the leftover in silence.
    EXPECT_EQ(storeErr, "");
    EXPECT_EQ(store.getInt("Level"), 5);
    EXPECT_EQ(store.getFloat("score"), 250.5f);
    store.setInt("car2", 2);
    // The next save writes its own temporary file under the same name and renames it onto the
    // store file, so the old leftover is gone.
    EXPECT_FALSE(fs::exists(temp));

    Store reopened = Store::open(file_);
    EXPECT_EQ(reopened.toJson(), json::parse(R"({"Level": 5, "score": 250.5, "car2": 2})"));
}

TEST_F(StoreTest, ProcessKilledWhileSavingNeverLeavesABadFile) {
    // The highest n read back so far. The child gets its copy at the fork, which is how it knows
    // the first number of its round.
    int saved = 0;
    // The wait before the kill grows with the square of the round, from 0 to 25,000 microseconds
    // in round 5, so the kills land at different depths of the writing.
    for (int round = 0; round < 6; ++round) {
        SCOPED_TRACE(round);
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        // The child leaves only by _exit or by the kill, so it never returns into the test runner
        // that the fork copied.
        if (child == 0) {
            // Never outlive the test, whatever happens to it.
            ::prctl(PR_SET_PDEATHSIG, SIGKILL);
            // The death signal is armed only from the call above. A parent that died before it
            // sends nothing, and shows here as a parent id of 1.
            if (::getppid() == 1) ::_exit(4);
            ::close(ready[0]);
            Store store = Store::open(file_);
            for (int n = store.getInt("n") + 1;; ++n) {
                store.setInt("n", n);
                store.setFloat("half", static_cast<float>(n) / 2.0f);
                if (!store.isSaved()) ::_exit(2);
                // Sent once, after the first pair of the round is saved: the stored n equals
                // `saved` when the round starts, so the loop begins at saved + 1.
                if (n == saved + 1 && ::write(ready[1], "x", 1) != 1) ::_exit(3);
            }
        }
        ::close(ready[1]);
        char byte = 0;
        // The parent has closed its own write end, so a child that stops early gives an end of
        // file and a count of 0 here, and not an endless wait.
        const ssize_t got = ::read(ready[0], &byte, 1);
        ::close(ready[0]);
        ::usleep(static_cast<useconds_t>(1000 * round * round));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        // Checked only after the child is killed and waited for, so a failure here leaves no
        // process behind.
        ASSERT_EQ(got, 1) << "the writer stopped before its first save";
        // False when the child ended by itself, with 2 for a failed save, 3 for a failed signal or
        // 4 for a parent already gone.
        ASSERT_TRUE(WIFSIGNALED(status));

        std::string storeErr;
        Store store = openCapturing(storeErr);
        EXPECT_EQ(storeErr, "");
        const int n = store.getInt("n");
        // Strictly greater, because the byte was sent only after saved + 1 had reached the file.
        EXPECT_GT(n, saved);
        // The pair was written as two saves; the file holds the last one that completed.
        const float half = store.getFloat("half");
        // With n at 8, half is 4.0 when both saves were done, or 3.5 when the kill came after the
        // save of n and before that of half.
        EXPECT_TRUE(half == static_cast<float>(n) / 2.0f || half == static_cast<float>(n - 1) / 2.0f) << n;
        saved = n;
    }
}

TEST_F(StoreTest, FailedSaveKeepsTheOldFileReportsOnceAndRetries) {
    Store store = Store::open(file_);
    store.setInt("Level", 3);
    store.setFloat("score", 10.0f);
    // The exact bytes of the last good save, to show later that the failed ones did not touch the
    // file.
    const std::string good = readText(file_);

    // A folder in the way of the temporary file makes every save fail, as an unwritable folder would.
    const fs::path temp = folder_ / "store.json.tmp";
    // The inner folder keeps the one at the temporary path from being empty, so a plain remove
    // cannot clear it away and the saves go on failing.
    fs::create_directories(temp / "blocker");

    ::testing::internal::CaptureStderr();
    store.setInt("Level", 4);
    store.setInt("Level", 5);
    store.setFloat("score", 20.0f);
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find(file_.string()), std::string::npos) << err;
    EXPECT_NE(err.find("Is a directory"), std::string::npos) << err;
    // First and last occurrence at the same place: three failed writes give one message.
    EXPECT_EQ(err.find("cannot save"), err.rfind("cannot save")) << "reported more than once: " << err;

    EXPECT_FALSE(store.isSaved());
    EXPECT_EQ(store.getInt("Level"), 5);
    EXPECT_EQ(store.getFloat("score"), 20.0f);
    EXPECT_EQ(readText(file_), good);
    // The failed save must not clear away what it did not make.
    EXPECT_TRUE(fs::exists(temp / "blocker"));
    ::testing::internal::CaptureStderr();
    // flush still returns the failure, but adds no message: this run of failures has been
    // reported.
    EXPECT_FALSE(store.flush());
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    // A second store sees the 3 of the last good save, while the first one goes on with 5 in
    // memory.
    EXPECT_EQ(Store::open(file_).getInt("Level"), 3);

    // Once the way is clear, the next write saves everything, even a write of an unchanged value.
    fs::remove_all(temp);
    // Level is 5 already. After a good save such a write would save nothing, but here values are
    // still waiting, and the save takes the score along with it.
    store.setInt("Level", 5);
    EXPECT_TRUE(store.isSaved());
    Store reopened = Store::open(file_);
    EXPECT_EQ(reopened.getInt("Level"), 5);
    EXPECT_EQ(reopened.getFloat("score"), 20.0f);

    // A new failure after a good save is reported again.
    fs::create_directories(temp / "blocker");
    ::testing::internal::CaptureStderr();
    // The good save in between ended the earlier run of failures, so this one gets a message of
    // its own.
    store.setInt("Level", 6);
    EXPECT_NE(::testing::internal::GetCapturedStderr().find("cannot save"), std::string::npos);
}

TEST_F(StoreTest, FlushRetriesAFailedSave) {
    Store store = Store::open(file_);
    const fs::path temp = folder_ / "store.json.tmp";
    fs::create_directories(temp / "blocker");
    ::testing::internal::CaptureStderr();
    store.setInt("swipeControl", 1);
    ::testing::internal::GetCapturedStderr();
    // The first save of all failed, so no store file was made, not even an empty one.
    EXPECT_FALSE(fs::exists(file_));

    fs::remove_all(temp);
    // No value is set after the failure: flush alone must know that something is still unsaved.
    EXPECT_TRUE(store.flush());
    EXPECT_TRUE(store.isSaved());
    EXPECT_EQ(Store::open(file_).getInt("swipeControl"), 1);
}

TEST_F(StoreTest, FailedSaveIsMadeAtExitOnceTheDiskTakesItAgain) {
    const fs::path temp = folder_ / "store.json.tmp";
    {
        Store store = Store::open(file_);
        store.setInt("Level", 3);
        // Placed after the first good save, so the file holds Level 3 while the two writes below
        // wait in memory.
        fs::create_directories(temp / "blocker");
        ::testing::internal::CaptureStderr();
        store.setInt("Level", 4);
        store.setInt("RobotControllerTip", 1);
        const std::string err = ::testing::internal::GetCapturedStderr();
        EXPECT_NE(err.find("exit"), std::string::npos) << "the message says when it tries again: " << err;
        EXPECT_FALSE(store.isSaved());
        // Space comes back before the game ends, and no write comes after it.
        fs::remove_all(temp);
    }
    // No write or flush followed the failure, so the 4 can only come from the save made when the
    // first store was destroyed.
    Store reopened = Store::open(file_);
    EXPECT_EQ(reopened.getInt("Level"), 4);
    EXPECT_EQ(reopened.getInt("RobotControllerTip"), 1);
}

TEST_F(StoreTest, SaveThatFailsAtExitTooSaysWhatIsLost) {
    const fs::path temp = folder_ / "store.json.tmp";
    std::string err;
    {
        Store store = Store::open(file_);
        store.setInt("Level", 3);
        fs::create_directories(temp / "blocker");
        ::testing::internal::CaptureStderr();
        // The message of this first failure is captured and dropped, so that the next capture
        // holds only what the destructor writes.
        store.setInt("Level", 4);
        ::testing::internal::GetCapturedStderr();
        ::testing::internal::CaptureStderr();
    }
    // Read after the scope has closed, because the message comes from the destructor; ending the
    // capture inside would miss it.
    err = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("at exit"), std::string::npos) << err;
    EXPECT_NE(err.find("lost"), std::string::npos) << err;
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    fs::remove_all(temp);
    // The 4 is lost, as the message says, but the file still holds the last good save.
    EXPECT_EQ(Store::open(file_).getInt("Level"), 3);
}

TEST_F(StoreTest, ReplacingAStoreSavesWhatItHadNotSaved) {
    const fs::path temp = folder_ / "store.json.tmp";
    Store store = Store::open(file_);
    fs::create_directories(temp / "blocker");
    ::testing::internal::CaptureStderr();
    // This save fails, so the 6 exists only in memory and has to survive the moves below.
    store.setInt("Level", 6);
    ::testing::internal::GetCapturedStderr();
    fs::remove_all(temp);
    Store moved = std::move(store);
    // Moving hands the unsaved state over and saves nothing itself, although the way is clear
    // again by now.
    EXPECT_FALSE(moved.isSaved());
    // Assigning over a store saves what it still had to save. This one was moved from, so a file
    // appearing here would mean that it still took the 6 for its own.
    store = Store::inMemory();
    EXPECT_FALSE(fs::exists(file_)) << "a moved-from store has nothing to save";
    // Now the store being replaced does hold the unsaved 6, and must write it before it takes on
    // the new state.
    moved = Store::inMemory();
    EXPECT_EQ(Store::open(file_).getInt("Level"), 6);
}

// A browser host syncs its storage when this count moves: it must move for every save that
// reached the file, and only for those.
TEST_F(StoreTest, SaveCountFollowsTheSavesThatReachedTheFile) {
    Store store = Store::open(file_);
    // Opening a store is not a save.
    EXPECT_EQ(store.saveCount(), 0u);
    store.setInt("Level", 3);
    EXPECT_EQ(store.saveCount(), 1u);
    store.setInt("Level", 3);  // unchanged: nothing to save
    EXPECT_EQ(store.saveCount(), 1u);

    const fs::path temp = folder_ / "store.json.tmp";
    fs::create_directories(temp / "blocker");
    ::testing::internal::CaptureStderr();
    store.setInt("Level", 4);
    // Two attempts fail, one in setInt and one here, and neither may move the count.
    EXPECT_FALSE(store.flush());
    ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(store.saveCount(), 1u) << "a failed save counted";

    fs::remove_all(temp);
    EXPECT_TRUE(store.flush());
    // The waiting value reaches the file in one save, so the count goes from 1 to 2 however many
    // attempts failed before.
    EXPECT_EQ(store.saveCount(), 2u);
    Store moved = std::move(store);
    // The count travels with the move; starting again from 0 would look like a change to whoever
    // watches it.
    EXPECT_EQ(moved.saveCount(), 2u);
    EXPECT_EQ(Store::inMemory().saveCount(), 0u);
    Store memory = Store::inMemory();
    memory.setInt("Level", 1);
    // A write in memory reaches no file, so it does not count.
    EXPECT_EQ(memory.saveCount(), 0u);
}

TEST_F(StoreTest, MissingFolderIsCreatedOnTheNextWrite) {
    // Two folder levels are missing when the store opens, and the first save has to make both.
    file_ = folder_ / "a" / "b" / "store.json";
    Store store = Store::open(file_);
    store.setInt("Level", 2);
    // Takes the saved file away along with its folders, while the store is open.
    fs::remove_all(folder_ / "a");
    store.setInt("setConsent", 1);
    EXPECT_TRUE(store.isSaved());
    Store reopened = Store::open(file_);
    // Level was set before the folders went, and is back: a save writes all values held in memory,
    // not just the changed one.
    EXPECT_EQ(reopened.getInt("Level"), 2);
    EXPECT_EQ(reopened.getInt("setConsent"), 1);
}

TEST_F(StoreTest, FolderThatCannotBeCreatedFailsTheSaveButKeepsTheValue) {
    // A plain file where a folder is needed stops its creation for any user, a privileged one too,
    // so this test needs no permission changes.
    writeText(folder_ / "plain", "a file, not a folder");
    file_ = folder_ / "plain" / "store.json";
    Store store = Store::open(file_);
    int calls = 0;
    store.setWriteObserver([&](const std::string&, const json&) { ++calls; });
    ::testing::internal::CaptureStderr();
    store.setInt("Level", 2);
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find(file_.string()), std::string::npos) << err;
    EXPECT_EQ(store.getInt("Level"), 2);
    EXPECT_FALSE(store.isSaved());
    // The observer follows writes and not saves: it is told of a value that stays in memory only.
    EXPECT_EQ(calls, 1);
}

// Every file in `folder` and below, by its path relative to `folder`, with its bytes.
std::map<std::string, std::string> snapshot(const fs::path& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        const std::string rel = entry.path().lexically_relative(folder).string();
        // Asked first, because the regular-file test follows links, and a link that leads to
        // itself has no end to reach.
        if (entry.is_symlink()) {
            files[rel] = "-> " + fs::read_symlink(entry.path()).string();
        } else if (entry.is_regular_file()) {
            // A file without read permission gives an empty text here, so the snapshot vouches
            // only for its name; its bytes need a check of their own.
            files[rel] = readText(entry.path());
        } else {
            // Folders are entered too, so that an added or removed empty one shows in the
            // comparison.
            files[rel] = "(folder)";
        }
    }
    return files;
}

struct CorruptCase {
    const char* name;
    std::string bytes;
    const char* problem;  // a part of the stderr line that says what is wrong
};

// Each case must end the same way: one line on stderr, the bytes moved aside unchanged, an empty
// store, and a save that works afterwards.
TEST_F(StoreTest, DamagedFileIsKeptAsideBesideOlderOnesAndTheGameGoesOnEmpty) {
    const std::vector<CorruptCase> cases = {
        {"empty", "", "not valid JSON"},
        {"not JSON", "hello", "not valid JSON"},
        {"truncated", R"({"version": 1, "ints": {"Level": 3}, "flo)", "not valid JSON"},
        {"bad UTF-8", "{\"version\": 1, \"ints\": {\"\xff\": 3}, \"floats\": {}}", "not valid JSON"},
        {"nested 48,000 deep", R"({"version": 1, "ints": {"Level": 3}, "floats": {}, "x": )" +
                                   std::string(48000, '[') + std::string(48000, ']') + "}",
         "nests deeper than"},
        {"array", "[1, 2]", "top level is an array, expected an object"},
        {"no version", R"({"ints": {}, "floats": {}})", "no \"version\""},
        {"other version", R"({"version": 2, "ints": {}, "floats": {}})", "version 2"},
        {"ints not an object", R"({"version": 1, "ints": [3], "floats": {}})", "\"ints\" is an array"},
        {"no floats", R"({"version": 1, "ints": {"Level": 3}})", "no \"floats\""},
        {"number beyond a double", R"({"version": 1, "ints": {}, "floats": {"score": 1e999}})",
         "number overflow"},
    };
    // The first name is taken by an older damaged file, so the new one has to go to ".1" and leave
    // the older alone.
    const fs::path older = folder_ / "store.json.corrupt";
    const fs::path aside = folder_ / "store.json.corrupt.1";
    for (const CorruptCase& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(file_);
        // Without this the copy of the case before would push the next one to ".2".
        fs::remove(aside);
        writeText(older, "an older damaged file, kept");
        writeText(file_, c.bytes);

        std::string err;
        Store store = openCapturing(err);
        EXPECT_NE(err.find(file_.string()), std::string::npos) << err;
        EXPECT_NE(err.find("is corrupt"), std::string::npos) << err;
        EXPECT_NE(err.find(c.problem), std::string::npos) << err;
        EXPECT_NE(err.find(aside.string()), std::string::npos) << err;
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
        EXPECT_TRUE(store.toJson().empty());
        // The damaged file is moved and not copied, which leaves its place free for the next save.
        EXPECT_FALSE(fs::exists(file_));
        EXPECT_EQ(readText(aside), c.bytes);
        EXPECT_EQ(readText(older), "an older damaged file, kept");

        store.setInt("Level", 2);
        std::string reopenedErr;
        Store reopened = openCapturing(reopenedErr);
        EXPECT_EQ(reopenedErr, "");
        // The new file is built from an empty store: nothing is salvaged from the damaged one, not
        // even the readable Level of the truncated case.
        EXPECT_EQ(reopened.toJson(), json::parse(R"({"Level": 2})"));
        EXPECT_EQ(readText(aside), c.bytes);
    }
}

TEST_F(StoreTest, EachDamagedFileGetsItsOwnName) {
    // None of these words is valid JSON, so each file counts as damaged.
    const std::vector<std::string> damaged = {"first", "second", "third"};
    for (const std::string& bytes : damaged) {
        writeText(file_, bytes);
        std::string err;
        Store store = openCapturing(err);
        // Puts a good file back in place, which the next round writes over with its damaged text.
        store.setInt("Level", 2);
    }
    // The names go in order of arrival: the first without a number, then ".1" and ".2".
    EXPECT_EQ(readText(folder_ / "store.json.corrupt"), "first");
    EXPECT_EQ(readText(folder_ / "store.json.corrupt.1"), "second");
    EXPECT_EQ(readText(folder_ / "store.json.corrupt.2"), "third");
    EXPECT_EQ(Store::open(file_).getInt("Level"), 2);
}

TEST_F(StoreTest, FileAboveTheSizeLimitIsDamaged) {
    {
        std::ofstream out(file_, std::ios::binary);
        // Valid JSON with a member the store ignores, so that nothing but the size can make the
        // file damaged.
        out << R"({"version": 1, "ints": {}, "floats": {}, "pad": ")";
        const std::string block(1 << 20, 'x');
        // Blocks are added until the padding alone is over the limit: a limit of 4 MiB would take
        // five blocks of 1 MiB.
        for (std::size_t done = 0; done <= kMaxContentFileBytes; done += block.size()) out << block;
        out << "\"}";
    }
    std::string err;
    Store store = openCapturing(err);
    EXPECT_NE(err.find("larger than"), std::string::npos) << err;
    EXPECT_TRUE(store.toJson().empty());
    EXPECT_TRUE(fs::exists(folder_ / "store.json.corrupt"));
    // The file could be moved aside, so the store is free to save again; it is held only when the
    // file has to stay where it is.
    EXPECT_FALSE(store.isHeld());
}

// One bad entry, placed under the key "bad" in a document whose other values are good.
struct WrongTypeCase {
    const char* name;
    const char* section;  // "ints" or "floats"
    const char* value;    // the JSON text stored under "bad"
    const char* problem;  // a part of the stderr line that says what is wrong
};

TEST_F(StoreTest, ValueOfTheWrongTypeReadsZeroAndTheOthersAreKept) {
    // The number cases sit just outside their ranges: 2147483648 is one above the largest int and
    // -2147483649 one below the smallest, while 3.4028236e38 is above the largest float, about
    // 3.4028235e38.
    const std::vector<WrongTypeCase> cases = {
        {"string for an int", "ints", R"("abc")", "ints.\"bad\" is a string, expected an integer"},
        {"float for an int", "ints", "7.5", "ints.\"bad\" is a float"},
        {"null for an int", "ints", "null", "ints.\"bad\" is null"},
        {"array for an int", "ints", "[1, 2]", "ints.\"bad\" is an array"},
        {"object for an int", "ints", R"({"a": 1})", "ints.\"bad\" is an object"},
        {"bool for an int", "ints", "true", "ints.\"bad\" is a boolean"},
        {"int too big", "ints", "2147483648", "out of the int range"},
        {"int too small", "ints", "-2147483649", "out of the int range"},
        {"string for a float", "floats", R"("1")", "floats.\"bad\" is a string"},
        {"null for a float", "floats", "null", "floats.\"bad\" is null"},
        {"float too big", "floats", "-1e39", "out of the float range"},
        {"float just past the largest", "floats", "3.4028236e38", "out of the float range"},
        {"key of both types", "floats", "1.0", "also in \"ints\""},
    };
    for (const WrongTypeCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the copy kept by the case before, so that this one gets the plain ".corrupt" name
        // again.
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        json doc = {{"version", 1},
                    {"ints", {{"Level", 7}, {"LionControllerTip", 1}, {"setConsent", 1}}},
                    {"floats", {{"score", 12.5}}}};
        // The int goes in here and the float 1.0 on the next line, so that both sections hold the
        // key.
        if (std::string(c.name) == "key of both types") doc["ints"]["bad"] = 4;
        doc[c.section]["bad"] = json::parse(c.value);
        const std::string bytes = doc.dump(2);
        writeText(file_, bytes);

        std::string err;
        Store store = openCapturing(err);
        EXPECT_NE(err.find(file_.string()), std::string::npos) << err;
        EXPECT_NE(err.find(c.problem), std::string::npos) << err;
        EXPECT_NE(err.find("read as 0"), std::string::npos) << err;
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
        EXPECT_EQ(store.getInt("Level"), 7);
        EXPECT_EQ(store.getInt("LionControllerTip"), 1);
        EXPECT_EQ(store.getInt("setConsent"), 1);
        EXPECT_EQ(store.getFloat("score"), 12.5f);
        const bool both = std::string(c.name) == "key of both types";
        // With the key in both sections the int is kept and the float dropped; in the other cases
        // the bad entry is dropped and reads as 0.
        EXPECT_EQ(store.getInt("bad"), both ? 4 : 0);
        EXPECT_EQ(store.getFloat("bad"), 0.0f);
        // Opening changes nothing on the disk.
        EXPECT_EQ(readText(file_), bytes);
        EXPECT_FALSE(fs::exists(folder_ / "store.json.corrupt"));

        // The first save keeps the file as it was, then writes the good values.
        ::testing::internal::CaptureStderr();
        // Saving writes only the values the store accepted, so the bad entry would be gone for
        // good without the copy made first.
        store.setInt("Level", 8);
        const std::string saveErr = ::testing::internal::GetCapturedStderr();
        EXPECT_NE(saveErr.find("store.json.corrupt"), std::string::npos) << saveErr;
        EXPECT_EQ(readText(folder_ / "store.json.corrupt"), bytes);
        EXPECT_TRUE(store.isSaved());

        std::string reopenedErr;
        Store reopened = openCapturing(reopenedErr);
        EXPECT_EQ(reopenedErr, "");
        // "bad" is left out of the new file and not written as 0, except for the int that was kept
        // when the key had both types.
        json expected = {{"Level", 8}, {"LionControllerTip", 1}, {"setConsent", 1}, {"score", 12.5}};
        if (both) expected["bad"] = 4;
        EXPECT_EQ(reopened.toJson(), expected);
    }
}

TEST_F(StoreTest, SeveralValuesOfTheWrongTypeAreReportedInOneLine) {
    // Three of the four values are bad, in both sections; only car2 is good.
    writeText(file_, R"({"version": 1, "ints": {"Level": "abc", "car2": 2, "swipeControl": null},
                         "floats": {"score": [1]}})");
    std::string err;
    Store store = openCapturing(err);
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    for (const char* key : {"Level", "swipeControl", "score"}) EXPECT_NE(err.find(key), std::string::npos) << err;
    // The bad keys are absent from the store, and not present with a value of 0.
    EXPECT_EQ(store.toJson(), json::parse(R"({"car2": 2})"));
}

TEST_F(StoreTest, FileThatCannotBeReadIsLeftAsItWasAndNeverWrittenOver) {
    // `make` sets the folder up before the open, and `check` runs once the store is destroyed, for
    // what the snapshot cannot show.
    struct Unreadable {
        const char* name;
        std::function<void()> make;
        std::function<void()> check = [] {};  // after the store is gone
    };
    std::vector<Unreadable> cases = {
        // A folder where the file should be cannot be read, even by a privileged user.
        {"a folder in its place",
         [&] {
             // The folder has contents, so that losing or replacing it would show in the snapshot.
             fs::create_directories(file_ / "inside");
             writeText(file_ / "inside" / "progress", "kept");
         }},
        // Neither can a link that leads to itself.
        {"a link to itself", [&] { fs::create_symlink("store.json", file_); }},
    };
    // Good content, so that only the missing permission keeps the store from reading it.
    const std::string saved = R"({"version": 1, "ints": {"Level": 9}, "floats": {}})";
    if (::geteuid() != 0) {
        // A privileged user reads any file; the cases above stand in for it there.
        cases.push_back({"no read permission",
                         [&] {
                             writeText(file_, saved);
                             fs::permissions(file_, fs::perms::none);
                         },
                         [&] {
                             // Read permission has to come back before the bytes can be compared.
                             fs::permissions(file_, fs::perms::owner_read | fs::perms::owner_write);
                             EXPECT_EQ(readText(file_), saved);
                         }});
    }
    for (const Unreadable& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        c.make();
        // Taken before the open, so it covers the whole life of the store, its destructor
        // included.
        const auto before = snapshot(folder_);
        {
            std::string err;
            Store store = openCapturing(err);
            EXPECT_NE(err.find(file_.string()), std::string::npos) << err;
            EXPECT_NE(err.find("cannot be read"), std::string::npos) << err;
            EXPECT_NE(err.find("kept in memory only"), std::string::npos) << err;
            EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
            // A held store never writes its file: what it could not read may be good progress.
            EXPECT_TRUE(store.isHeld());

            // The run goes on with the values it sets, in memory, and says nothing more about it.
            ::testing::internal::CaptureStderr();
            store.setInt("Level", 2);
            store.setFloat("score", 3.5f);
            // False because nothing reaches the disk, yet silent, since the line at opening
            // already said that values stay in memory.
            EXPECT_FALSE(store.flush());
            EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
            EXPECT_EQ(store.getInt("Level"), 2);
            EXPECT_EQ(store.getFloat("score"), 3.5f);
            EXPECT_FALSE(store.isSaved());
            ::testing::internal::CaptureStderr();
        }
        // Nor at exit.
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
        // Equal snapshots also rule out new names: no temporary file and no ".corrupt" copy was
        // made.
        EXPECT_EQ(snapshot(folder_), before);
        c.check();
    }
}

TEST_F(StoreTest, DamagedFileThatCannotBeMovedAsideIsNotWrittenOver) {
    // Every name beside it is taken: nothing may replace the damaged file.
    writeText(file_, "damaged");
    writeText(folder_ / "store.json.corrupt", "old");
    // These are 999 numbered names, which with the bare one make 1000 taken names.
    for (int n = 1; n < 1000; ++n) writeText(folder_ / ("store.json.corrupt." + std::to_string(n)), "old");
    std::string err;
    {
        Store store = openCapturing(err);
        EXPECT_TRUE(store.isHeld());
        // Tries a save, and the end of the scope gives the store another chance to write; neither
        // may touch the damaged file.
        store.setInt("Level", 2);
    }
    EXPECT_NE(err.find("cannot be kept aside"), std::string::npos) << err;
    EXPECT_EQ(readText(file_), "damaged");
}

TEST_F(StoreTest, GoodHandWrittenFileKeepsEveryKey) {
    writeText(file_, R"({
        "version": 1,
        "comment": "members other than the three are ignored",
        "ints": {"Level": 7, "low": -2147483648, "high": 2147483647, "selectedlevel3": 3},
        "floats": {"score": 500, "tiny": -1e-45, "half": 0.5}
    })");
    std::string storeErr;
    Store store = openCapturing(storeErr);
    EXPECT_EQ(storeErr, "");
    // Four ints and three floats; "version" and "comment" are not values.
    EXPECT_EQ(store.toJson().size(), 7u);
    EXPECT_EQ(store.getInt("Level"), 7);
    EXPECT_EQ(store.getInt("low"), std::numeric_limits<int>::min());
    EXPECT_EQ(store.getInt("high"), std::numeric_limits<int>::max());
    EXPECT_EQ(store.getInt("selectedlevel3"), 3);
    // The file says 500 with no decimal point: a JSON integer is accepted among the floats.
    EXPECT_EQ(store.getFloat("score"), 500.0f);
    // -1e-45 is no exact float. Its nearest neighbours are 0 and about -1.4e-45, the smallest
    // subnormal, and the second is closer.
    EXPECT_EQ(store.getFloat("tiny"), -std::numeric_limits<float>::denorm_min());
    EXPECT_EQ(store.getFloat("half"), 0.5f);
    EXPECT_EQ(store.getInt("score"), 0);
}

TEST_F(StoreTest, ObserverSeesEveryWriteAfterItHappened) {
    Store store = Store::open(file_);
    std::vector<std::pair<std::string, json>> seen;
    store.setWriteObserver([&](const std::string& key, const json& value) {
        // The write is done when the observer runs.
        EXPECT_TRUE(store.hasKey(key));
        seen.emplace_back(key, value);
    });
    store.setInt("Level", 3);
    // The same value again causes no save, but it is still a write, so the observer hears of it:
    // four writes give four entries.
    store.setInt("Level", 3);
    store.setFloat("score", 12.9f);
    // The key changes type here, and the observer must get the new integer and not the earlier
    // float.
    store.setInt("score", 1);

    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen[0].first, "Level");
    EXPECT_EQ(seen[0].second, 3);
    EXPECT_TRUE(seen[0].second.is_number_integer());
    EXPECT_EQ(seen[1].second, 3);
    EXPECT_EQ(seen[2].first, "score");
    EXPECT_TRUE(seen[2].second.is_number_float());
    // The observer gets the short decimal that the file would hold, not 12.899999618530273.
    EXPECT_EQ(seen[2].second.dump(), "12.9");
    EXPECT_TRUE(seen[3].second.is_number_integer());

    // A null observer switches the calls off, so the write below adds no fifth entry.
    store.setWriteObserver(nullptr);
    store.setInt("Level", 4);
    EXPECT_EQ(seen.size(), 4u);
}

TEST_F(StoreTest, NonFiniteFloatIsRefusedAndTheFileStaysGood) {
    Store store = Store::open(file_);
    store.setFloat("score", 4.0f);
    int calls = 0;
    store.setWriteObserver([&](const std::string&, const json&) { ++calls; });
    // JSON has no NaN or infinity. The library writes them as null, which would read back as a
    // value of the wrong type, so they have to be stopped before the save.
    for (float bad : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                      -std::numeric_limits<float>::infinity()}) {
        ::testing::internal::CaptureStderr();
        store.setFloat("score", bad);
        EXPECT_NE(::testing::internal::GetCapturedStderr().find("\"score\""), std::string::npos);
    }
    // A refused value is not a write, so the observer hears nothing.
    EXPECT_EQ(calls, 0);
    // The refusal keeps the value before it, and does not reset the key to 0.
    EXPECT_EQ(store.getFloat("score"), 4.0f);
    std::string reopenedErr;
    Store reopened = openCapturing(reopenedErr);
    EXPECT_EQ(reopenedErr, "");
    EXPECT_EQ(reopened.getFloat("score"), 4.0f);
}

}  // namespace
}  // namespace mc
