#pragma once
#include <span>
#include <string_view>

#include "app/options.h"

// Reads the arguments that follow the program's name: --help, --version and
// every option of optionDefinitions(). Prints nothing.
// The code --lang names among the arguments (--lang CODE or --lang=CODE) before any "--", or empty text.
std::string_view languageAsked(std::span<const std::string_view> arguments);

CommandLine parseCommandLine(std::span<const std::string_view> arguments);
