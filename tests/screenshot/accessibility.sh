#!/usr/bin/env bash
# The real program on a virtual screen with a private session bus and the
# real accessibility bus (at-spi2-core), read by pyatspi and driven by keys
# alone: see accessibility.py. Skipped (77) when a tool is missing.
# usage: accessibility.sh PROGRAM_DIR
set -euo pipefail
program_dir=$1
here=$(dirname "$0")
launcher=/usr/libexec/at-spi-bus-launcher
for tool in xvfb-run dbus-run-session xdotool xwininfo "$launcher" /usr/libexec/at-spi2-registryd; do
  command -v "$tool" >/dev/null || { echo "skipped: $tool is missing (packages at-spi2-core, dbus, xvfb, xdotool)"; exit 77; }
done
# Debian's python3: the first one on PATH may lack Debian's modules.
/usr/bin/python3 -c 'import pyatspi' 2>/dev/null || { echo "skipped: /usr/bin/python3 cannot import pyatspi (package python3-pyatspi)"; exit 77; }
source "$here/fresh-program-folder.sh"
make_fresh_folder
"$program_dir/tavi-cli" lay-out-folder "$folder" >/dev/null # the default background, for the apply

xvfb-run -a -n 160 -e /dev/stderr -s "-screen 0 1280x800x24 -noreset" \
  dbus-run-session -- bash -c '
    # The accessibility bus of this session, started at once rather than on first use.
    "$0" --launch-immediately & launcher=$!
    trap "kill $launcher 2>/dev/null" EXIT
    for _ in $(seq 1 50); do
      dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress >/dev/null 2>&1 && break
      sleep 0.1
    done
    /usr/bin/python3 "$@"' "$launcher" "$here/accessibility.py" "${@:2}" "$folder" "$program_dir/tavi-cli" 2> >(grep -v "dbus-daemon\|SpiRegistry" >&2)
