#!/usr/bin/env bash
# The rooms of src/ include only the rooms below them:
#   app -> presenter -> diagram -> scene -> model -> screen
#   display -> screen;  platform/sdl, platform/web -> display -> screen
#   platform/scripted -> screen;  presenter -> platform/scripted
# every quoted include of src/ names a file of src/ (never tools/), and no
# units (a header and its source) include each other, however far round.
#   include_rules_test.sh SOURCE_DIR
set -euo pipefail
src=$(realpath "$1")/src

# Which rooms each room may include, itself always among them.
declare -A allowed=(
    [app]="app presenter diagram scene model screen display platform/sdl platform/web platform/scripted"
    [presenter]="presenter diagram scene model screen platform/scripted"
    [diagram]="diagram scene model screen"
    [scene]="scene model screen"
    [model]="model screen"
    [screen]="screen"
    [display]="display screen"
    [platform/sdl]="platform/sdl display screen"
    [platform/web]="platform/web display screen"
    [platform/scripted]="platform/scripted screen"
)

room_of() {
    case $1 in
        platform/*) echo "${1%/*}" ;;
        *) echo "${1%%/*}" ;;
    esac
}

problems=0
edges=$(mktemp)
trap 'rm -f "$edges"' EXIT
while IFS= read -r file; do
    relative=${file#"$src"/}
    room=$(room_of "$relative")
    [[ -n ${allowed[$room]+x} ]] || { echo "include rules: $relative is in no known room"; problems=1; continue; }
    while IFS= read -r included; do
        # version.h is written by the build from version.h.in.
        if [[ ! -f $src/$included && ! -f $src/$included.in ]]; then
            echo "include rules: $relative includes \"$included\", which is no file of src/"
            problems=1
            continue
        fi
        [[ ${relative%.*} == "${included%.*}" ]] || echo "${relative%.*} ${included%.*}" >>"$edges"
        target=$(room_of "$included")
        if [[ " ${allowed[$room]} " != *" $target "* ]]; then
            echo "include rules: $relative ($room) includes $included ($target), a room it must not reach"
            problems=1
        fi
    done < <(sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([^"]*\)".*/\1/p' "$file")
done < <(find "$src" -name '*.cpp' -o -name '*.h' | sort)
if ! tsort "$edges" >/dev/null 2>"$edges.loops"; then
    echo "include rules: units include each other in a circle:"
    cat "$edges.loops"
    problems=1
fi
rm -f "$edges.loops"
[[ $problems == 0 ]] || exit 1
echo "include rules: every room of src/ includes only the rooms below it, and no units in a circle"
