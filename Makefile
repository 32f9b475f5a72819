# make run  - install what the program needs, build the program, its commands
#             and its modules (no test, no benchmark), start it in data/
# make test - install what the tests need too, build everything, run every test
# make deps - install the Debian packages building and running the program need
# make test-deps - install those and the ones the tests, the benchmarks, the
#             browser page and the packages need
# make build - build everything: the program, its tests and its benchmarks
# make bench - run the benchmarks
# make install - install the program, its commands, data, desktop entry and icon
#                (PREFIX=/usr/local, DESTDIR for a staging root)
# make package - build the Debian and the RPM package,
#                build/vectorium_VERSION_ARCH.deb and build/vectorium-VERSION-1.ARCH.rpm
# make fuzz  - fuzz the readers of both data files and the printer stream
#              renderer, a minute each (clang, libFuzzer)

BUILD ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
# More options for CMake's configure step, e.g. -DCMAKE_CXX_COMPILER=clang++.
CMAKE_OPTIONS ?=

# What building the program, its commands and its modules and running them
# need (make deps, make run, make install): one commented line a use.
PACKAGES = cmake g++ make ninja-build pkg-config   # the toolchain
PACKAGES += libncurses-dev ncurses-term   # the terminal host's terminfo, with the entries of the terminals ncurses-base lacks
PACKAGES += console-setup-linux zlib1g-dev libpng-dev   # the console fonts the graphics fonts are made from (gzipped); the screens as PNG
PACKAGES += libcairo2-dev libcups2-dev fonts-dejavu-core   # printer streams as PDF through cairo (its font) to files or CUPS
PACKAGES += libpango1.0-dev fonts-paratype   # the report pages: Pango over cairo, in PT Serif and PT Sans
PACKAGES += libhyphen-dev hyphen-ru   # the report pages' Russian hyphenation: the library and its patterns
PACKAGES += libxlsxwriter-dev   # the results tool's XLSX export
PACKAGES += libsdl2-dev libx11-dev   # the window host
PACKAGES += libmicrohttpd-dev libqrencode-dev   # vectorium-class: its HTTP server on a thread pool, the QR codes on the pupils' slips
PACKAGES += python3 python3-markdown   # the user's guide as HTML, which the build writes and make install installs

# What make package needs besides: cpack finds the libraries' packages with
# file and dpkg-dev, and builds the RPM package with rpm.
PACKAGE_PACKAGES = dpkg-dev file rpm

# What the tests, the benchmarks and the browser page need besides (make
# test-deps, make test, make bench, make web).
TEST_PACKAGES = libgtest-dev libgmock-dev libbenchmark-dev   # GoogleTest/GoogleMock, Google Benchmark
TEST_PACKAGES += tmux dialog whiptail   # tmux for the end-to-end tests; dialog and whiptail as the benchmarks' peers
TEST_PACKAGES += cups cups-client   # a raw print queue for the tests: the scheduler, lp and the socket backend
TEST_PACKAGES += poppler-utils libfontconfig-dev   # the PDF checks; the files of the fonts the package's pages embed
TEST_PACKAGES += python3-openpyxl   # the XLSX export read back
TEST_PACKAGES += xvfb xdotool openbox desktop-file-utils   # the window tests' X server, keys, screenshots and a window manager for full screen; the desktop entry's check
TEST_PACKAGES += groff-base man-db   # the manual pages' check
TEST_PACKAGES += rpm2cpio cpio   # the RPM package unpacked by its tests
TEST_PACKAGES += emscripten chromium nodejs   # the program for a browser page (make web) and its tests, run by node in headless chromium

SUDO := $(shell [ "$$(id -u)" = 0 ] || echo sudo)

.PHONY: all deps package-deps test-deps program build run test bench clean install package web

PREFIX ?= /usr/local

all: build

# Installs those of the packages given that are not installed yet.
define install_missing
	@missing=""; for p in $(1) ; do \
	  dpkg-query -W -f='$${Status}' $$p 2>/dev/null | grep -q 'install ok installed' || missing="$$missing $$p"; \
	done; \
	if [ -n "$$missing" ]; then \
	  echo "Installing:$$missing"; \
	  $(SUDO) apt-get update && \
	  DEBIAN_FRONTEND=noninteractive $(SUDO) apt-get install -y --no-install-recommends $$missing; \
	fi
endef

deps:
	$(call install_missing,$(PACKAGES))

package-deps:
	$(call install_missing,$(PACKAGES) $(PACKAGE_PACKAGES))

# All in one apt-get run, which on a fresh machine is the quickest.
test-deps:
	$(call install_missing,$(PACKAGES) $(PACKAGE_PACKAGES) $(TEST_PACKAGES))
	@# npm for the browser tests' driver, unless a node of another packager brought its own
	@command -v npm >/dev/null || { $(SUDO) apt-get update && \
	  DEBIAN_FRONTEND=noninteractive $(SUDO) apt-get install -y --no-install-recommends npm; }

CONFIGURE = cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_OPTIONS)

# A build folder made for the program alone: without the tests and the
# benchmarks, so neither GoogleTest nor Google Benchmark has to be there.
$(BUILD)/build.ninja:
	$(CONFIGURE) -DBUILD_TESTING=OFF -DVECTORIUM_BENCH=OFF

# The program, its commands and its modules, and nothing else.
program: deps $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS) --target program

# Everything; a build folder made by make run gets its tests and benchmarks
# turned on first.
build: test-deps
	@grep -qs '^BUILD_TESTING:BOOL=ON' $(BUILD)/CMakeCache.txt && \
	  grep -qs '^VECTORIUM_BENCH:BOOL=ON' $(BUILD)/CMakeCache.txt && [ -f $(BUILD)/build.ninja ] || \
	  { echo "$(CONFIGURE) -DBUILD_TESTING=ON -DVECTORIUM_BENCH=ON"; \
	    $(CONFIGURE) -DBUILD_TESTING=ON -DVECTORIUM_BENCH=ON; }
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

run: program
	cd data && $(abspath $(BUILD))/vectorium

test: build web
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

# Installs from the build folder there is, made for the program alone where
# there is none yet.
install: deps $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS)
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --prefix "$(PREFIX)"

package: package-deps $(BUILD)/build.ninja web
	cmake --build $(BUILD) -j $(JOBS)
	cd $(BUILD) && cpack

bench: build
	$(BUILD)/bench/start_bench
	$(BUILD)/bench/menu_frame_bench
	$(BUILD)/bench/list_scroll_bench
	$(BUILD)/bench/chart_bench
	$(BUILD)/bench/results_list_bench
	$(BUILD)/bench/results_tool_bench
	$(BUILD)/bench/class_bench
	$(BUILD)/bench/pdf_render_bench
	$(BUILD)/bench/report_pdf_bench
	$(BUILD)/bench/window_bench
	$(BUILD)/bench/key_decoder_bench
	$(MAKE) web
	cmake -DSOURCE=tests/web/package.json -DDEST=$(BUILD)/web-test -DNPM=npm -P tests/web/install_modules.cmake
	VECTORIUM_PROGRAM=$(abspath $(BUILD))/vectorium VECTORIUM_INTERPRETATION=$(CURDIR)/data/kvttolk.dat \
	  VECTORIUM_WINDOW_BENCH=$(abspath $(BUILD))/bench/window_bench \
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
