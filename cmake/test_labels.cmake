# CTest labels, so that one kind of test runs alone: `ctest -L unit` is the
# everyday loop; e2e (real window in Xvfb), web (headless Chromium), fuzz,
# sanitize, install and package (the .deb) take longer. The unit tests get
# theirs where they are discovered. Included after every test is defined.
add_test(NAME setup_lists COMMAND bash "${CMAKE_SOURCE_DIR}/tests/scripts/setup_lists_test.sh" "${CMAKE_SOURCE_DIR}")
set_tests_properties(setup_lists PROPERTIES LABELS "unit;scripts")

foreach(labelled IN ITEMS
    "end_to_end=e2e" "window_events_end_to_end=e2e" "presenter_end_to_end=e2e" "web_end_to_end=web"
    "number_input_fuzz=fuzz" "sanitized_unit_tests=sanitize"
    "arm64_unit_tests=arm64")
  string(REPLACE "=" ";" labelled "${labelled}")
  list(GET labelled 0 test)
  list(GET labelled 1 label)
  if(TEST "${test}")
    set_tests_properties("${test}" PROPERTIES LABELS "${label}")
  endif()
endforeach()
