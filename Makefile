# Thin front for CMake. `make run` and `make test` install what is missing first.
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
PRESET ?= release
BUILD_DIR := $(if $(filter debug,$(PRESET)),build-debug,build)
ARGS ?=

.PHONY: deps configure build run test bench package lint-package format clean web serve-web test-web bench-web

deps:
	./scripts/install-deps

configure:
	cmake --preset $(PRESET) >/dev/null

build: configure
	cmake --build --preset $(PRESET) -j $(JOBS)

run: deps build
	$(BUILD_DIR)/bin/grumpel $(ARGS)

test: deps build
	ctest --preset $(PRESET) -j $(JOBS)

# A Debian package from a build of its own (build-package/grumpel_<version>_<arch>.deb), and lintian's view.
package: deps
	cmake --preset package >/dev/null
	cmake --build --preset package -j $(JOBS) --target package

lint-package: package
	@command -v lintian >/dev/null || { echo "lint-package: needs lintian (apt-get install lintian)" >&2; exit 1; }
	lintian --info build-package/grumpel_*.deb

# Every benchmark runs, or the target fails; the windowed ones run in a virtual display where there is none.
# The soaks come last: 30 game minutes headless (seconds), then an hour of frames in a window (about half an
# hour on a software renderer).
bench: deps build
	scripts/windowed $(BUILD_DIR)/bin/engine_bench
	scripts/windowed $(BUILD_DIR)/bin/play_field_bench
	$(BUILD_DIR)/bin/autoplay_bench
	$(BUILD_DIR)/bin/capture_bench
	$(BUILD_DIR)/bin/soak_run --minutes 30
	scripts/windowed $(BUILD_DIR)/bin/soak_run --window 540x960 --minutes 60

# The browser build: the libraries from Debian's sources (cached in build-web/deps), then the page in build-web/site.
web: deps
	./scripts/build-web-deps build-web
	cmake --preset web >/dev/null
	cmake --build --preset web -j $(JOBS)

serve-web: web
	./scripts/serve-web --root build-web/site $(if $(PORT),--port $(PORT))

# The page in a real headless Chromium with a phone's screen and touch (tests/web); needs the desktop build too,
# for the frame and start-up comparisons in bench-web.
tests/web/node_modules: tests/web/package.json tests/web/package-lock.json
	cd tests/web && npm ci --no-audit --no-fund
	touch $@

test-web: web tests/web/node_modules
	node --test tests/web/

bench-web: web build tests/web/node_modules
	node bench/web/page-bench.mjs

format:
	find src tests bench -name '*.h' -o -name '*.cpp' | xargs clang-format -i

clean:
	rm -rf build build-debug build-package build-web
