// The headless host: a virtual clock, scripted key presses, snapshots of the
// display at every key wait and at the end. Costs no real time.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "host/host.h"
#include "host/keys.h"
#include "render/render.h"

namespace host {

struct HeadlessOptions {
    // Each entry: the keys pressed together when the program next blocks on
    // an empty keyboard buffer. Past the end, every wait gets a space.
    std::vector<std::vector<KeyPress>> keyPresses;
    std::string snapshotDirectory;  // empty: no snapshots
    bool failOpen = false;
    int failWrite = 0;              // the Nth console write fails (1-based), 0 never
    bool failClose = false;
};

// Writes DIR/NAME.bin (cells, character and attribute, row by row),
// DIR/NAME.json (mode, geometry, cursor, palette) and DIR/NAME.png (the
// display as the monitor shows it). False on an I/O error, with `error`
// naming the file and the reason.
bool writeSnapshot(const pc::VgaAdapter& vga, const std::string& directory, const std::string& name,
                   render::Frame& frame, std::string& error);

class HeadlessHost final : public Host {
public:
    HeadlessHost(const pc::VgaAdapter& display, pc::KeyBuffer& keyboard, HeadlessOptions options);

    std::uint64_t nowUs() override { return nowUs_; }
    void sleepUntilUs(std::uint64_t deadlineUs) override;
    void waitForKey() override;
    void keyWait() override;
    int consoleError(ConsoleOperation operation) override;
    void shutdown(int exitCode) override;
    const char* outputError() override;

    // Error numbers the operating system gives for the simulated faults.
    static constexpr int accessDenied = 5;
    static constexpr int invalidHandle = 6;

private:
    const pc::VgaAdapter& display_;
    pc::KeyBuffer& keyboard_;
    HeadlessOptions options_;
    std::uint64_t nowUs_ = 0;
    std::size_t nextPress_ = 0;
    int keyWaits_ = 0;
    int consoleWrites_ = 0;
    bool shutDown_ = false;
    std::string outputError_;  // the first snapshot that failed; none is written after it

    std::unique_ptr<render::Frame> snapshotFrame_;  // with snapshots only

    void snapshot(const std::string& name);
};

}  // namespace host
