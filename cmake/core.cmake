# All program code that needs neither SDL nor the browser lives in one library,
# shared by the desktop program, the browser page, the tests, the benchmarks,
# the tools and the fuzz target. The two platform back ends and the desktop
# entry are the only sources left out.
include("${CMAKE_CURRENT_LIST_DIR}/compile_options.cmake")
include("${CMAKE_CURRENT_LIST_DIR}/font.cmake")

file(GLOB TWIN_CORE_SOURCES CONFIGURE_DEPENDS
  "${PROJECT_SOURCE_DIR}/src/app/*.cpp" "${PROJECT_SOURCE_DIR}/src/model/*.cpp"
  "${PROJECT_SOURCE_DIR}/src/scene/*.cpp" "${PROJECT_SOURCE_DIR}/src/screen/*.cpp"
  "${PROJECT_SOURCE_DIR}/src/platform/*.cpp")
# The command line needs CLI11, which only the desktop build has; the page reads its options from its address.
# Presenter mode's SDL overlay, its browser downloads and its PNG files (libpng) belong to their front ends too.
list(FILTER TWIN_CORE_SOURCES EXCLUDE REGEX
  "/src/app/(main|command_line)\\.cpp$|/src/platform/(sdl_[a-z_]+|web_platform|web_pictures|picture_files)\\.cpp$")
twin_font_source(TWIN_FONT_SOURCE)

add_library(twin_core STATIC ${TWIN_CORE_SOURCES} "${TWIN_FONT_SOURCE}")
target_include_directories(twin_core PUBLIC "${PROJECT_SOURCE_DIR}/src")
target_link_libraries(twin_core PUBLIC twin_options)
# The version from project(), for --version of the program and the tools.
set(TWIN_VERSION "${PROJECT_VERSION}")
configure_file("${PROJECT_SOURCE_DIR}/src/app/version.h.in" "${CMAKE_BINARY_DIR}/generated/app/version.h" @ONLY)
target_include_directories(twin_core PUBLIC "${CMAKE_BINARY_DIR}/generated")
