// Keys typed into a pseudo-terminal reach the program one for one: 10,000
// random keys, written in bursts of every size while the program reads them,
// come out of readKey none lost, none doubled, none out of order.
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "host/terminal.h"
#include "platform/services.h"
#include "test_helpers.h"

using namespace platform;

namespace {

// What a terminal sends for a key, and what readKey gives for it: the
// character code, or 0 and then the scan code.
struct KeyForm {
    std::string bytes;
    std::uint8_t character;
    std::uint8_t scan;
};

std::vector<KeyForm> keyForms() {
    std::vector<KeyForm> forms;
    for (int c = 0x20; c < 0x7F; ++c) forms.push_back({std::string(1, static_cast<char>(c)), static_cast<std::uint8_t>(c), 0});
    forms.push_back({"\r", 13, 0});
    forms.push_back({"\t", 9, 0});
    const KeyForm special[] = {
        {"\x1b[A", 0, 0x48},  {"\x1b[B", 0, 0x50},   {"\x1b[C", 0, 0x4D},   {"\x1b[D", 0, 0x4B},
        {"\x1bOP", 0, 0x3B},  {"\x1bOS", 0, 0x3E},   {"\x1b[15~", 0, 0x3F}, {"\x1b[24~", 0, 0x86},
        {"\x1b[2~", 0, 0x52}, {"\x1b[3~", 0, 0x53},  {"\x1b[5~", 0, 0x49},  {"\x1b[6~", 0, 0x51},
        {"\x1b[H", 0, 0x47},  {"\x1b[1;5A", 0, 0x8D}};
    for (const KeyForm& form : special) forms.push_back(form);
    return forms;
}

TEST(TerminalKeys, TenThousandRandomKeysThroughAPtyArriveOneForOne) {
    constexpr int keyCount = 10000;
    const std::vector<KeyForm> forms = keyForms();
    std::mt19937 random(20261222u);
    std::vector<std::string> typed;
    std::vector<std::uint8_t> expected;  // readKey results, in order
    for (int i = 0; i < keyCount; ++i) {
        const KeyForm& form = forms[random() % forms.size()];
        typed.push_back(form.bytes);
        expected.push_back(form.character);
        if (form.character == 0) expected.push_back(form.scan);
    }

    int master = -1, slave = -1;
    winsize size{};
    size.ws_row = 50;
    size.ws_col = 80;
    ASSERT_EQ(openpty(&master, &slave, nullptr, nullptr, &size), 0);

    // The frames the host writes are read away, so it never waits on output.
    std::atomic<bool> running{true};
    std::thread drain([&] {
        char buffer[65536];
        while (running) {
            pollfd p{master, POLLIN, 0};
            if (poll(&p, 1, 20) > 0) (void)!read(master, buffer, sizeof buffer);
        }
    });

    std::atomic<bool> allRead{false};
    std::vector<std::uint8_t> received;
    received.reserve(expected.size());
    {
        machine = pc::Machine{};
        pc::setVideoMode(machine.vga, 3, true);
        host::TerminalHost terminal(machine.vga, machine.keyboard, slave, slave, host::ColourDepth::trueColour);
        bindHost(terminal);
        setTerminateHandler(throwOnTerminate);
        startServices();

        // Whole keys in bursts of 1 to 400, now and then a pause: the reader
        // meets full and empty buffers and keys cut at every read.
        std::thread typist([&] {
            std::mt19937 pace(7u);
            std::size_t next = 0;
            while (next < typed.size()) {
                std::string burst;
                const std::size_t keys = 1 + pace() % 400;
                for (std::size_t k = 0; k < keys && next < typed.size(); ++k) burst += typed[next++];
                std::size_t written = 0;
                while (written < burst.size()) {
                    const ssize_t n = write(master, burst.data() + written, burst.size() - written);
                    if (n > 0) written += static_cast<std::size_t>(n);
                }
                if (pace() % 4 == 0) std::this_thread::sleep_for(std::chrono::microseconds(pace() % 3000));
            }
            // A key lost would leave the reader waiting for ever: Ctrl-C ends it.
            const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
            while (!allRead && std::chrono::steady_clock::now() < giveUp)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            if (!allRead) (void)!write(master, "\x03", 1);
        });
        try {
            while (received.size() < expected.size()) received.push_back(readKey());
            allRead = true;
        } catch (const ProgramEnded& ended) {
            allRead = true;
            ADD_FAILURE() << "the program ended with " << ended.exitCode << " after " << received.size() << " codes";
        }
        typist.join();
        terminal.shutdown(0);
        setTerminateHandler(nullptr);
        unbindHost();
    }
    running = false;
    drain.join();
    close(master);
    close(slave);

    ASSERT_EQ(received.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i)
        ASSERT_EQ(int(received[i]), int(expected[i])) << "readKey result " << i << " of " << expected.size();
    // Nothing more than was typed is waiting.
    EXPECT_FALSE(pc::keyAvailable(machine.keyboard));
}

}  // namespace
