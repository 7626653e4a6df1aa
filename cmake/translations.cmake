# The catalogues: po/LINGUAS names the languages, po/LANG.po holds each one's
# translations of the messages in po/twin-paradox.pot. At build time each one
# present is checked with msgfmt --check and compiled by pocompile into the
# program's own tables (twin_catalogue_source); the font generator takes their characters.
file(STRINGS "${PROJECT_SOURCE_DIR}/po/LINGUAS" TWIN_LANGUAGES REGEX "^[^#]")
string(REGEX REPLACE "[ \t]+" ";" TWIN_LANGUAGES "${TWIN_LANGUAGES}")
list(REMOVE_ITEM TWIN_LANGUAGES "")
# A catalogue added or removed configures the build again.
file(GLOB TWIN_PRESENT_PO_FILES CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/po/*.po")
set(TWIN_PO_FILES "")
foreach(po IN LISTS TWIN_PRESENT_PO_FILES)
  get_filename_component(language "${po}" NAME_WE)
  if(NOT language IN_LIST TWIN_LANGUAGES)
    message(FATAL_ERROR "po/${language}.po: add ${language} to po/LINGUAS")
  endif()
  list(APPEND TWIN_PO_FILES "${po}")
endforeach()
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/po/LINGUAS")

find_program(TWIN_MSGFMT msgfmt REQUIRED)

# A tool of the build (fontgen, pocompile) from its sources: for the build machine
# when the target compiler makes code for another (the browser, another processor).
function(twin_build_tool name out_var)
  set(sources ${ARGN})
  if(CMAKE_CROSSCOMPILING)
    find_program(TWIN_HOST_CXX NAMES c++ g++ clang++ REQUIRED)
    set(tool "${CMAKE_BINARY_DIR}/host/${name}")
    add_custom_command(
      OUTPUT "${tool}"
      COMMAND ${CMAKE_COMMAND} -E make_directory "${CMAKE_BINARY_DIR}/host"
      COMMAND ${TWIN_HOST_CXX} -std=c++20 -O1 -I "${PROJECT_SOURCE_DIR}/src" -o "${tool}" ${sources}
      DEPENDS ${sources}
      COMMENT "Compiling ${name} for the build machine"
      VERBATIM)
  else()
    add_executable(${name} ${sources})
    target_include_directories(${name} PRIVATE "${PROJECT_SOURCE_DIR}/src")
    target_link_libraries(${name} PRIVATE twin_options)
    set(tool ${name})
  endif()
  set(${out_var} "${tool}" PARENT_SCOPE)
endfunction()

set(TWIN_PO_READER_SOURCES "${PROJECT_SOURCE_DIR}/src/screen/po_file.cpp" "${PROJECT_SOURCE_DIR}/src/screen/utf8.cpp")

# Sets VAR to the generated source of the compiled catalogues, each checked by msgfmt first.
function(twin_catalogue_source out_var)
  twin_build_tool(pocompile pocompile "${PROJECT_SOURCE_DIR}/tools/pocompile.cpp" ${TWIN_PO_READER_SOURCES})
  set(source "${CMAKE_BINARY_DIR}/generated/catalogues.cpp")
  set(checks "")
  foreach(po IN LISTS TWIN_PO_FILES)
    get_filename_component(language "${po}" NAME_WE)
    set(stamp "${CMAKE_BINARY_DIR}/generated/po/${language}.checked")
    add_custom_command(
      OUTPUT "${stamp}"
      COMMAND ${CMAKE_COMMAND} -E make_directory "${CMAKE_BINARY_DIR}/generated/po"
      COMMAND "${TWIN_MSGFMT}" --check -o "${CMAKE_BINARY_DIR}/generated/po/${language}.mo" "${po}"
      COMMAND ${CMAKE_COMMAND} -E touch "${stamp}"
      DEPENDS "${po}"
      COMMENT "Checking po/${language}.po with msgfmt --check"
      VERBATIM)
    list(APPEND checks "${stamp}")
  endforeach()
  add_custom_command(
    OUTPUT "${source}"
    COMMAND "${pocompile}" "${source}" ${TWIN_PO_FILES}
    DEPENDS "${pocompile}" ${TWIN_PO_FILES} ${checks}
    COMMENT "Compiling the catalogues po/*.po into the program's tables"
    VERBATIM)
  set(${out_var} "${source}" PARENT_SCOPE)
endfunction()

# `cmake --build build --target pot` extracts po/twin-paradox.pot again and merges it into the catalogues.
add_custom_target(pot
  COMMAND sh "${PROJECT_SOURCE_DIR}/scripts/update-pot.sh"
  WORKING_DIRECTORY "${PROJECT_SOURCE_DIR}"
  COMMENT "Extracting po/twin-paradox.pot and merging it into po/*.po"
  VERBATIM)

# A desktop entry or AppStream file (kind: desktop or xml) with the catalogues'
# translations merged in by msgfmt, as Debian's gettext does with its rules
# (/usr/share/gettext/its): OUTPUT is made from the configured TEMPLATE.
function(twin_translated_file kind template output)
  set(folder "${CMAKE_BINARY_DIR}/generated/po-present")
  set(languages "")
  set(copies "")
  foreach(po IN LISTS TWIN_PO_FILES)
    get_filename_component(language "${po}" NAME_WE)
    string(APPEND languages "${language}\n")
    list(APPEND copies "${folder}/${language}.po")
    configure_file("${po}" "${folder}/${language}.po" COPYONLY)
  endforeach()
  file(WRITE "${folder}/LINGUAS" "${languages}")
  add_custom_command(
    OUTPUT "${output}"
    COMMAND "${TWIN_MSGFMT}" --${kind} "--template=${template}" -d "${folder}" -o "${output}"
    DEPENDS "${template}" ${copies} "${folder}/LINGUAS"
    COMMENT "Merging the catalogues' translations into ${output}"
    VERBATIM)
endfunction()
