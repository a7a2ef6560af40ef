#include "platform/trace.h"

#include <cstdarg>

#include "platform/services.h"

namespace platform {
namespace {

std::FILE* traceFile = nullptr;
// A fixed buffer: tracing must not allocate while the show runs.
char traceBuffer[1 << 16];

void stamp() { std::fprintf(traceFile, "%llu ", static_cast<unsigned long long>(nowUs() / 1000)); }

}  // namespace

void setTraceFile(std::FILE* file) {
    traceFile = file;
    if (traceFile) std::setvbuf(traceFile, traceBuffer, _IOFBF, sizeof traceBuffer);
}

bool tracing() { return traceFile != nullptr; }

void traceEvent(const char* format, ...) {
    if (!traceFile) return;
    stamp();
    va_list args;
    va_start(args, format);
    std::vfprintf(traceFile, format, args);
    va_end(args);
    std::fputc('\n', traceFile);
}

void traceBytes(const char* event, const std::uint8_t* bytes, int length, bool escaped) {
    if (!traceFile) return;
    stamp();
    std::fputs(event, traceFile);
    std::fputc(' ', traceFile);
    for (int i = 0; i < length; ++i) {
        const std::uint8_t b = bytes[i];
        if (!escaped) std::fprintf(traceFile, "%02X", b);
        else if (b >= 0x20 && b < 0x7F && b != '\\') std::fputc(b, traceFile);
        else std::fprintf(traceFile, "\\x%02X", b);
    }
    std::fputc('\n', traceFile);
}

void traceFlush() {
    if (traceFile) std::fflush(traceFile);
}

}  // namespace platform
