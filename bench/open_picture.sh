#!/bin/sh
# Opening a photograph in the main window: from the open command to the picture on
# screen (decoding, the history states, both panels and the status line painted and
# sent to the X server), as the program measures it with VELLUMAIRE_MEASURE_OPEN
# (app/MeasureRun.h), under Xvfb (1920 x 1080) after start-up has finished.
#
#   bench/open_picture.sh [-p PHOTO] [-n ROUNDS] [VELLUMAIRE ...]
#
# PHOTO defaults to boats.jpg stretched to 4000 x 3000 with ImageMagick. With several
# programs, each round runs them one after the other (side by side under the same
# load). Printed per run: CPU seconds (user + system) of the program and wall-clock
# seconds, with the load average before the run; the wall clock follows the machine's
# load, the CPU time much less.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
photo=
rounds=3
while getopts p:n: option; do
    case $option in
        p) photo=$OPTARG ;;
        n) rounds=$OPTARG ;;
        *) exit 2 ;;
    esac
done
shift $((OPTIND - 1))
[ $# -gt 0 ] || set -- "$here/../build/app/vellumaire"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
if [ -z "$photo" ]; then
    photo=$work/photo.jpg
    convert "$here/../../shared/photos/boats.jpg" -resize '4000x3000!' -quality 92 "$photo"
fi
mkdir "$work/config"
export XDG_CONFIG_HOME="$work/config"
printf 'photo %s (%s)\n' "$photo" "$(identify -format '%wx%h' "$photo")"
i=1
while [ "$i" -le "$rounds" ]; do
    for program in "$@"; do
        load=$(cut -d' ' -f1-3 /proc/loadavg)
        VELLUMAIRE_MEASURE_OPEN=$photo xvfb-run -a -s '-screen 0 1920x1080x24' \
            "$program" >/dev/null 2>"$work/err" || { cat "$work/err"; exit 1; }
        line=$(grep '^measure-open:' "$work/err") || { cat "$work/err"; exit 1; }
        printf 'round %s %s: %s   load %s\n' "$i" "$program" "${line#measure-open: }" "$load"
    done
    i=$((i + 1))
done
