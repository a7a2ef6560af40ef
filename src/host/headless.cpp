/*
 * Runs display, keyboard and clock unattended: sleeping only moves a counter, waits for a key are
 * answered from the presses in the options, and the display is saved as files. keyWait and
 * shutdown both save through snapshot, which stops writing once an error text is held.
 */
#include "host/headless.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "render/png.h"
#include "render/render.h"

namespace host {

// Writes .bin, .json and .png in turn and stops at the first failure; files finished before it
// stay.
bool writeSnapshot(const pc::VgaAdapter& vga, const std::string& directory, const std::string& name,
                   render::Frame& frame, std::string& error) {
    const pc::TextView grid = pc::textView(vga);
    const std::string base = directory + "/" + name;
    // A file cut short is no snapshot: one that was made is removed again.
    const auto failed = [&](const std::string& path, bool made = true) {
        // The error text is built before the remove, which may change errno.
        error = "cannot write the snapshot " + path + ": " + std::strerror(errno);
        if (made) std::remove(path.c_str());
        return false;
    };
    std::FILE* bin = std::fopen((base + ".bin").c_str(), "wb");
    if (!bin) return failed(base + ".bin", false);
    // Two bytes a cell, row by row: 25 rows of 80 columns make 4000 bytes.
    for (int i = 0; i < grid.rows * grid.columns; ++i) {
        std::fputc(grid.cells[i].character, bin);
        std::fputc(grid.cells[i].attribute, bin);
    }
    if (std::fclose(bin) != 0) return failed(base + ".bin");
    std::FILE* json = std::fopen((base + ".json").c_str(), "w");
    if (!json) return failed(base + ".json", false);
    // Cursor positions are written counting from 1, so the top-left cell is 1, 1.
    std::fprintf(json,
                 "{\"mode\": %u, \"font8x8\": %s, \"rows\": %d, \"columns\": %d, \"cursorRow\": %d, "
                 "\"cursorColumn\": %d, \"cursorStart\": %u, \"cursorEnd\": %u, \"dac\": \"",
                 vga.videoMode, vga.font8x8 ? "true" : "false", grid.rows, grid.columns,
                 grid.cursorRow + 1, grid.cursorColumn + 1, vga.cursorStart, vga.cursorEnd);
    for (std::uint8_t b : vga.dac) std::fprintf(json, "%02X", b);
    std::fputs("\"}\n", json);
    if (std::fclose(json) != 0) return failed(base + ".json");
    // The picture shows the on half of the blink cycle: the cursor and blinking text are seen.
    render::renderFrame(vga, render::BlinkPhase{}, frame);
    // Cleared so that an error left by an earlier call is not reported as the cause.
    errno = 0;
    if (!render::writePng(base + ".png", frame)) {
        if (errno == 0) errno = EIO;  // a failure of the encoder itself
        return failed(base + ".png", false);  // writePng removes what it made
    }
    return true;
}

HeadlessHost::HeadlessHost(const pc::VgaAdapter& display, pc::KeyBuffer& keyboard, HeadlessOptions options)
    : display_(display), keyboard_(keyboard), options_(std::move(options)) {
    // The pictures' frame, only when there are pictures to write.
    if (!options_.snapshotDirectory.empty()) snapshotFrame_ = std::make_unique<render::Frame>();
}

void HeadlessHost::sleepUntilUs(std::uint64_t deadlineUs) {
    // A deadline already past leaves the clock alone; time never runs backwards.
    if (deadlineUs > nowUs_) nowUs_ = deadlineUs;
}

void HeadlessHost::waitForKey() {
    // With two scripted entries, the third wait and those after it get a space, so the program is
    // not left waiting.
    if (nextPress_ == options_.keyPresses.size()) {
        pc::pushKey(keyboard_, pc::KeyCode{' ', scan::space});
        return;
    }
    for (const KeyPress& key : options_.keyPresses[nextPress_++]) {
        if (key.isBreak) keyboard_.breakPending = true;
        else pc::pushKey(keyboard_, key.code);
    }
}

void HeadlessHost::snapshot(const std::string& name) {
    // Without a directory snapshotFrame_ is null, so this return must come before it is
    // dereferenced.
    if (options_.snapshotDirectory.empty() || !outputError_.empty()) return;
    writeSnapshot(display_, options_.snapshotDirectory, name, *snapshotFrame_, outputError_);
}

void HeadlessHost::keyWait() {
    ++keyWaits_;
    snapshot("wait-" + std::to_string(keyWaits_));
}

const char* HeadlessHost::outputError() { return outputError_.empty() ? nullptr : outputError_.c_str(); }

int HeadlessHost::consoleError(ConsoleOperation operation) {
    switch (operation) {
        case ConsoleOperation::open: return options_.failOpen ? accessDenied : 0;
        // Each write is counted before the comparison: failWrite 3 fails the third write alone.
        case ConsoleOperation::write: return ++consoleWrites_ == options_.failWrite ? consoleWriteFault : 0;
        case ConsoleOperation::close: return options_.failClose ? invalidHandle : 0;
    }
    return 0;
}

void HeadlessHost::shutdown(int exitCode) {
    (void)exitCode;
    // A repeated call must not write the "end" snapshot again.
    if (shutDown_) return;
    shutDown_ = true;
    snapshot("end");
}

}  // namespace host
