#!/bin/sh
# CPU time of a drawing run through the main window against the same run headless.
#
#   bench/window_vs_headless.sh [-p PHOTO] [-b VELLUMAIRE] [STYLE ...]
#
# STYLE is a style number as the silent mode takes it (1..29, factory values), or a
# quoted list "STYLE S1 S2 S3 S4 S5" of the silent mode's arguments 4.. ("-" for an
# empty one). Default: every style, 1..29. PHOTO defaults to boats.jpg stretched to
# 4000 x 3000 with ImageMagick (made in a temporary folder).
#
# For each style:
#   headless  `vellumaire -silent PHOTO "" STYLE ...`: CPU time (user + system) of the
#             whole process, read by /usr/bin/time: decoding, the run, no output file.
#   window    the program under Xvfb (1920 x 1080), PHOTO named on the command line,
#             VELLUMAIRE_MEASURE_RUN (app/MeasureRun.h) pressing "Draw!" once start-up
#             is over and ending the program when the run has ended. Printed:
#               total   CPU time of the whole window process (/usr/bin/time)
#               startup CPU time before "Draw!" (start-up and decoding), measured by the
#                       program itself
#               run     CPU time from "Draw!" to the end of the run
#   ratio     run / headless. Nothing is subtracted: the headless figure keeps its
#             decoding, the window's start-up is printed apart and left out.
#   net       run / (headless - fixed), where fixed is the headless CPU time of style 15
#             (no effect: decoding, the history states and the process), measured once
#             and printed at the top. The X server's own CPU time is in no figure.
# Both runs use VELLUMAIRE_SEED=1 and an empty settings folder (factory values). The
# load average is printed before each style; compare figures from the same load only.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
program=$here/../build/app/vellumaire
photo=
while getopts p:b: option; do
    case $option in
        p) photo=$OPTARG ;;
        b) program=$OPTARG ;;
        *) exit 2 ;;
    esac
done
shift $((OPTIND - 1))
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
if [ -z "$photo" ]; then
    photo=$work/photo.jpg
    convert "$here/../../shared/photos/boats.jpg" -resize '4000x3000!' -quality 92 "$photo"
fi
if [ $# -eq 0 ]; then
    set -- $(seq 1 29)
fi
mkdir "$work/config"
export XDG_CONFIG_HOME="$work/config" VELLUMAIRE_SEED=1

cpu_of() {  # the user + system seconds /usr/bin/time wrote into $1
    awk '/^cpu / { printf "%.2f", $2 + $3 }' "$1"
}

headless() {  # the silent mode with the words of $1 as arguments 4.., "-" empty
    words=$1
    set --
    for word in $words; do
        [ "$word" = - ] && word=
        set -- "$@" "$word"
    done
    /usr/bin/time -f 'cpu %U %S' -o "$work/headless.txt" "$program" -silent "$photo" "" "$@"
}

printf 'photo %s (%s)\n' "$photo" "$(identify -format '%wx%h' "$photo")"
headless 15 >/dev/null 2>"$work/headless.err" || { cat "$work/headless.err"; exit 1; }
fixed=$(cpu_of "$work/headless.txt")
printf 'fixed (headless style 15): %s s CPU\n' "$fixed"
printf '%-36s %8s %8s %8s %8s %8s %6s %6s\n' style headless total startup run wall_run ratio net
for style in "$@"; do
    load=$(cut -d' ' -f1-3 /proc/loadavg)
    headless "$style" >/dev/null 2>"$work/headless.err" || { cat "$work/headless.err"; exit 1; }
    headless=$(cpu_of "$work/headless.txt")
    VELLUMAIRE_MEASURE_RUN=$style xvfb-run -a -s '-screen 0 1920x1080x24' \
        /usr/bin/time -f 'cpu %U %S' -o "$work/window.txt" \
        "$program" "$photo" >/dev/null 2>"$work/window.err" || { cat "$work/window.err"; exit 1; }
    line=$(grep '^measure-run:' "$work/window.err") || { cat "$work/window.err"; exit 1; }
    total=$(cpu_of "$work/window.txt")
    startup=$(echo "$line" | sed 's/.*cpu_before_run \([0-9.]*\).*/\1/')
    run=$(echo "$line" | sed 's/.*cpu_run \([0-9.]*\).*/\1/')
    wall=$(echo "$line" | sed 's/.*wall_run \([0-9.]*\).*/\1/')
    values=$(echo "$line" | sed 's/.*\(style [0-9]* values [0-9 ]*\) cpu.*/\1/')
    ratios=$(echo "$run $headless $fixed" |
        awk '{ printf "%6.2f ", $1 / $2; if ($2 > $3) printf "%6.2f", $1 / ($2 - $3); else printf "%6s", "-" }')
    printf '%-36s %8s %8s %8.2f %8.2f %8.2f %s   load %s\n' "$values" "$headless" "$total" \
        "$startup" "$run" "$wall" "$ratios" "$load"
done
