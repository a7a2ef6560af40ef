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
    VideoSink(std::unique_ptr<VideoEncoder> encoder, int width, int height, int scale)
        : encoder_(std::move(encoder)),
          width_(width),
          height_(height),
          scale_(scale),
          rendered_(std::make_unique<render::Frame>()),
          picture_(static_cast<std::size_t>(width) * scale * height * scale),
          line_(static_cast<std::size_t>(width) * scale) {}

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
        const int pictureWidth = width_ * scale_;
        bool changed = false;
        std::vector<render::Pixel>& line = line_;
        for (int y = 0; y < height_; ++y) {
            std::fill(line.begin(), line.end(), render::Pixel{0});
            if (y < rendered_->height) {
                const render::Pixel* source = rendered_->pixels.data() + static_cast<std::ptrdiff_t>(y) * rendered_->width;
                const int columns = std::min(width_, rendered_->width);
                for (int x = 0; x < columns; ++x)
                    std::fill_n(line.begin() + x * scale_, scale_, source[x]);
            }
            for (int copy = 0; copy < scale_; ++copy) {
                render::Pixel* target = picture_.data() + static_cast<std::ptrdiff_t>(y * scale_ + copy) * pictureWidth;
                if (!changed && std::equal(line.begin(), line.end(), target)) continue;
                changed = true;
                std::copy(line.begin(), line.end(), target);
            }
        }
        return changed;
    }

    std::unique_ptr<VideoEncoder> encoder_;
    int width_;
    int height_;
    int scale_;
    std::unique_ptr<render::Frame> rendered_;
    std::vector<render::Pixel> picture_;
    std::vector<render::Pixel> line_;  // one scan line of the picture being laid out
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
    settings.width = width * options.scale;
    settings.height = height * options.scale;
    const int divisor = std::gcd(4 * height, 3 * width);
    settings.aspectNumerator = 4 * height / divisor;
    settings.aspectDenominator = 3 * width / divisor;
    settings.framesPerSecond = static_cast<int>(recordFramesPerSecond);
    std::unique_ptr<VideoEncoder> encoder = loadVideoEncoder(settings, error);
    if (!encoder) return nullptr;
    return std::make_unique<VideoSink>(std::move(encoder), width, height, options.scale);
}

}  // namespace host
