# Everything builds under build/. The first target of each line installs what it needs itself.
BUILD_DIR   ?= build/release
JOBS        ?= $(shell nproc)
CLI         := $(BUILD_DIR)/bin/ostravel-cli
STANDALONE  := $(BUILD_DIR)/Ostravel_artefacts/Release/Standalone/Ostravel
DEMO_INPUT  := assets/demo_di.wav
DEMO_OUTPUT := build/demo/demo_through_ostravel.wav

# JUCE and clap-juce-extensions come from the archives beside the checkout where there are some,
# else the build fetches them.
VENDOR_DIR   ?= $(abspath ../shared/vendor)
JUCE_ARCHIVE ?= $(VENDOR_DIR)/JUCE-7.0.12-upstream-trimmed.tar.xz
CLAP_JUCE_EXTENSIONS_ARCHIVE ?= $(VENDOR_DIR)/clap-juce-extensions-51a9359-with-clap-1.2.x.tar.xz
VENDOR_FLAGS := $(if $(wildcard $(JUCE_ARCHIVE)),-DOSTRAVEL_JUCE_ARCHIVE=$(JUCE_ARCHIVE)) \
                $(if $(wildcard $(CLAP_JUCE_EXTENSIONS_ARCHIVE)),-DOSTRAVEL_CLAP_JUCE_EXTENSIONS_ARCHIVE=$(CLAP_JUCE_EXTENSIONS_ARCHIVE))

FUZZ_DIR     := build/fuzz
FUZZ_SECONDS ?= 120

# Installing: for the current user by default, for everyone under PREFIX (e.g. /usr/local);
# DESTDIR stages either elsewhere.
PREFIX      ?=
PACKAGE_DIR := build/package

.PHONY: all deps configure build test test-tsan demo app bench fuzz install uninstall package \
        deps-windows windows windows-installer windows-zip test-windows

all: build

deps:
	./scripts/install-deps.sh

configure: deps
	cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=Release $(VENDOR_FLAGS)

build: configure
	cmake --build $(BUILD_DIR) -j $(JOBS)

# The validators the tests run are built once per build folder, outside the plug-ins' build.
test: build
	cmake --build $(BUILD_DIR) -j $(JOBS) --target ostravel_test_tools
	ctest --test-dir $(BUILD_DIR) --output-on-failure -j $(JOBS)

# Windows x64, cross-built with MinGW-w64 and tested under Wine; the artefacts land in
# build/windows. ASIO is built only from the SDK a user names: OSTRAVEL_ASIO_SDK_DIR=/path/to/asiosdk.
WINDOWS_DIR       := build/windows
WINDOWS_BUILD_DIR := $(WINDOWS_DIR)/build
WINDOWS_ARTEFACTS := $(WINDOWS_BUILD_DIR)/Ostravel_artefacts/Release
ASIO_FLAGS        := $(if $(OSTRAVEL_ASIO_SDK_DIR),-DOSTRAVEL_ASIO_SDK_DIR=$(abspath $(OSTRAVEL_ASIO_SDK_DIR)))

deps-windows:
	./scripts/install-deps.sh windows

windows: deps-windows
	cmake -S . -B $(WINDOWS_BUILD_DIR) -DCMAKE_TOOLCHAIN_FILE=windows/MinGW-w64-x86_64.cmake -DCMAKE_BUILD_TYPE=Release \
		-DOSTRAVEL_LINUX_CLI=$(abspath $(CLI)) -DOSTRAVEL_WINDOWS_PACKAGE_DIR=$(abspath $(WINDOWS_DIR)) \
		$(VENDOR_FLAGS) $(ASIO_FLAGS)
	cmake --build $(WINDOWS_BUILD_DIR) -j $(JOBS)
	rm -rf $(WINDOWS_DIR)/Ostravel.vst3 "$(WINDOWS_DIR)/VST3 Presets"
	cp -r $(WINDOWS_ARTEFACTS)/VST3/Ostravel.vst3 $(WINDOWS_ARTEFACTS)/CLAP/Ostravel.clap \
		$(WINDOWS_ARTEFACTS)/Standalone/Ostravel.exe $(WINDOWS_BUILD_DIR)/bin/ostravel-cli.exe $(WINDOWS_DIR)/
	mkdir -p "$(WINDOWS_DIR)/VST3 Presets/Ostravel/Ostravel"
	cp $(WINDOWS_BUILD_DIR)/presets/vst3/*.vstpreset "$(WINDOWS_DIR)/VST3 Presets/Ostravel/Ostravel/"
	@echo "Windows x64 artefacts in $(abspath $(WINDOWS_DIR)): Ostravel.vst3, Ostravel.clap, Ostravel.exe, ostravel-cli.exe, VST3 Presets"

# The setup program and the portable zip, beside the artefacts: $(WINDOWS_DIR)/Ostravel-<version>-win64-setup.exe
# and $(WINDOWS_DIR)/Ostravel-<version>-win64.zip.
windows-installer: windows
	cmake --build $(WINDOWS_BUILD_DIR) -j $(JOBS) --target windows-installer

windows-zip: windows
	cmake --build $(WINDOWS_BUILD_DIR) -j $(JOBS) --target windows-zip

# The Linux tool is built first: the Windows one must render as it does. The installer's tests
# install the setup program into the test prefix.
test-windows: build windows-installer
	ctest --test-dir $(WINDOWS_BUILD_DIR) --output-on-failure -j $(JOBS)

# The cabinet loader's tests under ThreadSanitizer, in their own build.
TSAN_DIR    := build/tsan
TSAN_TESTS  := DualIRLoader.*:IRLoaderWorker.*:*PartitionedConvolver*:StockCabinet.*

test-tsan: deps
	cmake -S . -B $(TSAN_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DOSTRAVEL_TSAN=ON -DOSTRAVEL_BENCHMARKS=OFF $(VENDOR_FLAGS)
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
# which the test suite replays. Inputs may be long: deeply nested text needs hundreds of kilobytes.
fuzz: deps
	CC=clang CXX=clang++ cmake -S . -B $(FUZZ_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DOSTRAVEL_FUZZ=ON -DOSTRAVEL_BENCHMARKS=OFF $(VENDOR_FLAGS)
	cmake --build $(FUZZ_DIR) -j $(JOBS) --target ostravel_state_fuzzer
	@mkdir -p $(FUZZ_DIR)/corpus
	$(FUZZ_DIR)/bin/ostravel_state_fuzzer -max_total_time=$(FUZZ_SECONDS) -max_len=1048576 -timeout=10 \
		-artifact_prefix=tests/fuzz/regressions/ $(FUZZ_DIR)/corpus tests/fuzz/corpus

install: build
	DESTDIR="$(DESTDIR)" cmake -D BUILD_DIR=$(BUILD_DIR) -D PREFIX="$(PREFIX)" -P packaging/Install.cmake

uninstall:
	DESTDIR="$(DESTDIR)" cmake -D PREFIX="$(PREFIX)" -P packaging/Uninstall.cmake

# The Debian package, ostravel_<version>_amd64.deb in build/package.
package: build
	cpack --config $(BUILD_DIR)/CPackConfig.cmake -B $(PACKAGE_DIR)
