// The sounds listed in content/sounds/sounds.json: each file is there, is the WAV the mixer expects
// and lasts as long as the list says; loops repeat without a click.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace mc {
namespace {

namespace fs = std::filesystem;

// Checks the sound files byte by byte with a small WAV reader of its own. soundList() parses the
// list, and readWav() turns a listed file into its format fields and samples, or into an error
// text that the tests assert to be empty. The first test holds the list's entries to their form;
// the later ones read "loop" with a default and skip entries that lack it, so they lean on that
// check.
const fs::path kSounds = fs::path(MC_CONTENT_DIR) / "sounds";

// Binary mode keeps the bytes as they are. A file that cannot be opened gives an empty vector,
// which readWav() then rejects for lacking its RIFF tag.
std::vector<unsigned char> readBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Lowest byte first: the bytes 22 56 00 00 in hex give 0x5622, which is 22050. The caller has to
// make sure that four bytes are there. The top byte is widened before its shift, because a value
// of 128 or more would not fit a signed int.
std::uint32_t le32(const std::vector<unsigned char>& b, std::size_t at) {
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<std::uint32_t>(b[at + 3]) << 24);
}
std::uint16_t le16(const std::vector<unsigned char>& b, std::size_t at) {
    return static_cast<std::uint16_t>(b[at] | (b[at + 1] << 8));
}
bool tagAt(const std::vector<unsigned char>& b, std::size_t at, const char* tag) {
    // The length test comes first and guards the comparison. Exactly four characters are compared,
    // so short tags need their padding space, as in "fmt ".
    return b.size() >= at + 4 && std::equal(tag, tag + 4, b.begin() + static_cast<std::ptrdiff_t>(at));
}

// The parts of a WAV file that matter here; `error` says what is wrong with it.
struct Wav {
    std::string error;
    std::uint16_t format = 0, channels = 0, bits = 0;
    std::uint32_t rate = 0;
    std::vector<std::int16_t> samples;
};

Wav readWav(const fs::path& file) {
    Wav w;
    const auto fail = [&w](const char* why) {
        w.error = why;
        return w;
    };
    const auto b = readBytes(file);
    if (!tagAt(b, 0, "RIFF") || !tagAt(b, 8, "WAVE")) return fail("not a RIFF WAVE file");
    // The RIFF size leaves out the first 8 bytes: a file of 1044 bytes states 1036. The WAVE check
    // above has already shown that there are at least 12 bytes to read.
    if (le32(b, 4) + 8 != b.size()) return fail("RIFF size does not match the file");
    bool fmt = false;
    // Chunks start after the 12-byte header, each with a 4-byte tag and a 4-byte size. Unknown
    // ones are stepped over.
    for (std::size_t at = 12; at + 8 <= b.size();) {
        const std::uint32_t size = le32(b, at + 4);
        if (at + 8 + size > b.size()) return fail("a chunk runs past the end");
        // The last field read ends 16 bytes into the chunk's content, so a shorter one is not
        // accepted as a format.
        if (tagAt(b, at, "fmt ") && size >= 16) {
            fmt = true;
            w.format = le16(b, at + 8);
            w.channels = le16(b, at + 10);
            w.rate = le32(b, at + 12);
            w.bits = le16(b, at + 22);
        } else if (tagAt(b, at, "data")) {
            if (!fmt) return fail("data before fmt");
            // Two bytes per sample; an odd last byte is left out. The cast restores the sign, so
            // FF FF becomes -1.
            for (std::size_t i = 0; i + 1 < size; i += 2)
                w.samples.push_back(static_cast<std::int16_t>(le16(b, at + 8 + i)));
            return w;
        }
        // Chunks are padded to an even length: a size of 7 moves on by 8 + 7 + 1 = 16 bytes.
        at += 8 + size + (size & 1);
    }
    return fail("no data chunk");
}

nlohmann::json soundList() {
    std::ifstream in(kSounds / "sounds.json");
    // With exceptions turned off, a missing or malformed file yields a discarded value, which is
    // not an object and so fails the callers' first assertion.
    return nlohmann::json::parse(in, nullptr, false);
}

