#!/usr/bin/env bash
# A file named as a library that the program or the modelling system needs, lying in the folder
# they are started from (a folder of cases from someone else), is not loaded: each file planted
# there is not a library at all, and the loader would stop on it.
set -euo pipefail
build=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/cases" "$work/home" "$work/config" "$work/share" "$work/cache" "$work/data"
mkdir -m 700 "$work/runtime"

programs=(zeltan modelsys/gams)
needs=()
for f in "${programs[@]}" libzeltan_platform.so libzeltan_platform_ui.so liblorvax.so; do
  needs+=($(readelf -d "$build/$f" | sed -n 's/.*(NEEDED).*\[\(.*\)\]$/\1/p'))
done
for name in $(printf '%s\n' "${needs[@]}" | sort -u); do
  echo "not a library" > "$work/cases/$name"
done

cd "$work/cases"
export HOME=$work/home XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/share \
  XDG_CACHE_HOME=$work/cache XDG_RUNTIME_DIR=$work/runtime ZELTAN_DATA=$work/data
bad=0
# The modelling system without a model file tells so and ends; the program starts, shows its main
# window and ends (its start-up benchmark switch).
for run in "modelsys/gams" "zeltan"; do
  set +e
  out=$(QT_QPA_PLATFORM=offscreen ZELTAN_STARTUP_BENCH=1 timeout 120 "$build/$run" 2>&1)
  rc=$?
  set -e
  if [ $rc -eq 127 ] || grep -q "error while loading shared libraries" <<< "$out"; then
    echo "$run loaded a file of the folder it was started from: $out"
    bad=1
  elif [ "$run" = zeltan ] && [ $rc -ne 0 ]; then
    echo "$run ended with $rc: $out"
    bad=1
  fi
done
[ $bad -eq 0 ] && echo "${#needs[@]} names planted; nothing of the folder was loaded"
exit $bad
