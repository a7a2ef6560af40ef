// One line per service call, "<ms> <event> <arguments>", for headless runs.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string_view>

namespace platform {

// `name` names the file in the message when a write to it fails, which ends
// the process (endWithOutputError).
void setTraceFile(std::FILE* file, std::string_view name = "");
bool tracing();
// printf-style; the time stamp and the line end are added.
void traceEvent(const char* format, ...) __attribute__((format(printf, 1, 2)));
void traceBytes(const char* event, const std::uint8_t* bytes, int length, bool escaped);
void traceFlush();

}  // namespace platform
