# The two entry points: `make play` and `make test`. Both install what is missing first.
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE_FLAGS ?=
LAUNCHER := $(shell command -v ccache >/dev/null 2>&1 && echo -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
# The browser page: `make web`, `make serve` (HOST=0.0.0.0 for a phone on the same network).
WEB_DIR := build-web
HOST ?= 127.0.0.1
PORT ?= 8080
# Emscripten's optimising link steps load their JavaScript helpers from Debian's node modules.
WEB_ENV := NODE_PATH=/usr/share/nodejs

FUZZ_SECONDS ?= 60

.PHONY: play test deps deps-web build build-asan bench fuzz clean web serve test-web playthroughs

deps:
	@bash scripts/install-deps

deps-web:
	@bash scripts/install-deps web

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
	@$(MAKE) --no-print-directory test-web

# Re-records the scripted player's playthroughs (tests/playthroughs) after a content change: each
# level alone from a first launch, then the whole game from the opening screen.
PLAYTHROUGH_LEVELS := 2 3 4 5 6 7 8 9 10 11

playthroughs: build
	@tmp=$$(mktemp -d); status=0; \
	for n in $(PLAYTHROUGH_LEVELS); do \
	  mkdir -p $$tmp/$$n; \
	  $(TEST_ENV) ./build/morphcity --autoplay --scene $$n --levels 1 --store $$tmp/$$n/store.json \
	    --record tests/playthroughs/level-$$(printf %02d $$n).jsonl --trace $$tmp/$$n/trace.jsonl || status=1; \
	done; \
	mkdir -p $$tmp/all; \
	$(TEST_ENV) ./build/morphcity --autoplay --store $$tmp/all/store.json \
	  --record tests/playthroughs/from-start.jsonl --trace $$tmp/all/trace.jsonl || status=1; \
	rm -rf $$tmp; exit $$status

# SDL2, SDL2_mixer and Bullet for the browser are built once into $(WEB_DIR)/libs and reused.
web: deps-web
	@JOBS=$(JOBS) bash scripts/build-web-libs $(WEB_DIR)/libs
	@$(WEB_ENV) emcmake cmake -S . -B $(WEB_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Release $(LAUNCHER) \
	  -DMC_WEB_LIBS=$(CURDIR)/$(WEB_DIR)/libs >/dev/null
	@$(WEB_ENV) cmake --build $(WEB_DIR) -j $(JOBS)

serve: web
	node scripts/serve-web.mjs --root $(WEB_DIR) --host $(HOST) --port $(PORT)

test-web: web
	bash scripts/test-web $(WEB_DIR)

bench: build
	./build/bench/morphcity_bench

# Each reader of outside data under libFuzzer with the address and undefined-behaviour checks,
# FUZZ_SECONDS each (not part of `make test`); see fuzz/README.md.
fuzz: deps
	@cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang \
	  -DCMAKE_CXX_COMPILER=clang++ -DMC_FUZZ=ON $(LAUNCHER) $(CMAKE_FLAGS) >/dev/null
	@cmake --build build-fuzz -j $(JOBS) --target mc_fuzzers
	@bash fuzz/run $(FUZZ_SECONDS)

# Keeps the browser libraries ($(WEB_DIR)/libs), which take minutes to build.
clean:
	rm -rf build build-asan build-fuzz
	@if [ -d $(WEB_DIR) ]; then find $(WEB_DIR) -mindepth 1 -maxdepth 1 ! -name libs ! -name npm -exec rm -rf {} +; fi
