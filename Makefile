# make run  - install what is missing, build, start the program in data/
# make test - install what is missing, build, run every test
# make deps - install the Debian packages the build, the program and the tests need
# make bench - run the benchmarks
# make install - install the program, its commands, data, desktop entry and icon
#                (PREFIX=/usr/local, DESTDIR for a staging root)
# make package - build the Debian package, build/vectorium_VERSION_ARCH.deb
# make fuzz  - fuzz the readers of both data files and the printer stream
#              renderer, a minute each (clang, libFuzzer)

BUILD ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)

# Packages: the toolchain, GoogleTest/GoogleMock, Google Benchmark, terminfo,
# tmux for the end-to-end tests, dialog and whiptail as the benchmark's peers;
# console fonts and zlib for the graphics fonts, libpng for capturing the
# graphics screen; CUPS (its scheduler, lp and
# the socket backend) for printing through a raw print queue.
PACKAGES = cmake g++ make ninja-build pkg-config libgtest-dev libgmock-dev \
           libbenchmark-dev libncurses-dev ncurses-term tmux dialog whiptail \
           console-setup-linux zlib1g-dev libpng-dev \
           cups cups-client
PACKAGES += libcairo2-dev libcups2-dev fonts-dejavu-core poppler-utils   # printer streams as PDF through cairo (its font) to files or CUPS; the PDF checks of the tests

PACKAGES += libpango1.0-dev fonts-paratype libfontconfig-dev   # the report pages: Pango over cairo, in PT Serif and PT Sans; the fonts' files for the package check

PACKAGES += libxlsxwriter-dev python3 python3-openpyxl   # the results tool's XLSX export, read back in its test (python3 also writes the guide's HTML)

PACKAGES += libsdl2-dev libx11-dev xvfb xdotool openbox dpkg-dev file desktop-file-utils   # the window host; its tests' X server, keys, screenshots and a window manager for full screen; the package (cpack finds its libraries' packages with file and dpkg-dev) and its desktop entry's check

PACKAGES += python3-markdown groff-base man-db   # the user's guide as HTML; the manual pages' check

PACKAGES += emscripten chromium nodejs   # the program for a browser page (make web) and its tests, run by node in headless chromium

SUDO := $(shell [ "$$(id -u)" = 0 ] || echo sudo)

.PHONY: all deps build run test bench clean install package web

PREFIX ?= /usr/local

all: build

deps:
	@missing=""; for p in $(PACKAGES); do \
	  dpkg-query -W -f='$${Status}' $$p 2>/dev/null | grep -q 'install ok installed' || missing="$$missing $$p"; \
	done; \
	if [ -n "$$missing" ]; then \
	  echo "Installing:$$missing"; \
	  $(SUDO) apt-get update && \
	  DEBIAN_FRONTEND=noninteractive $(SUDO) apt-get install -y --no-install-recommends $$missing; \
	fi
	@# npm for the browser tests' driver, unless a node of another packager brought its own
	@command -v npm >/dev/null || { $(SUDO) apt-get update && \
	  DEBIAN_FRONTEND=noninteractive $(SUDO) apt-get install -y --no-install-recommends npm; }

$(BUILD)/build.ninja:
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo

build: deps $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS)

# The browser page, build/web/: the program compiled with Emscripten, which
# takes the PC fonts the native build generates. Debian's emscripten runs its
# JavaScript tools with Debian's node modules.
WEB_BUILD ?= $(BUILD)/web-cmake
web: build
	NODE_PATH=/usr/share/nodejs emcmake cmake -S src/platform/web -B $(WEB_BUILD) -G Ninja \
	  -DPC_FONTS_SOURCE=$(abspath $(BUILD))/generated/pc_fonts.cpp -DWEB_OUTPUT=$(abspath $(BUILD))/web \
	  -DPAGE_ICONS=$(abspath $(BUILD))/icons/web
	NODE_PATH=/usr/share/nodejs cmake --build $(WEB_BUILD) -j $(JOBS)

run: build
	cd data && ../$(BUILD)/vectorium

test: build web
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

install: build
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --prefix "$(PREFIX)"

package: build
	cd $(BUILD) && cpack -G DEB

bench: build
	$(BUILD)/bench/start_bench
	$(BUILD)/bench/menu_frame_bench
	$(BUILD)/bench/list_scroll_bench
	$(BUILD)/bench/chart_bench
	$(BUILD)/bench/results_list_bench
	$(BUILD)/bench/results_tool_bench
	$(BUILD)/bench/pdf_render_bench
	$(BUILD)/bench/report_pdf_bench
	$(BUILD)/bench/window_bench
	$(BUILD)/bench/key_decoder_bench
	$(MAKE) web
	cmake -DSOURCE=tests/web/package.json -DDEST=$(BUILD)/web-test -DNPM=npm -P tests/web/install_modules.cmake
	VECTORIUM_PROGRAM=$(abspath $(BUILD))/vectorium VECTORIUM_INTERPRETATION=$(CURDIR)/data/kvttolk.dat \
	  VECTORIUM_WEB_MODULES=$(abspath $(BUILD))/web-test/node_modules VECTORIUM_WEB_DIR=$(abspath $(BUILD))/web \
	  node bench/web_bench.mjs

# A build of its own with clang: libFuzzer and AddressSanitizer on every
# target. New inputs it finds stay in $(FUZZ_BUILD)/corpus.
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 60

.PHONY: fuzz
fuzz: PACKAGES += clang libclang-rt-dev
fuzz: deps
	cmake -S . -B $(FUZZ_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DCMAKE_CXX_COMPILER=clang++ -DVECTORIUM_FUZZ=ON -DBUILD_TESTING=OFF -DVECTORIUM_BENCH=OFF
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target results_file_fuzzer interpretation_fuzzer escp_renderer_fuzzer
	for t in results_file interpretation escp_renderer; do \
	  mkdir -p $(FUZZ_BUILD)/corpus/$$t && \
	  LSAN_OPTIONS=suppressions=$(CURDIR)/fuzz/lsan_suppressions.txt \
	    $(FUZZ_BUILD)/fuzz/$${t}_fuzzer -max_total_time=$(FUZZ_SECONDS) \
	    $(FUZZ_BUILD)/corpus/$$t fuzz/corpus/$$t || exit 1; \
	done

clean:
	rm -rf $(BUILD)
