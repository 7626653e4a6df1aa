# Puts the compiled program's script into the page template: one file to serve or open.
file(READ "${SCRIPT}" TWIN_PROGRAM_JS)
string(FIND "${TWIN_PROGRAM_JS}" "</script" closingTag)
if(NOT closingTag EQUAL -1)
  message(FATAL_ERROR "${SCRIPT} contains </script and cannot be inlined")
endif()
configure_file("${TEMPLATE}" "${OUTPUT}" @ONLY)
