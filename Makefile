# The front door: `make run` builds and runs the presentation, `make test` builds and runs every test.
BUILD ?= build
JOBS ?= $(shell nproc)

.PHONY: all build run test bench screenshots clean

all: build

$(BUILD)/CMakeCache.txt:
	bash tools/install-packages.sh
	cmake -S . -B $(BUILD) $$(command -v ninja >/dev/null && echo -G Ninja) -DCMAKE_BUILD_TYPE=RelWithDebInfo

build: | $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS)

run: build
	./$(BUILD)/presentation $(ARGS)

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

bench: build
	./$(BUILD)/render_bench
	./$(BUILD)/terminal_bench

# The README's pictures: each screen as the monitor shows it at its key wait,
# and its whole height as drawn on a canvas that never scrolls.
screenshots: build
	rm -rf $(BUILD)/screenshots && mkdir -p docs/screens
	./$(BUILD)/presentation --headless --snapshots $(BUILD)/screenshots
	for n in 1 2 3 4 5; do cp $(BUILD)/screenshots/wait-$$n.png docs/screens/screen$$n.png; done
	./$(BUILD)/artc render art/screen1.ans -o docs/screens/screen1-full.png
	for n in 2 3 4 5; do ./$(BUILD)/artc render --font 8x8 art/screen$$n.ans -o docs/screens/screen$$n-full.png; done

clean:
	rm -rf $(BUILD)
