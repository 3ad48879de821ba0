#!/usr/bin/env bash
# Makes the rider's cheers (assets/audio/voice_N.wav) with espeak-ng and sox (Debian packages; not needed to
# build or test, the WAVs are committed). Usage: tools/voicegen/generate.sh [output folder]
set -euo pipefail
out="${1:-$(cd "$(dirname "$0")/../.." && pwd)/assets/audio}"
command -v espeak-ng >/dev/null && command -v sox >/dev/null || {
  echo "voicegen: needs espeak-ng and sox (apt-get install espeak-ng sox)" >&2
  exit 1
}
lines=("Awesome!" "Nice flip!" "Yeah, baby!" "Sick move!" "Woo hoo!" "Radical!" "Let's go!" "Insane!")
voices=("en-us+m3" "en-us+m7" "en+m4" "en-us+m3" "en+m7" "en-us+m4" "en+m3" "en-us+m7")
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
for i in "${!lines[@]}"; do
  espeak-ng -v "${voices[$i]}" -s 175 -p 62 -a 160 -w "$tmp/raw.wav" "${lines[$i]}"
  # Brighter and punchier, a short room, trimmed, levelled below full scale.
  sox "$tmp/raw.wav" -r 22050 -c 1 -b 16 "$tmp/shaped.wav" \
    silence 1 0.02 1% reverse silence 1 0.05 1% reverse \
    gain -12 pitch 120 treble 4 3000 compand 0.01,0.15 -60,-60,-30,-12,0,-6 -2 reverb 18 50 40 gain -n -3
  # Soft edges so a line never clicks on or off.
  sox "$tmp/shaped.wav" "$out/voice_$i.wav" fade q 0.01 -0 0.08
done
echo "voicegen: wrote ${#lines[@]} lines to $out"
