# The two set-up commands:
#   make play   installs what is missing, builds and starts the game
#   make test   installs what is missing, builds and runs every test
# Further gates (all run by CI):
#   make sanitize  the whole suite under AddressSanitizer and UndefinedBehaviorSanitizer
#   make tsan      the mixer, music and single-instance tests under ThreadSanitizer
#   make fuzz      every fuzz target for a fixed number of runs
#   make bench     every benchmark, and the performance table
#   make format-check  every C++ file against .clang-format (make format rewrites them)
#   make test WERROR=ON  builds with warnings as errors (as CI does)
# The browser version (docs/web.md):
#   make web        builds the page into dist/web/
#   make serve-web  serves it on 127.0.0.1 and prints the address
#   make web-test   plays it in headless Chromium
# Windows, cross-built with MinGW-w64 and tested under Wine (docs/windows.md):
#   make windows        dist/tobble-<version>-windows-x64.zip
#   make windows-test   the unit tests under Wine
#   make windows-e2e    the zip played end to end under Wine on its own Xvfb
#   make windows-bench  frame pacing under Wine beside the Linux build (a figure, not a gate)
# The score board (docs/board.md):
#   make board          builds tobble-board and serves a board on 127.0.0.1:8080, its
#                       replays verified by the game just built
# Replays (docs/replays.md):
#   make replay-check   the recorded games in tests/replays/ through the native,
#                       Windows and browser builds: the same lines from all three
# Releases (docs/release.md):
#   make dist       every artefact of a release into dist/, with SHA256SUMS
#   make dist-test  make dist, then checks each artefact with its ecosystem's tools
BUILD ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
# Tests run at once by make test and make sanitize: JOBS unless set. Most of
# an end-to-end test's time is a wait for the game on its own desktop, so CI
# runs more tests at once than it has cores.
TEST_JOBS ?= $(JOBS)
CLANG = -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++

.PHONY: play board test build deps sanitize tsan fuzz bench format format-check clean web serve-web \
  web-test windows windows-deps windows-build windows-test windows-e2e windows-bench \
  dist dist-test replay-check

deps:
	@scripts/install-deps

$(BUILD)/CMakeCache.txt:
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo

build: deps $(BUILD)/CMakeCache.txt
ifdef WERROR
	cmake -S . -B $(BUILD) -DTOBBLE_WERROR=$(WERROR)
endif
	cmake --build $(BUILD) -j $(JOBS)

play: build
	$(BUILD)/app/tobble

board: build
	$(BUILD)/board/tobble-board serve --verifier $(BUILD)/app/tobble

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(TEST_JOBS)

# Sanitizer reports go to files under <build>/sanitizer-logs, so a report from
# any process fails the gate (scripts/sanitizer-reports); leaks inside system
# libraries are suppressed by scripts/lsan.supp, never leaks in our code.
# The folder is open to every user (sticky, as /tmp): the score board's tests
# run the board and its verifiers as an unprivileged user when root.
ASAN_LOGS = $(CURDIR)/build-asan/sanitizer-logs
TSAN_LOGS = $(CURDIR)/build-tsan/sanitizer-logs

# The sanitizer builds are optimised a little (-O1), as AddressSanitizer's
# own guide advises: the same checks, and the whole-game tests run two to
# four times faster than unoptimised.
SANITIZE_FLAGS = "-DCMAKE_C_FLAGS_DEBUG=-g -O1" "-DCMAKE_CXX_FLAGS_DEBUG=-g -O1"

sanitize: deps
	cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug $(CLANG) $(SANITIZE_FLAGS) -DTOBBLE_WERROR=ON \
	  -DTOBBLE_SANITIZE=address,undefined -DTOBBLE_BENCH=OFF
	cmake --build build-asan -j $(JOBS)
	rm -rf $(ASAN_LOGS) && mkdir -p $(ASAN_LOGS) && chmod 1777 $(ASAN_LOGS)
	cd build-asan && ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:log_path=$(ASAN_LOGS)/asan \
	  LSAN_OPTIONS=suppressions=$(CURDIR)/scripts/lsan.supp:print_suppressions=0 \
	  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1:log_path=$(ASAN_LOGS)/ubsan \
	  TOBBLE_SOAK_FRAMES=554000 ctest --output-on-failure -j $(TEST_JOBS) \
	  || { ../scripts/sanitizer-reports $(ASAN_LOGS); exit 1; }
	scripts/sanitizer-reports $(ASAN_LOGS)

