// The program's own outputs: a trace or a snapshot that cannot be written
// ends the run at once, in one line naming the file, and never as success.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>

#include "run_support.h"

namespace {

struct Outcome {
    int exitCode = -1;
    std::string error;  // stderr
};

// Runs the headless show in `directory` through bash, `limit` first (a shell
// command such as a file size limit).
Outcome runHeadless(const std::string& directory, const std::string& limit, const std::string& arguments) {
    const std::string command = "cd " + directory + " && " + limit + " " PRESENTATION_BINARY " --headless " +
                                arguments + " </dev/null >/dev/null 2>stderr.txt";
    const int status = std::system(("bash -c '" + command + "'").c_str());
    return Outcome{WIFEXITED(status) ? WEXITSTATUS(status) : -1, readFile(directory + "/stderr.txt")};
}

bool exists(const std::string& path) {
    struct stat s;
    return ::stat(path.c_str(), &s) == 0;
}

// A file size limit of 4 KiB (bash counts in KiB) stands in for a full disk:
// a write past it fails with "File too large", its signal ignored.
const std::string smallDisk = "trap \"\" XFSZ; ulimit -f 4;";

TEST(OutputErrors, AWriteThatFailsEndsTheRunWithOneLineNamingTheFile) {
    struct Case {
        const char* name;
        std::string limit;
        std::string arguments;
        std::string namedFile;
    };
    const Case cases[] = {
        {"a trace on a full device", "", "--trace /dev/full", "/dev/full"},
        {"a trace cut short", smallDisk, "--trace trace.txt", "trace.txt"},
        {"a snapshot cut short", smallDisk, "--snapshots snap", "snap/wait-1.png"},
        {"a snapshot folder under a missing one", "", "--snapshots missing/snap", "missing/snap"},
        {"a snapshot folder that is a file", "touch plain;", "--snapshots plain", "plain"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TemporaryFolder folder("output-errors");
        const std::string& directory = folder.path();
        const Outcome outcome = runHeadless(directory, c.limit, c.arguments);
        EXPECT_EQ(outcome.exitCode, 1);
        EXPECT_EQ(std::count(outcome.error.begin(), outcome.error.end(), '\n'), 1) << outcome.error;
        EXPECT_NE(outcome.error.find("presentation: cannot "), std::string::npos) << outcome.error;
        EXPECT_NE(outcome.error.find(" " + c.namedFile + ": "), std::string::npos) << outcome.error;
        EXPECT_FALSE(exists(directory + "/missing")) << "only the folder given is ever made";
    }
}

TEST(OutputErrors, AFailedSnapshotStopsTheRunThereAndLeavesNoPartialPicture) {
    const TemporaryFolder folder("output-errors");
    const std::string& directory = folder.path();
    ASSERT_EQ(runHeadless(directory, smallDisk, "--snapshots snap --trace /dev/null").exitCode, 1);
    EXPECT_TRUE(exists(directory + "/snap/wait-1.bin"));
    EXPECT_FALSE(exists(directory + "/snap/wait-1.png")) << "a picture cut short is removed";
    EXPECT_FALSE(exists(directory + "/snap/wait-2.bin")) << "the show went on after the failure";
    EXPECT_FALSE(exists(directory + "/snap/end.bin"));

    // The folder given is made when only it is missing.
    ASSERT_EQ(runHeadless(directory, "", "--snapshots fresh").exitCode, 0);
    EXPECT_TRUE(exists(directory + "/fresh/end.png"));
}

}  // namespace
