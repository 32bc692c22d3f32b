# The two commands of the README, and a few helpers.
BUILD ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE_FLAGS ?= -DCMAKE_BUILD_TYPE=RelWithDebInfo

.PHONY: run test bench screenshots deps build clean

run: build
	cd $(CURDIR) && ./$(BUILD)/quorix

test: build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

bench: BENCH_FLAGS = -DQUORIX_BENCH=ON
bench: DEPS_FLAGS = --bench
bench: build
	scripts/with-xvfb.sh ./$(BUILD)/bench/quorix_bench $(BENCH_ARGS)

screenshots: build
	scripts/screenshots.sh ./$(BUILD)/quorix docs

deps:
	scripts/install-deps.sh $(DEPS_FLAGS)

build: deps
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS) $(BENCH_FLAGS)
	cmake --build $(BUILD) -j $(JOBS)

clean:
	rm -rf $(BUILD)
