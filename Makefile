# The front door: `make run` builds and runs the presentation, `make test` builds and runs every test.
BUILD ?= build
JOBS ?= $(shell nproc)
# Ninja where it is installed (checked when the recipe runs, after the packages).
GENERATOR := $$(command -v ninja >/dev/null && echo -G Ninja)
# `make asan`: the whole test suite built with AddressSanitizer and UBSan.
ASAN_BUILD ?= build-asan
SANITIZE := -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer
# GCC 12 sees uninitialised members in std::regex and std::function only
# when sanitizing: false alarms, which warnings-as-errors would stop on.
ASAN_WARNINGS := -Wno-maybe-uninitialized
# `make fuzz`: every libFuzzer harness (clang) for FUZZ_SECONDS each.
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 60
# `make web`: the page, its script and its WebAssembly module in WEB_SITE,
# built with Debian's emscripten, whose tools find their JavaScript modules
# in the folder Debian installs Node.js modules to. `make serve` serves it.
WEB_BUILD ?= $(BUILD)/web-build
WEB_SITE ?= $(BUILD)/web
WEB_DRIVER ?= $(BUILD)/web-driver
WEB_NODE_PATH := $$(dpkg -L node-acorn | grep -m 1 '/nodejs$$')
PORT ?= 8000
# The browser test and the page figures need these; without them they are skipped.
WEB_TOOLS := em++ emcmake node npm chromium

.PHONY: all build with-tests run test bench asan fuzz screenshots web web-if-possible web-driver serve web-figures clean

all: build

# Warnings are errors in the make targets (and so in CI), never in a plain CMake build.
CONFIGURE = cmake -S . $(GENERATOR) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_COMPILE_WARNING_AS_ERROR=ON

# `make run` installs and builds only what running needs; the targets that
# need the tests and benchmarks install what those need besides, and switch
# them on in the build folder the first time.
$(BUILD)/CMakeCache.txt:
	bash tools/install-packages.sh run
	$(CONFIGURE) -B $(BUILD) -DPRESENTATION_TESTS=OFF -DPRESENTATION_BENCH=OFF

build: | $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS)

with-tests: | $(BUILD)/CMakeCache.txt
	@grep -q '^PRESENTATION_TESTS:BOOL=ON' $(BUILD)/CMakeCache.txt && \
	  grep -q '^PRESENTATION_BENCH:BOOL=ON' $(BUILD)/CMakeCache.txt || { \
	  bash tools/install-packages.sh test && \
	  $(CONFIGURE) -B $(BUILD) -DPRESENTATION_TESTS=ON -DPRESENTATION_BENCH=ON; }

run: build
	./$(BUILD)/presentation $(ARGS)

test: with-tests
	cmake --build $(BUILD) -j $(JOBS)
	@$(MAKE) --no-print-directory web-if-possible
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

# The generators run natively: the native build's artc and fontconv come first.
web: | $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS) --target artc fontconv
	@[ -f $(WEB_BUILD)/CMakeCache.txt ] || { set -x; bash tools/install-packages.sh test && \
	  NODE_PATH=$(WEB_NODE_PATH) emcmake $(CONFIGURE) -B $(WEB_BUILD) -DCMAKE_BUILD_TYPE=Release \
	    -DPRESENTATION_NATIVE_BUILD=$(abspath $(BUILD)) -DPRESENTATION_WEB_OUTPUT=$(abspath $(WEB_SITE)); }
	NODE_PATH=$(WEB_NODE_PATH) cmake --build $(WEB_BUILD) -j $(JOBS)

# The browser test's driver, from the committed lockfile; it fetches no browser.
web-driver: $(WEB_DRIVER)/node_modules/puppeteer-core/package.json

$(WEB_DRIVER)/node_modules/puppeteer-core/package.json: tests/web/package.json tests/web/package-lock.json
	mkdir -p $(WEB_DRIVER) && cp tests/web/package.json tests/web/package-lock.json $(WEB_DRIVER)/
	cd $(WEB_DRIVER) && PUPPETEER_SKIP_DOWNLOAD=1 npm ci --ignore-scripts --no-audit --no-fund --loglevel=error
	touch $@

# `make test` builds the page and the driver where the tools are installed.
web-if-possible: | $(BUILD)/CMakeCache.txt
	@missing=$$(for t in $(WEB_TOOLS); do command -v $$t >/dev/null || printf ' %s' $$t; done); \
	if [ -n "$$missing" ]; then echo "web page: not built, missing:$$missing"; \
	else $(MAKE) --no-print-directory web web-driver; fi

# The page's figures (sizes, first frame, fades, memory) and screenshots.
web-figures: web web-driver
	node tests/web/web_figures.cjs $(abspath $(WEB_SITE)) $(abspath $(WEB_DRIVER)) $$(command -v chromium) \
	  $(abspath $(BUILD))/web-figures

serve: web
	@echo "serving $(WEB_SITE) at http://127.0.0.1:$(PORT)/ (Ctrl-C ends)"
	python3 -m http.server --bind 127.0.0.1 --directory $(WEB_SITE) $(PORT)

# Every benchmark, one table, then the comparisons; BENCH_ARGS go to Google Benchmark.
bench: with-tests
	cmake --build $(BUILD) -j $(JOBS)
	./$(BUILD)/presentation_bench $(BENCH_ARGS)

$(ASAN_BUILD)/CMakeCache.txt:
	bash tools/install-packages.sh test
	$(CONFIGURE) -B $(ASAN_BUILD) -DPRESENTATION_BENCH=OFF -DPRESENTATION_WEB_TEST=OFF \
	  -DCMAKE_CXX_FLAGS="$(SANITIZE) $(ASAN_WARNINGS)" -DCMAKE_EXE_LINKER_FLAGS="$(SANITIZE)"

asan: | $(ASAN_BUILD)/CMakeCache.txt
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	cd $(ASAN_BUILD) && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
	  ctest --output-on-failure -j $(JOBS)

$(FUZZ_BUILD)/CMakeCache.txt:
	bash tools/install-packages.sh test
	CXX=clang++ $(CONFIGURE) -B $(FUZZ_BUILD) -DPRESENTATION_FUZZ=ON

fuzz: | $(FUZZ_BUILD)/CMakeCache.txt
	cmake --build $(FUZZ_BUILD) -j $(JOBS)
	fuzz/run_fuzzers.sh $(FUZZ_BUILD) $(FUZZ_SECONDS)

# The README's pictures: each screen as the monitor shows it at its key wait,
# its whole height as drawn on a canvas that never scrolls, and screen 1
# fading in.
screenshots: build
	rm -rf $(BUILD)/screenshots && mkdir -p docs/screens
	./$(BUILD)/presentation --headless --snapshots $(BUILD)/screenshots
	for n in 1 2 3 4 5; do cp $(BUILD)/screenshots/wait-$$n.png docs/screens/screen$$n.png; done
	./$(BUILD)/artc render art/screen1.ans -o docs/screens/screen1-full.png
	for n in 2 3 4 5; do ./$(BUILD)/artc render --font 8x8 art/screen$$n.ans -o docs/screens/screen$$n-full.png; done
	./$(BUILD)/presentation --record docs/screens/screen1-fade-in.gif --until-wait 1 --hold 1.5

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(FUZZ_BUILD)
