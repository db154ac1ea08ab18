# The two entry points: `make play` and `make test`. Both install what is missing first.
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE_FLAGS ?=
LAUNCHER := $(shell command -v ccache >/dev/null 2>&1 && echo -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)

FUZZ_SECONDS ?= 60

.PHONY: play test deps build build-asan bench fuzz clean

deps:
	@bash scripts/install-deps

build: deps
	@cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo $(LAUNCHER) $(CMAKE_FLAGS) >/dev/null
	@cmake --build build -j $(JOBS)

build-asan: deps
	@cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DMC_SANITIZE=ON $(LAUNCHER) $(CMAKE_FLAGS) >/dev/null
	@cmake --build build-asan -j $(JOBS)

# The game as a player meets it: the opening screen (build index 0), consent, the menus.
play: build
	./build/morphcity --scene 0

# Tests need no display, sound card or home folder.
TEST_ENV := SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy XDG_DATA_HOME=$(CURDIR)/build/test-xdg

test: build build-asan
	cd build && $(TEST_ENV) ctest --output-on-failure -j $(JOBS)
	cd build-asan && $(TEST_ENV) ctest --output-on-failure -j $(JOBS)

bench: build
	./build/bench/morphcity_bench

# Each reader of outside data under libFuzzer with the address and undefined-behaviour checks,
# FUZZ_SECONDS each (not part of `make test`); see fuzz/README.md.
fuzz: deps
	@cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang \
	  -DCMAKE_CXX_COMPILER=clang++ -DMC_FUZZ=ON $(LAUNCHER) $(CMAKE_FLAGS) >/dev/null
	@cmake --build build-fuzz -j $(JOBS) --target mc_fuzzers
	@bash fuzz/run $(FUZZ_SECONDS)

clean:
	rm -rf build build-asan build-fuzz
