#!/usr/bin/env bash
# The wallpaper on a real sway with two outputs, one at scale 2: headless
# wlroots, a second output made by swaymsg create_output, and tavi-cli apply
# run for real against it. Each output must be shown its own picture, at its
# own size: sway hands them to swaybg, whose arguments say which is where.
# usage: sway-monitors.sh PROGRAM_DIR   (exit 77: skipped, sway cannot start here)
set -euo pipefail
program_dir=$1
source "$(dirname "$0")/fresh-program-folder.sh"
command -v sway >/dev/null && command -v swaybg >/dev/null || { echo "skipped: sway or swaybg is not installed"; exit 77; }
require_tools swaymsg jq identify
make_fresh_folder
export XDG_RUNTIME_DIR=$folder/runtime HOME=$folder
mkdir -m 700 "$XDG_RUNTIME_DIR"
printf 'output * bg #000000 solid_color\n' >"$folder/sway.conf"
# sway refuses to run as root: then sway, swaybg and tavi-cli all run as nobody, in a folder of theirs.
as_user=()
if [ "$(id -u)" = 0 ]; then
  command -v setpriv >/dev/null || { echo "skipped: running as root without setpriv to leave it"; exit 77; }
  chown -R 65534:65534 "$folder"
  as_user=(setpriv --reuid=65534 --regid=65534 --clear-groups)
fi
WLR_BACKENDS=headless WLR_LIBINPUT_NO_DEVICES=1 WLR_RENDERER=pixman WAYLAND_DISPLAY= DISPLAY= \
  "${as_user[@]}" sway --config "$folder/sway.conf" >"$folder/sway.log" 2>&1 & sway_pid=$!
trap 'kill $sway_pid 2>/dev/null || true; wait $sway_pid 2>/dev/null || true; rm -rf "$folder"' EXIT
for _ in $(seq 1 100); do
  SWAYSOCK=$(ls "$XDG_RUNTIME_DIR"/sway-ipc.*.sock 2>/dev/null | head -1) || true
  [ -n "$SWAYSOCK" ] && swaymsg -s "$SWAYSOCK" -t get_version >/dev/null 2>&1 && break
  SWAYSOCK=; sleep 0.1
done
[ -n "$SWAYSOCK" ] || { tail -5 "$folder/sway.log"; echo "skipped: sway did not start here"; exit 77; }
export SWAYSOCK
swaymsg create_output >/dev/null
swaymsg -- output HEADLESS-1 mode --custom 2560x1440 scale 2 pos 0 0 >/dev/null
swaymsg -- output HEADLESS-2 mode --custom 1280x1024 scale 1 pos 1280 0 >/dev/null
outputs=$(swaymsg -t get_outputs | jq -r '.[] | "\(.name):\(.current_mode.width)x\(.current_mode.height)@\(.scale)"' | paste -sd,)
[ "$outputs" = "HEADLESS-1:2560x1440@2,HEADLESS-2:1280x1024@1" ] || { echo "sway's outputs: $outputs"; exit 1; }

fail=0
XDG_CURRENT_DESKTOP=sway "${as_user[@]}" "$program_dir/tavi-cli" apply --folder "$folder" --screens "$outputs" >"$folder/apply.log" 2>&1 \
  || { cat "$folder/apply.log"; echo "tavi-cli apply failed"; fail=1; }
pictures=$folder/source/DeskTopBG
# swaybg's arguments: -o OUTPUT -i IMAGE -m MODE for each output (or one swaybg per output).
args=""
for _ in $(seq 1 50); do
  args=$(for pid in $(pgrep -x swaybg); do tr '\0' ' ' </proc/$pid/cmdline; echo; done)
  [[ $args == *Mix-2.bmp* ]] && break
  sleep 0.1
done
shown_on() { # OUTPUT: the image swaybg shows there
  grep -o -- "-o $1 -i [^ ]* -m [a-z]*" <<<"$args" | tail -1 | awk '{print $4 " " $6}'
}
for expected in "HEADLESS-1 $pictures/Mix.bmp 2560x1440" "HEADLESS-2 $pictures/Mix-2.bmp 1280x1024"; do
  read -r output picture size <<<"$expected"
  got=$(shown_on "$output")
  [ "$got" = "$picture stretch" ] || { echo "$output shows '$got', expected $picture stretched (swaybg: $args)"; fail=1; }
  [ "$(identify -format '%wx%h' "$picture" 2>/dev/null)" = "$size" ] || { echo "$picture is not ${size}"; fail=1; }
done
[ $fail -eq 0 ] && echo "sway showed each output its own picture: $outputs"
exit $fail
