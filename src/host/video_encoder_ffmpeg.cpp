// The video encoders on FFmpeg's libraries: VP9 in WebM, H.264 (yuv420p) in
// MP4, FFV1 in Matroska, GIF with each picture's own exact palette. The only
// file that knows FFmpeg; built into the module presentation-video.so.
#include <algorithm>
#include <array>
#include <map>
#include <thread>

#include "host/video_encoder.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

namespace host {
namespace {

std::string describe(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return text;
}

struct CodecChoice {
    const char* muxer;
    const char* encoder;
    const char* name;  // as a user knows it
    AVPixelFormat pixelFormat;
};

CodecChoice codecChoice(VideoCodec codec) {
    switch (codec) {
        case VideoCodec::vp9Webm: return {"webm", "libvpx-vp9", "VP9", AV_PIX_FMT_YUV420P};
        case VideoCodec::h264Mp4: return {"mp4", "libx264", "H.264", AV_PIX_FMT_YUV420P};
        case VideoCodec::ffv1Matroska: return {"matroska", "ffv1", "FFV1", AV_PIX_FMT_0RGB32};
        case VideoCodec::gif: break;
    }
    return {"gif", "gif", "GIF", AV_PIX_FMT_PAL8};
}

int nearestColour(const std::uint32_t* palette, int colours, std::uint32_t colour) {
    int best = 0;
    long bestDistance = -1;
    for (int i = 0; i < colours; ++i) {
        long distance = 0;
        for (int shift = 0; shift <= 16; shift += 8) {
            const long d = static_cast<long>((palette[i] >> shift) & 255) - static_cast<long>((colour >> shift) & 255);
            distance += d * d;
        }
        if (bestDistance < 0 || distance < bestDistance) {
            best = i;
            bestDistance = distance;
        }
    }
    return best;
}

constexpr long largePictureLimitPixels = 1'000'000;

// GIF delays count in hundredths of a second, and players stretch a delay
// under two of them: a GIF picture is kept only when it lasts that long.
constexpr std::int64_t gifShortestDelayCs = 2;

class FfmpegEncoder final : public VideoEncoder {
public:
    ~FfmpegEncoder() override;
    bool open(const VideoSettings& settings);
    bool addPicture(const std::uint32_t* pixels, std::uint64_t frame) override;
    bool finish(std::uint64_t endFrame) override;
    const std::string& error() const override { return error_; }

private:
    bool fail(const std::string& what, int code);
    bool fill(AVFrame* picture, const std::uint32_t* pixels);
    // Sends the pending picture to the encoder, lasting until endFrame: a
    // long one as several copies, each a keyframe, at most a second apart,
    // so that a seek anywhere in a hold finds the held picture (and a GIF
    // delay never overflows). `last`: the recording ends with it.
    bool submitPending(std::int64_t endFrame, bool last);
    void keepGifPictureWhole();
    bool sendPicture(AVFrame* picture, std::int64_t startFrame, std::int64_t endFrame, bool repeat);
    // Writes what the encoder has ready; all of it once it has been flushed.
    bool writePackets();
    std::int64_t centiseconds(std::int64_t frame) const { return av_rescale(frame, 100, settings_.framesPerSecond); }

