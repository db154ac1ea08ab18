#pragma once
// What every fuzz target shares: the input as text, the input served as the content files a
// reader opens, and a check that stops the run loudly.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/core/ContentFile.h"

namespace mc::fuzz {

/// The fuzzer's bytes as text (not necessarily UTF-8 or JSON).
inline std::string_view text(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

/// While it lives, every content file the game reads holds the fuzzer's bytes; the plain file
/// reader comes back with its end.
class ServedAsContent {
public:
    ServedAsContent(const std::uint8_t* data, std::size_t size) : bytes_(text(data, size)) {
        setContentReader([this](const std::string&) -> Result<std::string> { return bytes_; });
    }
    ~ServedAsContent() { setContentReader({}); }
    ServedAsContent(const ServedAsContent&) = delete;
    ServedAsContent& operator=(const ServedAsContent&) = delete;

private:
    std::string bytes_;
};

/// Aborts with `what` when `ok` is false, so that libFuzzer keeps the input as a crash.
inline void require(bool ok, const std::string& what) {
    if (ok) return;
    std::fprintf(stderr, "fuzz check failed: %s\n", what.c_str());
    std::abort();
}

}  // namespace mc::fuzz
