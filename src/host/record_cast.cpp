// Terminal casts of the show (asciicast v2): the terminal host's own frames
// in 24-bit colour, each an output event at its frame's show time.
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "host/record_sinks.h"
#include "host/terminal_frame.h"

namespace host {
namespace {

// Owns the stream from construction until finish() closes it; file_ is null from then on, so no
// frame may follow.
class CastSink final : public RecordSink {
public:
    CastSink(std::FILE* file, int rows) : file_(file), frame_(ColourDepth::trueColour) {
        frame_.resize(rows, pc::maxColumns);
        std::fprintf(file_, "{\"version\": 2, \"width\": %d, \"height\": %d, \"env\": {\"TERM\": \"xterm-256color\"}}\n",
                     pc::maxColumns, rows);
    }
    ~CastSink() override {
        if (file_) std::fclose(file_);
    }

    bool showFrame(const pc::VgaAdapter& vga, std::uint64_t frame) override {
        // An unchanged display needs no event, since the last one stays on screen; started_ lets
        // the first frame through even when the count is still 0.
        if (started_ && vga.changeCount == shownChangeCount_) return true;
        started_ = true;
        shownChangeCount_ = vga.changeCount;
        const std::span<const std::uint8_t> bytes = frame_.render(vga);
        if (!bytes.empty()) writeEvent(frame, bytes);
        return checked();
    }

    bool finish(std::uint64_t endFrame) override {
        // The last event holds the last picture until the end, then gives
        // the terminal it is played on back its own colours and cursor.
        static constexpr std::uint8_t giveBack[] = "\x1b[0m\x1b[0 q\x1b[?25h";
        writeEvent(endFrame, std::span<const std::uint8_t>(giveBack, sizeof giveBack - 1));
        if (!checked()) return false;
        std::FILE* file = file_;
        // Cleared before fclose, which ends the stream even when it fails, so the destructor
        // cannot close it twice.
        file_ = nullptr;
        if (std::fclose(file) != 0) return fail(errno);
        return true;
    }

    const std::string& error() const override { return error_; }

private:
    void writeEvent(std::uint64_t frame, std::span<const std::uint8_t> bytes) {
        // Taken from the frame number each time, so rounding never adds up: frame 1 gives 14285
        // µs, written 0.014285, and frame 105 gives 1.500000.
        const std::uint64_t us = frame * 1000000u / recordFramesPerSecond;
        std::fprintf(file_, "[%llu.%06llu, \"o\", \"", static_cast<unsigned long long>(us / 1000000u),
                     static_cast<unsigned long long>(us % 1000000u));
        for (const std::uint8_t b : bytes) {
            if (b == '"' || b == '\\') {
                std::fputc('\\', file_);
                std::fputc(b, file_);
            } else if (b < 0x20 || b == 0x7F) {
                std::fprintf(file_, "\\u%04x", b);
            } else {
                std::fputc(b, file_);
            }
        }
        std::fputs("\"]\n", file_);
    }

    // Flushing after each event brings a full disk or closed pipe to light at that frame; EIO
    // stands in when errno holds no reason.
    bool checked() {
        if (std::ferror(file_) || std::fflush(file_) != 0) return fail(errno ? errno : EIO);
        return true;
    }

    bool fail(int code) {
        error_ = std::strerror(code);
        return false;
    }

    std::FILE* file_;
    TerminalFrame frame_;
    std::uint32_t shownChangeCount_ = 0;
    bool started_ = false;
    std::string error_;
};

}  // namespace

std::unique_ptr<RecordSink> makeCastSink(int rows, const std::string& writePath, std::string& error) {
    // A duplicate of descriptor 1, so closing the sink's stream leaves the program's own standard
    // output open.
    const int standardOutput = writePath == standardOutputName ? ::dup(1) : -1;
    std::FILE* file = writePath == standardOutputName ? (standardOutput >= 0 ? ::fdopen(standardOutput, "w") : nullptr)
                                                      : std::fopen(writePath.c_str(), "w");
    if (!file && standardOutput >= 0) ::close(standardOutput);
    if (!file) {
        error = std::strerror(errno);
        return nullptr;
    }
    return std::make_unique<CastSink>(file, rows);
}

}  // namespace host