    VideoSettings settings_{};
    CodecChoice choice_{};
    std::string error_;
    AVFormatContext* format_ = nullptr;
    AVCodecContext* codec_ = nullptr;
    AVStream* stream_ = nullptr;
    SwsContext* scaler_ = nullptr;
    AVPacket* packet_ = nullptr;
    AVFrame* pending_ = nullptr;  // the newest picture, sent once its length is known
    std::map<std::int64_t, std::int64_t> durations_;  // frames, by presentation time
    std::int64_t lastDuration_ = 0;
    bool finished_ = false;
    // GIF: the first picture's palette and the last one sent, and how many
    // colours the pending picture has.
    std::array<std::uint32_t, 256> firstGifPalette_{};
    std::array<std::uint32_t, 256> lastGifPalette_{};
    bool firstGifPaletteKept_ = false;
    int gifColours_ = 0;
};

FfmpegEncoder::~FfmpegEncoder() {
    av_frame_free(&pending_);
    av_packet_free(&packet_);
    sws_freeContext(scaler_);
    avcodec_free_context(&codec_);
    if (format_) {
        if (format_->pb) avio_closep(&format_->pb);
        avformat_free_context(format_);
    }
}

bool FfmpegEncoder::fail(const std::string& what, int code) {
    if (error_.empty()) error_ = code == 0 ? what : what.empty() ? describe(code) : what + ": " + describe(code);
    return false;
}

bool FfmpegEncoder::open(const VideoSettings& settings) {
    settings_ = settings;
    choice_ = codecChoice(settings.codec);
    // What goes wrong is said once, in the program's own line.
    av_log_set_level(AV_LOG_QUIET);
    const AVCodec* encoder = avcodec_find_encoder_by_name(choice_.encoder);
    if (!encoder)
        return fail(std::string("the FFmpeg libraries here have no ") + choice_.name + " encoder (" + choice_.encoder +
                        ")",
                    0);
    int result = avformat_alloc_output_context2(&format_, nullptr, choice_.muxer, settings.path.c_str());
    if (result < 0) return fail(std::string("no ") + choice_.muxer + " writer", result);

    codec_ = avcodec_alloc_context3(encoder);
    packet_ = av_packet_alloc();
    if (!codec_ || !packet_) return fail("out of memory", AVERROR(ENOMEM));
    codec_->width = settings.width;
    codec_->height = settings.height;
    codec_->time_base = AVRational{1, settings.framesPerSecond};
    codec_->framerate = AVRational{settings.framesPerSecond, 1};
    codec_->sample_aspect_ratio = AVRational{settings.aspectNumerator, settings.aspectDenominator};
    codec_->pix_fmt = choice_.pixelFormat;
    codec_->thread_count = static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, 8u));
    if (choice_.pixelFormat == AV_PIX_FMT_YUV420P) {
        codec_->colorspace = AVCOL_SPC_BT709;
        codec_->color_primaries = AVCOL_PRI_BT709;
        codec_->color_trc = AVCOL_TRC_BT709;
        codec_->color_range = AVCOL_RANGE_MPEG;
    }
    if (format_->oformat->flags & AVFMT_GLOBALHEADER) codec_->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;

    AVDictionary* options = nullptr;
    switch (settings.codec) {
        case VideoCodec::vp9Webm:
            av_dict_set(&options, "deadline", "realtime", 0);
            av_dict_set(&options, "cpu-used", "8", 0);
            av_dict_set(&options, "row-mt", "1", 0);
            av_dict_set(&options, "tile-columns", "1", 0);
            av_dict_set(&options, "lag-in-frames", "0", 0);
            av_dict_set(&options, "crf", "24", 0);
            av_dict_set(&options, "b", "0", 0);
            break;
        case VideoCodec::h264Mp4:
            av_dict_set(&options, "preset", "veryfast", 0);
            av_dict_set(&options, "crf", "18", 0);
            av_dict_set(&options, "profile", "high", 0);
            av_dict_set(&options, "forced-idr", "1", 0);  // a repeated picture is a point to seek to
            // Past a million pixels (--scale 2 to 4) the frames x264 keeps
            // for its look-ahead, its B-frames and its frame threads took
            // 779 MB at --scale 4; none of them, and threads within each
            // frame: 186 MB.
            if (static_cast<long>(settings.width) * settings.height > largePictureLimitPixels)
                av_dict_set(&options, "x264-params", "rc-lookahead=0:bframes=0:sliced-threads=1", 0);
            break;
        case VideoCodec::ffv1Matroska:
            av_dict_set(&options, "level", "3", 0);
            av_dict_set(&options, "slices", "16", 0);
            // FFV1 carries its coder's state from frame to frame between
            // keyframes and takes no keyframe asked for: every frame one.
            codec_->gop_size = 1;
            break;
        case VideoCodec::gif: break;
    }
    result = avcodec_open2(codec_, encoder, &options);
    av_dict_free(&options);
    if (result < 0) return fail(std::string("cannot start the ") + choice_.name + " encoder", result);

    stream_ = avformat_new_stream(format_, nullptr);
    if (!stream_) return fail("out of memory", AVERROR(ENOMEM));
    stream_->time_base = codec_->time_base;
    stream_->sample_aspect_ratio = codec_->sample_aspect_ratio;
    result = avcodec_parameters_from_context(stream_->codecpar, codec_);
    if (result < 0) return fail("cannot set up the stream", result);

    if (choice_.pixelFormat == AV_PIX_FMT_YUV420P) {
        // Each colour sample the average of its 2 × 2 dots: the truest 4:2:0
        // of flat-coloured dots, and exact where they come in 2 × 2 blocks.
        scaler_ = sws_getContext(settings.width, settings.height, AV_PIX_FMT_0RGB32, settings.width, settings.height,
                                 AV_PIX_FMT_YUV420P, SWS_AREA | SWS_ACCURATE_RND | SWS_FULL_CHR_H_INP, nullptr,
                                 nullptr, nullptr);
        if (!scaler_) return fail("cannot convert the pictures to YUV", 0);
        const int* bt709 = sws_getCoefficients(SWS_CS_ITU709);
        sws_setColorspaceDetails(scaler_, bt709, 1, bt709, 0, 0, 1 << 16, 1 << 16);
    }

