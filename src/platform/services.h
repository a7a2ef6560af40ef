// What the program asks of the PC: the colour text screen, the keyboard, a
// millisecond delay, text streams on the console device, the cursor shape
// and the palette registers.
#pragma once

#include <cstdint>
#include <string_view>

#include "host/host.h"
#include "pc/machine.h"

namespace platform {

// The emulated PC the services drive.
extern pc::Machine machine;

// Attribute of everything the direct screen output writes or clearScreen blanks.
extern std::uint8_t textAttribute;
// The attribute found under the cursor at start, blink bit cleared.
extern std::uint8_t startAttribute;

inline constexpr std::uint16_t textMode80x25 = 3;
inline constexpr std::uint16_t font8x8Flag = 0x0100;

enum class StreamDevice : std::uint8_t { none, screen, console };

inline constexpr int streamBufferBytes = 128;

struct TextStream {
    StreamDevice device = StreamDevice::none;
    bool open = false;
    int length = 0;
    std::uint8_t buffer[streamBufferBytes] = {};
};

// Bound at start-up to the direct screen output.
extern TextStream screenOut;

// The host that shows the machine and keeps its clock; bound before
// startServices. Until then, and after unbindHost, the services run on a
// stand-in with no display and a clock stopped at 0, where waiting for a key
// ends the program: there is never a host that is not there.
void bindHost(host::Host& activeHost);
void unbindHost();
// The bound host's clock, microseconds.
std::uint64_t nowUs();

void startServices();
void setTextMode(std::uint16_t mode);
void clearScreen();
std::uint8_t readKey();
void delayMs(std::uint16_t milliseconds);
void setCursorShape(std::uint8_t startByte, std::uint8_t endByte);
void readDacBlock(std::uint8_t firstRegister, std::uint16_t count, std::uint8_t* buffer);
void writeDacBlock(std::uint8_t firstRegister, std::uint16_t count, const std::uint8_t* buffer);

void openStream(TextStream& stream, std::string_view deviceName);
void writeText(TextStream& stream, std::string_view text);
void writeChar(TextStream& stream, std::uint8_t character);
void writeLineEnd(TextStream& stream);
void closeStream(TextStream& stream);
// Where a call was made, for the fatal report's code location. Built on the
// compiler's builtins rather than std::source_location, which clang 14 with
// libstdc++ (the fuzzing build) does not offer.
struct CodeLocation {
    const char* file = "";
    unsigned line = 0;
    static constexpr CodeLocation current(const char* file = __builtin_FILE(), unsigned line = __builtin_LINE()) {
        return CodeLocation{file, line};
    }
};
// Ends the program with the fatal report when the last stream operation failed.
void checkIo(CodeLocation where = CodeLocation::current());

[[noreturn]] void exitProgram(int exitCode);

// One of the program's own outputs (the trace, a snapshot) could not be
// written: the message goes to stderr in one line and the process ends at
// once with this exit code, whatever the show was doing.
inline constexpr int outputErrorExitCode = 1;
[[noreturn]] void endWithOutputError(const char* message);

// How the process finally ends; tests replace it to stay alive.
using TerminateHandler = void (*)(int exitCode);
void setTerminateHandler(TerminateHandler handler);

}  // namespace platform
