# Everything builds under build/. The first target of each line installs what it needs itself.
BUILD_DIR   ?= build/release
JOBS        ?= $(shell nproc)
CLI         := $(BUILD_DIR)/bin/ostravel-cli
STANDALONE  := $(BUILD_DIR)/Ostravel_artefacts/Release/Standalone/Ostravel
DEMO_INPUT  := assets/demo_di.wav
DEMO_OUTPUT := build/demo/demo_through_ostravel.wav

# JUCE comes from the archive beside the checkout where there is one, else the build fetches it.
JUCE_ARCHIVE ?= $(abspath ../shared/vendor/JUCE-7.0.12-upstream-trimmed.tar.xz)
JUCE_FLAGS   := $(if $(wildcard $(JUCE_ARCHIVE)),-DOSTRAVEL_JUCE_ARCHIVE=$(JUCE_ARCHIVE))

FUZZ_DIR     := build/fuzz
FUZZ_SECONDS ?= 120

# Installing: for the current user by default, for everyone under PREFIX (e.g. /usr/local);
# DESTDIR stages either elsewhere.
PREFIX      ?=
PACKAGE_DIR := build/package

.PHONY: all deps configure build test test-tsan demo app bench fuzz install uninstall package

all: build

deps:
	./scripts/install-deps.sh

configure: deps
	cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=Release $(JUCE_FLAGS)

build: configure
	cmake --build $(BUILD_DIR) -j $(JOBS)

test: build
	ctest --test-dir $(BUILD_DIR) --output-on-failure -j $(JOBS)

# The cabinet loader's tests under ThreadSanitizer, in their own build.
TSAN_DIR    := build/tsan
TSAN_TESTS  := DualIRLoader.*:IRLoaderWorker.*:*PartitionedConvolver*:StockCabinet.*

test-tsan: deps
	cmake -S . -B $(TSAN_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DOSTRAVEL_TSAN=ON -DOSTRAVEL_BENCHMARKS=OFF $(JUCE_FLAGS)
	cmake --build $(TSAN_DIR) -j $(JOBS) --target ostravel_tests
	TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1" $(TSAN_DIR)/bin/ostravel_tests --gtest_filter='$(TSAN_TESTS)'

demo: build
	@mkdir -p $(dir $(DEMO_OUTPUT))
	$(CLI) render $(DEMO_INPUT) $(DEMO_OUTPUT) --bits 32f
	@echo "Rendered $(DEMO_INPUT) through Ostravel: $(abspath $(DEMO_OUTPUT))"

app: build
	$(STANDALONE)

bench: build
	$(BUILD_DIR)/bin/ostravel_bench

# Fuzzes the state restore for a bounded time; inputs that crash it land in tests/fuzz/regressions,
# which the test suite replays.
fuzz: deps
	CC=clang CXX=clang++ cmake -S . -B $(FUZZ_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DOSTRAVEL_FUZZ=ON -DOSTRAVEL_BENCHMARKS=OFF $(JUCE_FLAGS)
	cmake --build $(FUZZ_DIR) -j $(JOBS) --target ostravel_state_fuzzer
	@mkdir -p $(FUZZ_DIR)/corpus
	$(FUZZ_DIR)/bin/ostravel_state_fuzzer -max_total_time=$(FUZZ_SECONDS) -max_len=65536 -timeout=10 \
		-artifact_prefix=tests/fuzz/regressions/ $(FUZZ_DIR)/corpus tests/fuzz/corpus

install: build
	DESTDIR="$(DESTDIR)" cmake -D BUILD_DIR=$(BUILD_DIR) -D PREFIX="$(PREFIX)" -P packaging/Install.cmake

uninstall:
	DESTDIR="$(DESTDIR)" cmake -D PREFIX="$(PREFIX)" -P packaging/Uninstall.cmake

# The Debian package, ostravel_<version>_amd64.deb in build/package.
package: build
	cpack --config $(BUILD_DIR)/CPackConfig.cmake -B $(PACKAGE_DIR)
