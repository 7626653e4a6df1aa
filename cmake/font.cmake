# The 8x16 font is taken from Debian's console fonts at build time and compiled
# in: ASCII and the characters the catalogues use. twin_font_source(VAR) sets
# VAR to the generated source file.
set(TWIN_FONT_PSF_GZ "/usr/share/consolefonts/Uni2-VGA16.psf.gz" CACHE FILEPATH "PSF1 console font (gzip)")
if(NOT EXISTS "${TWIN_FONT_PSF_GZ}")
  message(FATAL_ERROR "Font ${TWIN_FONT_PSF_GZ} not found: install Debian's console-setup-linux")
endif()
find_program(GZIP_EXECUTABLE gzip REQUIRED)

function(twin_font_source out_var)
  set(psf "${CMAKE_BINARY_DIR}/generated/font.psf")
  set(source "${CMAKE_BINARY_DIR}/generated/font_glyphs.cpp")
  twin_build_tool(fontgen fontgen "${PROJECT_SOURCE_DIR}/tools/fontgen.cpp" ${TWIN_PO_READER_SOURCES})
  add_custom_command(
    OUTPUT "${source}"
    COMMAND ${CMAKE_COMMAND} -E make_directory "${CMAKE_BINARY_DIR}/generated"
    COMMAND ${GZIP_EXECUTABLE} -dc "${TWIN_FONT_PSF_GZ}" > "${psf}"
    COMMAND "${fontgen}" "${psf}" "${source}" ${TWIN_PO_FILES}
    DEPENDS "${fontgen}" "${TWIN_FONT_PSF_GZ}" ${TWIN_PO_FILES}
    COMMENT "Extracting the 8x16 font from ${TWIN_FONT_PSF_GZ}"
    VERBATIM)
  set(${out_var} "${source}" PARENT_SCOPE)
endfunction()
