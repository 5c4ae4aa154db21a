# kevris: `make run` builds and starts the program, `make test` builds and runs every test.
# Both first install whatever Debian/Ubuntu packages are missing.
PRESET ?= dev
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
BUILD_DIR = build/$(PRESET)
# CI turns compiler warnings into errors.
CMAKE_ARGS += $(if $(CI),-DKEVRIS_WERROR=ON)

.PHONY: all deps configure build run test clean package test-asan fuzz bench

all: build

deps:
	@bash scripts/install-deps.sh

configure: deps
	cmake --preset $(PRESET) $(CMAKE_ARGS)

build: configure
	cmake --build --preset $(PRESET) -j $(JOBS)

# Without a display the window cannot open: one line says so, and how to calculate without it.
run: build
	@if [ -z "$$DISPLAY$$WAYLAND_DISPLAY$$QT_QPA_PLATFORM" ]; then \
	  echo "kevris: no display to open the window on; try $(BUILD_DIR)/cli/kevris-cli --help"; \
	else \
	  $(BUILD_DIR)/app/kevris; \
	fi

test: build
	ctest --preset $(PRESET) -j $(JOBS)

clean:
	rm -rf build

# A Debian package of the release build, in build/release.
package: deps
	cmake --preset release $(CMAKE_ARGS)
	cmake --build --preset release -j $(JOBS)
	cd build/release && cpack

# Every test under AddressSanitizer, LeakSanitizer and UBSan (fuzzing excepted: it has its own).
test-asan: deps
	cmake --preset asan $(CMAKE_ARGS)
	cmake --build --preset asan -j $(JOBS)
	ctest --preset asan -j $(JOBS)

# Each libFuzzer target for FUZZ_SECONDS (clang).
FUZZ_SECONDS ?= 60
fuzz: deps
	bash scripts/fuzz.sh $(FUZZ_SECONDS)

# Benchmarks of the release build; the table goes to build/bench/results.md.
bench: deps
	cmake --preset release -DKEVRIS_BUILD_BENCHMARKS=ON $(CMAKE_ARGS)
	cmake --build --preset release -j $(JOBS)
	bash bench/run.sh build/release
