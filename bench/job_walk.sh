#!/usr/bin/env bash
# The walk of one image job and one video job through Ovalith's own files, from the job factory
# to the history record, measured with uftrace on a build whose functions are all instrumented.
# Needs uftrace (Debian package "uftrace"). Usage: bench/job_walk.sh [BUILD-FOLDER]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$root/build/walk}"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DOVALITH_BUILD_TESTS=OFF \
    -DCMAKE_CXX_FLAGS="-pg -O0" > /dev/null
cmake --build "$build" --target ovalith > /dev/null
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export HOME="$work/home" XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data"
mkdir -p "$HOME"
cd "$work"
ffmpeg -loglevel error -f lavfi -i testsrc=size=160x120 -frames:v 1 a.png
ffmpeg -loglevel error -f lavfi -i testsrc=size=160x120:rate=10 -t 1 -pix_fmt yuv420p clip.mp4
for input in a.png clip.mp4; do
    uftrace record -d "trace-$input" --no-libcall "$build/ovalith" compress -o out "$input" > /dev/null
    echo "$input:"
    python3 "$root/bench/job_walk.py" "$build/ovalith" "trace-$input" JobFactory::makeJobs \
        ResultsStep::record
done
