#pragma once
// What every fuzz target shares: the input as text, and a check that stops the run loudly.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace mc::fuzz {

/// The fuzzer's bytes as text (not necessarily UTF-8 or JSON).
inline std::string_view text(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

/// Aborts with `what` when `ok` is false, so that libFuzzer keeps the input as a crash.
inline void require(bool ok, const std::string& what) {
    if (ok) return;
    std::fprintf(stderr, "fuzz check failed: %s\n", what.c_str());
    std::abort();
}

}  // namespace mc::fuzz
