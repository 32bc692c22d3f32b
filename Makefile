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

WEB_BUILD ?= build-web
WEB_PORT ?= 8000
WEB_TOOLCHAIN = cmake/emscripten.cmake

# The passes of `make ci` (and .ci/run), in order; each runs in a make of its own, so
# each installs the set-up group it needs. A new pass appends its target here.
CI_PASSES = test test-sdl3 test-web test-windows

.PHONY: run test test-sdl3 ci bench screenshots deps build clean windows test-windows soak-windows windows-zip
.PHONY: windows-installer
.PHONY: web serve-web test-web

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
		-DSDL3_DIR="$$prefix/lib/cmake/SDL3" -DQUORIX_SDL3_SOURCE=$(abspath $(SDL3_SOURCE)) && \
	cmake --build $(WINDOWS_BUILD) -j $(JOBS) --target quorix

# The start under Wine is compared with the Linux game of the same source, and the soak's
# pinned games end in the hashes pinned on Linux.
test-windows: windows
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS)
	cmake --build $(BUILD) -j $(JOBS) --target quorix quorix_icons quorix_screen_text quorix_wm_close
	cmake -S . -B $(WINDOWS_BUILD) -DQUORIX_LINUX_BUILD=$(abspath $(BUILD))
	cmake --build $(WINDOWS_BUILD) -j $(JOBS)
	ctest --test-dir $(WINDOWS_BUILD) --output-on-failure -j $(JOBS)

# The soak's pinned games alone, in the Windows build, against the hashes pinned on Linux.
soak-windows: windows
	cmake --build $(WINDOWS_BUILD) -j $(JOBS) --target quorix_soak
	ctest --test-dir $(WINDOWS_BUILD) --output-on-failure -j $(JOBS) -L soak

windows-zip: windows
	cmake --build $(WINDOWS_BUILD) --target quorix_notices
	scripts/windows-zip.sh $(WINDOWS_BUILD)/quorix.exe packaging/windows/README.txt $(WINDOWS_BUILD)/THIRD-PARTY-NOTICES.txt \
	  quorix-$(VERSION)-windows-x64.zip

# A per-user installer with a Start-menu shortcut and an uninstaller, made with Debian's NSIS.
windows-installer: windows
	cmake --build $(WINDOWS_BUILD) --target quorix_installer
	cp $(WINDOWS_BUILD)/quorix-$(VERSION)-setup.exe quorix-$(VERSION)-setup.exe
	@echo "windows-installer: quorix-$(VERSION)-setup.exe"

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

# The game as a web page in $(WEB_BUILD)/site/: Debian's emscripten, SDL 3 built for it from
# $(SDL3_SOURCE) into a cache. The emscripten package's own cache is read only, so the
# build works in a copy of it; emscripten's tools find Debian's node modules by NODE_PATH.
WEB_ENV = EM_CACHE=$(abspath $(WEB_BUILD))/em-cache NODE_PATH=/usr/share/nodejs
web: DEPS_FLAGS = --web
web: deps
	@test -f $(WEB_BUILD)/em-cache/.copied || { rm -rf $(WEB_BUILD)/em-cache && mkdir -p $(WEB_BUILD) && \
	  cp -r "$$(dirname "$$(realpath "$$(command -v emcc)")")/cache" $(WEB_BUILD)/em-cache && touch $(WEB_BUILD)/em-cache/.copied; }
	prefix=$$($(WEB_ENV) scripts/build-sdl3.sh $(SDL3_SOURCE) $(WEB_TOOLCHAIN)) && \
	$(WEB_ENV) cmake -S . -B $(WEB_BUILD) -DCMAKE_TOOLCHAIN_FILE=$(CURDIR)/$(WEB_TOOLCHAIN) -DCMAKE_BUILD_TYPE=Release \
	  -DQUORIX_SDL=3 -DQUORIX_TESTS=OFF -DSDL3_DIR="$$prefix/lib/cmake/SDL3" && \
	$(WEB_ENV) cmake --build $(WEB_BUILD) -j $(JOBS)
	@echo "web: the page is in $(WEB_BUILD)/site/"

serve-web: web
	node web/serve.mjs $(WEB_BUILD)/site $(WEB_PORT)

# The page played in headless Chromium by tests/web/ (its one npm package is the registry's
# tarball, kept in tests/web/vendor/ and pinned with its checksum by the lock file, so the
# pass needs no network), read with the desktop build's screen-text helper; then the soak's
# games under node.
test-web: DEPS_FLAGS = --web
test-web: web
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS) $(BENCH_FLAGS)
	cmake --build $(BUILD) -j $(JOBS) --target quorix_screen_text
	cd tests/web && npm ci --offline --no-audit --no-fund --loglevel=error
	node tests/web/play.mjs --site $(WEB_BUILD)/site --screen-text $(BUILD)/tests/e2e/quorix_screen_text \
	  --artefacts $(WEB_BUILD)/test-artefacts
	node tests/web/soak.mjs $(WEB_BUILD)/web/quorix_soak_web.js

# Every pass, each timed; all run, and the failed ones are named at the end.
ci:
	@failed=; for pass in $(CI_PASSES); do \
	    start=$$(date +%s); \
	    $(MAKE) --no-print-directory $$pass || failed="$$failed $$pass"; \
	    echo "ci: $$pass took $$(( $$(date +%s) - start )) s"; \
	done; \
	if [ -n "$$failed" ]; then echo "ci: failed:$$failed"; exit 1; fi; echo "ci: all passed"

clean:
	rm -rf $(BUILD) $(SDL3_BUILD) $(WINDOWS_BUILD) $(WEB_BUILD)