tsan: deps
	cmake -S . -B build-tsan -DCMAKE_BUILD_TYPE=Debug $(CLANG) $(SANITIZE_FLAGS) -DTOBBLE_WERROR=ON \
	  -DTOBBLE_SANITIZE=thread -DTOBBLE_BENCH=OFF
	cmake --build build-tsan -j $(JOBS) --target threads_tests
	rm -rf $(TSAN_LOGS) && mkdir -p $(TSAN_LOGS)
	cd build-tsan && TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1:log_path=$(TSAN_LOGS)/tsan \
	  ctest --output-on-failure -j $(JOBS) -L threads \
	  || { ../scripts/sanitizer-reports $(TSAN_LOGS); exit 1; }
	scripts/sanitizer-reports $(TSAN_LOGS)

fuzz: deps
	cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CLANG) -DTOBBLE_FUZZ=ON \
	  -DTOBBLE_SANITIZE=address,undefined -DBUILD_TESTING=OFF -DTOBBLE_BENCH=OFF
	cmake --build build-fuzz -j $(JOBS)
	scripts/run-fuzzers build-fuzz

bench: build web
	scripts/perf-report $(BUILD)

# clang-format 14 with the project's .clang-format, over the files git tracks.
CLANG_FORMAT ?= $(shell command -v clang-format-14 || command -v clang-format)
FORMAT_FILES = $(shell git ls-files '*.cpp' '*.h')

format-check: deps
	$(CLANG_FORMAT) --dry-run --Werror $(FORMAT_FILES)

format: deps
	$(CLANG_FORMAT) -i $(FORMAT_FILES)

# The Windows build folder; SDL for Windows is built once into the cache
# (scripts/build-sdl-windows) and only found again here.
WINDOWS_BUILD ?= build-windows

windows-deps:
	@scripts/install-deps windows

windows-build: windows-deps
	@sdl=$$(JOBS=$(JOBS) scripts/build-sdl-windows) && \
	  cmake -S . -B $(WINDOWS_BUILD) --no-warn-unused-cli -DCMAKE_BUILD_TYPE=Release \
	    -DCMAKE_TOOLCHAIN_FILE=$(CURDIR)/cmake/mingw-w64.cmake -DTOBBLE_SDL_WINDOWS="$$sdl" \
	    $(if $(WERROR),-DTOBBLE_WERROR=$(WERROR)) >/dev/null

windows: windows-build
	cmake --build $(WINDOWS_BUILD) -j $(JOBS) --target windows_zip
	@zip=$$(sed -n 's/^TOBBLE_ZIP:INTERNAL=//p' $(WINDOWS_BUILD)/CMakeCache.txt) && \
	  mkdir -p dist && cp "$$zip" dist/ && echo "dist/$$(basename "$$zip")"

windows-test: windows
	cmake --build $(WINDOWS_BUILD) -j $(JOBS)
	scripts/wine-ctest $(WINDOWS_BUILD) -j $(JOBS) -LE wine_e2e

# The score board's test under Wine runs the Linux build's board, game and
# shots program beside the zip: built here (a no-op where make test built them).
windows-e2e: windows $(BUILD)/CMakeCache.txt
	cmake --build $(WINDOWS_BUILD) -j $(JOBS) --target tobble-shots
	cmake --build $(BUILD) -j $(JOBS) --target tobble tobble-board tobble-shots
	cd $(WINDOWS_BUILD) && TOBBLE_LINUX_BUILD=$(CURDIR)/$(BUILD) ctest --output-on-failure -L wine_e2e

windows-bench: windows
	cmake --build $(WINDOWS_BUILD) -j $(JOBS) --target frame-pacing
	@# The Linux build's frame-pacing runs beside it, where that build is configured.
	if [ -f $(BUILD)/CMakeCache.txt ]; then cmake --build $(BUILD) -j $(JOBS) --target frame-pacing; fi
	scripts/perf-report-wine $(WINDOWS_BUILD) $(BUILD)

web:
	scripts/build-web $(BUILD) build-web

replay-check: build windows web
	cmake --build $(WINDOWS_BUILD) -j $(JOBS) --target tobble
	scripts/replay-check $(BUILD) $(WINDOWS_BUILD) build-web

serve-web: web
	scripts/serve-web dist/web

web-test: web
	scripts/web-test $(BUILD)

dist:
	@scripts/install-deps dist
	JOBS=$(JOBS) scripts/make-dist build-dist

dist-test: dist
	JOBS=$(JOBS) scripts/dist-test build-dist

clean:
	rm -rf $(BUILD) build-asan build-tsan build-fuzz build-web $(WINDOWS_BUILD) build-dist dist \
	  build-ccache ci-logs
