#pragma once
#include <span>
#include <string_view>

#include "app/options.h"

// Reads the arguments that follow the program's name: --help, --version and
// every option of optionDefinitions(). Prints nothing.
CommandLine parseCommandLine(std::span<const std::string_view> arguments);
