#!/bin/sh
# Renders the game's sounds into content/sounds:
#   MIDI scores (compose_midi.py) -> fluidsynth with the General MIDI soundfont
#   -> sox (trim, fades, reverb, level) -> lame (MP3 with its gapless info tag).
#
# Effects are levelled to the same RMS (TARGET_FX dBFS over the whole file);
# the music to TARGET_MUSIC, so that at the game's music volume of 0.3
# (-10.5 dB) it sits well below the effects.
#
# usage: tools/content/make_sounds.sh [CONTENT_DIR]     (needs fluidsynth, sox, lame)
set -eu

HERE=$(cd "$(dirname "$0")" && pwd)
CONTENT=${1:-$HERE/../../content}
OUT=$CONTENT/sounds
SF2=${SF2:-/usr/share/sounds/sf2/FluidR3_GM.sf2}
export SOX_OPTS="-V1 -R"   # quiet about fluidsynth's float WAV header; repeatable dither
RATE=44100
TARGET_FX=-20
TARGET_MUSIC=-20
# One pass of the music: 16 bars of 4/4 at 80 beats a minute = 48 s.
LOOP_SAMPLES=2116800

for tool in fluidsynth sox lame /usr/bin/python3; do
    command -v "$tool" >/dev/null || { echo "missing $tool" >&2; exit 1; }
done
[ -f "$SF2" ] || { echo "missing soundfont $SF2 (package fluid-soundfont-gm)" >&2; exit 1; }

WORK=${KEEP_WORK:-$(mktemp -d)}
mkdir -p "$WORK"
[ -n "${KEEP_WORK:-}" ] || trap 'rm -rf "$WORK"' EXIT
mkdir -p "$OUT"
/usr/bin/python3 "$HERE/compose_midi.py" "$WORK"

render() {  # render MIDI WAV [reverb]
    fluidsynth -ni -q -O float -F "$2" -r $RATE -g 0.5 -R "${3:-1}" -C 0 "$SF2" "$1" >/dev/null
}

rms_of() {  # overall RMS level in dBFS, as sox stats reports it
    sox "$1" -n stats 2>&1 | awk '/^RMS lev dB/ {print $4}'
}

# level FILE.wav TARGET OUT.wav: gain so that the file's overall RMS is TARGET dBFS.
level() {
    rms=$(rms_of "$1")
    gain=$(awk -v t="$2" -v r="$rms" 'BEGIN {printf "%.2f", t - r}')
    sox "$1" -b 16 "$3" gain "$gain" dither -s
}

encode() {  # encode WAV MP3 [kbit/s]: constant bit rate; the LAME tag records delay and padding
    lame --quiet --noreplaygain -q 2 -b "${3:-160}" "$1" "$2"
}

# effect NAME LENGTH FADE [extra sox effects...]
effect() {
    name=$1 len=$2 fade=$3
    shift 3
    render "$WORK/$name.mid" "$WORK/$name.raw.wav"
    # Start at the attack (first sample above -66 dBFS), keep LENGTH seconds, a 2 ms
    # fade-in against a step at the cut and a long fade-out into silence.
    sox "$WORK/$name.raw.wav" "$WORK/$name.cut.wav" silence 1 1 0.05% trim 0 "$len" "$@" \
        fade t 0.002 "$len" "$fade"
    level "$WORK/$name.cut.wav" $TARGET_FX "$WORK/$name.wav"
    encode "$WORK/$name.wav" "$OUT/$name.mp3"
}

for n in piano1_1do piano1_2re piano1_3mi piano1_4fa piano1_5so piano1_6la piano1_7si piano1_8do; do
    effect $n 1.6 0.6
done
effect piano1_c_chord 2.2 0.8
# The tap: the wood block's body without its bright edge, 90 ms.
effect button71 0.09 0.06 lowpass 3500

# Music: four passes rendered dry, one room reverb over all of them, then the
# second pass cut out exactly. Its first samples carry the tails of the pass
# before, so the end of the file flows into its start when it loops.
render "$WORK/brain-exercise.mid" "$WORK/music.dry.wav" 0
sox "$WORK/music.dry.wav" "$WORK/music.wet.wav" reverb 35 50 70 100 10 0
# The render repeats exactly every LOOP_SAMPLES, so the pass may start anywhere:
# start it where both channels are closest to zero within 100 ms after the bar
# line, so that the very first start of the music (from silence) has no step.
START=$(sox "$WORK/music.wet.wav" -t raw -e floating-point -b 32 -c 2 - trim ${LOOP_SAMPLES}s 4410s |
    /usr/bin/python3 -c '
import struct, sys
d = sys.stdin.buffer.read()
v = struct.unpack("<%df" % (len(d) // 4), d)
print(min(range(len(v) // 2), key=lambda i: abs(v[2 * i]) + abs(v[2 * i + 1])))')
echo "music: pass starts $START samples after the bar line"
sox "$WORK/music.wet.wav" "$WORK/music.cut.wav" trim $((LOOP_SAMPLES + START))s ${LOOP_SAMPLES}s
level "$WORK/music.cut.wav" $TARGET_MUSIC "$WORK/music.wav"
encode "$WORK/music.wav" "$OUT/brain-exercise.mp3" 192

# How periodic the render is: the difference of the second and third passes.
sox "$WORK/music.wet.wav" "$WORK/pass3.wav" trim $((2 * LOOP_SAMPLES + START))s ${LOOP_SAMPLES}s
sox -m -v 1 "$WORK/music.cut.wav" -v -1 "$WORK/pass3.wav" -n stats 2>&1 |
    awk '/^RMS lev dB/ {print "music: pass 2 minus pass 3, RMS " $4 " dB"}'
echo "music: pass alone, RMS $(rms_of "$WORK/music.cut.wav") dB (before levelling)"

# sox reads the MP3s without their gapless tag, so the encoder's delay and padding
# (silence) count in these figures; the game's mixer trims them (tests/content).
echo "as sox decodes them:"
for f in "$OUT"/*.mp3; do
    printf '%-22s %s\n' "$(basename "$f")" \
        "$(sox "$f" -n stats 2>&1 | awk '/^Pk lev dB/ {p=$4} /^RMS lev dB/ {r=$4} /^RMS Pk dB/ {k=$4} END {printf "RMS %s dB  RMS-peak %s dB  peak %s dB", r, k, p}')  $(soxi -D "$f") s"
done
