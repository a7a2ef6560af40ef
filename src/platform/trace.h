// One line per service call, "<ms> <event> <arguments>", for headless runs.
#pragma once

#include <cstdint>
#include <cstdio>

namespace platform {

void setTraceFile(std::FILE* file);
bool tracing();
// printf-style; the time stamp and the line end are added.
void traceEvent(const char* format, ...) __attribute__((format(printf, 1, 2)));
void traceBytes(const char* event, const std::uint8_t* bytes, int length, bool escaped);
void traceFlush();

}  // namespace platform
