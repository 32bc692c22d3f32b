# The two commands of the README, and a few helpers. BUILD and SDL3_BUILD may be
# relative to this folder or absolute.
BUILD ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE_FLAGS ?= -DCMAKE_BUILD_TYPE=RelWithDebInfo

SDL3_SOURCE ?= ../shared/sdl3
SDL3_BUILD ?= build-sdl3

WINDOWS_BUILD ?= build-windows
WINDOWS_TOOLCHAIN = cmake/mingw-w64-x86_64.cmake
VERSION := $(shell grep -m1 '^project' CMakeLists.txt | grep -o 'VERSION [0-9.]*' | cut -d' ' -f2)

# The passes of `make ci` (and .ci/run), in order; each runs in a make of its own, so
# each installs the set-up group it needs. A new pass appends its target here.
CI_PASSES = test test-sdl3

.PHONY: run test test-sdl3 ci bench screenshots deps build clean windows test-windows soak-windows windows-zip

run: build
	cd $(CURDIR) && $(abspath $(BUILD))/quorix

test: build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

# The whole suite once more against SDL 3, built from $(SDL3_SOURCE) into a cache.
test-sdl3: DEPS_FLAGS = --sdl3
test-sdl3: deps
	prefix=$$(scripts/build-sdl3.sh $(SDL3_SOURCE)) && \
	cmake -S . -B $(SDL3_BUILD) $(CMAKE_FLAGS) $(SDL3_FLAGS) -DQUORIX_SDL=3 -DCMAKE_PREFIX_PATH="$$prefix" && \
	cmake --build $(SDL3_BUILD) -j $(JOBS) && \
	ctest --test-dir $(SDL3_BUILD) --output-on-failure -j $(JOBS)

# One static quorix.exe for 64-bit Windows, cross-built with MinGW against SDL 3 built
# from $(SDL3_SOURCE) for Windows into a cache; its tests run under Wine.
windows: DEPS_FLAGS = --windows
windows: deps
	prefix=$$(scripts/build-sdl3.sh $(SDL3_SOURCE) $(WINDOWS_TOOLCHAIN)) && \
	cmake -S . -B $(WINDOWS_BUILD) $(CMAKE_FLAGS) -DCMAKE_TOOLCHAIN_FILE=$(WINDOWS_TOOLCHAIN) -DQUORIX_SDL=3 \
		-DSDL3_DIR="$$prefix/lib/cmake/SDL3" && \
	cmake --build $(WINDOWS_BUILD) -j $(JOBS) --target quorix

# The start under Wine is compared with the Linux game of the same source.
test-windows: windows
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS)
	cmake --build $(BUILD) -j $(JOBS) --target quorix quorix_icons quorix_screen_text quorix_wm_close
	cmake -S . -B $(WINDOWS_BUILD) -DQUORIX_LINUX_BUILD=$(abspath $(BUILD))
	cmake --build $(WINDOWS_BUILD) -j $(JOBS)
	ctest --test-dir $(WINDOWS_BUILD) --output-on-failure -j $(JOBS) -LE soak

# The soak's pinned games run in the Windows build, against the hashes pinned on Linux.
soak-windows: windows
	cmake --build $(WINDOWS_BUILD) -j $(JOBS) --target quorix_soak
	ctest --test-dir $(WINDOWS_BUILD) --output-on-failure -j $(JOBS) -L soak

windows-zip: windows
	scripts/windows-zip.sh $(WINDOWS_BUILD)/quorix.exe packaging/windows/README.txt quorix-$(VERSION)-windows-x64.zip

bench: BENCH_FLAGS = -DQUORIX_BENCH=ON
bench: DEPS_FLAGS = --bench
bench: build
	scripts/with-xvfb.sh $(abspath $(BUILD))/bench/quorix_bench $(BENCH_ARGS)

screenshots: build
	scripts/screenshots.sh $(abspath $(BUILD))/quorix docs

deps:
	scripts/install-deps.sh $(DEPS_FLAGS)

build: deps
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS) $(BENCH_FLAGS)
	cmake --build $(BUILD) -j $(JOBS)

# Every pass, each timed; all run, and the failed ones are named at the end.
ci:
	@failed=; for pass in $(CI_PASSES); do \
	    start=$$(date +%s); \
	    $(MAKE) --no-print-directory $$pass || failed="$$failed $$pass"; \
	    echo "ci: $$pass took $$(( $$(date +%s) - start )) s"; \
	done; \
	if [ -n "$$failed" ]; then echo "ci: failed:$$failed"; exit 1; fi; echo "ci: all passed"

clean:
	rm -rf $(BUILD) $(SDL3_BUILD) $(WINDOWS_BUILD)
