# Sourced by the scripts that drive the program on X (they set program and work): the program is
# started with a private home, settings, cache and data folder under $work/root, its output and
# its error stream added to $work/program.log and $work/program.err.
root="$work/root"
mkdir -p "$root"/{home,config,share,cache,runtime,data}
chmod 700 "$root/runtime"
# start_program [arguments]: the program, in the background (program_pid).
start_program() {
  HOME="$root/home" XDG_CONFIG_HOME="$root/config" XDG_DATA_HOME="$root/share" XDG_CACHE_HOME="$root/cache" \
    XDG_RUNTIME_DIR="$root/runtime" ZELTAN_DATA="$root/data" QT_QPA_PLATFORM=xcb LC_ALL=C LANG=C \
    "$program" "$@" >>"$work/program.log" 2>>"$work/program.err" &
  program_pid=$!
}
# end_program: ends the program and forgets it.
end_program() {
  kill "$program_pid" 2>/dev/null || true
  wait "$program_pid" 2>/dev/null || true
  program_pid=""
}
