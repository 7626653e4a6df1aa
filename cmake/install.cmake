# Installing like a desktop program: the programs, a menu entry, icons, AppStream
# metadata, man pages, the licence and (when built or given) the web page, placed with
# GNUInstallDirs so that `cmake --install` and CPack's .deb put the same files
# in the same places. Included from the top CMakeLists.txt after the targets.
include(GNUInstallDirs)

set(TWIN_APP_ID "org.solvarimex.TwinParadox" CACHE STRING "Reverse-DNS id of the desktop entry, icon and metadata")
# Who publishes a release says where it lives and who maintains it: nothing is
# assumed. An empty homepage or screenshot address leaves that out of the metadata
# and the package; the maintainer defaults to Debian's DEBFULLNAME and DEBEMAIL.
set(TWIN_HOMEPAGE "" CACHE STRING "Home page named in the metadata and the package (none when empty)")
set(TWIN_SCREENSHOT_URL "" CACHE STRING
    "Web address of the published screenshot (dist/final-0.5.png from scripts/release.sh) for the metadata (none when empty)")
set(twin_default_maintainer "")
if(DEFINED ENV{DEBFULLNAME} AND DEFINED ENV{DEBEMAIL})
  set(twin_default_maintainer "$ENV{DEBFULLNAME} <$ENV{DEBEMAIL}>")
endif()
set(TWIN_MAINTAINER "${twin_default_maintainer}" CACHE STRING
    "Maintainer of the .deb, as Name <address> (default: DEBFULLNAME <DEBEMAIL>; cpack needs one)")
set(TWIN_WEB_PAGE "" CACHE FILEPATH
    "A built single-file web page to install into share/twin-paradox/web (default: this build's web/index.html, when built)")
set(TWIN_SHARE_DIR "${CMAKE_BINARY_DIR}/share")

# The icon, drawn at each pixel size by the program's own primitives, and as SVG from the same shapes.
add_executable(twin-paradox-icon tools/icon/icon_png.cpp)
target_include_directories(twin-paradox-icon PRIVATE tools)
target_link_libraries(twin-paradox-icon PRIVATE twin_core twin_png)
add_executable(twin-paradox-icon-svg tools/icon/icon_svg.cpp)
target_include_directories(twin-paradox-icon-svg PRIVATE src tools)
target_link_libraries(twin-paradox-icon-svg PRIVATE twin_options)
set(TWIN_ICON_DIR "${TWIN_SHARE_DIR}/icons/hicolor")
set(TWIN_ICON_SVG "${TWIN_ICON_DIR}/scalable/apps/${TWIN_APP_ID}.svg")
add_custom_command(
  OUTPUT "${TWIN_ICON_DIR}/256x256/apps/${TWIN_APP_ID}.png" "${TWIN_ICON_SVG}"
  COMMAND twin-paradox-icon "${TWIN_ICON_DIR}" "${TWIN_APP_ID}"
  COMMAND ${CMAKE_COMMAND} -E make_directory "${TWIN_ICON_DIR}/scalable/apps"
  COMMAND twin-paradox-icon-svg "${TWIN_ICON_SVG}"
  DEPENDS twin-paradox-icon twin-paradox-icon-svg
  COMMENT "Drawing the icon"
  VERBATIM)

# The metadata's screenshot: the final prompt at 0.5, made by the screenshot tool.
set(TWIN_SCREENSHOT "${TWIN_SHARE_DIR}/final-0.5.png")
add_custom_command(
  OUTPUT "${TWIN_SCREENSHOT}"
  COMMAND twin-paradox-screenshot "${TWIN_SCREENSHOT}" x x "0.5\\r"
  DEPENDS twin-paradox-screenshot
  COMMENT "Taking the screenshot for the metadata"
  VERBATIM)

set(TWIN_DESKTOP_ENTRY "${TWIN_SHARE_DIR}/applications/${TWIN_APP_ID}.desktop")
set(TWIN_METAINFO "${TWIN_SHARE_DIR}/metainfo/${TWIN_APP_ID}.metainfo.xml")
# Each with the catalogues' translations of its texts (po/).
configure_file(data/desktop-entry.desktop.in "${CMAKE_BINARY_DIR}/generated/data/${TWIN_APP_ID}.desktop.in" @ONLY)
twin_translated_file(desktop "${CMAKE_BINARY_DIR}/generated/data/${TWIN_APP_ID}.desktop.in" "${TWIN_DESKTOP_ENTRY}")
set(TWIN_METAINFO_HOMEPAGE "")
if(TWIN_HOMEPAGE)
  set(TWIN_METAINFO_HOMEPAGE "\n  <url type=\"homepage\">${TWIN_HOMEPAGE}</url>")
