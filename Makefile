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

.PHONY: all build run test bench asan fuzz screenshots clean

all: build

$(BUILD)/CMakeCache.txt:
	bash tools/install-packages.sh
	cmake -S . -B $(BUILD) $(GENERATOR) -DCMAKE_BUILD_TYPE=RelWithDebInfo

build: | $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS)

run: build
	./$(BUILD)/presentation $(ARGS)

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

# Every benchmark, one table, then the comparisons; BENCH_ARGS go to Google Benchmark.
bench: build
	./$(BUILD)/presentation_bench $(BENCH_ARGS)

$(ASAN_BUILD)/CMakeCache.txt:
	bash tools/install-packages.sh
	cmake -S . -B $(ASAN_BUILD) $(GENERATOR) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPRESENTATION_BENCH=OFF \
	  -DCMAKE_CXX_FLAGS="$(SANITIZE) $(ASAN_WARNINGS)" -DCMAKE_EXE_LINKER_FLAGS="$(SANITIZE)"

asan: | $(ASAN_BUILD)/CMakeCache.txt
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	cd $(ASAN_BUILD) && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
	  ctest --output-on-failure -j $(JOBS)

$(FUZZ_BUILD)/CMakeCache.txt:
	bash tools/install-packages.sh
	CXX=clang++ cmake -S . -B $(FUZZ_BUILD) $(GENERATOR) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPRESENTATION_FUZZ=ON

fuzz: | $(FUZZ_BUILD)/CMakeCache.txt
	cmake --build $(FUZZ_BUILD) -j $(JOBS)
	fuzz/run_fuzzers.sh $(FUZZ_BUILD) $(FUZZ_SECONDS)

# The README's pictures: each screen as the monitor shows it at its key wait,
# and its whole height as drawn on a canvas that never scrolls.
screenshots: build
	rm -rf $(BUILD)/screenshots && mkdir -p docs/screens
	./$(BUILD)/presentation --headless --snapshots $(BUILD)/screenshots
	for n in 1 2 3 4 5; do cp $(BUILD)/screenshots/wait-$$n.png docs/screens/screen$$n.png; done
	./$(BUILD)/artc render art/screen1.ans -o docs/screens/screen1-full.png
	for n in 2 3 4 5; do ./$(BUILD)/artc render --font 8x8 art/screen$$n.ans -o docs/screens/screen$$n-full.png; done

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(FUZZ_BUILD)
