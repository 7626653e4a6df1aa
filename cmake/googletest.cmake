# GoogleTest for every build with tests: Debian's library where it was built
# for this machine, else (ARM64 cross builds, the page's tests under node)
# built here from Debian's sources. Either way the targets are GTest::gtest
# and GTest::gtest_main.
if(CMAKE_CROSSCOMPILING)
  set(TWIN_GTEST_SOURCE "/usr/src/googletest" CACHE PATH "GoogleTest sources (Debian package googletest)")
  if(EMSCRIPTEN)
    set(gtest_disable_pthreads ON CACHE BOOL "" FORCE)
  endif()
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
  add_subdirectory("${TWIN_GTEST_SOURCE}" googletest EXCLUDE_FROM_ALL)
  if(NOT TARGET GTest::gtest)
    add_library(GTest::gtest ALIAS gtest)
    add_library(GTest::gtest_main ALIAS gtest_main)
  endif()
else()
  find_package(GTest REQUIRED)
endif()
