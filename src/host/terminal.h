// The terminal host: the show in the terminal the program was started from,
// on the real monotonic clock. The only place that knows termios, signals
// and the tty.
#pragma once

#include <cstdint>
#include <memory>

#include "host/host.h"
#include "host/key_decoder.h"
#include "host/terminal_frame.h"

namespace host {

// Standard input and output are both terminals.
bool terminalAvailable(int inputFd = 0, int outputFd = 1);

class TerminalHost final : public Host, private KeySink {
public:
    // Takes the terminal over: raw input, the alternate screen, the signals
    // that must give it back. One instance at a time.
    TerminalHost(const pc::VgaAdapter& display, pc::KeyBuffer& keyboard, int inputFd, int outputFd, ColourDepth depth);
    ~TerminalHost() override;
    TerminalHost(const TerminalHost&) = delete;
    TerminalHost& operator=(const TerminalHost&) = delete;

    std::uint64_t nowUs() override;
    void sleepUntilUs(std::uint64_t deadlineUs) override;
    void waitForKey() override;
    void displayChanged() override { displayDirty_ = true; }
    int consoleError(ConsoleOperation operation) override;
    void shutdown(int exitCode) override;

    // At most one frame per VGA refresh.
    static constexpr std::uint64_t frameIntervalUs = 1000000 / 70;

private:
    void key(const KeyPress& press) override;
    // Runs the loop of input, frames and signals until the deadline passes
    // or, with untilKey, until a key or the break is waiting.
    void pump(std::uint64_t deadlineUs, bool untilKey);
    void present();
    void readInput();
    void handleWakeUps();
    void updateRestoreBytes();

    const pc::VgaAdapter& display_;
    pc::KeyBuffer& keyboard_;
    int inputFd_;
    int outputFd_;
    std::uint64_t startNs_ = 0;
    KeyDecoder decoder_{};
    TerminalFrame frame_;
    bool displayDirty_ = true;
    bool inputAlive_ = true;
    bool terminalGone_ = false;
    bool shutDown_ = false;
    std::uint64_t lastFrameUs_ = 0;
    bool framePresented_ = false;
    std::uint32_t restoreChangeCount_ = 0;
    bool restoreValid_ = false;
    std::unique_ptr<std::uint8_t[]> inputBuffer_;
};

}  // namespace host
