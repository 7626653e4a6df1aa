/*
 * Hands the command-line arguments to exportGif, whose result becomes the exit status.
 */
#include <iostream>
#include <string_view>
#include <vector>

#include "gif_export/gif_export.h"

int main(int argc, char** argv) {
    const std::vector<std::string_view> arguments(argv + 1, argv + argc);
    return exportGif(arguments, std::cout, std::cerr);
}
