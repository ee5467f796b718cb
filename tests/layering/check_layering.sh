#!/usr/bin/env bash
# Checks the include rules between the program's floors; prints each breach and fails on any.
set -uo pipefail
cd "$1" || exit 2

breaches=0
# breach <description> <grep output>
report() {
  if [ -n "$2" ]; then
    echo "$1:"
    echo "$2"
    breaches=$((breaches + 1))
  fi
}
# The quoted project includes of the files below the given folders that match a pattern.
includes() {
  local pattern=$1
  shift
  local dirs=()
  for d in "$@"; do [ -d "$d" ] && dirs+=("$d"); done
  [ ${#dirs[@]} -eq 0 ] && return 0
  grep -rnE --include='*.h' --include='*.cpp' "^[[:space:]]*#[[:space:]]*include[[:space:]]+\"($pattern)" "${dirs[@]}"
}

subsystems=(planning editors results analysis report)
report "subsystem folders including the shell" "$(includes 'shell/' "${subsystems[@]}")"
report "the case model including a floor above it" \
  "$(includes 'planning/|editors/|results/|analysis/|report/|shell/|controls/' casemodel)"
report "the shared helpers including a floor above the platform" \
  "$(includes 'casemodel/|planning/|editors/|results/|analysis/|report/|shell/|controls/|listview/' utils)"
report "controls including a floor above the case model" \
  "$(includes 'planning/|editors/|results/|analysis/|report/|shell/' controls)"
report "the platform including the program" \
  "$(includes 'utils/|casemodel/|controls/|planning/|editors/|results/|analysis/|report/|shell/|listview/' platform)"
report "the language-runtime layer including window services" "$(includes 'platform/ui/' platform/runtime)"
report "the list-view library including the program" \
  "$(includes 'utils/|casemodel/|controls/|planning/|editors/|results/|analysis/|report/|shell/' listview)"
report "the shell's opener table including a window header" "$(includes '[a-z/]*/frm|[a-z/]*/mdiMain' shell/mdiOpeners.cpp)"

# A window of one subsystem never includes the window header of another.
for s in "${subsystems[@]}"; do
  [ -d "$s" ] || continue
  others=()
  for o in "${subsystems[@]}"; do [ "$o" != "$s" ] && others+=("$o/([a-z]+/)?frm"); done
  pattern=$(IFS='|'; echo "${others[*]}")
  report "$s including another subsystem's window" "$(includes "$pattern" "$s")"
done

if [ $breaches -ne 0 ]; then
  echo "$breaches include rule(s) broken"
  exit 1
fi
echo "include rules hold"
