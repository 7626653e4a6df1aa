# What every build shares: the options target, the font and the program's
# rooms (src/CMakeLists.txt), linked by the desktop program, the browser page,
# the tests, the benchmarks, the tools and the fuzz target.
include("${CMAKE_CURRENT_LIST_DIR}/compile_options.cmake")
include("${CMAKE_CURRENT_LIST_DIR}/translations.cmake")
include("${CMAKE_CURRENT_LIST_DIR}/font.cmake")
# The version from project(), for --version, the man pages and the metadata.
set(TWIN_VERSION "${PROJECT_VERSION}")
add_subdirectory("${PROJECT_SOURCE_DIR}/src" src)
