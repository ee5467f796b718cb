#!/usr/bin/env bash
# Every executable and shared library of the build folder looks for libraries only in absolute
# folders or in folders relative to itself ($ORIGIN): an empty or relative entry of its RPATH or
# RUNPATH is a folder relative to where the program is started.
set -euo pipefail
build=$1
bad=0 count=0
while IFS= read -r -d '' file; do
  [ "$(head -c 4 "$file" | od -An -c | tr -d ' ')" = '177ELF' ] || continue
  count=$((count + 1))
  while IFS= read -r paths; do
    # read drops one empty last field: the ':' added keeps a trailing empty entry.
    IFS=: read -r -a entries <<< "$paths:"
    for e in "${entries[@]}"; do
      case $e in
        /* | '$ORIGIN' | '$ORIGIN/'* | '${ORIGIN}' | '${ORIGIN}/'*) ;;
        '') echo "${file#$build/}: an empty entry in [$paths]"; bad=1 ;;
        *) echo "${file#$build/}: the entry '$e' of [$paths] is relative"; bad=1 ;;
      esac
    done
  done < <(readelf -d "$file" 2>/dev/null | sed -n 's/.*(R\(UN\)\{0,1\}PATH).*: \[\(.*\)\]$/\2/p')
done < <(find "$build" -type f \( -perm -u+x -o -name '*.so*' \) -print0)
[ $count -gt 0 ] || { echo "no executable or library in $build"; exit 1; }
echo "$count files of the build read"
exit $bad
