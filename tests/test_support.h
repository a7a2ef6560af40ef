// A live set of services on the headless host, for tests that call them directly.
#pragma once

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "host/headless.h"
#include "platform/services.h"
#include "platform/trace.h"
#include "presentation/command_line.h"
#include "test_helpers.h"

class ServicesFixture {
public:
    explicit ServicesFixture(host::HeadlessOptions options = {}, std::uint16_t startMode = 3,
                             pc::AdapterKind adapter = pc::AdapterKind::vga)
        : traceFile_(std::tmpfile()) {
        pc::Machine& machine = platform::machine;
        // The machine is set up before the host is built on its display and keyboard.
        prepareMachine(machine, adapter, startMode);
        host_ = std::make_unique<host::HeadlessHost>(machine.vga, machine.keyboard, std::move(options));
        platform::bindHost(*host_);
        platform::setTerminateHandler(throwOnTerminate);
        platform::setTraceFile(traceFile_);
    }
    // The trace is detached before its file closes, and the host unbound before host_ is
    // destroyed, so the services never hold a dead one.
    ~ServicesFixture() {
        platform::setTraceFile(nullptr);
        platform::setTerminateHandler(nullptr);
        platform::unbindHost();
        std::fclose(traceFile_);
    }
    ServicesFixture(const ServicesFixture&) = delete;
    ServicesFixture& operator=(const ServicesFixture&) = delete;

    // The trace lines written so far, without their time stamps.
    std::vector<std::string> events() {
        // Buffered lines must reach the file before it is read back.
        platform::traceFlush();
        std::vector<std::string> lines;
        std::rewind(traceFile_);
        char buffer[4096];
        std::string line;
        while (std::fgets(buffer, sizeof buffer, traceFile_)) {
            line += buffer;
            // A line longer than the buffer arrives in pieces, which are joined until the newline
            // comes.
            if (line.back() != '\n') continue;
            line.pop_back();
            // Cuts through the first space: "12 key" gives "key". Without a space, npos + 1 is 0
            // and the line stays whole.
            lines.push_back(line.substr(line.find(' ') + 1));
            line.clear();
        }
        // Returns to the end so that later trace lines are appended.
        std::fseek(traceFile_, 0, SEEK_END);
        return lines;
    }

private:
    std::FILE* traceFile_;
    std::unique_ptr<host::HeadlessHost> host_;
};
