#!/usr/bin/env bash
# Two Windows copies under wine and one Linux copy of the program's database side on one folder: a record
# edited in one is locked for the other two, and a Windows copy that is killed leaves its record free.
#   mixed_copies.sh WINE_TEST ENVFILE WINDOWS_DBPEER LINUX_DBPEER LINUX_BASE
# The Linux programs come from the Linux build beside the Windows one (the dev preset).
set -euo pipefail
wine_test="$1" envfile="$2" windows_peer="$3" linux_peer="$4" linux_base="$5"
for p in "$linux_peer" "$linux_base"; do
  [ -x "$p" ] || { echo "FAIL: $p is missing: build the Linux side first (cmake --build --preset dev)" >&2; exit 1; }
done
work=$(mktemp -d)
trap 'kill -9 ${W1_PID:-} ${W2_PID:-} ${L_PID:-} 2>/dev/null || true; rm -rf "$work"' EXIT
folder="$work/base"
"$linux_base" create "$folder" >/dev/null
# The folder as a Windows program names it: drive Z: is the root of the Unix file system.
windows_folder="Z:${folder//\//\\}"

coproc W1 { exec "$wine_test" run "$envfile" "$windows_peer"; }
coproc W2 { exec "$wine_test" run "$envfile" "$windows_peer"; }
coproc L { exec "$linux_peer"; }

# ask COPY COMMAND: sends the command, prints the answer line.
ask() {
  local -n copy="$1"
  local answer
  printf '%s\n' "$2" >&"${copy[1]}"
  IFS= read -r -t 60 answer <&"${copy[0]}" || answer="(no answer)"
  printf '%s' "${answer%$'\r'}"
}
failures=0
# expect COPY COMMAND ANSWER: the answer is ANSWER, or for "locked" the record-locked message.
expect() {
  local got want="$3"
  got=$(ask "$1" "$2")
  [ "$want" != locked ] || want="error: Запись «1» таблицы «J3.db» заблокирована другим пользователем"
  if [ "$got" == "$want" ]; then
    echo "ok: $1 $2 -> $got"
  else
    echo "FAIL: $1 $2 -> $got (expected $want)"
    failures=$((failures + 1))
  fi
}

expect L "open $folder" ok
expect L "add 1" ok
expect W1 "open $windows_folder" ok
expect W2 "open $windows_folder" ok

# Each copy in turn edits the record; the other two are refused until it cancels.
expect W1 "edit 1" ok
expect W2 "edit 1" locked
expect L "edit 1" locked
expect W1 cancel ok
expect L "edit 1" ok
expect W1 "edit 1" locked
expect W2 "edit 1" locked
expect L cancel ok
expect W2 "edit 1" ok
expect W1 "edit 1" locked
expect L "edit 1" locked

# The Windows copy that holds the record is killed as the task manager ends a program.
kill -9 "$W2_PID"
wait "$W2_PID" 2>/dev/null || true
expect L "edit 1" ok
expect W1 "edit 1" locked
expect L "set Punkt 7" ok
expect L post ok
expect W1 "edit 1" ok
expect W1 "get Punkt" 7
expect W1 cancel ok

if ((failures)); then
  echo "$failures of the steps failed" >&2
  exit 1
fi
