// Checks saved presenter pictures against the run's own recording: each file
// must hold the recorded picture whose name it carries.
//   recorded_picture SPEED FILE.png...
// Prints one line per file; exits 1 when any file holds another picture.
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>

#include "presenter/controls.h"
#include "presenter/recording.h"
#include "display/png_image.h"
#include "support/harness.h"

namespace {
// The picture a name stands for, from the first attempt on; none when no picture carries it.
std::optional<std::size_t> pictureNamed(const Timeline& timeline, float beta, const std::string& name) {
    for (std::size_t i = 0; i < timeline.size(); ++i)
        for (int attempt = 1; attempt <= 1000; ++attempt) {
            const std::string candidate = pictureFileName(beta, timeline[i], attempt);
            if (candidate == name) return i;
            if (attempt == 1 && name.rfind(candidate.substr(0, candidate.size() - 4), 0) != 0) break;
        }
    return std::nullopt;
}

// Where a picture lies in the recording, for telling what a wrong file holds.
std::string whereRecorded(PictureStore::Cursor& cursor, const Timeline& timeline, float beta, const Raster& picture) {
    for (std::size_t i = 0; i < timeline.size(); ++i) {
        cursor.seek(i);
        if (cursor.picture() == picture.pixels()) return pictureFileName(beta, timeline[i], 1);
    }
    return "no recorded picture";
}
}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::cerr << "usage: recorded_picture SPEED FILE.png...\n";
        return 2;
    }
    const float beta = std::strtof(argv[1], nullptr);
    Harness harness(beta);
    const auto recording = recordObservations(harness.state, harness.screen);
    PictureStore::Cursor cursor(recording->pictures);
    int wrong = 0;
    for (int i = 2; i < argc; ++i) {
        const std::string name = std::filesystem::path(argv[i]).filename();
        const std::optional<std::size_t> index = pictureNamed(recording->timeline, beta, name);
        if (!index) {
            std::cout << name << ": no recorded picture has this name\n";
            ++wrong;
            continue;
        }
        const Raster saved = readPng(argv[i]);
        cursor.seek(*index);
        if (cursor.picture() == saved.pixels()) {
            std::cout << name << ": recorded picture " << *index << "\n";
        } else {
            std::cout << name << ": holds another picture than recorded picture " << *index << ", that of "
                      << whereRecorded(cursor, recording->timeline, beta, saved) << "\n";
            ++wrong;
        }
    }
    return wrong == 0 ? 0 : 1;
}
