// The terminal host: the show in the terminal the program was started from,
// on the real monotonic clock. The only place that knows termios, signals
// and the tty.
#pragma once

#include <cstdint>
#include <memory>
#include <span>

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
    TerminalHost(const pc::VgaAdapter& display, pc::KeyBuffer& keyboard, int inputFd, int outputFd, ColourDepth depth,
                 ScreenUse screen = ScreenUse::alternate);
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

    // How long the terminal is given to take the restore when it reads
    // nothing; then it is left as it is and the program ends regardless.
    static constexpr std::uint64_t restoreDeadlineNs = 100000000;
    // The first frame waits this long for the terminal's answers to the palette query and its check.
    static constexpr std::uint64_t paletteAnswerWaitUs = 200000;
    // The check that the terminal takes palette changes: this entry is set to
    // this colour and asked for again.
    static constexpr int checkedEntry = 15;
    static constexpr std::uint32_t checkColour = 0x123456;
    // The longest colour a terminal may report ("rgb:ffff/ffff/ffff" is 18).
    static constexpr int maxColourText = 31;
    // Sixteen palette entries as the terminal reported them: "OSC 4 ; nn ; colour ST" each.
    static constexpr std::size_t paletteResetBytes = 16 * (7 + maxColourText + 2);

private:
    void key(const KeyPress& press) override;
    void paletteReported(int index, std::span<const std::uint8_t> colourText) override;
    void attributesReported() override;
    // All 16 colours reported: the signals give them back from now on, and
    // the terminal is asked whether it takes a palette change.
    void checkPaletteChanges();
    // The terminal can set its palette: cells in the 16 indexed colours, fades through the palette.
    void useTerminalPalette();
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
    ColourDepth directDepth_;  // how colours are written without the terminal's palette
    ScreenUse screen_;
    // Where the palette question stands: its answers still to come, then
    // (when it reported all 16) the answer to the check, then settled.
    enum class Probe : std::uint8_t { colours, check, settled };
    Probe probe_ = Probe::colours;
    bool checkPassed_ = false;  // the checked entry came back as set
    std::uint16_t reportedColours_ = 0;  // bit i: colour i reported
    std::uint8_t reportedColour_[16][maxColourText] = {};
    std::uint8_t reportedColourLength_[16] = {};
    // What gives the terminal's palette back; empty while it was never changed.
    std::uint8_t paletteReset_[paletteResetBytes] = {};
    std::size_t paletteResetLength_ = 0;
    std::span<const std::uint8_t> paletteReset() const { return {paletteReset_, paletteResetLength_}; }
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
