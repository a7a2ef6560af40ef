// Videos of the show: the renderer's frames, scaled by whole multiples,
// handed to the encoder module only when the picture changed.
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <numeric>
#include <vector>

#include "host/module.h"
#include "host/record_sinks.h"
#include "host/video_encoder.h"
#include "render/render.h"

namespace host {
namespace {

// The encoder module sits beside the program; PRESENTATION_VIDEO_MODULE names another.
std::unique_ptr<VideoEncoder> loadVideoEncoder(const VideoSettings& settings, std::string& error) {
    const char* chosen = std::getenv("PRESENTATION_VIDEO_MODULE");
    const std::string path = chosen && *chosen ? chosen : besideProgram(videoModuleFileName);
    if (path.empty() || ::access(path.c_str(), F_OK) != 0) {
        error = std::string("the video encoders are missing (no ") + (path.empty() ? videoModuleFileName : path.c_str()) +
                ")";
        return nullptr;
    }
    std::string why;
    const auto create = reinterpret_cast<CreateVideoEncoder>(openModule(path, createVideoEncoderSymbol, why));
    if (!create) {
        error = "cannot load the video encoders: " + why;
        return nullptr;
    }
    return std::unique_ptr<VideoEncoder>(create(settings, error));
}

VideoCodec codecOf(RecordFormat format) {
    switch (format) {
        case RecordFormat::webm: return VideoCodec::vp9Webm;
        case RecordFormat::mp4: return VideoCodec::h264Mp4;
        case RecordFormat::gif: return VideoCodec::gif;
        case RecordFormat::matroska:
        case RecordFormat::cast: break;
    }
    return VideoCodec::ffv1Matroska;
}

class VideoSink final : public RecordSink {
public:
    // `pictureWidth` wider or narrower than width × scale: each line brought
    // to it smoothly (the monitor's 4:3 in square pixels).
    VideoSink(std::unique_ptr<VideoEncoder> encoder, int width, int height, int scale, int pictureWidth)
        : encoder_(std::move(encoder)),
          width_(width),
          height_(height),
          scale_(scale),
          pictureWidth_(pictureWidth),
          rendered_(std::make_unique<render::Frame>()),
          picture_(static_cast<std::size_t>(pictureWidth) * scale * height),
          line_(static_cast<std::size_t>(std::max(pictureWidth, width * scale))),
          dots_(static_cast<std::size_t>(width)) {
        if (pictureWidth_ != width_ * scale_) planResampling();
    }

    bool showFrame(const pc::VgaAdapter& vga, std::uint64_t frame) override {
        const render::BlinkPhase phase = render::blinkPhaseOfFrame(frame);
        if (started_ && vga.changeCount == shownChangeCount_ && phase.cursorOn == shownPhase_.cursorOn &&
            phase.textOn == shownPhase_.textOn)
            return true;
        shownChangeCount_ = vga.changeCount;
        shownPhase_ = phase;
        render::renderFrame(vga, phase, *rendered_);
        if (!layOut() && started_) return true;  // the same picture: the last one lasts longer
        started_ = true;
        if (encoder_->addPicture(picture_.data(), frame)) return true;
        error_ = encoder_->error();
        return false;
    }

    bool finish(std::uint64_t endFrame) override {
        if (encoder_->finish(endFrame)) return true;
        error_ = encoder_->error();
        return false;
    }

    const std::string& error() const override { return error_; }

private:
    // The rendered frame into the picture, scaled, at the top left of the
    // video's screen (a mode of another size leaves black beside it).
    // False when the picture came out as it was.
    bool layOut() {
        bool changed = false;
        std::vector<render::Pixel>& line = line_;
        const bool resampled = !columns_.empty();
        for (int y = 0; y < height_; ++y) {
            std::fill(dots_.begin(), dots_.end(), render::Pixel{0});
            if (y < rendered_->height) {
                const render::Pixel* source = rendered_->pixels.data() + static_cast<std::ptrdiff_t>(y) * rendered_->width;
                std::copy_n(source, std::min(width_, rendered_->width), dots_.begin());
            }
            if (resampled) {
                for (int x = 0; x < pictureWidth_; ++x) {
                    line[static_cast<std::size_t>(x)] = blend(dots_, columns_[static_cast<std::size_t>(x)]);
                }
            } else {
                for (int x = 0; x < width_; ++x)
                    std::fill_n(line.begin() + x * scale_, scale_, dots_[static_cast<std::size_t>(x)]);
            }
            for (int copy = 0; copy < scale_; ++copy) {
                render::Pixel* target = picture_.data() + static_cast<std::ptrdiff_t>(y * scale_ + copy) * pictureWidth_;
                if (!changed && std::equal(line.begin(), line.begin() + pictureWidth_, target)) continue;
                changed = true;
                std::copy_n(line.begin(), pictureWidth_, target);
            }
        }
        return changed;
    }