    const std::string url = settings.path == "-" ? "pipe:1" : "file:" + settings.path;
    result = avio_open(&format_->pb, url.c_str(), AVIO_FLAG_WRITE);
    if (result < 0) return fail("", result);
    AVDictionary* muxerOptions = nullptr;
    // MP4's index goes at the front of a file; a stream that cannot seek
    // back gets the fragmented form, each fragment with its own.
    if (settings.codec == VideoCodec::h264Mp4)
        av_dict_set(&muxerOptions, "movflags",
                    settings.streamed ? "+frag_keyframe+empty_moov+default_base_moof" : "+faststart", 0);
    result = avformat_write_header(format_, &muxerOptions);
    av_dict_free(&muxerOptions);
    if (result < 0) return fail("", result);
    return true;
}

bool FfmpegEncoder::fill(AVFrame* picture, const std::uint32_t* pixels) {
    const int width = settings_.width, height = settings_.height;
    if (choice_.pixelFormat == AV_PIX_FMT_YUV420P) {
        const std::uint8_t* source[1] = {reinterpret_cast<const std::uint8_t*>(pixels)};
        const int sourceStride[1] = {width * 4};
        sws_scale(scaler_, source, sourceStride, 0, height, picture->data, picture->linesize);
        return true;
    }
    if (choice_.pixelFormat == AV_PIX_FMT_0RGB32) {
        for (int y = 0; y < height; ++y)
            std::copy_n(pixels + static_cast<std::ptrdiff_t>(y) * width, width,
                        reinterpret_cast<std::uint32_t*>(picture->data[0] + static_cast<std::ptrdiff_t>(y) * picture->linesize[0]));
        return true;
    }
    // GIF: the picture's own colours, in the order they first appear, so an
    // unchanged picture keeps its palette and its indices.
    auto* palette = reinterpret_cast<std::uint32_t*>(picture->data[1]);
    std::fill_n(palette, 256, 0xFF000000u);
    int colours = 0;
    std::uint32_t lastColour = 0;
    std::uint8_t lastIndex = 0;
    bool any = false;
    for (int y = 0; y < height; ++y) {
        std::uint8_t* row = picture->data[0] + static_cast<std::ptrdiff_t>(y) * picture->linesize[0];
        const std::uint32_t* line = pixels + static_cast<std::ptrdiff_t>(y) * width;
        for (int x = 0; x < width; ++x) {
            const std::uint32_t colour = line[x] | 0xFF000000u;
            if (!any || colour != lastColour) {
                int index = 0;
                while (index < colours && palette[index] != colour) ++index;
                if (index == colours && colours < 256) {
                    palette[colours++] = colour;
                } else if (index == colours) {
                    // Past 256 (only a smoothed picture's blends get there): the nearest colour.
                    index = nearestColour(palette, colours, colour);
                }
                lastColour = colour;
                lastIndex = static_cast<std::uint8_t>(index);
                any = true;
            }
            row[x] = lastIndex;
        }
    }
    gifColours_ = colours;
    return true;
}

bool FfmpegEncoder::addPicture(const std::uint32_t* pixels, std::uint64_t frame) {
    if (!error_.empty() || finished_) return false;
    const auto at = static_cast<std::int64_t>(frame);
    if (pending_) {
        if (settings_.codec == VideoCodec::gif && centiseconds(at) - centiseconds(pending_->pts) < gifShortestDelayCs)
            return fill(pending_, pixels);  // the newer picture takes the older one's place
        if (!submitPending(at, false)) return false;
    }
    pending_ = av_frame_alloc();
    if (!pending_) return fail("out of memory", AVERROR(ENOMEM));
    pending_->format = choice_.pixelFormat;
    pending_->width = settings_.width;
    pending_->height = settings_.height;
    const int result = av_frame_get_buffer(pending_, 0);
    if (result < 0) return fail("out of memory", result);
    pending_->pts = at;
    pending_->sample_aspect_ratio = codec_->sample_aspect_ratio;
    return fill(pending_, pixels);
}

