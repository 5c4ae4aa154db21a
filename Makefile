# kevris: `make run` builds and starts the program, `make test` builds and runs every test.
# Both first install whatever Debian/Ubuntu packages are missing.
PRESET ?= dev
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
BUILD_DIR = build/$(PRESET)
# CI turns compiler warnings into errors.
CMAKE_ARGS += $(if $(CI),-DKEVRIS_WERROR=ON)

.PHONY: all deps configure build build-window run test test-quick clean package test-asan fuzz bench bench-web web web-serve test-web

all: build

# What a target installs follows its purpose: `make run` never fetches the test, web or
# packaging tools.
DEPS ?= run
deps:
	@bash scripts/install-deps.sh $(DEPS)

configure: deps
	cmake --preset $(PRESET) $(CMAKE_ARGS)

build: configure
	cmake --build --preset $(PRESET) -j $(JOBS)

# Only what the window needs (the program, its sheet module and kevris-cli), not the tests.
build-window: configure
	cmake --build --preset $(PRESET) -j $(JOBS) --target kevris kevris_sheet kevris-cli

# Without a display the window cannot open: one line says so, and how to calculate without it.
run: build-window
	@if [ -z "$$DISPLAY$$WAYLAND_DISPLAY$$QT_QPA_PLATFORM" ]; then \
	  echo "kevris: no display to open the window on; try $(BUILD_DIR)/cli/kevris-cli --help"; \
	else \
	  $(BUILD_DIR)/app/kevris; \
	fi

test: DEPS = test
test: build
	ctest --preset $(PRESET) -j $(JOBS)

# The quick loop: every test but the package build, fuzzing and the real window (label slow).
test-quick: DEPS = test
test-quick: build
	ctest --preset quick -j $(JOBS)

clean:
	rm -rf build

# A Debian package of the release build, in build/release.
package: DEPS = package
package: deps
	cmake --preset release $(CMAKE_ARGS)
	cmake --build --preset release -j $(JOBS)
	cd build/release && cpack

# Every test under AddressSanitizer, LeakSanitizer and UBSan (fuzzing excepted: it has its own).
# The sanitizers do not follow __tls_get_addr (intercept_tls_get_addr=0, in the asan test
# preset): their tracking of a dlopened module's thread-local blocks (the sheet module's) made
# LeakSanitizer's own tracer fault at exit ("Tracer caught signal 11") after tests that passed.
test-asan: DEPS = test
test-asan: deps
	cmake --preset asan $(CMAKE_ARGS)
	cmake --build --preset asan -j $(JOBS)
	ctest --preset asan -j $(JOBS)

# Each libFuzzer target for FUZZ_SECONDS (clang).
FUZZ_SECONDS ?= 60
fuzz: DEPS = fuzz
fuzz: deps
	bash scripts/fuzz.sh $(FUZZ_SECONDS)

# Benchmarks of an optimised build of their own (the package's release tree stays without
# them); the table goes to build/bench/bench/results.md.
bench: DEPS = test
bench: deps
	cmake --preset bench $(CMAKE_ARGS)
	cmake --build --preset bench -j $(JOBS)
	bash bench/run.sh build/bench

# The web page and kevris-cli.js on WebAssembly: GMP and MPFR are built once from the
# distribution's sources (build/web-deps), the page lands in build/web.
web: DEPS += web
web: deps
	bash scripts/build-wasm-deps.sh build/web-deps
	NODE_PATH=/usr/share/nodejs emcmake cmake --preset web $(CMAKE_ARGS)
	NODE_PATH=/usr/share/nodejs cmake --build --preset web -j $(JOBS)

WEB_PORT ?= 8890
web-serve: web
	@echo "kevris: serving build/web at http://127.0.0.1:$(WEB_PORT)/ (Ctrl+C stops)"
	python3 -m http.server $(WEB_PORT) --bind 127.0.0.1 --directory build/web

# The page's budgets: start-up and the sheet's update time, in headless Chromium.
bench-web: DEPS = web
bench-web: web
	/usr/bin/python3 bench/web_startup.py build/web 9

# The page in headless Chromium, and kevris-cli.js under node on the command-line tests.
test-web: DEPS = test web
test-web: web build
	bash tests/web/run_web_tests.sh build/web build/wasm/cli/kevris-cli build/$(PRESET)
