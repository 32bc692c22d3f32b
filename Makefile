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

ARM64_BUILD ?= build-arm64
ARM64_TOOLCHAIN = cmake/aarch64-linux-gnu.cmake

WEB_BUILD ?= build-web
WEB_PORT ?= 8000
WEB_TOOLCHAIN = cmake/emscripten.cmake

# The passes of `make ci` (and .ci/run), in order; each runs in a make of its own, so
# each installs the set-up group it needs. A new pass appends its target here.
CI_PASSES = test test-sdl3 test-web test-windows test-arm64

.PHONY: run test test-sdl3 ci bench screenshots deps build clean windows test-windows soak-windows windows-zip
.PHONY: windows-installer
.PHONY: web serve-web test-web web-zip test-arm64

# The build folders. Each has its place (.dir), the set-up groups it needs
# (.deps, scripts/install-deps.sh), how CMake configures it (.flags), and, where it is
# built against SDL 3 from $(SDL3_SOURCE), the toolchain SDL 3 is built with (.sdl3:
# "native" or a CMake toolchain file). configure-NAME below is the one rule that
# configures any of them, sdl3-for-NAME the one that builds their SDL 3.
FOLDERS = desktop desktop-sdl3 windows web arm64
SDL3_FOLDERS = desktop-sdl3 windows web

# The README's game and its tests: Debian's SDL 2.
desktop.dir = $(BUILD)
desktop.deps = --desktop $(if $(BENCH_FLAGS),--bench)
desktop.flags = $(CMAKE_FLAGS) $(BENCH_FLAGS)

# The same suite against SDL 3.
desktop-sdl3.dir = $(SDL3_BUILD)
desktop-sdl3.deps = --desktop --sdl3
desktop-sdl3.sdl3 = native
desktop-sdl3.flags = $(CMAKE_FLAGS) $(SDL3_FLAGS) -DQUORIX_SDL=3

# One static quorix.exe for 64-bit Windows, cross-built with MinGW; its tests run under
# Wine beside the desktop build of the same source.
windows.dir = $(WINDOWS_BUILD)
windows.deps = --windows
windows.sdl3 = $(WINDOWS_TOOLCHAIN)
windows.flags = $(CMAKE_FLAGS) -DCMAKE_TOOLCHAIN_FILE=$(WINDOWS_TOOLCHAIN) -DQUORIX_SDL=3 \
	-DQUORIX_LINUX_BUILD=$(abspath $(BUILD)) -DQUORIX_SDL3_SOURCE=$(abspath $(SDL3_SOURCE))

# The game without its window for 64-bit ARM, cross-built with Debian's g++; its unit,
# soak and replay tests run under qemu-user-static.
arm64.dir = $(ARM64_BUILD)
arm64.deps = --arm64
arm64.flags = $(CMAKE_FLAGS) -DCMAKE_TOOLCHAIN_FILE=$(CURDIR)/$(ARM64_TOOLCHAIN)

# The game as a web page in $(WEB_BUILD)/site/, with Debian's emscripten. The package's
# own cache is read only, so the build works in a copy of it; emscripten's tools find
# Debian's node modules by NODE_PATH.
web.dir = $(WEB_BUILD)
web.deps = --web
web.sdl3 = $(WEB_TOOLCHAIN)
web.env = EM_CACHE=$(abspath $(WEB_BUILD))/em-cache NODE_PATH=/usr/share/nodejs
web.flags = -DCMAKE_TOOLCHAIN_FILE=$(CURDIR)/$(WEB_TOOLCHAIN) -DCMAKE_BUILD_TYPE=Release -DQUORIX_SDL=3 \
	-DQUORIX_TESTS=OFF

.PHONY: $(addprefix deps-,$(FOLDERS)) deps-browser $(addprefix sdl3-for-,$(SDL3_FOLDERS)) $(addprefix configure-,$(FOLDERS))

# deps-NAME: the Debian packages that folder's build needs (nothing when all are there).
$(addprefix deps-,$(FOLDERS)): deps-%:
	scripts/install-deps.sh $($*.deps)

# What playing the page in a browser adds: Chromium, npm, and the desktop's checks.
deps-browser:
	scripts/install-deps.sh --desktop --browser

# sdl3-for-NAME: SDL 3 built for that folder's target into a cache shared by the clones
# of this machine (scripts/build-sdl3.sh); its prefix is kept in the folder for configure.
$(addprefix sdl3-for-,$(SDL3_FOLDERS)): sdl3-for-%: deps-%
	@mkdir -p $($*.dir)
	prefix=$$($($*.env) JOBS=$(JOBS) scripts/build-sdl3.sh $(SDL3_SOURCE) $(filter-out native,$($*.sdl3))) && \
	echo "$$prefix" > $($*.dir)/sdl3-prefix

