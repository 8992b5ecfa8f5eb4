#!/bin/sh
# Throughput of the batch command: 20 photographs of about 2 megapixels drawn with the
# pencil sketch (style 1) at --jobs 1 and at --jobs 2, timed with /usr/bin/time -v
# (wall clock, CPU time, largest resident set). The photographs are made from the
# pictures in PHOTOS (default ../shared/photos) with ImageMagick into a temporary
# folder that is removed afterwards.
#
#   bench/batch_throughput.sh [VELLUMAIRE] [PHOTOS] [ROUNDS]
#
# Each round runs --jobs 1 and --jobs 2 back to back; the load average is printed
# before each run, since other work on the machine changes the wall-clock figures.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
program=${1:-$here/../build/app/vellumaire}
photos=${2:-$here/../../shared/photos}
rounds=${3:-3}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

mkdir "$work/in"
n=0
for variant in "" "-flop" "-flip" "-rotate 180"; do
    for photo in "$photos"/*.jpg "$photos"/*.png; do
        [ -f "$photo" ] || continue
        [ "$n" -lt 20 ] || break
        n=$((n + 1))
        # shellcheck disable=SC2086
        convert "$photo" $variant -resize 2000000@ -quality 92 "$work/in/photo$n.jpg"
    done
done
echo "$n photographs of $(identify -format '%wx%h ' "$work/in/photo1.jpg")and about 2 MP each"

run() {
    jobs=$1
    rm -rf "$work/out" && mkdir "$work/out"
    printf 'jobs %s, load average before: %s\n' "$jobs" "$(cut -d' ' -f1-3 /proc/loadavg)"
    /usr/bin/time -v "$program" batch -o "$work/out" --style 1 --seed 1 --jobs "$jobs" \
        "$work/in" 2>"$work/time.txt" || { cat "$work/time.txt"; exit 1; }
    grep -E 'batch:|Elapsed|User time|System time|Maximum resident|Percent of CPU' \
        "$work/time.txt" | sed 's/^\t*/  /'
}

i=1
while [ "$i" -le "$rounds" ]; do
    echo "round $i"
    run 1
    run 2
    i=$((i + 1))
done
