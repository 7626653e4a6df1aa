# The 8x16 font is taken from Debian's console fonts at build time and compiled
# in. twin_font_source(VAR) sets VAR to the generated source file.
set(TWIN_FONT_PSF_GZ "/usr/share/consolefonts/Uni2-VGA16.psf.gz" CACHE FILEPATH "PSF1 console font (gzip)")
if(NOT EXISTS "${TWIN_FONT_PSF_GZ}")
  message(FATAL_ERROR "Font ${TWIN_FONT_PSF_GZ} not found: install Debian's console-setup-linux")
endif()
find_program(GZIP_EXECUTABLE gzip REQUIRED)

function(twin_font_source out_var)
  set(psf "${CMAKE_BINARY_DIR}/generated/font.psf")
  set(source "${CMAKE_BINARY_DIR}/generated/font_glyphs.cpp")
  if(CMAKE_CROSSCOMPILING)
    # The target compiler makes code for another machine (the browser, another
    # processor): fontgen is compiled for the build machine instead.
    find_program(TWIN_HOST_CXX NAMES c++ g++ clang++ REQUIRED)
    set(fontgen "${CMAKE_BINARY_DIR}/host/fontgen")
    add_custom_command(
      OUTPUT "${fontgen}"
      COMMAND ${CMAKE_COMMAND} -E make_directory "${CMAKE_BINARY_DIR}/host"
      COMMAND ${TWIN_HOST_CXX} -std=c++20 -O1 -o "${fontgen}" "${PROJECT_SOURCE_DIR}/tools/fontgen.cpp"
      DEPENDS "${PROJECT_SOURCE_DIR}/tools/fontgen.cpp"
      COMMENT "Compiling fontgen for the build machine"
      VERBATIM)
  else()
    add_executable(fontgen "${PROJECT_SOURCE_DIR}/tools/fontgen.cpp")
    target_link_libraries(fontgen PRIVATE twin_options)
    set(fontgen fontgen)
  endif()
  add_custom_command(
    OUTPUT "${source}"
    COMMAND ${CMAKE_COMMAND} -E make_directory "${CMAKE_BINARY_DIR}/generated"
    COMMAND ${GZIP_EXECUTABLE} -dc "${TWIN_FONT_PSF_GZ}" > "${psf}"
    COMMAND "${fontgen}" "${psf}" "${source}"
    DEPENDS "${fontgen}" "${TWIN_FONT_PSF_GZ}"
    COMMENT "Extracting the 8x16 font from ${TWIN_FONT_PSF_GZ}"
    VERBATIM)
  set(${out_var} "${source}" PARENT_SCOPE)
endfunction()