sdl3-for-web: web-em-cache
.PHONY: web-em-cache
web-em-cache: deps-web
	@test -f $(WEB_BUILD)/em-cache/.copied || { rm -rf $(WEB_BUILD)/em-cache && mkdir -p $(WEB_BUILD) && \
	  cp -r "$$(dirname "$$(realpath "$$(command -v emcc)")")/cache" $(WEB_BUILD)/em-cache && touch $(WEB_BUILD)/em-cache/.copied; }

# configure-NAME: CMake configures that folder, against its SDL 3 where it has one.
.SECONDEXPANSION:
$(addprefix configure-,$(FOLDERS)): configure-%: $$(if $$($$*.sdl3),sdl3-for-$$*,deps-$$*)
	$($*.env) cmake -S . -B $($*.dir) $($*.flags) \
	  $(if $($*.sdl3),-DSDL3_DIR="$$(cat $($*.dir)/sdl3-prefix)/lib/cmake/SDL3")

run: build
	cd $(CURDIR) && $(abspath $(BUILD))/quorix

test: build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

build: configure-desktop
	cmake --build $(BUILD) -j $(JOBS)

# The whole suite once more against SDL 3, built from $(SDL3_SOURCE) into a cache.
test-sdl3: configure-desktop-sdl3
	cmake --build $(SDL3_BUILD) -j $(JOBS)
	ctest --test-dir $(SDL3_BUILD) --output-on-failure -j $(JOBS)

windows: configure-windows
	cmake --build $(WINDOWS_BUILD) -j $(JOBS) --target quorix

# The start under Wine is compared with the Linux game of the same source, and the soak's
# pinned games end in the hashes pinned on Linux.
test-windows: windows configure-desktop
	cmake --build $(BUILD) -j $(JOBS) --target quorix quorix_icons quorix_screen_text quorix_wm_close
	cmake --build $(WINDOWS_BUILD) -j $(JOBS)
	ctest --test-dir $(WINDOWS_BUILD) --output-on-failure -j $(JOBS)

# The soak's pinned games alone, in the Windows build, against the hashes pinned on Linux.
soak-windows: windows
	cmake --build $(WINDOWS_BUILD) -j $(JOBS) --target quorix_soak
	ctest --test-dir $(WINDOWS_BUILD) --output-on-failure -j $(JOBS) -L soak

# The rules, the soak's pinned games and the replay corpus on 64-bit ARM, under qemu.
test-arm64: configure-arm64
	cmake --build $(ARM64_BUILD) -j $(JOBS)
	ctest --test-dir $(ARM64_BUILD) --output-on-failure -j $(JOBS)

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
bench: build
	scripts/with-xvfb.sh $(abspath $(BUILD))/bench/quorix_bench $(BENCH_ARGS)

screenshots: build
	scripts/screenshots.sh $(abspath $(BUILD))/quorix docs

# What `make test` needs; each target installs its own groups (scripts/install-deps.sh).
deps: deps-desktop

web: configure-web
	$(web.env) cmake --build $(WEB_BUILD) -j $(JOBS)
	@echo "web: the page is in $(WEB_BUILD)/site/"

serve-web: web
	node web/serve.mjs $(WEB_BUILD)/site $(WEB_PORT)

# The page for a game portal: one zip, index.html at its root, playable from any folder.
WEB_ZIP = quorix-$(VERSION)-web.zip
web-zip: web
	scripts/web-zip.sh $(WEB_BUILD)/site $(WEB_ZIP)

# The page played in headless Chromium by tests/web/ (its one npm package installed by
# npm ci from the registry, pinned with its checksum by the lock file), read with the
# desktop build's screen-text helper (and the portal's zip unpacked into a folder of a
# server); then the soak's games under node, and the page's files are checked for names
# of this machine's folders (they would differ by build).
test-web: web-zip configure-desktop deps-browser
	cmake --build $(BUILD) -j $(JOBS) --target quorix_screen_text
	cd tests/web && npm ci --no-audit --no-fund --loglevel=error
	node tests/web/play.mjs --site $(WEB_BUILD)/site --screen-text $(BUILD)/tests/e2e/quorix_screen_text \
	  --zip $(WEB_ZIP) --artefacts $(WEB_BUILD)/test-artefacts
	node tests/web/soak.mjs $(WEB_BUILD)/web/quorix_soak_web.js
	node $(WEB_BUILD)/web/quorix_replays_web.js play tests/recordings/corpus/*.qrp
	scripts/check-build-paths.sh . $(WEB_BUILD)/site/quorix.wasm $(WEB_BUILD)/site/quorix.js

# Every pass, each timed; all run, and the failed ones are named at the end.
ci:
	@failed=; for pass in $(CI_PASSES); do \
	    start=$$(date +%s); \
	    $(MAKE) --no-print-directory $$pass || failed="$$failed $$pass"; \
	    echo "ci: $$pass took $$(( $$(date +%s) - start )) s"; \
	done; \
	if [ -n "$$failed" ]; then echo "ci: failed:$$failed"; exit 1; fi; echo "ci: all passed"

clean:
	rm -rf $(BUILD) $(SDL3_BUILD) $(WINDOWS_BUILD) $(WEB_BUILD) $(ARM64_BUILD)
