#include "platform/trace.h"

#include <cerrno>
#include <cstdarg>
#include <cstring>
#include <string>

#include "platform/services.h"

namespace platform {
namespace {

std::FILE* traceFile = nullptr;
std::string traceName;  // for the message when a write fails
// A fixed buffer: tracing must not allocate while the show runs.
char traceBuffer[1 << 16];

void stamp() { std::fprintf(traceFile, "%llu ", static_cast<unsigned long long>(nowUs() / 1000)); }

// A write that failed (a full disk) ends the show at once: a trace cut short
// must never pass for a whole one. The trace is let go first, so that the
// end writes nothing more to it.
void checkWritten(bool flushed = true) {
    if (!traceFile || (flushed && !std::ferror(traceFile))) return;
    const int error = errno;
    traceFile = nullptr;
    const std::string message = "cannot write the trace file " + traceName + ": " + std::strerror(error);
    endWithOutputError(message.c_str());
}

}  // namespace

void setTraceFile(std::FILE* file, std::string_view name) {
    traceFile = file;
    traceName = std::string(name);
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
    checkWritten();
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
    checkWritten();
}

void traceFlush() {
    if (traceFile) checkWritten(std::fflush(traceFile) == 0);
}

}  // namespace platform