endif()
set(TWIN_METAINFO_SCREENSHOTS "")
if(TWIN_SCREENSHOT_URL)
  set(TWIN_METAINFO_SCREENSHOTS "
  <screenshots>
    <screenshot type=\"default\">
      <caption>The end of both observations at half the speed of light</caption>
      <image>${TWIN_SCREENSHOT_URL}</image>
    </screenshot>
  </screenshots>")
endif()
configure_file(data/metainfo.xml.in "${CMAKE_BINARY_DIR}/generated/data/${TWIN_APP_ID}.metainfo.xml.in" @ONLY)
twin_translated_file(xml "${CMAKE_BINARY_DIR}/generated/data/${TWIN_APP_ID}.metainfo.xml.in" "${TWIN_METAINFO}")
set(TWIN_COPYRIGHT_SOURCE "")
if(TWIN_HOMEPAGE)
  set(TWIN_COPYRIGHT_SOURCE "\nSource: ${TWIN_HOMEPAGE}")
endif()
configure_file(data/copyright "${TWIN_SHARE_DIR}/doc/copyright" @ONLY)

# Man pages and the changelog, compressed as Debian expects (gzip -9n: no name or time inside).
set(TWIN_COMPRESSED_DOCS)
foreach(source IN ITEMS man/twin-paradox.1 man/twin-paradox-gif.1 changelog)
  get_filename_component(name "${source}" NAME)
  set(plain "${TWIN_SHARE_DIR}/doc/${name}")
  if(source MATCHES "^man/")
    configure_file("data/${source}.in" "${plain}" @ONLY)
  else()
    configure_file("data/${source}" "${plain}" @ONLY)
  endif()
  add_custom_command(
    OUTPUT "${plain}.gz"
    COMMAND ${GZIP_EXECUTABLE} -9nkf "${plain}"
    DEPENDS "${plain}"
    VERBATIM)
  list(APPEND TWIN_COMPRESSED_DOCS "${plain}.gz")
endforeach()

add_custom_target(install_files ALL
  DEPENDS "${TWIN_ICON_DIR}/256x256/apps/${TWIN_APP_ID}.png" "${TWIN_ICON_SVG}" "${TWIN_SCREENSHOT}"
          "${TWIN_DESKTOP_ENTRY}" "${TWIN_METAINFO}" ${TWIN_COMPRESSED_DOCS})

if(TWIN_BUILD_SDL)
  install(TARGETS twin-paradox RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}")
endif()
if(TWIN_BUILD_GIF)
  install(TARGETS twin-paradox-gif RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}")
endif()
install(FILES "${TWIN_DESKTOP_ENTRY}" DESTINATION "${CMAKE_INSTALL_DATADIR}/applications")
install(FILES "${TWIN_METAINFO}" DESTINATION "${CMAKE_INSTALL_DATADIR}/metainfo")
install(DIRECTORY "${TWIN_ICON_DIR}" DESTINATION "${CMAKE_INSTALL_DATADIR}/icons")
install(FILES "${TWIN_SHARE_DIR}/doc/twin-paradox.1.gz" "${TWIN_SHARE_DIR}/doc/twin-paradox-gif.1.gz"
        DESTINATION "${CMAKE_INSTALL_MANDIR}/man1")
install(FILES "${TWIN_SHARE_DIR}/doc/copyright" "${TWIN_SHARE_DIR}/doc/changelog.gz"
        DESTINATION "${CMAKE_INSTALL_DATADIR}/doc/twin-paradox")
if(TWIN_WEB_PAGE)
  install(FILES "${TWIN_WEB_PAGE}" DESTINATION "${CMAKE_INSTALL_DATADIR}/twin-paradox/web" RENAME index.html)
else()
  # The page that the browser test builds (tests/web/build_and_test.sh), when it
  # exists at install time (install(FILES OPTIONAL) would leave an empty folder).
  install(CODE "
    if(EXISTS \"${CMAKE_BINARY_DIR}/web/index.html\")
      file(INSTALL \"${CMAKE_BINARY_DIR}/web/index.html\"
           DESTINATION \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATADIR}/twin-paradox/web\"
           PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
    endif()")
endif()

# `cpack -G DEB` in the build folder: a .deb whose Depends dpkg-shlibdeps computes.
set(CPACK_PACKAGE_NAME "twin-paradox")
set(CPACK_PACKAGE_VENDOR "SOLVARiMEX")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_CONTACT "${TWIN_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "teaching animation of the twin paradox of special relativity")
set(CPACK_PACKAGE_DESCRIPTION
    "One twin stays at home, the other makes a round trip of 100 years at a speed\n"
    "the user chooses. The same trip is shown twice, full screen: as the twin at\n"
    "home observes it and as the traveller observes it, with four clocks, the\n"
    "distance between the twins and every value read out in years and light-years.\n"
    "Includes twin-paradox-gif, which records a whole run as an animated GIF.")
string(REPLACE ";" "" CPACK_PACKAGE_DESCRIPTION "${CPACK_PACKAGE_DESCRIPTION}")
set(CPACK_PACKAGE_INSTALL_DIRECTORY "twin-paradox")
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR "DEB")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SECTION "education")
set(CPACK_DEBIAN_PACKAGE_PRIORITY "optional")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${TWIN_HOMEPAGE}")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${TWIN_MAINTAINER}")
set(CPACK_TWIN_CHANGELOG "${PROJECT_SOURCE_DIR}/data/changelog")
set(CPACK_PRE_BUILD_SCRIPTS "${PROJECT_SOURCE_DIR}/cmake/package_changelog.cmake")
if(CMAKE_CROSSCOMPILING AND CMAKE_SYSTEM_PROCESSOR STREQUAL "aarch64")
  # A cross build's package: named arm64, and dpkg-shlibdeps (run by cpack) reads
  # the Depends from Debian's arm64 libraries, which DEB_HOST_ARCH selects.
  set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE "arm64")
  set(twin_cpack_settings "${CMAKE_BINARY_DIR}/cpack-settings.cmake")
  file(WRITE "${twin_cpack_settings}" "set(ENV{DEB_HOST_ARCH} arm64)\n")
  set(CPACK_PROJECT_CONFIG_FILE "${twin_cpack_settings}")
endif()
include(CPack)
