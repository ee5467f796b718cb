# Sourced by the scripts that drive the program on X (they set program and work, and define fail):
# the program is started with a private home, settings, cache and data folder under $work/root,
# its output and its error stream added to $work/program.log and $work/program.err; wait_for
# polls a condition while the program runs, wait_end for its end.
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
# wait_for <seconds> <description> <command...>: polls the command until it succeeds. The command
# is run afresh on each look, so a condition is a function or a command, never a "$(...)" of the
# call, which would be read once, when wait_for is called. A timeout, or the program ending
# meanwhile, fails the script; a script that says more on a timeout defines wait_context, whose
# output ends the message.
wait_for() {
  local limit=$1 what=$2
  shift 2
  local end=$((SECONDS + limit))
  until "$@"; do
    [ $SECONDS -lt $end ] || fail "timed out waiting for $what$(! declare -F wait_context >/dev/null || wait_context)"
    kill -0 "$program_pid" 2>/dev/null || fail "the program ended while waiting for $what"
    sleep 0.25
  done
}
# wait_end <seconds> <what ended it>: waits for the program to end by itself; still running at the
# limit, or ended with an error, fails the script. The program is forgotten.
wait_end() {
  local end=$((SECONDS + $1))
  while kill -0 "$program_pid" 2>/dev/null; do
    [ $SECONDS -lt $end ] || fail "$2 left the program running"
    sleep 0.25
  done
  wait "$program_pid" || fail "the program ended with an error after $2"
  program_pid=""
}
