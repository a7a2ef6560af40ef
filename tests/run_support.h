// Runs the presentation program and reads what it leaves behind.
#pragma once

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "test_helpers.h"

// Runs the presentation binary headless through a shell and gathers its exit code, standard output
// and trace into one result. The trace file is read only after pclose has waited for the command
// to end. Each trace line is split into a time and an event, which share an index in the two
// vectors. Copies of a result share one folder, so its snapshots and stderr.txt can still be read
// after the run.
struct RunResult {
    int exitCode = -1;
    std::string output;                 // stdout
    std::vector<std::string> events;    // trace lines without time stamps
    std::vector<long> times;            // their time stamps, ms
    std::string directory;              // where trace and snapshots went
    std::shared_ptr<TemporaryFolder> folder;  // holds `directory` while the result lives
};

inline RunResult runPresentation(const std::string& arguments) {
    RunResult r;
    r.folder = std::make_shared<TemporaryFolder>("presentation-test");
    r.directory = r.folder->path();
    const std::string command = PRESENTATION_BINARY " --headless --trace " +
                                r.directory + "/trace.txt --snapshots " + r.directory + "/snap " + arguments +
                                " </dev/null 2>" + r.directory + "/stderr.txt";
    std::FILE* pipe = popen(command.c_str(), "r");
    char buffer[4096];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) r.output.append(buffer, n);
    const int status = pclose(pipe);
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::istringstream trace(readFile(r.directory + "/trace.txt"));
    for (std::string line; std::getline(trace, line);) {
        // A line "1300 delayMs 50" gives the time 1300 and the event "delayMs 50".
        const auto space = line.find(' ');
        r.times.push_back(std::stol(line.substr(0, space)));
        r.events.push_back(line.substr(space + 1));
    }
    return r;
}

inline std::string eventName(const std::string& event) { return event.substr(0, event.find(' ')); }
