# Every target of every build links twin_options: the language level, the
# warnings and the flags that must be the same for all code of the program.
option(TWIN_WERROR "Treat compiler warnings as errors" OFF)
option(TWIN_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)

add_library(twin_options INTERFACE)
target_compile_features(twin_options INTERFACE cxx_std_20)
set(CMAKE_CXX_EXTENSIONS OFF)
target_compile_options(twin_options INTERFACE -Wall -Wextra -Wpedantic -Wshadow -Wconversion)
# The same pictures on every machine: products rounded before they are added
# (no fused multiply-add, which ARM64 and -march=native offer) and no fast-math.
target_compile_options(twin_options INTERFACE -ffp-contract=off -fno-fast-math)
if(TWIN_WERROR)
  target_compile_options(twin_options INTERFACE -Werror)
endif()
if(TWIN_SANITIZE)
  # The library's own checks too (bounds of std containers), so the sanitized
  # run also catches an index that stays inside the allocation.
  target_compile_definitions(twin_options INTERFACE _GLIBCXX_ASSERTIONS)
  target_compile_options(twin_options INTERFACE
    -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  target_link_options(twin_options INTERFACE -fsanitize=address,undefined)
endif()
