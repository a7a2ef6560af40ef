// Decodes a recorded video for the tests, through FFmpeg's libraries: when
// each picture begins and how long it lasts, and the pictures at chosen
// moments as 0x00RRGGBB pixels.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct DecodedFrame {
    double startMs = 0;
    double durationMs = 0;
    std::uint64_t hash = 0;  // of the pixels: equal pictures, equal hashes
    double meanLevel = 0;    // of the red, green and blue values, 0 to 255
    bool keyframe = false;   // decodable by itself: where a seek can start
};

struct DecodedVideo {
    int width = 0;
    int height = 0;
    int aspectNumerator = 0;  // sample aspect ratio, as the container gives it
    int aspectDenominator = 0;
    std::string codec;
    std::vector<DecodedFrame> frames;
    // The picture shown at each of the moments asked for.
    std::vector<std::vector<std::uint32_t>> pictures;
    double endMs() const { return frames.empty() ? 0 : frames.back().startMs + frames.back().durationMs; }
    // The frame shown at a moment, -1 before the first.
    int frameAt(double ms) const;
};

// False with the reason when the file cannot be decoded. `momentsMs` must rise.
bool readVideo(const std::string& path, const std::vector<double>& momentsMs, DecodedVideo& video,
               std::string& error);