bool FfmpegEncoder::submitPending(std::int64_t endFrame, bool last) {
    if (settings_.codec == VideoCodec::gif) keepGifPictureWhole();
    const std::int64_t start = pending_->pts;
    std::int64_t end = std::max(endFrame, start + 1);
    // Written as it goes, Matroska and WebM cannot go back for the length
    // of the last picture: a one-frame copy of it marks the end.
    const bool endMark = last && settings_.streamed && end - start > 1 &&
                         (settings_.codec == VideoCodec::ffv1Matroska || settings_.codec == VideoCodec::vp9Webm);
    if (endMark) --end;
    const std::int64_t length = end - start;
    const std::int64_t copies = (length + settings_.framesPerSecond - 1) / settings_.framesPerSecond;
    for (std::int64_t k = 0; k < copies; ++k) {
        // Evenly spread: no copy shorter than half a second, none under a GIF's shortest delay.
        const std::int64_t from = start + length * k / copies, to = start + length * (k + 1) / copies;
        const bool lastCopy = k + 1 == copies && !endMark;
        if (lastCopy && last && settings_.codec == VideoCodec::gif)
            av_opt_set_int(format_->priv_data, "final_delay", centiseconds(to) - centiseconds(from), 0);
        if (!sendPicture(pending_, from, to, k > 0)) return false;
    }
    if (endMark && !sendPicture(pending_, end, end + 1, true)) return false;
    av_frame_free(&pending_);
    return true;
}

bool FfmpegEncoder::sendPicture(AVFrame* picture, std::int64_t startFrame, std::int64_t endFrame, bool repeat) {
    AVFrame* copy = av_frame_clone(picture);  // the same pixels, counted once more
    if (!copy) return fail("out of memory", AVERROR(ENOMEM));
    copy->pts = startFrame;
    copy->pict_type = repeat ? AV_PICTURE_TYPE_I : AV_PICTURE_TYPE_NONE;
    durations_[startFrame] = endFrame - startFrame;
    lastDuration_ = endFrame - startFrame;
    const int result = avcodec_send_frame(codec_, copy);
    av_frame_free(&copy);
    if (result < 0) return fail(std::string("the ") + choice_.name + " encoder failed", result);
    return writePackets();
}

// FFmpeg's GIF encoder takes a picture whose palette equals the first
// picture's as one in the same colours as the picture before it, and leaves
// out (as transparent, or outside its cropped rectangle) every dot whose index
// is unchanged. Our palettes follow each picture's own colours, so index 0 may
// be a sky blue in one picture and black in the next: the last step of a fade
// to black then kept the previous step's colours wherever the indices agreed.
// Such a picture is told apart from the first by an entry it does not use, and
// is written whole.
void FfmpegEncoder::keepGifPictureWhole() {
    auto* palette = reinterpret_cast<std::uint32_t*>(pending_->data[1]);
    std::array<std::uint32_t, 256> sent{};
    std::copy_n(palette, sent.size(), sent.begin());
    if (!firstGifPaletteKept_) {
        firstGifPalette_ = sent;
        firstGifPaletteKept_ = true;
    } else if (sent == firstGifPalette_ && lastGifPalette_ != firstGifPalette_) {
        // The fill gives unused entries opaque black; a picture of 256
        // colours has none to spare, and is then left as it is.
        const std::uint32_t marked = firstGifPalette_[255] ^ 0x00000001u;
        if (gifColours_ < 256) palette[255] = marked;
    }
    lastGifPalette_ = sent;
}

bool FfmpegEncoder::writePackets() {
    for (;;) {
        int result = avcodec_receive_packet(codec_, packet_);
        if (result == AVERROR(EAGAIN) || result == AVERROR_EOF) return true;
        if (result < 0) return fail(std::string("the ") + choice_.name + " encoder failed", result);
        if (const auto found = durations_.find(packet_->pts); found != durations_.end()) {
            packet_->duration = found->second;
            durations_.erase(found);
        }
        av_packet_rescale_ts(packet_, codec_->time_base, stream_->time_base);
        packet_->stream_index = stream_->index;
        result = av_interleaved_write_frame(format_, packet_);
        if (result < 0) return fail("", result);
    }
}

bool FfmpegEncoder::finish(std::uint64_t endFrame) {
    if (!error_.empty() || finished_) return false;
    finished_ = true;
    // The GIF writer gives its last picture the delay it is told.
    if (pending_ && !submitPending(static_cast<std::int64_t>(endFrame), true)) return false;
    int result = avcodec_send_frame(codec_, nullptr);
    if (result < 0) return fail(std::string("the ") + choice_.name + " encoder failed", result);
    if (!writePackets()) return false;
    result = av_write_trailer(format_);
    if (result < 0) return fail("", result);
    if (format_->pb->error < 0) return fail("", format_->pb->error);
    result = avio_closep(&format_->pb);
    if (result < 0) return fail("", result);
    return true;
}

}  // namespace
}  // namespace host

extern "C" __attribute__((visibility("default"))) host::VideoEncoder* presentationCreateVideoEncoder(
    const host::VideoSettings& settings, std::string& error) {
    auto* encoder = new host::FfmpegEncoder();
    if (!encoder->open(settings)) {
        error = encoder->error();
        delete encoder;
        return nullptr;
    }
    return encoder;
}
