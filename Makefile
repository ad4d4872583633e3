# The two commands of the README:
#   make play   installs what is missing, builds and starts the game
#   make test   installs what is missing, builds and runs every test
# Extra: make asan (tests under AddressSanitizer+UBSan), make bench, make format,
#        make fuzz (each fuzz target FUZZ_SECONDS, default 600, built with clang),
#        make install PREFIX=... (default /usr/local), make package (a .deb in build/release),
#        make durability (KILLS kill -9 runs, default 200), make soak (the bot under
#        ASan+UBSan and on the release build, SOAK_LEVELS levels, default 200).

JOBS ?= $(shell nproc 2>/dev/null || echo 2)
PRESET ?= release
BUILD := build/$(PRESET)
ARGS ?=
FUZZ_SECONDS ?= 600
PREFIX ?= /usr/local
KILLS ?= 200
SOAK_LEVELS ?= 200

.PHONY: play test deps build asan bench format headless fuzz install package durability soak

deps:
	@./scripts/install-deps.sh

build: deps
	@cmake --preset $(PRESET) >/dev/null
	@cmake --build $(BUILD) -j $(JOBS)

play: build
	./$(BUILD)/tarnvale $(ARGS)

headless: build
	./$(BUILD)/tarnvale --headless $(ARGS)

test: build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

asan:
	@$(MAKE) --no-print-directory test PRESET=asan

bench: build
	./$(BUILD)/bench/tarnvale_bench $(ARGS)

install: build
	cmake --install $(BUILD) --prefix $(PREFIX)

package: build
	cd $(BUILD) && cpack -G DEB

durability: build
	./$(BUILD)/tests/durability/durability_harness --game ./$(BUILD)/tarnvale --kills $(KILLS)

soak: build
	@cmake --preset asan >/dev/null
	@cmake --build build/asan -j $(JOBS) --target tarnvale
	SOAK_LEVELS=$(SOAK_LEVELS) ./tests/soak/soak.sh

fuzz: deps
	@FUZZ_SECONDS=$(FUZZ_SECONDS) JOBS=$(JOBS) ./fuzz/run.sh

format:
	@git ls-files '*.cpp' '*.h' | xargs clang-format -i
