// Recordings of the whole show, decoded back: at every key wait the picture
// is the headless snapshot of that wait (exactly in the lossless formats,
// within 35 dB in the lossy ones), each wait is held as long as asked, each
// fade takes its 1.3 s; the cast, played through libvterm, shows the
// snapshot's cells. And the failures: one line, the exit code, no file.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vterm.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "host/cp437.h"
#include "png_read.h"
#include "terminal_expect.h"
#include "test_helpers.h"
#include "video_read.h"

namespace {

// Each key's own hold where it has one, else --hold; past the list, --hold.
const char* const recordKeys = "space@1.5 enter x@2.25";
const char* const headlessKeys = "space enter x";
constexpr double defaultHoldMs = 3000;
const std::vector<double> holdsMs = {1500, 3000, 2250, 3000, 3000};
constexpr double frameMs = 1000.0 / 70;

struct ProgramRun {
    int exitCode = -1;
    std::string errorText;  // stderr
};

// Runs the program with stdin and stdout on /dev/null, stderr kept.
ProgramRun runProgram(const std::string& arguments, const std::string& environment = "") {
    const TemporaryFolder scratch("record-test-run");
    const std::string errors = scratch / "stderr";
    const std::string command =
        environment + " " PRESENTATION_BINARY " " + arguments + " </dev/null >/dev/null 2>" + errors;
    const int status = std::system(command.c_str());
    ProgramRun run;
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.errorText = readFile(errors);
    return run;
}

std::vector<std::string> filesIn(const std::string& directory) {
    std::vector<std::string> names;
    if (DIR* dir = opendir(directory.c_str())) {
        while (const dirent* entry = readdir(dir))
            if (std::string(entry->d_name) != "." && std::string(entry->d_name) != "..") names.push_back(entry->d_name);
        closedir(dir);
    }
    return names;
}

// What a recorded run's trace says: when each key arrived, when each timed fade began.
struct Timeline {
    std::vector<double> keyMs;
    std::vector<double> fadeStartMs;
    std::vector<bool> fadeToBlack;
    double exitMs = 0;
};

Timeline readTimeline(const std::string& tracePath) {
    Timeline t;
    std::istringstream in(readFile(tracePath));
    std::vector<double> dacWrites;
    std::vector<std::string> dacBytes;
    for (std::string line; std::getline(in, line);) {
        const double ms = std::stod(line.substr(0, line.find(' ')));
        const std::string event = line.substr(line.find(' ') + 1);
        if (event.rfind("readKey", 0) == 0) t.keyMs.push_back(ms);
        if (event.rfind("exit", 0) == 0) t.exitMs = ms;
        if (event.rfind("writeDacBlock", 0) == 0) {
            dacWrites.push_back(ms);
            dacBytes.push_back(event);
        }
    }
    // A timed fade: 26 writes 50 ms apart.
    for (std::size_t i = 0; i + 25 < dacWrites.size(); ++i) {
        bool timed = true;
        for (std::size_t k = i; k < i + 25 && timed; ++k) timed = std::abs(dacWrites[k + 1] - dacWrites[k] - 50) <= 1;
        if (!timed) continue;
        t.fadeStartMs.push_back(dacWrites[i]);
        t.fadeToBlack.push_back(dacBytes[i + 25].find_first_not_of("0", 14) == std::string::npos);
        i += 25;
    }
    return t;
}

// Peak signal to noise of a picture `scale` times the snapshot's size
// against the snapshot enlarged: over red, green and blue, or over luma
// (BT.709), the measure video codecs are judged by.
double psnr(const std::vector<std::uint32_t>& got, int scale, const DecodedPng& want, bool luma) {
    const auto channel = [](std::uint32_t p, int shift) { return static_cast<double>((p >> shift) & 255); };
    const auto lumaOf = [&](std::uint32_t p) {
        return 0.2126 * channel(p, 16) + 0.7152 * channel(p, 8) + 0.0722 * channel(p, 0);
    };
    const int width = want.width * scale;
    double sum = 0;
    for (std::size_t i = 0; i < got.size(); ++i) {
        const int x = static_cast<int>(i % static_cast<std::size_t>(width)), y = static_cast<int>(i / static_cast<std::size_t>(width));
        const std::uint32_t w = want.at(x / scale, y / scale);
        if (luma) {
            const double d = lumaOf(got[i]) - lumaOf(w);
            sum += d * d;
        } else {
            for (int shift : {0, 8, 16}) {
                const double d = channel(got[i], shift) - channel(w, shift);
                sum += d * d;
            }
        }
    }
    const double samples = static_cast<double>(got.size()) * (luma ? 1 : 3);
    return sum == 0 ? 99 : 10 * std::log10(255.0 * 255.0 / (sum / samples));
}

class Recording : public testing::Test {
protected:
    static void SetUpTestSuite() {
        folder = std::make_unique<TemporaryFolder>("record-test");
        directory = folder->path();
        const ProgramRun headless =
            runProgram("--headless --snapshots " + directory + "/snap --keys \"" + headlessKeys + "\"");
        ASSERT_EQ(headless.exitCode, 0) << headless.errorText;
    }
    static void TearDownTestSuite() { folder.reset(); }

