// The writers behind the recording host, one a kind of file.
#pragma once

#include <memory>
#include <string>

#include "host/record.h"

namespace host {

// A video through the encoder module, at the adapter's screen size times the scale.
std::unique_ptr<RecordSink> makeVideoSink(const pc::VgaAdapter& vga, const RecordOptions& options,
                                          const std::string& writePath, std::string& error);
// An asciicast v2 of the terminal host's frames on a terminal of 80 × rows.
std::unique_ptr<RecordSink> makeCastSink(int rows, const std::string& writePath, std::string& error);

}  // namespace host
