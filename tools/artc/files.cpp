/*
 * Reads whole files under a byte limit and replaces outputs by way of a sibling named with
 * ".partial" added. An output goes through fixed steps: target and partial name are checked, the
 * bytes go to the partial file, and a rename moves it over the target. A failed write or rename
 * removes the partial file and throws an ArtError with an empty place, so the caller must say
 * which file it concerns. With several outputs, no rename starts until each partial file is
 * written.
 */
#include "files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "art_error.h"

namespace artc {
namespace {

std::string kindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "a directory";
    if (S_ISCHR(mode)) return "a character device";
    if (S_ISBLK(mode)) return "a block device";
    if (S_ISFIFO(mode)) return "a pipe";
    if (S_ISSOCK(mode)) return "a socket";
    return "not a regular file";
}

// "is a directory", "is a pipe, not a regular file".
std::string notRegular(mode_t mode) {
    return S_ISDIR(mode) ? "is a directory" : "is " + kindOf(mode) + ", not a regular file";
}

// An error of 0 means no reason is known; strerror would turn it into text that reads like
// success.
std::string because(const std::string& what, int error) {
    return error != 0 ? what + ": " + std::strerror(error) : what;
}

// Owns one descriptor. Copying is deleted because a second owner would close the same number
// again, perhaps after it was given to another file.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    int get() const { return fd_; }
    // The close's own result: on some file systems the data's fate is known only then.
    bool close() {
        // Forgotten before the close, so the destructor does not close the number again even when
        // this close fails.
        const int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0;
    }

private:
    int fd_ = -1;
};

bool writeBytes(const std::string& path, std::string_view bytes) {
    // O_TRUNC drops what an earlier run left in the partial file; O_NOFOLLOW makes the open fail
    // if the name is a symbolic link.
    Descriptor out(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0666));
    if (out.get() < 0) return false;
    std::size_t written = 0;
    while (written < bytes.size()) {
        // A write may take fewer bytes than offered: if 4096 of 10000 are taken, the next call
        // starts at offset 4096 with 5904 left.
        const ssize_t n = ::write(out.get(), bytes.data() + written, bytes.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // A write that returns 0 sets no errno, so writePartial would have no reason to
            // report.
            if (n == 0) errno = EIO;
            return false;
        }
        written += static_cast<std::size_t>(n);
    }
    return out.close();
}

}  // namespace

std::string sizeText(std::size_t bytes) {
    // Only exact multiples are given in MiB: 1048576 is "1 MiB", 1500000 is "1500000 bytes".
    if (bytes % (std::size_t{1} << 20) == 0) return std::to_string(bytes >> 20) + " MiB";
    return std::to_string(bytes) + " bytes";
}

std::string readFile(const std::string& path, std::size_t limitBytes) {
    // Not blocking, so that a pipe with no writer is refused rather than waited on.
    Descriptor in(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (in.get() < 0) throw ArtError("", because("cannot be read", errno));
    struct stat status {};
    // Asks the open descriptor, not the path, so the kind and size belong to the file actually
    // being read.
    if (::fstat(in.get(), &status) != 0) throw ArtError("", because("cannot be read", errno));
    if (!S_ISREG(status.st_mode)) throw ArtError("", notRegular(status.st_mode));
    const std::string tooLarge = "is larger than " + sizeText(limitBytes) + ", the most artc reads";
    if (static_cast<std::size_t>(status.st_size) > limitBytes) throw ArtError("", tooLarge);
    std::string bytes(static_cast<std::size_t>(status.st_size), '\0');
    std::size_t used = 0;
    for (;;) {
        // The size from fstat is only a first guess. A full buffer grows by up to 4096 bytes but
        // never beyond limitBytes + 1: that one extra byte, once filled, proves the file too
        // large. A steady file of 100 bytes fills 100, grows to 4196, reads 0 and is cut back to
        // 100.
        if (used == bytes.size()) {
            if (bytes.size() > limitBytes) throw ArtError("", tooLarge);  // it grew while being read
            bytes.resize(std::min(bytes.size() + 4096, limitBytes + 1));
        }
        const ssize_t n = ::read(in.get(), bytes.data() + used, bytes.size() - used);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) throw ArtError("", because("cannot be read", errno));
        if (n == 0) break;
        used += static_cast<std::size_t>(n);
    }
    bytes.resize(used);
    return bytes;
}