    // Records the show into DIR/show.EXTENSION with its trace.
    static Timeline record(const std::string& name, const std::string& options = "") {
        const std::string path = directory + "/" + name;
        const ProgramRun run = runProgram("--record " + path + " --trace " + path + ".trace --hold 3 --keys \"" +
                                          recordKeys + "\" " + options);
        EXPECT_EQ(run.exitCode, 0) << run.errorText;
        EXPECT_EQ(run.errorText, "") << "a pipe gets no progress line";
        return readTimeline(path + ".trace");
    }

    static std::unique_ptr<TemporaryFolder> folder;
    static std::string directory;
};
std::unique_ptr<TemporaryFolder> Recording::folder;
std::string Recording::directory;

struct VideoCase {
    const char* extension;
    const char* codec;
    bool lossless;
    int scale;
};

void PrintTo(const VideoCase& c, std::ostream* out) { *out << c.extension << " at scale " << c.scale; }

class VideoRecording : public Recording, public testing::WithParamInterface<VideoCase> {};

TEST_P(VideoRecording, KeyWaitsFadesAndHoldsAsTheShowRan) {
    const VideoCase& c = GetParam();
    const std::string name = "show" + std::to_string(c.scale) + "." + c.extension;
    const Timeline timeline = record(name, "--scale " + std::to_string(c.scale));
    ASSERT_EQ(timeline.keyMs.size(), 5u);
    ASSERT_EQ(timeline.fadeStartMs.size(), 7u);

    // The moments looked at: the middle of each hold, and the end of each fade.
    std::vector<double> moments;
    for (std::size_t i = 0; i < 5; ++i) moments.push_back(timeline.keyMs[i] - holdsMs[i] / 2);
    for (double start : timeline.fadeStartMs) moments.push_back(start + 1275);
    std::sort(moments.begin(), moments.end());
    DecodedVideo video;
    std::string error;
    ASSERT_TRUE(readVideo(directory + "/" + name, moments, video, error)) << error;
    EXPECT_EQ(video.codec, c.codec);
    EXPECT_EQ(video.width, 720 * c.scale);
    EXPECT_EQ(video.height, 400 * c.scale);
    ASSERT_GT(video.aspectDenominator, 0);
    // 20:27 makes the 720 × 400 dots a 4:3 screen; a GIF counts it in 64ths.
    EXPECT_NEAR(static_cast<double>(video.aspectNumerator) / video.aspectDenominator, 20.0 / 27, 0.01);
    // The credits stay one hold after the show ends (the trace's exit comes after it).
    EXPECT_NEAR(video.endMs(), timeline.exitMs, 2 * frameMs);
    EXPECT_NEAR(timeline.exitMs - timeline.fadeStartMs.back(), 1300 + defaultHoldMs, 2);

    const auto pictureAt = [&](double ms) -> const std::vector<std::uint32_t>& {
        const auto at = std::find(moments.begin(), moments.end(), ms) - moments.begin();
        return video.pictures[static_cast<std::size_t>(at)];
    };
    for (std::size_t i = 0; i < 5; ++i) {
        const std::string wait = "wait " + std::to_string(i + 1);
        DecodedPng snapshot;
        ASSERT_TRUE(readPng(directory + "/snap/wait-" + std::to_string(i + 1) + ".png", snapshot));
        const std::vector<std::uint32_t>& picture = pictureAt(timeline.keyMs[i] - holdsMs[i] / 2);
        ASSERT_EQ(picture.size(), snapshot.pixels.size() * static_cast<std::size_t>(c.scale * c.scale)) << wait;
        if (c.lossless) EXPECT_TRUE(picture == snapshot.pixels) << wait << " differs from its snapshot";
        // 4:2:0 halves the colour resolution: at 720 × 400 that alone keeps
        // the busiest screens under 30 dB over red, green and blue, so there luma is
        // measured; at twice the size every dot has its own colour sample.
        else EXPECT_GE(psnr(picture, c.scale, snapshot, c.scale == 1), 35.0) << wait;
        // One picture from the wait's start until the fade after the key
        // changes it, repeated (a keyframe each time) at most a second apart.
        const double waitStartMs = timeline.keyMs[i] - holdsMs[i];
        const int first = video.frameAt(waitStartMs + frameMs + 1), held = video.frameAt(timeline.keyMs[i] + 40);
        ASSERT_GE(first, 0) << wait;
        for (int k = first + 1; k <= held; ++k) {
            const DecodedFrame& repeat = video.frames[static_cast<std::size_t>(k)];
            const DecodedFrame& before = video.frames[static_cast<std::size_t>(k - 1)];
            if (c.lossless) EXPECT_EQ(repeat.hash, before.hash) << wait << ", frame " << k;
            else EXPECT_NEAR(repeat.meanLevel, before.meanLevel, 0.5) << wait << ", frame " << k;
            if (std::string(c.codec) != "gif") {
                EXPECT_TRUE(repeat.keyframe) << wait << ", frame " << k;
            }
        }
        for (int k = first; k <= held; ++k)
            EXPECT_LE(video.frames[static_cast<std::size_t>(k)].durationMs, 1000 + frameMs) << wait << ", frame " << k;
        // (The first fade step comes at the first frame 50 ms after the key; a GIF rounds it to 10 ms.)
        EXPECT_NE(video.frameAt(timeline.keyMs[i] + 50 + frameMs + 6), held) << wait;
    }

    // A seek shows the first picture that begins at or after the moment
    // sought (players, ffmpeg -ss): in the middle of each hold, the held one.
    std::vector<double> landings;
    for (std::size_t i = 0; i < 5; ++i) {
        const double middleMs = timeline.keyMs[i] - holdsMs[i] / 2;
        const auto landing = std::find_if(video.frames.begin(), video.frames.end(),
                                          [&](const DecodedFrame& frame) { return frame.startMs >= middleMs; });
        ASSERT_NE(landing, video.frames.end());
        EXPECT_LT(landing->startMs, timeline.keyMs[i]) << "a seek in hold " << i + 1 << " lands past it";
        landings.push_back(landing->startMs + 1);
    }
    DecodedVideo sought;
    ASSERT_TRUE(readVideo(directory + "/" + name, landings, sought, error)) << error;
    for (std::size_t i = 0; i < 5; ++i) {
        DecodedPng snapshot;
        ASSERT_TRUE(readPng(directory + "/snap/wait-" + std::to_string(i + 1) + ".png", snapshot));
        if (c.lossless) EXPECT_TRUE(sought.pictures[i] == snapshot.pixels) << "a seek in hold " << i + 1;
        else EXPECT_GE(psnr(sought.pictures[i], c.scale, snapshot, c.scale == 1), 35.0) << "a seek in hold " << i + 1;
    }

    for (std::size_t f = 0; f < timeline.fadeStartMs.size(); ++f) {
        const double start = timeline.fadeStartMs[f];
        const std::string fade = "fade " + std::to_string(f + 1);
        // Its 25 changes begin 50 ms apart, the last 1250 ms after the first write.
        // What follows the fade at 1300 ms (the credits' cursor) can land a
        // GIF's 10 ms rounding before it, so the window stops halfway there.
        std::vector<double> changes;
        for (const DecodedFrame& frame : video.frames)
            if (frame.startMs > start + 1 && frame.startMs <= start + 1275) changes.push_back(frame.startMs);
        ASSERT_GE(changes.size(), 24u) << fade;
        EXPECT_NEAR(changes.front(), start + 50, frameMs + 6) << fade;
        EXPECT_NEAR(changes.back(), start + 1250, frameMs + 6) << fade;
        const int end = video.frameAt(start + 1275);
        ASSERT_GE(end, 0);
        const double level = video.frames[static_cast<std::size_t>(end)].meanLevel;
        if (!timeline.fadeToBlack[f]) EXPECT_GT(level, 0.3) << fade << " ends black";
        else if (c.lossless) EXPECT_EQ(level, 0) << fade;
        else EXPECT_LT(level, 0.3) << fade;
    }
}

INSTANTIATE_TEST_SUITE_P(Formats, VideoRecording,
                         testing::Values(VideoCase{"mkv", "ffv1", true, 1}, VideoCase{"gif", "gif", true, 1},
                                         VideoCase{"mp4", "h264", false, 1}, VideoCase{"webm", "vp9", false, 1},
                                         VideoCase{"mp4", "h264", false, 2}, VideoCase{"webm", "vp9", false, 2}),
                         [](const testing::TestParamInfo<VideoCase>& param) {
                             return std::string(param.param.extension) + "_scale" + std::to_string(param.param.scale);
                         });

// On a terminal one line tells the progress, rewritten in place, and ends
// at the show's whole length.
TEST_F(Recording, ProgressLineOnATerminal) {
    if (std::system("command -v script >/dev/null 2>&1") != 0) {
        std::puts("script is not installed: the progress line on a terminal is not checked");
        return;
    }
    const std::string path = directory + "/progress.cast", shown = directory + "/progress.txt";
    const std::string command = "script -q -e -c 'stty cols 200 rows 20; " PRESENTATION_BINARY " --record " + path +
                                " --hold 1' /dev/null </dev/null >" + shown;
    ASSERT_EQ(std::system(command.c_str()), 0);
    const std::string text = readFile(shown);
    ASSERT_NE(text.find("\rrecording " + path + ": "), std::string::npos) << text;
    // The last state: the total recorded, of the total the show takes.
    const std::size_t last = text.rfind("\rrecording ");
    const std::string line = text.substr(last + 1, text.find('\n', last) - last - 1);
    const std::size_t colon = line.find(": ") + 2, of = line.find(" / ");
    ASSERT_NE(of, std::string::npos) << line;
    EXPECT_EQ(line.substr(colon, of - colon), line.substr(of + 3, line.find(" s of show") - of - 3)) << line;

    // On a narrow terminal a long name is shortened and every state of the
    // line stays short of the last column, so nothing wraps.
    const std::string longName = directory + "/a-recording-with-a-name-much-longer-than-the-terminal-is-wide.cast";
    const std::string narrow = "script -q -e -c 'stty cols 80 rows 20; " PRESENTATION_BINARY " --record " + longName +
                               " --hold 1' /dev/null </dev/null >" + shown;
    ASSERT_EQ(std::system(narrow.c_str()), 0);
    const std::string narrowText = readFile(shown);
    int states = 0;
    for (std::size_t at = narrowText.find("\rrecording "); at != std::string::npos;
         at = narrowText.find("\rrecording ", at + 1), ++states) {
        const std::size_t end = narrowText.find_first_of("\r\n\x1b", at + 1);
        EXPECT_LE(end - at - 1, 79u) << narrowText.substr(at + 1, end - at - 1);
    }
    EXPECT_GT(states, 0) << narrowText;
    EXPECT_NE(narrowText.find("wide.cast: "), std::string::npos) << narrowText;
}

// Every ending signal, the break signals (exit 255) and the others, removes
// the file being written; a signal that is not a break signal ends the
// program as it would have.
TEST_F(Recording, EveryEndingSignalRemovesTheUnfinishedFile) {
    const std::string place = directory + "/signalled";
    mkdir(place.c_str(), 0755);
    for (const int signalNumber : {SIGINT, SIGTERM, SIGUSR1, SIGALRM}) {
        SCOPED_TRACE(signalNumber);
        const pid_t child = fork();
        if (child == 0) {
            const std::string path = place + "/show.webm";
            execl(PRESENTATION_BINARY, PRESENTATION_BINARY, "--record", path.c_str(), "--scale", "4",
                  static_cast<char*>(nullptr));
            _exit(127);
        }
        for (int tries = 0; tries < 500 && filesIn(place).empty(); ++tries) usleep(10000);
        ASSERT_EQ(filesIn(place).size(), 1u);
        usleep(100000);
        kill(child, signalNumber);
        int status = 0;
        waitpid(child, &status, 0);
        const bool breakSignal = signalNumber == SIGINT || signalNumber == SIGTERM;
        if (breakSignal) EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 255);
        else EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signalNumber) << status;
        EXPECT_TRUE(filesIn(place).empty()) << filesIn(place)[0];
    }
}

