#include "gif_export/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <charconv>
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

// The partial file a signal must remove, by name in its open folder; only a pointer
// and a descriptor, so that the handler stays async-signal-safe.
std::atomic<const char*> partialToRemove{nullptr};
std::atomic<int> partialFolder{-1};
constexpr int endingSignals[] = {SIGINT, SIGTERM, SIGHUP};
struct sigaction previousActions[std::size(endingSignals)];

extern "C" void removePartialAndExit(int signal) {
    if (const char* name = partialToRemove.load()) ::unlinkat(partialFolder.load(), name, 0);
    ::_exit(128 + signal);
}

constexpr const char* dashHint = " (- writes to standard output)";

// What a partial file's name adds to its target's: ".partial-PID-" and mkstemp's six characters.
constexpr std::string_view partialMark = ".partial-";
constexpr std::string_view uniqueLetters = "XXXXXX";

// The process that made the partial file `name` of `targetName`, or 0 when it is no such file.
pid_t writerOf(std::string_view name, std::string_view targetName) {
    if (!name.starts_with(targetName)) return 0;
    name.remove_prefix(targetName.size());
    if (!name.starts_with(partialMark)) return 0;
    name.remove_prefix(partialMark.size());
    pid_t pid = 0;
    const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), pid);
    const std::string_view rest(end, static_cast<std::size_t>(name.data() + name.size() - end));
    if (error != std::errc{} || pid <= 0 || rest.size() != 1 + uniqueLetters.size() || rest[0] != '-') return 0;
    return pid;
}

// Removes the partial files of `targetName` in the folder that runs of this user left
// when killed outright: those whose process no longer exists.
void removeStalePartials(int folder, const fs::path& folderPath, const std::string& targetName) {
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(folderPath, error)) {
        const std::string name = entry.path().filename().string();
        const pid_t pid = writerOf(name, targetName);
        if (pid == 0 || pid == ::getpid()) continue;
        struct stat status {};
        if (::fstatat(folder, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(status.st_mode) ||
            status.st_uid != ::geteuid())
            continue;
        // A process of another user answers EPERM: alive.
        if (::kill(pid, 0) != 0 && errno == ESRCH) ::unlinkat(folder, name.c_str(), 0);
    }
}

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
    const fs::path targetPath = target;
    const fs::path folderPath = targetPath.has_parent_path() ? targetPath.parent_path() : fs::path(".");
    folder_ = ::open(folderPath.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder_ < 0) {
        problem = "cannot create a file beside " + target + ": " + std::strerror(errno);
        return false;
    }
    const std::string targetName = targetPath.filename().string();
    removeStalePartials(folder_, folderPath, targetName);
    path_ = target + std::string(partialMark) + std::to_string(::getpid()) + "-" + std::string(uniqueLetters);
    nameStart_ = target.size() - targetName.size();
    // Guarded before it exists: mkstemp fills in the name where the handler looks for it.
    partialFolder.store(folder_);
    partialToRemove.store(path_.c_str() + nameStart_);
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
    if (!path_.empty()) ::unlinkat(folder_, path_.c_str() + nameStart_, 0);
    path_.clear();
    if (guarded_) {
        for (std::size_t i = 0; i < std::size(endingSignals); ++i)
            ::sigaction(endingSignals[i], &previousActions[i], nullptr);
        partialToRemove.store(nullptr);
        partialFolder.store(-1);
        guarded_ = false;
    }
    if (folder_ >= 0) ::close(folder_);
    folder_ = -1;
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