void checkOutputTarget(const std::string& path) {
    struct stat status {};
    // stat follows symbolic links, so a link is judged by what it points to. A failing stat, as
    // for an absent target, passes.
    if (::stat(path.c_str(), &status) == 0 && !S_ISREG(status.st_mode))
        throw ArtError("", notRegular(status.st_mode) + ": only a regular file is replaced");
}

namespace {

// The partial file beside `path`, checked for being writable over.
std::string partialOf(const std::string& path) {
    checkOutputTarget(path);
    const std::string partial = path + ".partial";
    struct stat status {};
    // lstat judges the name itself, so even a link to a regular file is in the way. A regular
    // leftover passes and is overwritten.
    if (::lstat(partial.c_str(), &status) == 0 && !S_ISREG(status.st_mode))
        throw ArtError("", partial + " is in the way: it " + notRegular(status.st_mode));
    return partial;
}

void writePartial(const std::string& partial, const std::function<bool(const std::string& partial)>& write) {
    // Cleared so that a writer failing without an errno is not reported with a stale one.
    errno = 0;
    if (!write(partial)) {
        // Saved first, since unlink may change errno.
        const int error = errno;
        ::unlink(partial.c_str());
        throw ArtError("", because("cannot be written", error));
    }
}

void renameIntoPlace(const std::string& partial, const std::string& path) {
    if (::rename(partial.c_str(), path.c_str()) != 0) {
        const int error = errno;
        ::unlink(partial.c_str());
        throw ArtError("", because("cannot be renamed into place", error));
    }
}

}  // namespace

void writeOutput(const std::string& path, const std::function<bool(const std::string& partial)>& writePartialFile) {
    const std::string partial = partialOf(path);
    writePartial(partial, writePartialFile);
    renameIntoPlace(partial, path);
}

void writeOutput(const std::string& path, std::string_view bytes) {
    writeOutput(path, [bytes](const std::string& partial) { return writeBytes(partial, bytes); });
}

void writeOutputs(const std::vector<std::pair<std::string, std::string>>& pathsAndBytes, std::string& failedPath) {
    std::vector<std::string> written;
    const auto removeWritten = [&written] {
        for (const std::string& partial : written) ::unlink(partial.c_str());
    };
    for (const auto& pathAndBytes : pathsAndBytes) {
        const std::string& path = pathAndBytes.first;
        const std::string& bytes = pathAndBytes.second;
        // Set before any step that can throw, so the caller can name the output at fault.
        failedPath = path;
        try {
            const std::string partial = partialOf(path);
            writePartial(partial, [&bytes](const std::string& file) { return writeBytes(file, bytes); });
            written.push_back(partial);
        } catch (const ArtError&) {
            // writePartial has already removed the partial file that failed; these are the
            // finished ones before it.
            removeWritten();
            throw;
        }
    }
    // Renames hardly fail once the files are written beside their names; if
    // one does, the rest are not renamed either.
    for (std::size_t i = 0; i < pathsAndBytes.size(); ++i) {
        failedPath = pathsAndBytes[i].first;
        // written[i] belongs to pathsAndBytes[i], because the loop above adds one entry per output
        // in the same order.
        if (::rename(written[i].c_str(), failedPath.c_str()) != 0) {
            const int error = errno;
            // Starts at i because the partial files before it have already been renamed.
            for (std::size_t k = i; k < written.size(); ++k) ::unlink(written[k].c_str());
            throw ArtError("", because("cannot be renamed into place", error));
        }
    }
    failedPath.clear();
}

}  // namespace artc