// A recording that replaces a file keeps that file's mode; one written
// through a link replaces the file the link names and keeps the link.
TEST_F(Recording, AReplacedRecordingKeepsItsModeAndItsLink) {
    const std::string place = directory + "/replaced";
    mkdir(place.c_str(), 0755);
    const std::string path = place + "/show.cast", target = place + "/kept.cast", link = place + "/link.cast";
    std::ofstream(path) << "old";
    chmod(path.c_str(), 0600);
    std::ofstream(target) << "old";
    chmod(target.c_str(), 0640);
    symlink("kept.cast", link.c_str());
    for (const std::string& name : {path, link})
        ASSERT_EQ(runProgram("--record " + name + " --until-wait 1 --hold 0.5").exitCode, 0) << name;
    struct stat status {};
    ASSERT_EQ(stat(path.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0600u);
    EXPECT_NE(readFile(path), "old");
    ASSERT_EQ(lstat(link.c_str(), &status), 0);
    EXPECT_TRUE(S_ISLNK(status.st_mode)) << "the link is kept";
    ASSERT_EQ(stat(target.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0640u);
    EXPECT_EQ(readFile(target).rfind("{\"version\": 2", 0), 0u) << "the file the link names is the recording";
    std::vector<std::string> left = filesIn(place);
    EXPECT_EQ(left.size(), 3u) << "no temporary file left";
}

// Standard output, and a link to it, take every format, written as it goes
// (MP4 in its fragmented form): the same pictures and length as a file's.
TEST_F(Recording, EveryFormatGoesThroughAPipe) {
    const std::string place = directory + "/piped";
    mkdir(place.c_str(), 0755);
    for (const char* format : {"mkv", "gif", "mp4", "webm", "cast"}) {
        SCOPED_TRACE(format);
        const std::string file = place + "/file." + format, piped = place + "/piped." + format,
                          linked = place + "/linked." + format, link = place + "/to-stdout." + format;
        symlink("/dev/stdout", link.c_str());
        const std::string options = " --until-wait 1 --hold 1 2>" + place + "/stderr | cat >";
        ASSERT_EQ(runProgram("--record " + file + " --until-wait 1 --hold 1").exitCode, 0);
        ASSERT_EQ(std::system((PRESENTATION_BINARY " --record - --format " + std::string(format) + options + piped).c_str()), 0)
            << readFile(place + "/stderr");
        ASSERT_EQ(std::system((PRESENTATION_BINARY " --record " + link + options + linked).c_str()), 0)
            << readFile(place + "/stderr");
        struct stat status {};
        ASSERT_EQ(lstat(link.c_str(), &status), 0);
        EXPECT_TRUE(S_ISLNK(status.st_mode)) << "the link is written through, not replaced";
        if (std::string(format) == "cast") {
            EXPECT_EQ(readFile(piped), readFile(file));
            EXPECT_EQ(readFile(linked), readFile(file));
            continue;
        }
        // The same encoders on the same pictures: the same pictures back.
        DecodedVideo want;
        std::string error;
        ASSERT_TRUE(readVideo(file, {1000}, want, error)) << error;
        for (const std::string& got : {piped, linked}) {
            DecodedVideo video;
            ASSERT_TRUE(readVideo(got, {1000}, video, error)) << got << ": " << error;
            // Matroska and WebM mark their end with a one-frame copy of the
            // last picture, whose own length no stream can give.
            EXPECT_NEAR(video.endMs(), want.endMs(), frameMs + 1) << got;
            EXPECT_LE(video.frames.size() - want.frames.size(), 1u) << got;
            EXPECT_TRUE(video.pictures[0] == want.pictures[0]) << got;
        }
    }
}

// Browsers ignore a GIF's pixel shape, so a GIF is the monitor's 4:3 in
// square pixels: lines enlarged whole, the width brought to the aspect by
// averaging the dots each pixel covers (--scale 1 keeps the one-to-one form).
TEST_F(Recording, AGifIsTheMonitorsFourThreeInSquarePixels) {
    DecodedPng snapshot;
    ASSERT_TRUE(readPng(directory + "/snap/wait-1.png", snapshot));
    for (const int scale : {0, 2}) {
        SCOPED_TRACE(scale);
        const std::string path = directory + "/square" + std::to_string(scale) + ".gif";
        const std::string scaling = scale ? " --scale " + std::to_string(scale) : "";
        ASSERT_EQ(runProgram("--record " + path + " --until-wait 1 --hold 1" + scaling).exitCode, 0);
        DecodedVideo video;
        std::string error;
        ASSERT_TRUE(readVideo(path, {2200}, video, error)) << error;  // in the hold of wait 1
        const int lines = scale ? scale : 1;
        EXPECT_EQ(video.height, 400 * lines);
        EXPECT_EQ(video.width, (1600 * lines + 1) / 3);
        EXPECT_EQ(video.aspectNumerator, video.aspectDenominator) << "square pixels";
        // Against the snapshot averaged exactly over each pixel's share of dots.
        const double dotsPerPixel = 720.0 / video.width;
        double squares = 0;
        for (int y = 0; y < video.height; ++y)
            for (int x = 0; x < video.width; ++x) {
                const double from = x * dotsPerPixel, to = from + dotsPerPixel;
                double want[3] = {0, 0, 0};
                for (int dot = static_cast<int>(from); dot < to && dot < 720; ++dot) {
                    const double share = (std::min(to, dot + 1.0) - std::max(from, static_cast<double>(dot))) / dotsPerPixel;
                    for (int c = 0; c < 3; ++c) want[c] += share * ((snapshot.at(dot, y / lines) >> (8 * c)) & 255);
                }
                const std::uint32_t got = video.pictures[0][static_cast<std::size_t>(y * video.width + x)];
                for (int c = 0; c < 3; ++c) squares += std::pow(((got >> (8 * c)) & 255) - want[c], 2);
            }
        const double psnrDb = 10 * std::log10(255.0 * 255.0 / (squares / (3.0 * video.width * video.height)));
        EXPECT_GE(psnrDb, 30.0);
    }
}

// A GIF delay holds at most 655.35 s: a longer picture is several frames,
// so a 700 s hold lasts its 700 s.
TEST_F(Recording, AGifHoldsAPictureLongerThanOneDelayCanSay) {
    const std::string path = directory + "/long.gif";
    const ProgramRun run = runProgram("--record " + path + " --scale 1 --hold 700 --until-wait 2 --trace " + path + ".trace");
    ASSERT_EQ(run.exitCode, 0) << run.errorText;
    const Timeline timeline = readTimeline(path + ".trace");
    ASSERT_GE(timeline.keyMs.size(), 2u);
    DecodedVideo video;
    std::string error;
    ASSERT_TRUE(readVideo(path, {timeline.keyMs[0] - 1000, timeline.keyMs[1] - 1000}, video, error)) << error;
    EXPECT_NEAR(video.endMs(), timeline.keyMs[1], 20);
    EXPECT_GT(timeline.keyMs[1], 1400000);
    for (int wait = 1; wait <= 2; ++wait) {
        DecodedPng snapshot;
        ASSERT_TRUE(readPng(directory + "/snap/wait-" + std::to_string(wait) + ".png", snapshot));
        EXPECT_TRUE(video.pictures[static_cast<std::size_t>(wait - 1)] == snapshot.pixels) << "wait " << wait;
    }
}

// On an EGA the video is its 640 × 350 screen, shown 4:3 (35:48); and a
// recording cut after a key wait ends one hold after that wait began.
TEST_F(Recording, EgaRecordingCutAfterTheSecondWait) {
    const std::string snapshots = directory + "/ega-snap", path = directory + "/ega.mkv";
    ASSERT_EQ(runProgram("--headless --adapter ega --snapshots " + snapshots).exitCode, 0);
    const ProgramRun run = runProgram("--record " + path + " --adapter ega --until-wait 2 --hold 2 --trace " + path +
                                      ".trace");
    ASSERT_EQ(run.exitCode, 0) << run.errorText;
    const Timeline timeline = readTimeline(path + ".trace");
    ASSERT_GE(timeline.keyMs.size(), 2u);
    DecodedVideo video;
    std::string error;
    ASSERT_TRUE(readVideo(path, {timeline.keyMs[0] - 1000, timeline.keyMs[1] - 1000}, video, error)) << error;
    EXPECT_EQ(video.width, 640);
    EXPECT_EQ(video.height, 350);
    EXPECT_NEAR(static_cast<double>(video.aspectNumerator) / video.aspectDenominator, 35.0 / 48, 0.001);
    EXPECT_NEAR(video.endMs(), timeline.keyMs[1], 2 * frameMs);
    for (int wait = 1; wait <= 2; ++wait) {
        DecodedPng snapshot;
        ASSERT_TRUE(readPng(snapshots + "/wait-" + std::to_string(wait) + ".png", snapshot));
        EXPECT_TRUE(video.pictures[static_cast<std::size_t>(wait - 1)] == snapshot.pixels) << "wait " << wait;
    }
}

// A JSON string from `at` (just past its opening quote) to its closing quote, unescaped.
std::string jsonString(const std::string& text, std::size_t& at) {
    std::string out;
    while (at < text.size() && text[at] != '"') {
        char c = text[at++];
        if (c != '\\') {
            out.push_back(c);
            continue;
        }
        c = text[at++];
        if (c == 'u') {
            const unsigned code = static_cast<unsigned>(std::stoul(text.substr(at, 4), nullptr, 16));
            at += 4;
            if (code < 0x80) out.push_back(static_cast<char>(code));
            else if (code < 0x800) {
                out.push_back(static_cast<char>(0xC0 | (code >> 6)));
                out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
            } else {
                out.push_back(static_cast<char>(0xE0 | (code >> 12)));
                out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
                out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
            }
        } else {
            const std::string plain = "\"\\/bfnrt", meant = "\"\\/\b\f\n\r\t";
            out.push_back(meant[plain.find(c)]);
        }
    }
    ++at;
    return out;
}

TEST_F(Recording, CastPlayedThroughATerminalShowsEachKeyWaitsCells) {
    const Timeline timeline = record("show.cast");
    ASSERT_EQ(timeline.keyMs.size(), 5u);
    std::istringstream in(readFile(directory + "/show.cast"));
    std::string header;
    std::getline(in, header);
    EXPECT_NE(header.find("\"version\": 2"), std::string::npos) << header;
    EXPECT_NE(header.find("\"width\": 80"), std::string::npos) << header;
    EXPECT_NE(header.find("\"height\": 50"), std::string::npos) << header;
    struct Event {
        double ms;
        std::string bytes;
    };
    std::vector<Event> events;
    for (std::string line; std::getline(in, line);) {
        ASSERT_EQ(line.rfind("[", 0), 0u) << line;
        const std::size_t comma = line.find(',');
        std::size_t at = line.find("\"o\", \"");
        ASSERT_NE(at, std::string::npos) << line;
        at += 6;
        events.push_back({1000 * std::stod(line.substr(1, comma - 1)), jsonString(line, at)});
        ASSERT_EQ(line.substr(at), "]") << line;
        if (events.size() > 1) {
            ASSERT_GE(events.back().ms, events[events.size() - 2].ms);
        }
    }
    ASSERT_FALSE(events.empty());
    EXPECT_NEAR(events.back().ms, timeline.exitMs, 2 * frameMs);
    // The end gives the player's terminal back its colours and its own cursor shape, shown.
    EXPECT_EQ(events.back().bytes, "\x1b[0m\x1b[0 q\x1b[?25h");

    VTerm* vt = vterm_new(50, 80);
    vterm_set_utf8(vt, 1);
    VTermScreen* screen = vterm_obtain_screen(vt);
    vterm_screen_reset(screen, 1);
    std::size_t next = 0;
    for (std::size_t i = 0; i < 5; ++i) {
        const double moment = timeline.keyMs[i] - holdsMs[i] / 2;
        for (; next < events.size() && events[next].ms <= moment; ++next)
            vterm_input_write(vt, events[next].bytes.data(), events[next].bytes.size());
        const std::string base = directory + "/snap/wait-" + std::to_string(i + 1);
        const std::string meta = readFile(base + ".json");
        pc::VgaAdapter vga;
        vga.dac = paletteOfHex(meta.substr(meta.find("\"dac\": \"") + 8, 2 * pc::dacBytes));
        const int rows = std::stoi(meta.substr(meta.find("\"rows\": ") + 8));
        const std::string cells = readFile(base + ".bin");
        ASSERT_EQ(cells.size(), static_cast<std::size_t>(rows * 80 * 2));
        int mismatches = 0;
        for (int row = 0; row < rows; ++row)
            for (int column = 0; column < 80; ++column) {
                const auto character = static_cast<std::uint8_t>(cells[static_cast<std::size_t>(2 * (row * 80 + column))]);
                const auto attribute = static_cast<std::uint8_t>(cells[static_cast<std::size_t>(2 * (row * 80 + column) + 1)]);
                VTermScreenCell got{};
                vterm_screen_get_cell(screen, VTermPos{row, column}, &got);
                const char32_t gotChar = got.chars[0] == 0 ? U' ' : got.chars[0];
                bool ok = gotChar == host::cp437ToUnicode[character];
                if (!terminal_expect::blankGlyph(character))
                    ok = ok && terminal_expect::colourValue(got.fg) ==
                                   terminal_expect::expectedColour(vga, attribute & 15, host::ColourDepth::trueColour);
                if (character != 0xDB)
                    ok = ok && terminal_expect::colourValue(got.bg) ==
                                   terminal_expect::expectedColour(vga, (attribute >> 4) & 7, host::ColourDepth::trueColour);
                if (!ok && ++mismatches <= 3)
                    ADD_FAILURE() << "wait " << i + 1 << ": cell " << row << "," << column << " shows U+" << std::hex
                                  << static_cast<unsigned>(gotChar) << ", wanted code " << unsigned(character);
            }
        EXPECT_EQ(mismatches, 0) << "wait " << i + 1;
    }
    vterm_free(vt);

    // The terminal-cast player reads it whole (it wants a terminal: script gives it one).
    if (std::system("command -v asciinema >/dev/null 2>&1 && command -v script >/dev/null 2>&1") != 0) {
        std::puts("asciinema or script is not installed: the player's reading of the cast is skipped");
        return;
    }
    const std::string play = "script -q -e -c 'asciinema cat " + directory + "/show.cast' /dev/null </dev/null >/dev/null 2>&1";
    EXPECT_EQ(std::system(play.c_str()), 0);
}

TEST_F(Recording, FailuresSayWhyInOneLineAndLeaveNoFile) {
    const std::string place = directory + "/failures";
    mkdir(place.c_str(), 0755);
    // A name that is a file where a directory should be: cannot create.
    std::ofstream(place + "/plain") << "x";
    symlink("/dev/full", (place + "/full.mkv").c_str());
    symlink("/dev/full", (place + "/full.cast").c_str());
    symlink("/dev/full", (place + "/full.gif").c_str());
    struct Case {
        std::string arguments;
        std::string environment;
        int exitCode;
        std::string says;
    };
    const std::vector<Case> cases = {
        {"--record " + place + "/show.avi", "", 2, "the name must end .webm, .mp4, .mkv, .gif or .cast"},
        {"--record " + place + "/show", "", 2, "the name must end"},
        {"--record " + place + "/plain/show.webm", "", 1, "cannot create " + place + "/plain/show.webm: Not a directory"},
        {"--record " + place + "/none/show.cast", "", 1, "cannot create " + place + "/none/show.cast: No such file"},
        {"--record " + place, "", 2, "the name must end"},
        {"--record " + place + "/full.mkv", "", 1, "cannot write " + place + "/full.mkv: No space left on device"},
        {"--record " + place + "/full.gif", "", 1, "cannot write " + place + "/full.gif: No space left on device"},
        {"--record " + place + "/full.cast", "", 1, "cannot write " + place + "/full.cast: No space left on device"},
        {"--record " + place + "/show.mp4", "PRESENTATION_VIDEO_MODULE=" + place + "/missing.so", 1,
         "cannot record " + place + "/show.mp4: the video encoders are missing"},
        {"--record " + place + "/show.mkv --hold soon", "", 2, "--hold needs seconds"},
        {"--headless --keys space@2", "", 2, "need --record"},
        {"--record " + place + "/a.mkv --record " + place + "/b.mkv", "", 2, "--record is given twice"},
        {"--record " + place + "/a.mkv --until-wait 6", "", 2, "--until-wait 6: the show has 5 key waits"},
        {"--record -", "", 2, "or --format must name one"},
        {"--record - --format avi", "", 2, "--format needs webm, mp4, mkv, gif or cast"},
    };
    for (const Case& c : cases) {
        const ProgramRun run = runProgram(c.arguments, c.environment);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.arguments;
        EXPECT_EQ(run.errorText.find("presentation: "), 0u) << c.arguments << ": " << run.errorText;
        EXPECT_NE(run.errorText.find(c.says), std::string::npos) << c.arguments << ": " << run.errorText;
        EXPECT_EQ(std::count(run.errorText.begin(), run.errorText.end(), '\n'), 1) << run.errorText;
        std::vector<std::string> left = filesIn(place);
        std::sort(left.begin(), left.end());
        EXPECT_EQ(left, (std::vector<std::string>{"full.cast", "full.gif", "full.mkv", "plain"})) << c.arguments;
    }
}

}  // namespace
