// artc's inputs and outputs. Inputs are regular files read up to a limit;
// outputs are written next to their target and renamed into place, so a
// failed run leaves no file and never replaces anything but a regular file.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace artc {

// Art sources and record streams are kilobytes; checking a stream takes
// 70 to 100 bytes of memory for each of its bytes.
inline constexpr std::size_t maxInputBytes = std::size_t{1} << 20;
// A headless run's trace is about half a megabyte.
inline constexpr std::size_t maxTraceBytes = std::size_t{64} << 20;

// "1 MiB", "64 MiB".
std::string sizeText(std::size_t bytes);

// The bytes of a regular file of at most `limitBytes`. Throws ArtError for
// a directory, a device, a pipe, a larger file or a failed read.
std::string readFile(const std::string& path, std::size_t limitBytes = maxInputBytes);

// Throws ArtError when `path` exists and is not a regular file.
void checkOutputTarget(const std::string& path);

// Writes `path` through `writePartial`, which writes the file it is given
// and returns false when that failed (errno telling why, when it can). The
// target must be a regular file or absent. Throws ArtError; on any failure
// the partial file is gone.
void writeOutput(const std::string& path, const std::function<bool(const std::string& partial)>& writePartial);
void writeOutput(const std::string& path, std::string_view bytes);

// Several outputs, all or nothing: each is written to its partial file
// first, and only when every one is complete are they renamed into place.
// Throws ArtError naming the output that failed (`failedPath`); then no
// partial file is left and no target has been touched.
void writeOutputs(const std::vector<std::pair<std::string, std::string>>& pathsAndBytes, std::string& failedPath);

}  // namespace artc
