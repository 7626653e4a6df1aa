// Checks that the catalogues' texts fit the screen where the English stands:
//   twin-paradox-layout-check              English and every catalogue compiled in
//   twin-paradox-layout-check LANG.po ...  those catalogues as they are now
// Prints each problem on a line of its own; exit status 1 where there is one, 2 for bad usage.
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "layout_check/layout_check.h"

namespace {
// Prints the problems under the catalogue's name; false where there is one.
bool report(const std::string& name, const Catalogue* catalogue) {
    const std::vector<std::string> problems = layoutProblems(catalogue);
    for (const std::string& problem : problems) std::cout << name << ": " << problem << "\n";
    if (problems.empty()) std::cout << name << ": every text fits\n";
    return problems.empty();
}

bool checkFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    LoadedCatalogue loaded;
    std::string problem;
    if (!in) problem = "cannot be read";
    if (in && loadCatalogue(text, std::filesystem::path(path).stem().string(), loaded, problem))
        return report(path, &loaded.catalogue);
    std::cout << path << ": " << problem << "\n";
    return false;
}
}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> files(argv + 1, argv + argc);
    for (const std::string& file : files)
        if (file.starts_with('-')) {
            std::cerr << "usage: twin-paradox-layout-check [LANG.po ...]\n";
            return 2;
        }
    bool fits = true;
    if (files.empty()) {
        fits = report("en", nullptr);
        for (const Catalogue& catalogue : compiledCatalogues()) fits = report(std::string(catalogue.code), &catalogue) && fits;
    }
    for (const std::string& file : files) fits = checkFile(file) && fits;
    return fits ? 0 : 1;
}
