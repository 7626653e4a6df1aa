# Puts the compiled program's script and the touch controls' script and style
# into the page template: one file to serve or open.
foreach(part SCRIPT TOUCH_SCRIPT TOUCH_STYLE)
  file(READ "${${part}}" text)
  string(FIND "${text}" "</script" closingScript)
  string(FIND "${text}" "</style" closingStyle)
  if(NOT closingScript EQUAL -1 OR NOT closingStyle EQUAL -1)
    message(FATAL_ERROR "${${part}} contains </script or </style and cannot be inlined")
  endif()
  set(TWIN_${part} "${text}")
endforeach()
set(TWIN_PROGRAM_JS "${TWIN_SCRIPT}")
configure_file("${TEMPLATE}" "${OUTPUT}" @ONLY)
