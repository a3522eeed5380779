#!/usr/bin/env bash
# Below which bits per pixel a smaller picture looks better: a 1080-line source encoded in two
# passes at bitrates of given bits per pixel (of 1080 lines), at 1080, 720 and 480 lines, each
# scaled back up and compared with the source by SSIM. The video target size steps the picture
# down below VideoBitratePlan::lowestBitsPerPixel; this is where that figure comes from.
#
#   bench/target_size_bpp.sh SOURCE [FPS]
#
# SOURCE is a video file or an ffmpeg lavfi source ("mandelbrot=size=1920x1080:rate=30");
# four seconds of it are used. Needs ffmpeg on the PATH.
set -euo pipefail
source_spec=$1
fps=${2:-30}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
src=$work/src.mkv
if [ -f "$source_spec" ]; then
    ffmpeg -v error -y -i "$source_spec" -t 4 -vf scale=1920:1080 -c:v libx264 -crf 4 \
        -preset ultrafast "$src"
else
    ffmpeg -v error -y -f lavfi -i "$source_spec" -t 4 -c:v libx264 -crf 4 -preset ultrafast \
        "$src"
fi
for bpp in 0.012 0.02 0.03 0.045; do
    kbps=$(awk -v b="$bpp" -v f="$fps" 'BEGIN { printf "%d", b * 1920 * 1080 * f / 1000 }')
    line="bpp $bpp at 1080 (${kbps}k):"
    for height in 1080 720 480; do
        ffmpeg -v error -y -i "$src" -vf "scale=-2:$height" -c:v libx264 -b:v "${kbps}k" \
            -pass 1 -passlogfile "$work/pass" -an -f null /dev/null
        ffmpeg -v error -y -i "$src" -vf "scale=-2:$height" -c:v libx264 -b:v "${kbps}k" \
            -pass 2 -passlogfile "$work/pass" "$work/out$height.mp4"
        ssim=$(ffmpeg -i "$work/out$height.mp4" -i "$src" \
            -lavfi "[0:v]scale=1920:1080:flags=bicubic[a];[a][1:v]ssim" -f null - 2>&1 |
            grep -o 'All:[0-9.]*' | tail -1)
        line="$line $height ${ssim#All:}"
    done
    echo "$line"
done