    // Each picture column is the average of the dots it covers (at most
    // three: a column is at most 1.37 dots wide, an EGA's at 467 columns),
    // their shares counted
    // in quarters, which keeps a text screen's picture within a GIF's 256
    // colours; enlarging the dots whole first would change no average.
    struct Column {
        std::size_t dots[3] = {0, 0, 0};
        int quarters[3] = {4, 0, 0};
    };

    void planResampling() {
        columns_.resize(static_cast<std::size_t>(pictureWidth_));
        const double dotsPerColumn = static_cast<double>(width_) / pictureWidth_;
        for (int x = 0; x < pictureWidth_; ++x) {
            const double from = x * dotsPerColumn, to = (x + 1) * dotsPerColumn;
            const int first = std::min(width_ - 1, static_cast<int>(from));
            Column& column = columns_[static_cast<std::size_t>(x)];
            int total = 0, largest = 0;
            for (int k = 0; k < 3; ++k) {
                const int dot = first + k;
                const double covered = std::max(0.0, std::min(to, dot + 1.0) - std::max(from, static_cast<double>(dot)));
                column.dots[k] = static_cast<std::size_t>(std::min(width_ - 1, dot));
                column.quarters[k] = static_cast<int>(covered / dotsPerColumn * 4 + 0.5);
                total += column.quarters[k];
                if (column.quarters[k] > column.quarters[largest]) largest = k;
            }
            column.quarters[largest] += 4 - total;  // the shares add up to the whole
        }
    }

    static render::Pixel blend(const std::vector<render::Pixel>& dots, const Column& column) {
        const render::Pixel a = dots[column.dots[0]];
        if (column.quarters[0] == 4) return a;
        render::Pixel out = 0;
        for (int shift = 0; shift <= 16; shift += 8) {
            int sum = 2;
            for (int k = 0; k < 3; ++k)
                sum += static_cast<int>((dots[column.dots[k]] >> shift) & 255) * column.quarters[k];
            out |= static_cast<render::Pixel>(sum / 4) << shift;
        }
        return out;
    }

    std::unique_ptr<VideoEncoder> encoder_;
    int width_;
    int height_;
    int scale_;
    int pictureWidth_;
    std::unique_ptr<render::Frame> rendered_;
    std::vector<render::Pixel> picture_;
    std::vector<render::Pixel> line_;  // one scan line of the picture being laid out
    std::vector<render::Pixel> dots_;  // one line of the display, black beside a smaller mode
    std::vector<Column> columns_;      // empty: dots repeated whole
    std::uint32_t shownChangeCount_ = 0;
    render::BlinkPhase shownPhase_{};
    bool started_ = false;
    std::string error_;
};

}  // namespace

std::unique_ptr<RecordSink> makeVideoSink(const pc::VgaAdapter& vga, const RecordOptions& options,
                                          const std::string& writePath, std::string& error) {
    // The screen of the adapter's colour text modes, or of the mode the
    // show starts in where that is larger; the monitor shows it 4:3.
    const bool ega = vga.kind == pc::AdapterKind::ega;
    const render::DisplayGeometry start = render::displayGeometry(vga);
    const int width = std::max(ega ? 640 : 720, start.width);
    const int height = std::max(ega ? 350 : 400, start.height);
    VideoSettings settings;
    settings.codec = codecOf(options.format);
    settings.path = writePath;
    settings.streamed = options.streamed;
    settings.framesPerSecond = static_cast<int>(recordFramesPerSecond);
    // A GIF is shown with square pixels wherever it is shown (browsers
    // ignore its pixel shape): the 4:3 screen itself, lines enlarged whole,
    // unless one to one was asked for.
    const bool squarePixels = options.format == RecordFormat::gif && options.gifFourThree;
    const int scale = squarePixels ? std::max(options.scale, minimumSquareGifScale) : options.scale;
    const int pictureWidth = squarePixels ? (height * scale * 4 + 1) / 3 : width * scale;
    settings.width = pictureWidth;
    settings.height = height * scale;
    if (squarePixels) {
        settings.aspectNumerator = 1;
        settings.aspectDenominator = 1;
    } else {
        const int divisor = std::gcd(4 * height, 3 * width);
        settings.aspectNumerator = 4 * height / divisor;
        settings.aspectDenominator = 3 * width / divisor;
    }
    std::unique_ptr<VideoEncoder> encoder = loadVideoEncoder(settings, error);
    if (!encoder) return nullptr;
    return std::make_unique<VideoSink>(std::move(encoder), width, height, scale, pictureWidth);
}

}  // namespace host
