// The video encoders of the recording host. They live in a module of their
// own (presentation-video.so, built on FFmpeg's libraries), loaded only when
// a video is recorded, so no other run pays for those libraries. This header
// is all the two sides share: no FFmpeg type crosses it.
#pragma once

#include <cstdint>
#include <string>

namespace host {

enum class VideoCodec : std::uint8_t { vp9Webm, h264Mp4, ffv1Matroska, gif };

struct VideoSettings {
    VideoCodec codec = VideoCodec::ffv1Matroska;
    std::string path;  // written as it is; whoever asked renames or removes it; "-": standard output
    bool streamed = false;  // a pipe or a device: written as it goes, never seeking back
    int width = 720;
    int height = 400;
    // The shape of one pixel, so that players show the 4:3 screen.
    int aspectNumerator = 20;
    int aspectDenominator = 27;
    int framesPerSecond = 70;
};

class VideoEncoder {
public:
    virtual ~VideoEncoder() = default;
    // The picture shown from frame `frame` on (frame / framesPerSecond
    // seconds) until the next one: width × height pixels 0x00RRGGBB, one
    // scan line after the other. Frames come in rising order. False on an
    // error, which error() then names.
    virtual bool addPicture(const std::uint32_t* pixels, std::uint64_t frame) = 0;
    // The recording ends at frame `endFrame`: the last picture lasts until
    // then, and the file is completed and closed.
    virtual bool finish(std::uint64_t endFrame) = 0;
    virtual const std::string& error() const = 0;
};

// The module's one entry point: an encoder writing `settings.path`, or null
// with the reason in `error`.
using CreateVideoEncoder = VideoEncoder* (*)(const VideoSettings& settings, std::string& error);
inline constexpr const char* createVideoEncoderSymbol = "presentationCreateVideoEncoder";
inline constexpr const char* videoModuleFileName = "presentation-video.so";

}  // namespace host
