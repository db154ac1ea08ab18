// The store against a bad day: a process killed at any point of its saves, a full disk and a
// folder that cannot be written. Each case runs in a child process (a kill, a private mount, a
// lowered file-size limit or another user), which reports what it saw through a pipe.
#include "platform/store/Store.h"
#include "platform/store/StoreFolderFixture.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <ostream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace mc {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// What a child process found wrong, one line each; empty when all was well.
class Findings {
public:
    void check(bool ok, const std::string& what) {
        if (!ok) text_ += what + "\n";
    }
    const std::string& text() const { return text_; }

private:
    std::string text_;
};

// Runs `body` in a child process and returns what it found (or why it did not finish).
std::string inChild(const std::function<void(Findings&)>& body) {
    int out[2];
    if (::pipe(out) != 0) return "no pipe";
    const pid_t child = ::fork();
    if (child < 0) return "no fork";
    if (child == 0) {
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        ::close(out[0]);
        Findings findings;
        body(findings);
        const std::string& text = findings.text();
        std::size_t done = 0;
        while (done < text.size()) {
            const ssize_t n = ::write(out[1], text.data() + done, text.size() - done);
            if (n <= 0) break;
            done += static_cast<std::size_t>(n);
        }
        ::_exit(0);
    }
    ::close(out[1]);
    std::string text;
    char buffer[512];
    for (ssize_t n; (n = ::read(out[0], buffer, sizeof buffer)) != 0;) {
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) break;
        text.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(out[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        text += "the child ended with status " + std::to_string(status) + "\n";
    return text;
}

// What is written to stderr while `action` runs, through a pipe (a file could meet the file-size
// limit or the full disk under test); a few lines at most.
std::string stderrOf(const std::function<void()>& action) {
    std::fflush(stderr);
    int lines[2];
    if (::pipe(lines) != 0) return "no pipe";
    const int saved = ::dup(2);
    ::dup2(lines[1], 2);
    ::close(lines[1]);
    action();
    std::fflush(stderr);
    ::dup2(saved, 2);
    ::close(saved);
    std::string text;
    char buffer[512];
    for (ssize_t n; (n = ::read(lines[0], buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<std::size_t>(n));
    ::close(lines[0]);
    return text;
}

long lineCount(const std::string& text) {
    return std::count(text.begin(), text.end(), '\n');
}

bool contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

using StoreDurabilityTest = StoreFolderFixture;

TEST_F(StoreDurabilityTest, AThousandKillsDuringSavesAlwaysLeaveTheOldOrTheNewValues) {
    {
        Store store = Store::open(file_);
        store.setInt("Level", 7);
        store.setFloat("score", 12.5f);
    }
    // The kill lands anywhere in the first few saves of the child: while it writes, syncs or
    // renames the temporary file, or between two saves. How long a save takes depends on the disk.
    auto saveMicros = [&] {
        Store probe = Store::open(folder_ / "probe.json");
        const auto start = std::chrono::steady_clock::now();
        for (int i = 1; i <= 20; ++i) probe.setInt("n", i);
        const auto spent = std::chrono::steady_clock::now() - start;
        return static_cast<int>(std::chrono::duration_cast<std::chrono::microseconds>(spent).count() / 20);
    }();
    fs::remove(folder_ / "probe.json");
    std::mt19937 random(20261223);
    std::uniform_int_distribution<int> delayMicros(0, std::max(4 * saveMicros, 200));
    constexpr int kKills = 1000;
    int lastN = 0;
    int midSave = 0;  // kills that left a temporary file behind
    for (int kill = 0; kill < kKills; ++kill) {
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::prctl(PR_SET_PDEATHSIG, SIGKILL);
            ::close(ready[0]);
            Store store = Store::open(file_);
            if (::write(ready[1], "x", 1) != 1) ::_exit(3);
            // The pair of the last save first: the one before may have been killed between the two.
            store.setFloat("half", static_cast<float>(store.getInt("n")) / 2.0f);
            for (int n = store.getInt("n") + 1;; ++n) {
                store.setInt("n", n);
                store.setFloat("half", static_cast<float>(n) / 2.0f);
                if (!store.isSaved()) ::_exit(2);
            }
        }
        ::close(ready[1]);
        char byte = 0;
        const ssize_t got = ::read(ready[0], &byte, 1);
        ::close(ready[0]);
        ::usleep(static_cast<useconds_t>(delayMicros(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_EQ(got, 1) << "kill " << kill << ": the writer did not open the store";
        ASSERT_TRUE(WIFSIGNALED(status)) << "kill " << kill << ": the writer stopped by itself, status " << status;
        if (fs::exists(folder_ / "store.json.tmp")) ++midSave;

        ::testing::internal::CaptureStderr();
        Store store = Store::open(file_);
        const std::string err = ::testing::internal::GetCapturedStderr();
        ASSERT_EQ(err, "") << "kill " << kill << " left a file the store complains of";
        const int n = store.getInt("n");
        const float half = store.getFloat("half");
        // Each set is one save: the file holds the pair after a whole number of saves.
        ASSERT_GE(n, lastN) << "kill " << kill << " lost saved values";
        ASSERT_TRUE(half == static_cast<float>(n) / 2.0f || half == static_cast<float>(n - 1) / 2.0f)
            << "kill " << kill << ": n " << n << ", half " << half;
        ASSERT_EQ(store.getInt("Level"), 7) << "kill " << kill;
        ASSERT_EQ(store.getFloat("score"), 12.5f) << "kill " << kill;
        lastN = n;
    }
    EXPECT_FALSE(fs::exists(folder_ / "store.json.corrupt"));
    EXPECT_GT(lastN, 0) << "no save ever completed before a kill";
    EXPECT_GT(midSave, 0) << "no kill landed inside a save";
}

// Makes `folder` a tiny file system of its own for this (child) process: a tmpfs in a private
// mount namespace, as root or in a user namespace. False when the system allows neither.
bool mountTinyDisk(const fs::path& folder) {
    const uid_t uid = ::geteuid();
    const gid_t gid = ::getegid();
    if (::unshare(CLONE_NEWNS) != 0) {
        if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) return false;
        // Keep this user's own id inside the namespace, so that files made there belong to it.
        std::ofstream("/proc/self/setgroups") << "deny";
        std::ofstream("/proc/self/uid_map") << uid << ' ' << uid << " 1";
        std::ofstream("/proc/self/gid_map") << gid << ' ' << gid << " 1";
    }
    // Nothing mounted here may reach the rest of the system.
    if (::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return false;
    return ::mount("none", folder.c_str(), "tmpfs", 0, "size=16k,mode=0755") == 0;
}

// Fills the file system of `folder` to the last byte; returns the filler's path.
fs::path fillDisk(const fs::path& folder) {
    const fs::path filler = folder / "filler";
    const int fd = ::open(filler.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    const std::string block(1024, 'x');
    for (int i = 0; i < 1 << 20; ++i) {
        if (::write(fd, block.data(), block.size()) < 0) break;
    }
    for (;;) {
        if (::write(fd, "x", 1) < 0) break;
    }
    ::close(fd);
    return filler;
}

// Where a full disk comes from: a tiny file system of its own, or a limit on the size of any file
// the process writes (which every system allows).
enum class FullDisk { TinyFileSystem, FileSizeLimit };

void PrintTo(FullDisk disk, std::ostream* out) {
    *out << (disk == FullDisk::TinyFileSystem ? "a tiny file system" : "a file-size limit");
}

class StoreFullDiskTest : public StoreDurabilityTest, public ::testing::WithParamInterface<FullDisk> {};

constexpr const char* kNoTinyDisk = "no private file system here\n";

TEST_P(StoreFullDiskTest, LosesNothingSavedAndIsReportedOnce) {
    const bool tmpfs = GetParam() == FullDisk::TinyFileSystem;
    const fs::path disk = folder_ / "disk";
    fs::create_directories(disk);
    const std::string found = inChild([&](Findings& f) {
        const fs::path file = disk / "store.json";
        if (tmpfs && !mountTinyDisk(disk)) {
            f.check(false, "no private file system here");
            return;
        }
        const std::string fullText = tmpfs ? "No space left on device" : "File too large";
        Store store = Store::open(file);
        store.setInt("Level", 3);
        store.setFloat("score", 10.0f);
        const std::string saved = readText(file);
        f.check(store.isSaved(), "the first saves failed");

        fs::path filler;
        if (tmpfs) {
            filler = fillDisk(disk);
        } else {
            // Below the size of the next save.
            ::signal(SIGXFSZ, SIG_IGN);
            const rlimit limit{16, RLIM_INFINITY};
            ::setrlimit(RLIMIT_FSIZE, &limit);
        }
        const std::string err = stderrOf([&] {
            store.setInt("Level", 4);
            store.setInt("Level", 5);
            store.setFloat("score", 20.0f);
            store.flush();
        });
        f.check(lineCount(err) == 1, "a full disk is reported once, not " + std::to_string(lineCount(err)) +
                                         " times: " + err);
        f.check(contains(err, file.string()) && contains(err, fullText) && contains(err, "values stay in memory"),
                "the report names the file and the cause: " + err);
        f.check(!store.isSaved(), "a failed save counts as saved");
        f.check(store.getInt("Level") == 5 && store.getFloat("score") == 20.0f, "the run lost its own values");
        f.check(readText(file) == saved, "the saved file changed: " + readText(file));
        f.check(!fs::exists(disk / "store.json.tmp"), "a partial temporary file is left behind");
        const std::string reopenErr = stderrOf([&] {
            Store other = Store::open(file);
            f.check(other.getInt("Level") == 3 && other.getFloat("score") == 10.0f, "saved values are lost");
        });
        f.check(reopenErr.empty(), "the file left is damaged: " + reopenErr);

        // Room again: the next flush saves everything.
        if (tmpfs) {
            fs::remove(filler);
        } else {
            const rlimit limit{RLIM_INFINITY, RLIM_INFINITY};
            ::setrlimit(RLIMIT_FSIZE, &limit);
        }
        f.check(store.flush(), "the flush after space came back failed");
        Store reopened = Store::open(file);
        f.check(reopened.getInt("Level") == 5 && reopened.getFloat("score") == 20.0f,
                "the values were not saved once there was room");
    });
    if (found == kNoTinyDisk) GTEST_SKIP() << "this system gives no private mount namespace";
    EXPECT_EQ(found, "");
}

INSTANTIATE_TEST_SUITE_P(Disks, StoreFullDiskTest, ::testing::Values(FullDisk::TinyFileSystem, FullDisk::FileSizeLimit),
                         [](const auto& info) {
                             return std::string(info.param == FullDisk::TinyFileSystem ? "TinyFileSystem" : "FileSizeLimit");
                         });


TEST_F(StoreDurabilityTest, AFolderThatCannotBeWrittenLosesNothingSavedAndIsReportedOnce) {
    {
        Store store = Store::open(file_);
        store.setInt("Level", 3);
        store.setFloat("score", 10.0f);
    }
    const std::string saved = readText(file_);
    const std::string found = inChild([&](Findings& f) {
        // A privileged user writes into any folder: it becomes an ordinary one first.
        if (::geteuid() == 0) {
            fs::permissions(file_, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
            if (::setgid(65534) != 0 || ::setuid(65534) != 0) {
                f.check(false, "cannot become an ordinary user");
                return;
            }
        } else {
            fs::permissions(folder_, fs::perms::owner_read | fs::perms::owner_exec);
        }
        std::string openErr;
        std::string err;
        std::optional<Store> store;
        openErr = stderrOf([&] { store.emplace(Store::open(file_)); });
        f.check(!store->isHeld() && store->getInt("Level") == 3, "the saved values were not read");
        err = stderrOf([&] {
            store->setInt("Level", 4);
            store->setFloat("score", 20.0f);
            store->setInt("Level", 5);
            f.check(!store->flush(), "a flush into a folder that cannot be written succeeded");
        });
        f.check(store->getInt("Level") == 5, "the run lost its own values");
        const std::string exitErr = stderrOf([&] { store.reset(); });
        f.check(openErr.empty(), "opening a readable file reported: " + openErr);
        f.check(lineCount(err) == 1, "the failing saves are reported once, not " + std::to_string(lineCount(err)) +
                                         " times: " + err);
        f.check(contains(err, file_.string()) && contains(err, "Permission denied"),
                "the report names the file and the cause: " + err);
        f.check(lineCount(exitErr) == 1 && contains(exitErr, "at exit") && contains(exitErr, "lost"),
                "the exit says once what is lost: " + exitErr);
        f.check(readText(file_) == saved, "the saved file changed");
    });
    EXPECT_EQ(found, "");
    EXPECT_EQ(readText(file_), saved);
    std::vector<fs::path> left;
    for (const auto& entry : fs::directory_iterator(folder_)) left.push_back(entry.path());
    EXPECT_EQ(left, std::vector<fs::path>{file_}) << "the failed saves left files behind";
}

}  // namespace
}  // namespace mc
