#pragma once
#include <string>
#include <vector>

// Presenter mode's legend of the observation picture: a title, then lines of
// plain text, all in this one place so that they can be translated together;
// in the language in use.
std::vector<std::string> legendLines();
