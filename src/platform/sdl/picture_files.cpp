#include "platform/sdl/picture_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "display/png_image.h"

namespace {
// Enough attempts for any classroom; past them something else is wrong.
constexpr int attemptLimit = 1000;

std::string xdgPicturesOutput() {
    std::FILE* pipe = ::popen("xdg-user-dir PICTURES 2>/dev/null", "r");
    if (!pipe) return {};
    std::string output;
    std::array<char, 256> chunk;
    while (std::fgets(chunk.data(), static_cast<int>(chunk.size()), pipe)) output += chunk.data();
    ::pclose(pipe);
    return output;
}

bool folderExists(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}
}  // namespace

std::optional<std::string> picturesFolder(const std::string& xdgUserDirOutput, const char* home,
                                          bool (*isFolder)(const std::string& path)) {
    std::string folder = xdgUserDirOutput;
    while (!folder.empty() && (folder.back() == '\n' || folder.back() == '\r')) folder.pop_back();
    if (!folder.empty() && folder.front() == '/' && isFolder(folder)) return folder;
    if (home && *home == '/' && isFolder(home)) return std::string(home);
    return std::nullopt;
}

std::string PictureFiles::save(const Raster& raster, const std::function<std::string(int attempt)>& nameForAttempt) {
    const std::optional<std::string> folder = picturesFolder(xdgPicturesOutput(), std::getenv("HOME"), folderExists);
    if (!folder) return "Not saved: no pictures or home folder";
    for (int attempt = 1; attempt <= attemptLimit; ++attempt) {
        const std::string name = nameForAttempt(attempt);
        const std::string path = *folder + "/" + name;
        // Taking the name with O_EXCL first means no file is ever overwritten.
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd < 0 && errno == EEXIST) continue;
        if (fd < 0) return std::string("Not saved: ") + std::strerror(errno);
        ::close(fd);
        try {
            writePng(raster, path);
        } catch (const PngError& failure) {
            ::unlink(path.c_str());
            // The reason without the path, which the status place has no room for.
            const std::string what = failure.what();
            const std::string prefix = path + ": ";
            return "Not saved: " + (what.rfind(prefix, 0) == 0 ? what.substr(prefix.size()) : what);
        }
        return "Saved " + name;
    }
    return "Not saved: too many pictures of that name";
}
