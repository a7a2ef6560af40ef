/*
 * Decodes a file's video stream with FFmpeg into frames with their times, a hash and a mean
 * brightness, and collects the picture on show at each requested moment. readVideo feeds the
 * packets in file order and drains the decoder after each one; every frame is converted to RGB and
 * first settles the moments that fall before it. The moments must be in rising order, because a
 * single index walks through them once. Open and decode errors return false with a message, and
 * Decoder frees the FFmpeg objects on every return.
 */
#include "video_read.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

#include <memory>

// Stops at the first frame that starts after ms, so frames must be in time order. With starts 0,
// 40 and 80, 50 gives 1; a time before the first gives -1, and one past the end still gives the
// last.
int DecodedVideo::frameAt(double ms) const {
    int found = -1;
    for (int i = 0; i < static_cast<int>(frames.size()) && frames[static_cast<std::size_t>(i)].startMs <= ms; ++i)
        found = i;
    return found;
}

namespace {

struct Decoder {
    AVFormatContext* format = nullptr;
    AVCodecContext* codec = nullptr;
    SwsContext* scaler = nullptr;
    AVFrame* frame = av_frame_alloc();
    AVPacket* packet = av_packet_alloc();
    // Also runs on the early returns, when some members are still null; these FFmpeg functions
    // accept that.
    ~Decoder() {
        av_frame_free(&frame);
        av_packet_free(&packet);
        sws_freeContext(scaler);
        avcodec_free_context(&codec);
        avformat_close_input(&format);
    }
};

std::string describe(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return text;
}

}  // namespace

bool readVideo(const std::string& path, const std::vector<double>& momentsMs, DecodedVideo& video,
               std::string& error) {
    video = DecodedVideo{};
    Decoder d;
    int result = avformat_open_input(&d.format, path.c_str(), nullptr, nullptr);
    if (result < 0 || (result = avformat_find_stream_info(d.format, nullptr)) < 0) {
        error = "cannot open " + path + ": " + describe(result);
        return false;
    }
    const int streamIndex = av_find_best_stream(d.format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    if (streamIndex < 0) {
        error = "no video stream";
        return false;
    }
    AVStream* stream = d.format->streams[streamIndex];
    const AVCodec* decoder = avcodec_find_decoder(stream->codecpar->codec_id);
    d.codec = avcodec_alloc_context3(decoder);
    avcodec_parameters_to_context(d.codec, stream->codecpar);
    if ((result = avcodec_open2(d.codec, decoder, nullptr)) < 0) {
        error = "cannot decode: " + describe(result);
        return false;
    }
    video.codec = decoder->name;
    video.width = d.codec->width;
    video.height = d.codec->height;
    const AVRational sar = av_guess_sample_aspect_ratio(d.format, stream, nullptr);
    video.aspectNumerator = sar.num;
    video.aspectDenominator = sar.den;
    // With a time base of 1/90000, 3600 ticks are 40 ms.
    const double msPerTick = 1000.0 * av_q2d(stream->time_base);
    const double startOffsetMs = stream->start_time == AV_NOPTS_VALUE ? 0 : static_cast<double>(stream->start_time) * msPerTick;

    std::vector<std::uint32_t> rgb(static_cast<std::size_t>(video.width) * video.height);
    std::size_t nextMoment = 0;
    std::vector<std::uint32_t> previous;  // the last picture, kept for the moments it covers
    const auto takePicture = [&](const AVFrame* f) {
        // Built once from the first frame and reused, so it relies on size and format staying the
        // same throughout.
        if (!d.scaler) {
            d.scaler = sws_getContext(f->width, f->height, static_cast<AVPixelFormat>(f->format), f->width, f->height,
                                      AV_PIX_FMT_0RGB32, SWS_POINT | SWS_ACCURATE_RND | SWS_FULL_CHR_H_INT, nullptr,
                                      nullptr, nullptr);
            const int* bt709 = sws_getCoefficients(SWS_CS_ITU709);
            // Reads the planes as limited-range BT.709 and writes full-range RGB; the last three
            // values leave brightness, contrast and saturation unchanged.
            if (f->format == AV_PIX_FMT_YUV420P)
                sws_setColorspaceDetails(d.scaler, bt709, 0, bt709, 1, 0, 1 << 16, 1 << 16);
        }
        std::uint8_t* planes[1] = {reinterpret_cast<std::uint8_t*>(rgb.data())};
        const int strides[1] = {video.width * 4};
        sws_scale(d.scaler, f->data, f->linesize, 0, f->height, planes, strides);
        DecodedFrame out;
        const std::int64_t pts = f->best_effort_timestamp == AV_NOPTS_VALUE ? f->pts : f->best_effort_timestamp;
        out.startMs = static_cast<double>(pts) * msPerTick - startOffsetMs;
        out.durationMs = static_cast<double>(f->pkt_duration) * msPerTick;
        out.keyframe = f->key_frame != 0;
        std::uint64_t hash = 14695981039346656037ull;
        double level = 0;
        for (std::uint32_t& p : rgb) {
            // Clears the unused top byte in place, so neither the hash nor the stored picture
            // depends on it.
            p &= 0xFFFFFF;
            hash = (hash ^ p) * 1099511628211ull;
            level += (p >> 16) + ((p >> 8) & 255) + (p & 255);
        }
        out.hash = hash;
        out.meanLevel = level / (3.0 * static_cast<double>(rgb.size()));
        // Moments before this picture begins belong to the one before it.
        while (nextMoment < momentsMs.size() && momentsMs[nextMoment] < out.startMs) {
            video.pictures.push_back(previous);
            ++nextMoment;
        }
        // Replaced only after the loop above. With frames at 0 and 40, moment 39 gets the first
        // picture, while moment 40 waits for the second to become previous.
        previous = rgb;
        video.frames.push_back(out);
    };
    const auto drain = [&]() {
        // One packet may yield no frame or several, since the decoder can hold pictures back to
        // reorder them.
        while (avcodec_receive_frame(d.codec, d.frame) == 0) {
            takePicture(d.frame);
            av_frame_unref(d.frame);
        }
    };
    while (av_read_frame(d.format, d.packet) >= 0) {
        if (d.packet->stream_index == streamIndex) {
            avcodec_send_packet(d.codec, d.packet);
            drain();
        }
        av_packet_unref(d.packet);
    }
    // A null packet tells the decoder that the input has ended, which releases the frames it still
    // holds.
    avcodec_send_packet(d.codec, nullptr);
    drain();
    // Each picture lasts until the next begins; the last as its packet says.
    for (std::size_t i = 0; i + 1 < video.frames.size(); ++i)
        video.frames[i].durationMs = video.frames[i + 1].startMs - video.frames[i].startMs;
    // The container's own length is the surer end of the last picture.
    double lengthMs = 0;
    // The stream's length is in its own ticks, the container's in microseconds, hence the division
    // by 1000.
    if (stream->duration > 0 && stream->duration != AV_NOPTS_VALUE)
        lengthMs = static_cast<double>(stream->duration) * msPerTick;
    else if (d.format->duration > 0 && d.format->duration != AV_NOPTS_VALUE)
        lengthMs = static_cast<double>(d.format->duration) / 1000.0;
    if (!video.frames.empty() && lengthMs > 0) video.frames.back().durationMs = lengthMs - video.frames.back().startMs;
    while (nextMoment < momentsMs.size()) {
        // Moments at or past the end get an empty picture, so pictures still has one entry for
        // each moment.
        video.pictures.push_back(momentsMs[nextMoment] < video.endMs() ? previous : std::vector<std::uint32_t>{});
        ++nextMoment;
    }
    return true;
}
