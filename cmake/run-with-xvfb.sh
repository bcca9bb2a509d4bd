#!/bin/sh
# Runs a command under a private Xvfb server that picks its own free display number
# (-displayfd), so that tests started in parallel never race for the same display.
# Without key repeat (-r): xdotool lets go of a modifier before the key it modifies (ctrl+a is
# Control down, a down, Control up, a up), so a repeat while a starved xdotool waits to let go of
# the key would type it bare. A test that wants repeats turns them on for its own keys.
dir=$(mktemp -d)
mkfifo "$dir/display"
Xvfb -displayfd 3 -screen 0 1600x1000x24 -nolisten tcp -r 3>"$dir/display" 2>"$dir/xvfb.log" &
xvfb=$!
read -r number < "$dir/display"
if [ -z "$number" ]; then
    echo "Xvfb did not start:" >&2
    cat "$dir/xvfb.log" >&2
    rm -rf "$dir"
    exit 1
fi
DISPLAY=":$number" "$@"
status=$?
kill "$xvfb" 2>/dev/null
wait "$xvfb" 2>/dev/null
rm -rf "$dir"
exit "$status"
