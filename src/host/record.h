// The recording host: the show on the headless host's virtual clock, each
// key wait held for a while of show time, the display sampled as the VGA
// refreshes it (70 frames a second) and written as a video (WebM, MP4,
// Matroska, GIF) or a terminal cast (asciicast v2). Costs no real time but
// the encoding.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "host/headless.h"
#include "host/host.h"

namespace host {

enum class RecordFormat : std::uint8_t { webm, mp4, matroska, gif, cast };

// The format a name (webm mp4 mkv gif cast) or a file name by its extension
// asks for; false when it names none of them. Inline: the command line of
// every build knows it, the web build's too, which has no recording host.
inline bool recordFormatOfName(std::string_view extension, RecordFormat& format) {
    if (extension == "webm") format = RecordFormat::webm;
    else if (extension == "mp4") format = RecordFormat::mp4;
    else if (extension == "mkv") format = RecordFormat::matroska;
    else if (extension == "gif") format = RecordFormat::gif;
    else if (extension == "cast") format = RecordFormat::cast;
    else return false;
    return true;
}
inline bool recordFormatOfPath(std::string_view path, RecordFormat& format) {
    const std::size_t dot = path.rfind('.');
    const std::size_t slash = path.rfind('/');
    if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash)) return false;
    return recordFormatOfName(path.substr(dot + 1), format);
}

inline constexpr std::uint64_t recordFramesPerSecond = 70;
inline constexpr std::uint64_t defaultHoldUs = 4000000;
// A 4:3 GIF's lines are enlarged by whole numbers: by default not at all
// (533 × 400 on a VGA), --scale 2 twice (1067 × 800).
inline constexpr int minimumSquareGifScale = 1;

struct RecordOptions {
    std::string path;
    RecordFormat format = RecordFormat::matroska;
    std::uint64_t holdUs = defaultHoldUs;  // every key wait, unless its key says otherwise
    std::vector<std::int64_t> keyHoldsUs;   // by key press of the script; -1: holdUs
    int scale = 1;                          // whole multiples, nearest neighbour
    // A GIF in square pixels at 4:3, its lines enlarged `scale` times;
    // false: one to one, lossless, its pixel shape in its header.
    bool gifFourThree = true;
    int lastWait = 0;                       // the recording ends after this key wait's hold; 0: at the show's end
    bool progress = false;                  // one updating line on stderr
    std::uint64_t expectedTotalUs = 0;      // the show's length for the progress line, 0 unknown
    bool streamed = false;                  // written as it goes (a pipe, a device): no seeking back
};

// The name that records to standard output.
inline constexpr const char* standardOutputName = "-";

// What a recording is written by: told the display at each frame.
class RecordSink {
public:
    virtual ~RecordSink() = default;
    // The display as frame `frame` shows it, for every frame in order.
    virtual bool showFrame(const pc::VgaAdapter& vga, std::uint64_t frame) = 0;
    // The recording ends where frame `endFrame` would begin.
    virtual bool finish(std::uint64_t endFrame) = 0;
    virtual const std::string& error() const = 0;
};

class RecordHost final : public Host {
public:
    RecordHost(const pc::VgaAdapter& display, pc::KeyBuffer& keyboard, HeadlessOptions headless,
               RecordOptions options);
    ~RecordHost() override;

    // Creates the file and its writer; on failure the one-line reason
    // (naming the file). Without it the host only keeps the clock.
    bool open(std::string& error);

    std::uint64_t nowUs() override { return headless_.nowUs(); }
    void sleepUntilUs(std::uint64_t deadlineUs) override;
    void waitForKey() override;
    void keyWait() override { headless_.keyWait(); }
    int consoleError(ConsoleOperation operation) override { return headless_.consoleError(operation); }
    // Holds the last picture for one hold, then completes the file.
    void shutdown(int exitCode) override;
    // Once the recording has failed (its file removed): what and why, in one
    // line; else the snapshots' error, if any.
    const char* outputError() override;
    // Show time up to the recording's end, once it has ended.
    std::uint64_t recordedUs() const { return recordedUs_; }

private:
    // Shows every frame that begins before the deadline, then moves the clock there.
    void advanceTo(std::uint64_t deadlineUs);
    void fail(std::string reason);
    // Completes the file; the show may run on unrecorded.
    void complete();
    void showProgress(bool last);

    const pc::VgaAdapter& display_;
    HeadlessHost headless_;
    RecordOptions options_;
    std::unique_ptr<RecordSink> sink_;
    std::string writePath_;  // where the file is written until complete
    std::string finalPath_;  // the file it then replaces: the name, or the file a link names
    bool renameAtEnd_ = false;
    std::uint64_t nextFrame_ = 0;
    std::size_t keyPressesTaken_ = 0;
    int keyWaitsHeld_ = 0;
    bool failed_ = false;
    std::string outputError_;
    bool completed_ = false;
    bool shutDown_ = false;
    std::uint64_t recordedUs_ = 0;
    std::uint64_t startNs_ = 0;
    std::uint64_t lastProgressNs_ = 0;
};

}  // namespace host
