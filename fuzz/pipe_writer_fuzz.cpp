// The pipe-code writer on the live services with the headless host, under
// any text: texts longer than its 255-byte limit, codes cut short, controls.
//
// The first byte chooses the screen (25, 43 or 50 rows) and whether the break
// key is pending; the rest is split at 0x00 bytes into texts written one after
// the other. Checked after every text: the cursor is on the screen, in column
// 1 (every text ends with a line end), the screen within the adapter's
// memory (it slides down as it scrolls), and the attribute is one the codes
// can give.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "host/headless.h"
#include "platform/services.h"
#include "presentation/command_line.h"
#include "presentation/sequence.h"

using namespace platform;

namespace {

struct ProgramEnded {
    int exitCode;
};

void throwOnTerminate(int exitCode) { throw ProgramEnded{exitCode}; }

void checkScreen() {
    const pc::TextGrid& grid = machine.vga.grid;
    if (grid.cursorRow < 0 || grid.cursorRow >= grid.rows || grid.cursorColumn < 0 ||
        grid.cursorColumn >= grid.columns)
        std::abort();  // cursor off the screen
    if (grid.start < 0 || grid.start + grid.rows * grid.columns > pc::textMemoryCells)
        std::abort();  // the screen slid out of the adapter's memory
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    constexpr std::uint16_t modes[] = {3, 0x103, 0x103};
    const std::uint16_t mode = modes[data[0] % 3];
    const pc::AdapterKind adapter = data[0] % 3 == 2 ? pc::AdapterKind::ega : pc::AdapterKind::vga;
    const bool breakPending = (data[0] & 0x80) != 0;

    prepareMachine(machine, adapter, mode);
    static host::HeadlessHost* headless = nullptr;
    delete headless;
    headless = new host::HeadlessHost(machine.vga, machine.keyboard, host::HeadlessOptions{});
    bindHost(*headless);
    setTerminateHandler(throwOnTerminate);
    startServices();
    const pc::TextGrid& grid = machine.vga.grid;
    if (breakPending) machine.keyboard.breakPending = true;

    const std::string_view all(reinterpret_cast<const char*>(data + 1), size - 1);
    std::size_t from = 0;
    try {
        while (from <= all.size()) {
            std::size_t end = all.find('\0', from);
            if (end == std::string_view::npos) end = all.size();
            writePiped(all.substr(from, end - from));
            checkScreen();
            if (grid.cursorColumn != 0) std::abort();  // a text must end with its line end
            if (textAttribute > 15) std::abort();      // codes give colours 1 to 15 on black
            from = end + 1;
        }
        if (breakPending) std::abort();  // the break key must end the program at the first write
    } catch (const ProgramEnded& ended) {
        if (!breakPending || ended.exitCode != 255) std::abort();  // only the break key ends a write
        checkScreen();
    }
    return 0;
}
