#!/bin/sh
# The real program over a home without a database folder, on a real X display: the start-up error box
# "Application Error" comes up, no main window is shown, and answering the box ends the program with
# exit code 1. Run under xvfb-run; $1 is the program. The box must be a real X window for xdotool, so the
# program gets the X platform whatever platform the calling shell names.
set -u
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
HOME="$home" QT_QPA_PLATFORM=xcb "$1" &
pid=$!
box=$(timeout 30 xdotool search --sync --limit 1 --name "^Application Error$") || { echo "no start-up error box"; kill $pid; exit 1; }
if xdotool search --name "Журнал регистрации входящих" >/dev/null 2>&1; then
  echo "the main window was shown"; kill $pid; exit 1
fi
[ -d "$home/Tavrix" ] && { echo "start-up made a database folder"; kill $pid; exit 1; }
xdotool key --window "$box" Return 2>/dev/null
wait $pid
code=$?
[ "$code" -eq 1 ] || { echo "exit code $code, not 1"; exit 1; }
echo "start-up error box shown, no main window, exit code 1"