TEST(ContentSounds, EveryListedFileIsAMonoWavOfTheStatedLength) {
    const auto list = soundList();
    ASSERT_TRUE(list.is_object()) << "sounds.json is not a JSON object";
    for (const auto& [name, entry] : list.items()) {
        ASSERT_TRUE(entry.is_object() && entry.contains("file") && entry["file"].is_string()) << name;
        ASSERT_TRUE(entry.contains("length") && entry["length"].is_number()) << name;
        ASSERT_TRUE(entry.contains("loop") && entry["loop"].is_boolean()) << name;
        const std::string file = entry["file"].get<std::string>();
        // A name with a folder in it, such as "sub/a.wav", differs from its bare file name and
        // fails.
        EXPECT_EQ(fs::path(file).filename().string(), file)
            << name << ": the file must lie in content/sounds";
        const fs::path path = kSounds / file;
        ASSERT_TRUE(fs::is_regular_file(path)) << name << ": " << path << " is missing";
        // At 44100 bytes a second this leaves room for about 2.3 seconds of sound.
        EXPECT_LT(fs::file_size(path), 100u * 1024u) << name << " is too big for the download";

        const Wav w = readWav(path);
        ASSERT_TRUE(w.error.empty()) << name << ": " << w.error;
        EXPECT_EQ(w.format, 1) << name << ": not PCM";
        EXPECT_EQ(w.channels, 1) << name;
        EXPECT_EQ(w.bits, 16) << name;
        EXPECT_EQ(w.rate, 22050u) << name;
        const double seconds = static_cast<double>(w.samples.size()) / 22050.0;
        const double stated = entry["length"].get<double>();
        EXPECT_GT(stated, 0.0) << name;
        // The tolerance is 5 percent: a stated 2 s accepts 1.9 to 2.1.
        EXPECT_NEAR(seconds, stated, 0.05 * stated) << name;
    }
}

TEST(ContentSounds, TheGameSoundsAreAllThere) {
    const auto list = soundList();
    ASSERT_TRUE(list.is_object());
    const std::vector<std::pair<std::string, bool>> required = {
        {"run", true},        {"sprint", true},     {"roar", false},  {"roar2", false}, {"shot", false},
        {"laser", false},     {"explosion", false}, {"throw", false}, {"hit", false},   {"click", false},
        {"transform", false}, {"engine", true},     {"wind", true},
    };
    for (const auto& [name, loop] : required) {
        ASSERT_TRUE(list.contains(name)) << name << " is not listed";
        // The default is the opposite of what is wanted, so an entry without the flag fails too.
        EXPECT_EQ(list[name].value("loop", !loop), loop) << name;
    }
}

TEST(ContentSounds, LoopsWrapNoHarderThanTheyMoveInside) {
    const auto list = soundList();
    ASSERT_TRUE(list.is_object());
    for (const auto& [name, entry] : list.items()) {
        if (!entry.value("loop", false)) continue;
        const Wav w = readWav(kSounds / entry.value("file", std::string()));
        ASSERT_TRUE(w.error.empty() && w.samples.size() > 2) << name;
        // The largest jump between neighbouring samples sets the scale, so a noisy loop may have a
        // larger seam than a smooth one.
        int steepest = 0;
        for (std::size_t i = 1; i < w.samples.size(); ++i)
            steepest = std::max(steepest, std::abs(w.samples[i] - w.samples[i - 1]));
        // On repeat the last sample is followed by the first, so this is the jump at the seam.
        // With a steepest step of 2000 it may be 500 at most.
        const int wrap = std::abs(w.samples.front() - w.samples.back());
        EXPECT_LE(wrap, steepest / 4) << name << " clicks where it loops";
    }
}

TEST(ContentSounds, OneShotsStartAndEndQuietly) {
    const auto list = soundList();
    ASSERT_TRUE(list.is_object());
    for (const auto& [name, entry] : list.items()) {
        if (entry.value("loop", true)) continue;
        const Wav w = readWav(kSounds / entry.value("file", std::string()));
        ASSERT_TRUE(w.error.empty() && !w.samples.empty()) << name;
        // 1000 is about 3 percent of the 16-bit full scale; a sound that began or broke off at a
        // higher level would click.
        EXPECT_LT(std::abs(w.samples.front()), 1000) << name;
        EXPECT_LT(std::abs(w.samples.back()), 1000) << name;
    }
}

}  // namespace
}  // namespace mc
