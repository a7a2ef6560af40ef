// Where the emulated PC meets the real world. A host shows the display (it
// reads the adapter), delivers key presses and the break key into the
// keyboard buffer, and keeps the clock. The headless, terminal and window hosts implement it.
#pragma once

#include <cstdint>

#include "pc/keyboard.h"
#include "pc/vga.h"

namespace host {

// Console device operations a host may refuse (a fault switch, a terminal gone).
enum class ConsoleOperation : std::uint8_t { open, write, close };

// The error number of a console write that cannot reach the device: the
// critical device fault 10 (write fault) plus 150.
inline constexpr int consoleWriteFault = 160;

class Host {
public:
    virtual ~Host() = default;

    // Monotonic time in microseconds since the host started.
    virtual std::uint64_t nowUs() = 0;
    // Returns once nowUs() has reached the deadline; meanwhile the display may
    // be presented and key presses gathered.
    virtual void sleepUntilUs(std::uint64_t deadlineUs) = 0;
    // Blocks until the keyboard buffer holds a key or the break flag is set.
    virtual void waitForKey() = 0;
    // Called at every key read, before it blocks: a moment worth showing.
    virtual void keyWait() {}
    // The display changed; a host presents at its own pace.
    virtual void displayChanged() {}
    // The error number the operating system gives for this operation, 0 for success.
    virtual int consoleError(ConsoleOperation operation) {
        (void)operation;
        return 0;
    }
    // The process is about to end with this code: give back what was taken.
    // The display stays as it is.
    virtual void shutdown(int exitCode) { (void)exitCode; }
    // Once one of the host's own outputs (a snapshot) could not be written:
    // what failed, in one line; null while all is well.
    virtual const char* outputError() { return nullptr; }
};

}  // namespace host
