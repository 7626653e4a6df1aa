# What a build folder was configured with, for the install and package tests:
# its cache's settings, the web page it installs and so the files expected.
# Sourced with $build and $here set.
page_path=usr/share/twin-paradox/web/index.html

build_setting() {
    sed -n "s/^$1:[A-Z]*=//p" "$build/CMakeCache.txt"
}

# The page given at configure time, else the one the browser test built, if any.
built_page() {
    local page
    page=$(build_setting TWIN_WEB_PAGE)
    [[ -n $page ]] || page=$build/web/index.html
    [[ -f $page ]] && echo "$page"
    return 0
}

expected_files() {
    { cat "$here/installed_files.txt"; [[ -z $(built_page) ]] || echo "$page_path"; } | LC_ALL=C sort
}
