#include "platform/sdl/picture_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "display/png_image.h"
#include "screen/translation.h"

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

// Keeps "/" itself.
std::string withoutEndSlashes(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

bool folderExists(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}
}  // namespace

std::optional<PicturesFolder> picturesFolder(const std::string& xdgUserDirOutput, const char* home,
                                             bool (*isFolder)(const std::string& path)) {
    std::string named = xdgUserDirOutput;
    while (!named.empty() && (named.back() == '\n' || named.back() == '\r')) named.pop_back();
    const bool absolute = !named.empty() && named.front() == '/';
    if (absolute && isFolder(named)) return PicturesFolder{withoutEndSlashes(named), std::nullopt};
    if (!home || *home != '/' || !isFolder(home)) return std::nullopt;
    PicturesFolder folder{withoutEndSlashes(home), std::nullopt};
    if (absolute) folder.unusable = named;
    return folder;
}

std::string shortPath(const std::string& path, const char* home) {
    const std::string prefix = home ? withoutEndSlashes(home) : "/";
    if (prefix == "/") return path;
    if (path == prefix) return "~";
    if (path.rfind(prefix + "/", 0) == 0) return "~" + path.substr(prefix.size());
    return path;
}

std::string PictureFiles::save(const Raster& raster, const SidePicture* beside,
                               const std::function<std::string(int attempt)>& nameForAttempt) {
    const char* home = std::getenv("HOME");
    const std::optional<PicturesFolder> folder = picturesFolder(xdgPicturesOutput(), home, folderExists);
    // Translators: presenter mode's answers to S (save the picture), in its status line.
    if (!folder) return std::string(tr("Not saved: no pictures or home folder"));
    for (int attempt = 1; attempt <= attemptLimit; ++attempt) {
        const std::string name = nameForAttempt(attempt);
        const std::string path = (folder->path == "/" ? "" : folder->path) + "/" + name;
        // Taking the name with O_EXCL first means no file is ever overwritten.
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd < 0 && errno == EEXIST) continue;
        // Translators: followed by the system's reason, such as "Permission denied".
        if (fd < 0) return std::string(tr("Not saved: ")) + std::strerror(errno);
        ::close(fd);
        try {
            if (beside)
                writePng(combinedPicture(raster, beside), path);
            else
                writePng(raster, path);
        } catch (const PngError& failure) {
            ::unlink(path.c_str());
            // The reason without the path, which the status place has no room for.
            const std::string what = failure.what();
            const std::string prefix = path + ": ";
            return std::string(tr("Not saved: ")) + (what.rfind(prefix, 0) == 0 ? what.substr(prefix.size()) : what);
        }
        // Translators: followed by the saved file's path.
        const std::string saved = std::string(tr("Saved ")) + shortPath(path, home);
        // Translators: after the saved file's path: %s is the folder for pictures that could not be used.
        return folder->unusable ? saved + fillIn(tr(" (%s is not a folder)"), {shortPath(*folder->unusable, home)})
                                : saved;
    }
    return std::string(tr("Not saved: too many pictures of that name"));
}
