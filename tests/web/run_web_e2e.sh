#!/usr/bin/env bash
# End-to-end test of the browser build in headless Chromium, and one whole run in Firefox too.
# Usage: tests/web/run_web_e2e.sh PAGE.html REFERENCE.png [OUTPUT_DIR [KEY_LOG_PAGE.html KEY_LIST.tsv]]
# On a mismatch the browser's picture is written to OUTPUT_DIR (default: beside the page).
# With the key-log page and a key list, the list is also typed into that page (key_list.mjs).
set -euo pipefail

if [[ $# -lt 2 || $# -gt 5 || $# -eq 4 ]]; then
  echo "usage: $0 PAGE.html REFERENCE.png [OUTPUT_DIR [KEY_LOG_PAGE.html KEY_LIST.tsv]]" >&2
  exit 2
fi
page=$(realpath "$1")
reference=$(realpath "$2")
output=$(realpath -m "${3:-$(dirname "$page")/test-output}")
keyLogPage=${4:+$(realpath "$4")}
keyList=${5:+$(realpath "$5")}
here=$(cd "$(dirname "$0")" && pwd)

"$here/in_chromium.sh" e2e.mjs "$page" "$reference" "$output"
# Presenter mode through the page, ending at the final prompt of the same run.
"$here/in_chromium.sh" presenter_e2e.mjs "$page" "$(dirname "$reference")/final-0.5.png" "$output"
# One whole run typed on a keyboard in each engine, the engines at once: they
# share the time of one run, and a page of 640 x 480 keeps both at their pace.
engines=(chromium firefox)
runs=()
for engine in "${engines[@]}"; do
  "$here/in_browser.sh" "$engine" whole_run_e2e.mjs "$page" "$reference" "$(dirname "$reference")/final-0.5.png" \
    "$output" &
  runs+=("$!")
done
failed=()
for i in "${!runs[@]}"; do wait "${runs[$i]}" || failed+=("${engines[$i]}"); done
if (( ${#failed[@]} > 0 )); then
  echo "run_web_e2e: the whole run failed in ${failed[*]}" >&2
  exit 1
fi
# The link between the modes, from every combination of the page's flags.
"$here/in_chromium.sh" mode_link_e2e.mjs "$page" "$output"
# The full screen button, the mode link and presenter mode's status, placed on four sizes of page.
"$here/in_chromium.sh" page_controls_e2e.mjs "$page" "$output"
# ?diagram: the diagram beside the picture, below it on an upright phone.
"$here/in_chromium.sh" diagram_e2e.mjs "$page" "$output"
# The page in German: ?lang=de, and a browser whose first language is German.
"$here/in_chromium.sh" language_e2e.mjs "$page" "$(dirname "$reference")/title-de.png" "$output"
# The shared key list through the page's key handling, with the browser's own key events.
if [[ -n $keyLogPage ]]; then
  "$here/in_chromium.sh" key_list.mjs "$keyLogPage" "$keyList"
fi
