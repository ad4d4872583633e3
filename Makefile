# The two commands of the README:
#   make play   installs what is missing, builds and starts the game
#   make test   installs what is missing, builds and runs every test
# Extra: make asan (tests under AddressSanitizer+UBSan), make bench, make format,
#        make fuzz (each fuzz target FUZZ_SECONDS, default 600, built with clang),
#        make install PREFIX=... (default /usr/local), make package (a .deb in build/release).

JOBS ?= $(shell nproc 2>/dev/null || echo 2)
PRESET ?= release
BUILD := build/$(PRESET)
ARGS ?=
FUZZ_SECONDS ?= 600
PREFIX ?= /usr/local

.PHONY: play test deps build asan bench format headless fuzz install package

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

fuzz: deps
	@FUZZ_SECONDS=$(FUZZ_SECONDS) JOBS=$(JOBS) ./fuzz/run.sh

format:
	@git ls-files '*.cpp' '*.h' | xargs clang-format -i
