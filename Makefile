# Everything builds under build/. The first target of each line installs what it needs itself.
BUILD_DIR   ?= build/release
JOBS        ?= $(shell nproc)
CLI         := $(BUILD_DIR)/bin/ostravel-cli
STANDALONE  := $(BUILD_DIR)/Ostravel_artefacts/Release/Standalone/Ostravel
DEMO_INPUT  := assets/demo_di.wav
DEMO_OUTPUT := build/demo/demo_through_ostravel.wav

.PHONY: all deps configure build test demo app bench

all: build

deps:
	./scripts/install-deps.sh

configure: deps
	cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=Release

build: configure
	cmake --build $(BUILD_DIR) -j $(JOBS)

test: build
	ctest --test-dir $(BUILD_DIR) --output-on-failure -j $(JOBS)

demo: build
	@mkdir -p $(dir $(DEMO_OUTPUT))
	$(CLI) render $(DEMO_INPUT) $(DEMO_OUTPUT)
	@echo "Rendered $(DEMO_INPUT) through Ostravel: $(abspath $(DEMO_OUTPUT))"

app: build
	$(STANDALONE)

bench: build
	$(BUILD_DIR)/bin/ostravel_bench
