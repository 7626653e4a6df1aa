#include "gif_export/output_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace {
// Links followed before the name counts as a loop, as the kernel counts them.
constexpr int maxLinks = 40;

// The partial file a signal must remove; only a pointer, so that the handler stays async-signal-safe.
std::atomic<const char*> partialToRemove{nullptr};
constexpr int endingSignals[] = {SIGINT, SIGTERM, SIGHUP};
struct sigaction previousActions[std::size(endingSignals)];

extern "C" void removePartialAndExit(int signal) {
    if (const char* path = partialToRemove.load()) ::unlink(path);
    ::_exit(128 + signal);
}

constexpr const char* dashHint = " (- writes to standard output)";

const char* kindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    if (S_ISSOCK(mode)) return "a socket";
    return "something else";
}
}  // namespace

std::optional<std::string> outputTarget(const std::string& name, std::string& problem) {
    // What the name ends at, whatever the links on the way (some, like /dev/stdout's, name no file).
    if (struct stat end {}; ::stat(name.c_str(), &end) == 0 && !S_ISREG(end.st_mode)) {
        problem = name + " is " + kindOf(end.st_mode) + ", not a regular file: nothing written" + dashHint;
        return std::nullopt;
    }
    fs::path path = name;
    for (int links = 0;; ++links) {
        struct stat status {};
        if (::lstat(path.c_str(), &status) != 0) {
            if (errno == ENOENT) return path.string();
            problem = "cannot look at " + path.string() + ": " + std::strerror(errno);
            return std::nullopt;
        }
        if (S_ISREG(status.st_mode)) return path.string();
        if (!S_ISLNK(status.st_mode)) {
            problem = name + " leads to " + path.string() + ", which is " + kindOf(status.st_mode) +
                      ", not a regular file: nothing written" + dashHint;
            return std::nullopt;
        }
        if (links == maxLinks) {
            problem = "cannot follow " + name + ": " + std::strerror(ELOOP);
            return std::nullopt;
        }
        std::error_code error;
        const fs::path target = fs::read_symlink(path, error);
        if (error) {
            problem = "cannot follow " + path.string() + ": " + error.message();
            return std::nullopt;
        }
        path = target.is_absolute() ? target : path.parent_path() / target;
    }
}

bool PartialFile::create(const std::string& target, std::string& problem) {
    target_ = target;
    path_ = target + ".partial-XXXXXX";
    // Guarded before it exists: mkstemp fills in the name where the handler looks for it.
    partialToRemove.store(path_.c_str());
    struct sigaction action {};
    action.sa_handler = removePartialAndExit;
    sigemptyset(&action.sa_mask);
    for (std::size_t i = 0; i < std::size(endingSignals); ++i) ::sigaction(endingSignals[i], &action, &previousActions[i]);
    guarded_ = true;
    const int descriptor = ::mkstemp(path_.data());
    if (descriptor < 0) {
        problem = "cannot create a file beside " + target + ": " + std::strerror(errno);
        path_.clear();
        removeAndForget();
        return false;
    }
    ::close(descriptor);
    return true;
}

PartialFile::~PartialFile() { removeAndForget(); }

void PartialFile::removeAndForget() {
    if (!path_.empty()) std::remove(path_.c_str());
    if (!guarded_) return;
    for (std::size_t i = 0; i < std::size(endingSignals); ++i) ::sigaction(endingSignals[i], &previousActions[i], nullptr);
    partialToRemove.store(nullptr);
    guarded_ = false;
    path_.clear();
}

bool PartialFile::replaceTarget(std::string& problem) {
    // mkstemp makes the file private; an output gets the usual permissions.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::chmod(path_.c_str(), 0666 & ~mask);
    if (std::rename(path_.c_str(), target_.c_str()) != 0) {
        problem = "cannot replace " + target_ + ": " + std::strerror(errno);
        return false;
    }
    // Renamed: a signal from here on has nothing left to remove.
    path_.clear();
    removeAndForget();
    return true;
}
