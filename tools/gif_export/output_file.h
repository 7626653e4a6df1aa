#pragma once
#include <optional>
#include <string>

// The file an output name stands for: a symbolic link is followed to its
// target (resolved once, here), so that the target is replaced and the link
// stays. Empty, with the reason in `problem`, when the name exists as
// something other than a regular file (a folder, FIFO, device or socket),
// which is never written over.
std::optional<std::string> outputTarget(const std::string& name, std::string& problem);

// A temporary file beside the target, TARGET.partial-PID-XXXXXX, which becomes
// the target only once complete. It is removed when dropped unfinished (even
// when its folder was renamed meanwhile), and also when SIGINT, SIGTERM or
// SIGHUP end the process, which then exits with 128 + the signal. A process
// killed outright leaves it behind; the next run for the same target removes it.
class PartialFile {
public:
    // Removes the target's partial files whose process has ended, then creates
    // this one; false, with the reason in `problem`, when it cannot be made.
    bool create(const std::string& target, std::string& problem);
    ~PartialFile();
    PartialFile() = default;
    PartialFile(const PartialFile&) = delete;
    PartialFile& operator=(const PartialFile&) = delete;

    const std::string& path() const { return path_; }
    // Gives the file the usual permissions and renames it over the target.
    bool replaceTarget(std::string& problem);

private:
    void removeAndForget();

    std::string target_;
    std::string path_;
    // The folder, held open so that the file can be removed by name in it wherever it has moved.
    int folder_ = -1;
    std::size_t nameStart_ = 0;  // where the file's own name begins in path_
    bool guarded_ = false;
};
