# The two commands a player or developer needs: `make play` and `make test`.
.PHONY: play test build bench sounds screenshots deps clean difficulty crash-test fuzz soak

JOBS ?= $(shell nproc)
# ctest runs the preset's 8 tests at once, or JOBS of them when JOBS is given.
CTEST_JOBS := $(if $(filter command line environment,$(origin JOBS)),-j $(JOBS),)

deps:
	@scripts/install-deps

build: deps
	cmake --preset release >/dev/null
	cmake --build --preset release -j $(JOBS)

play: build
	./build/release/app/ombrel

test: deps
	cmake --preset dev >/dev/null
	cmake --build --preset dev -j $(JOBS)
	ctest --preset dev $(CTEST_JOBS)

# Every benchmark five times; one JSON file and a short table in build/release/bench-results/.
bench: build
	@scripts/run-benchmarks build/release

# How hard each level is for a careful person: the human-model pilot, 20 seeds a level.
difficulty: build
	python3 tools/difficulty.py --seeds 20

# Every clip as a WAV in build/sounds, with a table of its measures.
sounds: build
	./build/release/tools/ombrel-sounds --out build/sounds

# The game in a browser: build/web/ (see README), its tests in headless Chromium, a local server.
.PHONY: web web-test web-serve
web:
	@JOBS=$(JOBS) scripts/build-web

web-test: web
	@scripts/web-test

web-serve: web
	@scripts/web-test --serve

# Every screen in English and Spanish, a level of each city and each boss fight mid-attack:
# PNGs and an index.html in build/screenshots.
screenshots: build
	./build/release/app/ombrel-screens build/screenshots
	@echo "open build/screenshots/index.html"

# The proof suite (see README, Reliability).
# The game and ombrel-save killed with SIGKILL while they save, KILLS times each; every file is
# checked after each kill.
KILLS ?= 1000
crash-test: build
	./build/release/proof/ombrel-crash-test --game build/release/app/ombrel --tool build/release/app/ombrel-save \
		--kills $(KILLS)

# libFuzzer targets (clang, installed here on first use) for the save load path and the texts
# loader, FUZZ_SECONDS each, from the seed corpus in tests/fuzz/.
FUZZ_SECONDS ?= 180
fuzz: deps
	@scripts/install-deps fuzz
	cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
		-DOMBREL_FUZZ=ON >/dev/null
	cmake --build build/fuzz -j $(JOBS) --target fuzz_save_load fuzz_texts
	@scripts/run-fuzz $(FUZZ_SECONDS)

# One process playing every level and boss in turn for SOAK_MINUTES, in the sanitized build.
SOAK_MINUTES ?= 10
soak: deps
	cmake --preset dev >/dev/null
	cmake --build --preset dev -j $(JOBS) --target ombrel-soak
	./build/dev/proof/ombrel-soak --minutes $(SOAK_MINUTES)

clean:
	rm -rf build
