// The command line of the presentation program.
#pragma once

#include <cstdint>
#include <string>

#include "host/headless.h"
#include "host/record.h"
#include "pc/machine.h"

enum class HostKind : std::uint8_t { terminal, headless, window, record };

struct CommandLine {
    HostKind host = HostKind::terminal;
    host::HeadlessOptions headless{};
    host::RecordOptions record{};
    std::string tracePath;
    pc::AdapterKind adapter = pc::AdapterKind::vga;
    std::uint16_t startMode = 3;  // video mode, | 0x100 for the 8x8 font
    bool help = false;
    bool version = false;
};

// Empty on success, otherwise a one-line description of what is wrong.
std::string parseCommandLine(int argc, const char* const* argv, CommandLine& commandLine);

extern const char* const usageText;
extern const char* const versionText;

// The machine as the program finds it: a mode set and, in text, a DOS prompt
// with the cursor on the line below it.
void prepareMachine(pc::Machine& machine, pc::AdapterKind adapter, std::uint16_t startMode);
