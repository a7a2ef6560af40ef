#include "platform/services.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/trace.h"

namespace platform {

pc::Machine machine;
std::uint8_t textAttribute = 0x07;
std::uint8_t startAttribute = 0x07;
TextStream screenOut;

namespace {

// Stands in for a host before one is bound: nothing to show, a clock that
// never moves, and no keyboard, so a key wait here is a fault of the caller.
class UnboundHost final : public host::Host {
public:
    std::uint64_t nowUs() override { return 0; }
    void sleepUntilUs(std::uint64_t) override {}
    void waitForKey() override {
        std::fputs("presentation: a key was awaited with no host bound\n", stderr);
        std::abort();
    }
};

UnboundHost unboundHost;
host::Host* boundHost = &unboundHost;

host::Host& currentHost() { return *boundHost; }

std::uint8_t pendingScanCode = 0;
bool breakWatched = false;
// The error of the last failed stream operation; operations do nothing while set.
int pendingIoError = 0;
// When the console device has delivered everything written to it.
std::uint64_t consoleBusyUntilUs = 0;
// Microsecond fractions carried from write to write, so the pace never drifts.
std::uint64_t consoleBusyRemainder = 0;

void defaultTerminate(int exitCode) {
    std::fflush(nullptr);
    std::_Exit(exitCode);
}
TerminateHandler terminateHandler = defaultTerminate;

// A host that could not write one of its outputs ends the show where it stands.
void checkHostOutput() {
    if (const char* error = currentHost().outputError()) endWithOutputError(error);
}

[[noreturn]] void endProcess(int exitCode) {
    currentHost().shutdown(exitCode);  // the headless host writes its last snapshot here
    checkHostOutput();
    traceEvent("exit %d", exitCode);
    traceFlush();
    terminateHandler(exitCode);
    std::abort();  // a handler that returns is a fault
}

pc::TextGrid& screen() { return machine.vga.grid; }
std::span<pc::Cell> screenMemory() { return machine.vga.memory; }  // what the screen lies in

void displayChanged() {
    ++machine.vga.changeCount;
    currentHost().displayChanged();
}

// Direct screen output of one byte in textAttribute, BIOS teletype style.
void putScreenByte(std::uint8_t b) {
    pc::TextGrid& grid = screen();
    const pc::Cell blank{0x20, textAttribute};
    switch (b) {
        case 7: break;  // the beep moves nothing
        case 8: pc::placeCursor(grid, grid.cursorRow, grid.cursorColumn - 1); break;
        case 13: pc::carriageReturn(grid); break;
        case 10: pc::lineFeed(screenMemory(), grid, blank); break;
        default:
            pc::cellAt(screenMemory(), grid, grid.cursorRow, grid.cursorColumn) = pc::Cell{b, textAttribute};
            pc::advanceCursor(screenMemory(), grid, blank);
            break;
    }
}

// The break key, once noted, ends the program at the next chance it gets.
void actOnBreak() {
    if (!breakWatched || !machine.keyboard.breakPending) return;
    machine.keyboard.breakPending = false;
    pc::discardKeys(machine.keyboard);
    for (std::uint8_t b : {std::uint8_t('^'), std::uint8_t('C')}) {
        putScreenByte(b);
        traceEvent("char %02X %02X", textAttribute, b);
    }
    putScreenByte(13);
    putScreenByte(10);
    traceEvent("lineEnd");
    displayChanged();
    endProcess(255);
}

void deliverToConsole(const std::uint8_t* bytes, int length) {
    if (const int error = currentHost().consoleError(host::ConsoleOperation::write)) {
        pendingIoError = error;
        return;
    }
    traceBytes("con", bytes, length, true);
    pc::consoleWrite(machine.console, screenMemory(), screen(), bytes, static_cast<std::size_t>(length));
    displayChanged();
    host::Host& h = currentHost();
    const std::uint64_t now = h.nowUs();
    if (consoleBusyUntilUs < now) {
        consoleBusyUntilUs = now;
        consoleBusyRemainder = 0;
    }
    const std::uint64_t scaled = static_cast<std::uint64_t>(length) * 1000000u + consoleBusyRemainder;
    consoleBusyUntilUs += scaled / pc::consoleBytesPerSecond;
    consoleBusyRemainder = scaled % pc::consoleBytesPerSecond;
    h.sleepUntilUs(consoleBusyUntilUs);
}

void flushStream(TextStream& stream) {
    if (stream.length == 0 || pendingIoError) return;
    if (stream.device == StreamDevice::console) deliverToConsole(stream.buffer, stream.length);
    stream.length = 0;
}

void appendByte(TextStream& stream, std::uint8_t b) {
    if (stream.device == StreamDevice::screen) {
        putScreenByte(b);
        traceEvent("char %02X %02X", textAttribute, b);
        displayChanged();
        actOnBreak();  // a pending break lets this character through, then stops
        return;
    }
    if (stream.length == streamBufferBytes) flushStream(stream);
    if (pendingIoError) return;
    stream.buffer[stream.length++] = b;
}

// A stream operation is only allowed on an open stream; DOS says 103 otherwise.
bool usable(TextStream& stream) {
    if (pendingIoError) return false;
    if (!stream.open) {
        pendingIoError = 103;
        return false;
    }
    return true;
}

std::uint16_t locationSegment(const char* file) {
    // A stable number per source file stands in for the code segment.
    std::uint32_t hash = 2166136261u;
    const char* base = std::strrchr(file, '/');
    for (const char* p = base ? base + 1 : file; *p; ++p) hash = (hash ^ std::uint8_t(*p)) * 16777619u;
    return static_cast<std::uint16_t>(hash ^ (hash >> 16));
}

}  // namespace

void bindHost(host::Host& activeHost) { boundHost = &activeHost; }
void unbindHost() { boundHost = &unboundHost; }
std::uint64_t nowUs() { return currentHost().nowUs(); }
void setTerminateHandler(TerminateHandler handler) { terminateHandler = handler ? handler : defaultTerminate; }

void startServices() {
    pc::VgaAdapter& vga = machine.vga;
    if (!pc::isTextMode(vga.videoMode)) pc::setVideoMode(vga, 3, false);
    const pc::TextGrid& grid = screen();
    startAttribute = pc::cellAt(vga, grid.cursorRow, grid.cursorColumn).attribute & 0x7F;
    textAttribute = startAttribute;
    pendingScanCode = 0;
    pendingIoError = 0;
    consoleBusyUntilUs = 0;
    consoleBusyRemainder = 0;
    machine.keyboard.breakPending = false;
    breakWatched = true;
    screenOut = TextStream{};
    screenOut.device = StreamDevice::screen;
    screenOut.open = true;
    traceEvent("startServices %02X %d %02X", vga.videoMode, grid.rows, startAttribute);
    displayChanged();
}

void setTextMode(std::uint16_t mode) {
    std::uint8_t videoMode = static_cast<std::uint8_t>(mode & 0xFF);
    if (!pc::isTextMode(videoMode)) videoMode = 3;
    pc::setVideoMode(machine.vga, videoMode, (mode & 0xFF00) != 0);
    textAttribute = startAttribute;
    traceEvent("setTextMode %04X", mode);
    displayChanged();
}

void clearScreen() {
    pc::TextGrid& grid = screen();
    pc::fillCells(screenMemory(), grid, 0, grid.rows * grid.columns, pc::Cell{0x20, textAttribute});
    pc::placeCursor(grid, 0, 0);
    traceEvent("clearScreen");
    displayChanged();
}

std::uint8_t readKey() {
    host::Host& h = currentHost();
    h.keyWait();
    checkHostOutput();
    actOnBreak();
    std::uint8_t code = 0;
    if (pendingScanCode != 0) {
        code = pendingScanCode;
        pendingScanCode = 0;
    } else {
        pc::KeyCode key;
        while (!pc::popKey(machine.keyboard, key)) {
            h.waitForKey();
            actOnBreak();
        }
        code = key.character;
        if (code == 0) pendingScanCode = key.scan;
    }
    traceEvent("readKey %u", code);
    return code;
}

void delayMs(std::uint16_t milliseconds) {
    traceEvent("delayMs %u", milliseconds);
    if (milliseconds == 0) return;
    host::Host& h = currentHost();
    h.sleepUntilUs(h.nowUs() + std::uint64_t{milliseconds} * 1000u);
}

void setCursorShape(std::uint8_t startByte, std::uint8_t endByte) {
    machine.vga.cursorStart = startByte;
    machine.vga.cursorEnd = endByte;
    traceEvent("setCursorShape %02X %02X", startByte, endByte);
    displayChanged();
}

void readDacBlock(std::uint8_t firstRegister, std::uint16_t count, std::uint8_t* buffer) {
    const int first = firstRegister;
    const int n = (first + count > 256) ? 256 - first : count;
    std::memcpy(buffer, machine.vga.dac.data() + 3 * first, static_cast<std::size_t>(3 * n));
    traceBytes("readDacBlock", buffer, 3 * n, false);
}

void writeDacBlock(std::uint8_t firstRegister, std::uint16_t count, const std::uint8_t* buffer) {
    const int first = firstRegister;
    const int n = (first + count > 256) ? 256 - first : count;
    for (int i = 0; i < 3 * n; ++i) machine.vga.dac[3 * first + i] = buffer[i] & 63;
    traceBytes("writeDacBlock", buffer, 3 * n, false);
    displayChanged();
}

void openStream(TextStream& stream, std::string_view deviceName) {
    if (pendingIoError) return;
    if (deviceName != "CON") {
        pendingIoError = 2;  // file not found: the program opens no files
        return;
    }
    if (const int error = currentHost().consoleError(host::ConsoleOperation::open)) {
        pendingIoError = error;
        return;
    }
    stream = TextStream{};
    stream.device = StreamDevice::console;
    stream.open = true;
    traceEvent("openStream CON");
}

void writeText(TextStream& stream, std::string_view text) {
    if (!usable(stream)) return;
    for (char c : text) {
        appendByte(stream, static_cast<std::uint8_t>(c));
        if (pendingIoError) return;
    }
}

void writeChar(TextStream& stream, std::uint8_t character) {
    if (!usable(stream)) return;
    appendByte(stream, character);
}

void writeLineEnd(TextStream& stream) {
    if (!usable(stream)) return;
    if (stream.device == StreamDevice::screen) {
        putScreenByte(13);
        putScreenByte(10);
        traceEvent("lineEnd");
        displayChanged();
        actOnBreak();  // as after a character: the line end is written first
        return;
    }
    appendByte(stream, 13);
    appendByte(stream, 10);
    flushStream(stream);
}

void closeStream(TextStream& stream) {
    if (!usable(stream)) return;
    if (stream.device == StreamDevice::screen) {
        actOnBreak();
        stream.open = false;
        return;
    }
    flushStream(stream);
    if (pendingIoError) return;
    if (const int error = currentHost().consoleError(host::ConsoleOperation::close)) {
        pendingIoError = error;
        return;
    }
    stream.open = false;
    traceEvent("closeStream CON");
}

void checkIo(CodeLocation where) {
    if (pendingIoError == 0) return;
    const int error = pendingIoError;
    char report[64];
    const int length = std::snprintf(report, sizeof report, "Runtime error %03d at %04X:%04X.",
                                     error % 1000, locationSegment(where.file),
                                     static_cast<unsigned>(where.line & 0xFFFF));
    traceEvent("report %s", report);
    currentHost().shutdown(error);  // a terminal must be itself again before the report
    std::fwrite(report, 1, static_cast<std::size_t>(length), stdout);
    std::fwrite("\r\n", 1, 2, stdout);
    std::fflush(stdout);
    traceEvent("exit %d", error);
    traceFlush();
    terminateHandler(error);
    std::abort();
}

void endWithOutputError(const char* message) {
    traceEvent("exit %d", outputErrorExitCode);
    traceFlush();  // a trace that cannot be written either has been let go by now
    currentHost().shutdown(outputErrorExitCode);  // a terminal must be itself again before the message
    std::fprintf(stderr, "presentation: %s\n", message);
    std::fflush(stderr);
    terminateHandler(outputErrorExitCode);
    std::abort();
}

void exitProgram(int exitCode) {
    if (screenOut.open) closeStream(screenOut);  // acts on a pending break
    endProcess(exitCode);
}

}  // namespace platform
