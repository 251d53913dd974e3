#!/usr/bin/env bash
# Synthesises every sound effect and the looping soundtrack of Slide Coop
# with sox, and writes them as mono 44.1 kHz Ogg Vorbis files:
#
#   data/_Audio/Sfx/<name>.ogg    sound effects, peak normalised to -3 dBFS
#   data/_Audio/Music/<name>.ogg  the soundtrack, peak normalised to -6 dBFS
#   data/_Audio/manifest.txt      every resource name, its length and its use
#
# Everything is built from sox's own generators (no samples), in repeatable
# mode (-R), so running the script again gives byte-identical files.
#
# Needs: sox with Ogg Vorbis support
#   apt-get install -y sox libsox-fmt-all
# Usage: tools/make_sounds.sh [--check]
#   --check  only measure the committed files (length, peak, RMS) and fail if
#            one is missing, silent, clipped or out of its level range.
set -euo pipefail

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
AUDIO_DIR=$ROOT/data/_Audio
SFX_DIR=$AUDIO_DIR/Sfx
MUSIC_DIR=$AUDIO_DIR/Music
RATE=44100

# name|purpose, in the order of the manifest.
SFX_TABLE=(
  "Swipe|airy whoosh after every recognised swipe"
  "Click|short wooden tick; replay button and menu buttons"
  "Block Fall|falling whistle and earthy thud: the pushed block drops into a hole"
  "Snake Death|hiss and a wobbly falling squeak: a snake is removed"
  "Pumpkin|hollow double knock: an open pumpkin shuts behind the player"
  "Thorns|metallic shing: a spike bed springs up behind the player"
  "Zombie Death|dusty poof with a falling groan: a zombie is removed"
  "Chicks|chicks cheeping and a hen clucking: the chickens box appears"
  "Death|sad falling trombone phrase: the player dies"
  "Win|bright rising arpeggio and bell chord: the level is completed"
)
MUSIC_TABLE=(
  "Soundtrack|looping farm tune, C major, 120 BPM, 24 bars (melody, bells, oom-pah bass and chords, pad, light drums)"
)

SLIDECOOP_ROOT=$ROOT
# shellcheck source=../scripts/deps.sh
source "$ROOT/scripts/deps.sh"
slidecoop_ensure_packages $SLIDECOOP_ART_PACKAGES

# ---------------------------------------------------------------------------
# Measuring (used after building and by --check)

# peak_db FILE / rms_db FILE: levels in dBFS, from the decoded audio
peak_db() { sox "$1" -n stats 2>&1 | awk '/^Pk lev dB/ {print $4}'; }
rms_db()  { sox "$1" -n stats 2>&1 | awk '/^RMS lev dB/ {print $4}'; }
length_s() { sox --i -D "$1"; }

# check_file FILE KIND: prints one line of figures, returns 1 on a fault
check_file() {
  local f=$1 kind=$2 pk rms len ch rate lo hi maxlen
  if [[ ! -s $f ]]; then echo "MISSING $f"; return 1; fi
  pk=$(peak_db "$f"); rms=$(rms_db "$f"); len=$(length_s "$f")
  ch=$(sox --i -c "$f"); rate=$(sox --i -r "$f")
  if [[ $kind == sfx ]]; then lo=-6.5; hi=-2.0; maxlen=2.0; else lo=-7.5; hi=-5.0; maxlen=60; fi
  printf '%-34s %6.3f s  peak %6s dB  rms %6s dB\n' "${f#"$ROOT"/}" "$len" "$pk" "$rms"
  awk -v pk="$pk" -v rms="$rms" -v len="$len" -v lo="$lo" -v hi="$hi" \
      -v maxlen="$maxlen" -v ch="$ch" -v rate="$rate" -v kind="$kind" 'BEGIN {
    bad = 0
    if (ch != 1)            { print "  fault: not mono"; bad = 1 }
    if (rate != 44100)      { print "  fault: rate " rate; bad = 1 }
    if (pk < lo || pk > hi) { print "  fault: peak outside " lo ".." hi " dB"; bad = 1 }
    if (rms < -30)          { print "  fault: nearly silent"; bad = 1 }
    if (kind == "sfx" && rms > -13.5) { print "  fault: louder than the other effects"; bad = 1 }
    if (pk - rms < 3)       { print "  fault: squashed (crest under 3 dB)"; bad = 1 }
    if (len <= 0.02 || len > maxlen) { print "  fault: length"; bad = 1 }
    if (kind == "music" && (len < 30 || len > 60)) { print "  fault: music length"; bad = 1 }
    exit bad }' || return 1
}

check_all() {
  local bad=0 entry name total
  for entry in "${SFX_TABLE[@]}"; do
    name=${entry%%|*}
    check_file "$SFX_DIR/$name.ogg" sfx || bad=1
  done
  for entry in "${MUSIC_TABLE[@]}"; do
    name=${entry%%|*}
    check_file "$MUSIC_DIR/$name.ogg" music || bad=1
  done
  total=$(du -cb "$SFX_DIR"/*.ogg "$MUSIC_DIR"/*.ogg | awk 'END {print $1}')
  echo "total audio: $total bytes"
  if (( total > 4 * 1024 * 1024 )); then echo "  fault: over 4 MB"; bad=1; fi
  return $bad
}

if [[ ${1:-} == --check ]]; then
  check_all
  exit $?
fi

# ---------------------------------------------------------------------------
# Building blocks

WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT

s() { sox -R -V1 "$@"; }

# gen OUT [-c N] EFFECTS...: synthesise from nothing into $WORK/OUT.wav.
# With -c N the synth makes N channels (one tone each); the effects must then
# fold them to one with remix.
gen() {
  local out=$1 ch=1
  shift
  if [[ ${1:-} == -c ]]; then ch=$2; shift 2; fi
  s -r $RATE -c "$ch" -n -c 1 -b 32 -e floating-point "$WORK/$out.wav" "$@"
}

# fx IN OUT EFFECTS...: run effects over an existing piece
fx() {
  local in=$1 out=$2
  shift 2
  s "$WORK/$in.wav" -b 32 -e floating-point "$WORK/$out.wav" "$@"
}

# layer OUT PIECE:VOLUME[:DELAY_SECONDS]...: mix pieces, each delayed
layer() {
  local out=$1 item f v d args=()
  shift
  for item in "$@"; do
    IFS=: read -r f v d <<<"$item"
    if [[ -n ${d:-} && $d != 0 ]]; then
      s "$WORK/$f.wav" "$WORK/$f@$d.wav" pad "$d"
      f=$f@$d
    fi
    args+=(-v "$v" "$WORK/$f.wav")
  done
  if (( ${#args[@]} == 2 )); then
    s "${args[@]}" -b 32 -e floating-point "$WORK/$out.wav"
  else
    s -m "${args[@]}" -b 32 -e floating-point "$WORK/$out.wav"
  fi
}

# concat OUT PIECE...: join pieces end to end
concat() {
  local out=$1 p files=()
  shift
  for p in "$@"; do files+=("$WORK/$p.wav"); done
  s "${files[@]}" -b 32 -e floating-point "$WORK/$out.wav"
}

# publish PIECE DIR NAME PEAK_DB RMS_CEILING_DB QUALITY: DC filter, normalise,
# encode. The peak goes to PEAK_DB unless the piece would then be louder on
# average than RMS_CEILING_DB (long hissy effects), in which case it is turned
# down until it is not, so that no effect jumps out of the mix.
publish() {
  local piece=$1 dir=$2 name=$3 peak=$4 ceiling=$5 q=$6 got rms target
  mkdir -p "$dir"
  s "$WORK/$piece.wav" -b 32 -e floating-point "$WORK/norm.wav" highpass 25 gain -n "$peak"
  rms=$(rms_db "$WORK/norm.wav")
  target=$(awk -v p="$peak" -v r="$rms" -v c="$ceiling" 'BEGIN {printf "%.2f", (r > c) ? p - (r - c) : p}')
  # Normalise the decoded result, not the source: the encoder moves peaks a
  # little, so measure once encoded and correct the gain by the difference.
  s "$WORK/$piece.wav" -C "$q" "$WORK/enc.ogg" highpass 25 gain -n "$target"
  got=$(peak_db "$WORK/enc.ogg")
  s "$WORK/$piece.wav" -C "$q" "$dir/$name.ogg" highpass 25 gain -n \
    "$(awk -v p="$target" -v g="$got" 'BEGIN {printf "%.2f", p + (p - g)}')"
}

# Note names to frequencies: C4 = 261.63 Hz, A4 = 440 Hz, sharps with #.
midi() {
  local n=$1 l=${1:0:1} acc=0 oct
  case ${n:1:1} in '#') acc=1; oct=${n:2} ;; b) acc=-1; oct=${n:2} ;; *) oct=${n:1} ;; esac
  local base
  case $l in C) base=0 ;; D) base=2 ;; E) base=4 ;; F) base=5 ;; G) base=7 ;; A) base=9 ;; B) base=11 ;;
    *) echo "bad note $n" >&2; exit 1 ;; esac
  echo $(( (oct + 1) * 12 + base + acc ))
}
hz() { awk -v m="$(midi "$1")" -v k="${2:-1}" 'BEGIN {printf "%.3f", k * 440 * 2 ^ ((m - 69) / 12)}'; }

# ---------------------------------------------------------------------------
# Sound effects

make_swipe() {
  # narrow noise band carried up from 700 Hz to 2.6 kHz by ring modulation
  gen sw_band synth 0.22 pinknoise lowpass 350 synth 0.22 sine amod 700-2600 \
    highpass 600 lowpass 7000 fade q 0.07 0.22 0.14
  gen sw_air synth 0.22 pinknoise highpass 2500 lowpass 6000 lowpass 7000 fade h 0.09 0.22 0.12
  layer swipe sw_band:0.8 sw_air:0.12
}

make_click() {
  gen ck_body -c 2 synth 0.05 sine 1750 sine 2950 remix 1v0.6,2v0.25 fade l 0.0008 0.05 0.049
  gen ck_tick synth 0.004 whitenoise bandpass 4000 2q fade 0 0.004 0.004
  layer click ck_body:1 ck_tick:0.5
}

make_block_fall() {
  gen bf_whistle synth 0.16 sine 720-230 fade q 0.01 0.16 0.05
  gen bf_thud synth 0.34 sine 120-38 fade l 0.002 0.34 0.33
  gen bf_dirt synth 0.2 brownnoise lowpass 700 fade l 0.002 0.2 0.19
  gen bf_crumble synth 0.2 pinknoise bandpass 1400 1.2q tremolo 35 90 fade l 0.01 0.2 0.19
  layer block_fall bf_whistle:0.18 bf_thud:0.9:0.14 bf_dirt:0.7:0.14 bf_crumble:0.2:0.2
}

make_snake_death() {
  gen sn_hiss synth 0.42 whitenoise highpass 3800 lowpass 10000 fade t 0.02 0.42 0.34
  gen sn_squeak synth 0.4 square 950-240 lowpass 2200 tremolo 16 70 fade q 0.01 0.4 0.15
  gen sn_pop synth 0.06 sine 300-90 fade l 0.002 0.06 0.055
  layer snake_death sn_hiss:0.35 sn_squeak:0.55:0.08 sn_pop:0.8
}

make_pumpkin() {
  # hollow wooden knock: two damped partials and a short noise tap
  gen pk_knock_a -c 2 synth 0.09 sine 330 sine 910 remix 1v0.7,2v0.3 fade l 0.001 0.09 0.088
  gen pk_knock_b -c 2 synth 0.12 sine 262 sine 740 remix 1v0.7,2v0.3 fade l 0.001 0.12 0.118
  gen pk_tap synth 0.012 whitenoise bandpass 1600 1.5q fade 0 0.012 0.012
  gen pk_body synth 0.26 sine 140-110 fade l 0.004 0.26 0.25
  layer pumpkin pk_knock_a:0.7 pk_tap:0.4 pk_knock_b:0.8:0.09 pk_tap:0.45:0.09 pk_body:0.6:0.09
}

make_thorns() {
  gen th_swish synth 0.07 sine 800-2600 fade q 0.01 0.07 0.03
  gen th_metal -c 4 synth 0.36 sine 2400 sine 3710 sine 5290 sine 6930 \
    remix 1v0.4,2v0.3,3v0.2,4v0.1 tremolo 28 30 fade l 0.001 0.36 0.35
  gen th_burst synth 0.05 whitenoise highpass 3000 fade l 0.001 0.05 0.049
  layer thorns th_swish:0.35 th_burst:0.4:0.05 th_metal:0.7:0.05
}

make_zombie_death() {
  # noise band carried down from 1.8 kHz to 300 Hz: a puff of dust
  gen zd_poof synth 0.5 pinknoise lowpass 400 synth 0.5 sine amod 1800-300 highpass 150 \
    fade l 0.008 0.5 0.45
  gen zd_groan synth 0.48 sawtooth 165-68 lowpass 900 tremolo 9 50 fade q 0.03 0.48 0.25
  gen zd_puff synth 0.12 brownnoise lowpass 900 fade l 0.003 0.12 0.11
  layer zombie_death zd_puff:0.8 zd_poof:0.9 zd_groan:0.35:0.06
}

make_chicks() {
  gen ch_peep synth 0.085 sine 2700-3700 fade q 0.01 0.085 0.04
  gen ch_peep_hi synth 0.075 sine 3000-4100 fade q 0.01 0.075 0.035
  gen ch_peep_down synth 0.11 sine 3900-2900 fade q 0.01 0.11 0.05
  # a hen's "bok": buzzy tone through a vocal-ish band
  gen ch_bok synth 0.075 square 430-360 bandpass 950 1.5q lowpass 2400 lowpass 2400 fade l 0.004 0.075 0.07
  layer chicks ch_peep:0.6 ch_peep:0.55:0.13 ch_bok:1.0:0.27 ch_bok:0.9:0.38 \
    ch_peep_hi:0.6:0.55 ch_peep_hi:0.55:0.66 ch_peep_down:0.6:0.77
}

make_death() {
  # muted-brass voice: sawtooth and a square an octave down, darkened
  local note i=0 n len
  for note in G4:0.19 F#4:0.19 F4:0.19; do
    n=${note%%:*}; len=${note##*:}
    gen dt_$i -c 2 synth "$len" sawtooth "$(hz "$n")" square "$(hz "$n" 0.5)" \
      remix 1v0.3,2v0.12 lowpass 1300 lowpass 1800 fade q 0.015 "$len" 0.06
    i=$((i + 1))
  done
  gen dt_3 -c 2 synth 0.62 sawtooth "$(hz E4)" square "$(hz E4 0.5)" remix 1v0.3,2v0.12 \
    bend 0.05,-20,0.08 0,40,0.1 0,-40,0.1 0,40,0.1 0,-160,0.15 lowpass 1300 lowpass 1800 fade q 0.015 0.62 0.25
  concat death dt_0 dt_1 dt_2 dt_3
}

make_win() {
  # bell-like voice: fundamental, a quiet fourth harmonic, quick decay
  local n i=0
  for n in C5 E5 G5; do
    gen wn_$i -c 2 synth 0.13 sine "$(hz "$n")" sine "$(hz "$n" 4)" remix 1v0.55,2v0.12 \
      fade q 0.004 0.13 0.11
    i=$((i + 1))
  done
  gen wn_chord -c 4 synth 1.1 sine "$(hz C6)" sine "$(hz E5)" sine "$(hz G5)" sine "$(hz C6 4)" \
    remix 1v0.35,2v0.25,3v0.25,4v0.06 tremolo 6 15 fade q 0.004 1.1 0.9
  gen wn_low -c 2 synth 0.5 triangle "$(hz C3)" triangle "$(hz G3)" remix 1v0.35,2v0.2 \
    fade l 0.005 0.5 0.45
  for n in C7 E7 G7; do
    gen wn_$n synth 0.08 sine "$(hz "$n")" fade q 0.003 0.08 0.07
  done
  layer win wn_0:0.8 wn_1:0.8:0.11 wn_2:0.8:0.22 wn_chord:0.9:0.33 wn_low:0.6:0.33 \
    wn_C7:0.25:0.5 wn_E7:0.25:0.58 wn_G7:0.25:0.66
}

# ---------------------------------------------------------------------------
# Soundtrack: C major, 120 BPM, 4/4, 24 bars = 48 s.
# One eighth note is 0.25 s = 11025 samples, so every note starts on an exact
# sample and the loop length is exactly 24 bars.

EIGHTH=11025
BARS=24

# Melody, one bar per entry: NOTE:EIGHTHS, r = rest. Sections A, B, A'.
MELODY=(
  # A: C F G C | Am F G7 C
  "E5:1 G5:1 C6:2 G5:1 E5:1 G5:2"
  "A5:1 C6:1 A5:1 F5:1 A5:2 r:2"
  "G5:1 B5:1 D6:1 B5:1 G5:2 D5:2"
  "E5:2 D5:1 E5:1 G5:4"
  "A5:1 C6:1 E6:2 C6:1 A5:1 E5:2"
  "F5:1 A5:1 C6:2 A5:1 F5:1 A5:2"
  "G5:1 F5:1 D5:1 B4:1 D5:1 F5:1 G5:1 B5:1"
  "C6:2 G5:1 E5:1 C5:2 r:2"
  # B: F C Dm G | Em Am D7 G
  "A5:3 G5:1 F5:2 A5:2"
  "G5:3 E5:1 C5:2 E5:2"
  "F5:1 E5:1 D5:1 F5:1 A5:2 D6:2"
  "B5:2 A5:1 G5:1 D5:4"
  "E5:1 G5:1 B5:2 G5:1 E5:1 B4:2"
  "C5:1 E5:1 A5:2 G5:1 E5:1 C5:2"
  "D5:1 F#5:1 A5:1 C6:1 B5:1 A5:1 F#5:2"
  "G5:2 D5:1 G5:1 A5:1 B5:1 D6:2"
  # A': C F G C | Am F G7 C-G7 (turns back to the top)
  "E5:1 G5:1 C6:2 G5:1 E5:1 G5:2"
  "A5:1 C6:1 A5:1 F5:1 A5:2 r:2"
  "G5:1 B5:1 D6:1 B5:1 G5:2 D5:2"
  "E5:2 D5:1 E5:1 G5:4"
  "A5:1 C6:1 E6:2 C6:1 A5:1 E5:2"
  "F5:1 A5:1 C6:2 A5:1 F5:1 A5:2"
  "D6:1 B5:1 G5:1 F5:1 D5:2 B4:2"
  "C6:2 G5:1 E5:1 D5:2 B4:1 D5:1"
)

# Harmony, one bar per entry: chord of the first half and of the second half.
HARMONY=(
  "C C" "F F" "G G" "C C" "Am Am" "F F" "G7 G7" "C C"
  "F F" "C C" "Dm Dm" "G G" "Em Em" "Am Am" "D7 D7" "G G"
  "C C" "F F" "G G" "C C" "Am Am" "F F" "G7 G7" "C G7"
)

chord_bass() { # root and fifth for the oom-pah bass
  case $1 in
    C) echo "C3 G2" ;; F) echo "F2 C3" ;; G|G7) echo "G2 D3" ;; Am) echo "A2 E3" ;;
    Dm) echo "D3 A2" ;; Em) echo "E2 B2" ;; D7) echo "D3 A2" ;;
  esac
}
chord_notes() { # close voicing around middle C for the off-beat chords
  case $1 in
    C) echo "C4 E4 G4" ;; F) echo "C4 F4 A4" ;; G) echo "B3 D4 G4" ;; G7) echo "B3 D4 F4" ;;
    Am) echo "C4 E4 A4" ;; Dm) echo "D4 F4 A4" ;; Em) echo "B3 E4 G4" ;; D7) echo "C4 D4 F#4" ;;
  esac
}

# voice_note VOICE NOTE EIGHTHS: renders one note (cached) and sets PIECE to its name
voice_note() {
  local voice=$1 note=$2 k=$3 n piece stop
  n=$((k * EIGHTH))
  piece="v_${voice}_${note/\#/s}_$k"
  PIECE=$piece
  if [[ -f $WORK/$piece.wav ]]; then return; fi
  if [[ $note == r ]]; then
    gen "$piece" trim 0 "${n}s"
    return
  fi
  case $voice in
    lead) # soft ocarina: sine with a few harmonics, gentle swell and release
      stop=$(( n - 600 ))
      gen "$piece.t" -c 3 synth "${n}s" sine "$(hz "$note")" sine "$(hz "$note" 2)" sine "$(hz "$note" 3)" \
        remix 1v0.5,2v0.12,3v0.08 tremolo 5.5 12 fade h 0.012 "${stop}s" "$(( stop * 2 / 5 ))s" \
        pad 0 "$(( n - stop ))s" ;;
    bell) # glockenspiel double an octave up: fast decay
      stop=$(( n < 2 * EIGHTH ? n : 2 * EIGHTH ))
      gen "$piece.t" -c 2 synth "${stop}s" sine "$(hz "$note" 2)" sine "$(hz "$note" 5.4)" \
        remix 1v0.5,2v0.06 fade l 0.001 "${stop}s" "$(( stop - 100 ))s" pad 0 "$(( n - stop ))s" ;;
    bass) # round plucked bass, shorter than its slot for a bouncy feel
      stop=$(( n * 3 / 4 ))
      gen "$piece.t" -c 2 synth "${stop}s" triangle "$(hz "$note")" sine "$(hz "$note" 2)" \
        remix 1v0.5,2v0.15 fade q 0.004 "${stop}s" "$(( stop / 2 ))s" pad 0 "$(( n - stop ))s" ;;
    *) echo "bad voice $voice" >&2; exit 1 ;;
  esac
  fx "$piece.t" "$piece" trim 0 "${n}s"
}

# chord_piece KIND CHORD EIGHTHS: "stab" (short off-beat chord) or "pad" (held);
# sets PIECE like voice_note
chord_piece() {
  local kind=$1 chord=$2 k=$3 n piece a b c stop
  n=$((k * EIGHTH))
  piece="c_${kind}_${chord}_$k"
  PIECE=$piece
  if [[ -f $WORK/$piece.wav ]]; then return; fi
  read -r a b c <<<"$(chord_notes "$chord")"
  if [[ $kind == stab ]]; then
    stop=$(( EIGHTH * 3 / 2 ))
    gen "$piece.t" -c 3 synth "${stop}s" triangle "$(hz "$a")" triangle "$(hz "$b")" triangle "$(hz "$c")" \
      remix 1v0.25,2v0.25,3v0.25 lowpass 2500 fade q 0.004 "${stop}s" "$(( stop * 2 / 3 ))s" \
      pad 0 "$(( n - stop ))s"
  else
    gen "$piece.t" -c 3 synth "${n}s" sine "$(hz "$a")" sine "$(hz "$b")" sine "$(hz "$c")" \
      remix 1v0.25,2v0.25,3v0.25 fade h 0.25 "${n}s" 0.35
  fi
  fx "$piece.t" "$piece" trim 0 "${n}s"
}

# rest EIGHTHS: silence of that many eighths (sets PIECE)
rest() { voice_note lead r "$1"; }

make_soundtrack() {
  local bar tok note k total sum first second r5 root fifth
  local -a lead=() bell=() bass=() stabs=() pad=()

  # melody and its bell double (the bells join from the B section on)
  for (( bar = 0; bar < BARS; bar++ )); do
    sum=0
    for tok in ${MELODY[bar]}; do
      note=${tok%%:*}; k=${tok##*:}; sum=$((sum + k))
      voice_note lead "$note" "$k"; lead+=("$PIECE")
      if (( bar >= 8 )); then voice_note bell "$note" "$k"; bell+=("$PIECE"); fi
    done
    if (( sum != 8 )); then echo "melody bar $((bar + 1)) has $sum eighths" >&2; exit 1; fi
    if (( bar < 8 )); then rest 8; bell+=("$PIECE"); fi
  done

  # oom-pah: bass on beats 1 and 3, chord on beats 2 and 4, a soft pad under it
  for (( bar = 0; bar < BARS; bar++ )); do
    read -r first second <<<"${HARMONY[bar]}"
    read -r root fifth <<<"$(chord_bass "$first")"
    rest 2; local quarter_rest=$PIECE
    voice_note bass "$root" 2; bass+=("$PIECE" "$quarter_rest")
    if [[ $second == "$first" ]]; then r5=$fifth; else read -r r5 _ <<<"$(chord_bass "$second")"; fi
    voice_note bass "$r5" 2; bass+=("$PIECE" "$quarter_rest")
    chord_piece stab "$first" 2; stabs+=("$quarter_rest" "$PIECE")
    chord_piece stab "$second" 2; stabs+=("$quarter_rest" "$PIECE")
    if [[ $second == "$first" ]]; then
      chord_piece pad "$first" 8; pad+=("$PIECE")
    else
      chord_piece pad "$first" 4; pad+=("$PIECE")
      chord_piece pad "$second" 4; pad+=("$PIECE")
    fi
  done

  # drums: kick on 1 and 3, a soft clap on 2 and 4, shaker on every eighth;
  # the last bar of each section ends with a double clap
  gen kick.t synth 0.16 sine 140-45 fade l 0.002 0.16 0.15
  gen clap.t synth 0.09 whitenoise bandpass 1700 0.9q fade l 0.002 0.09 0.085
  gen shake.t synth 0.045 whitenoise highpass 6500 fade h 0.01 0.045 0.03
  local p
  for p in kick clap shake; do fx "$p.t" "$p" pad 0 "${EIGHTH}s" trim 0 "${EIGHTH}s"; done
  rest 1
  local o=$PIECE
  concat bar_kick kick "$o" "$o" "$o" kick "$o" "$o" "$o"
  concat bar_clap "$o" "$o" clap "$o" "$o" "$o" clap "$o"
  concat bar_fill "$o" "$o" clap "$o" "$o" "$o" clap clap
  concat bar_shake shake shake shake shake shake shake shake shake
  local -a kicks=() claps=() shakes=()
  for (( bar = 0; bar < BARS; bar++ )); do
    kicks+=(bar_kick); shakes+=(bar_shake)
    if (( bar % 8 == 7 )); then claps+=(bar_fill); else claps+=(bar_clap); fi
  done

  concat t_lead "${lead[@]}"
  concat t_bell "${bell[@]}"
  concat t_bass "${bass[@]}"
  concat t_stab "${stabs[@]}"
  concat t_pad "${pad[@]}"
  concat t_kick "${kicks[@]}"
  concat t_clap "${claps[@]}"
  concat t_shake "${shakes[@]}"

  total=$((BARS * 8 * EIGHTH))
  for p in t_lead t_bell t_bass t_stab t_pad t_kick t_clap t_shake; do
    if [[ $(sox --i -s "$WORK/$p.wav") != "$total" ]]; then
      echo "track $p is not $total samples long" >&2; exit 1
    fi
  done

  # Mix, then play the mix twice through the room so that the reverb tail of
  # the last bars rings into the first ones; keep the second pass, which
  # therefore loops without a seam.
  layer mix t_lead:0.55 t_bell:0.22 t_bass:0.7 t_stab:0.3 t_pad:0.16 \
    t_kick:0.55 t_clap:0.16 t_shake:0.07
  concat mix2 mix mix
  fx mix2 mix_room reverb 22 50 55 100 8 trim "${total}s" "${total}s"
  if [[ $(sox --i -s "$WORK/mix_room.wav") != "$total" ]]; then
    echo "soundtrack is not $total samples long" >&2; exit 1
  fi
}

# ---------------------------------------------------------------------------

declare -A SFX_PIECE=(
  [Swipe]=swipe [Click]=click ["Block Fall"]=block_fall ["Snake Death"]=snake_death
  [Pumpkin]=pumpkin [Thorns]=thorns ["Zombie Death"]=zombie_death [Chicks]=chicks
  [Death]=death [Win]=win
)

make_swipe
make_click
make_block_fall
make_snake_death
make_pumpkin
make_thorns
make_zombie_death
make_chicks
make_death
make_win
make_soundtrack

mkdir -p "$SFX_DIR" "$MUSIC_DIR"
for entry in "${SFX_TABLE[@]}"; do
  name=${entry%%|*}
  publish "${SFX_PIECE[$name]}" "$SFX_DIR" "$name" -3 -14 5
done
publish mix_room "$MUSIC_DIR" Soundtrack -6 0 4

{
  echo "# Slide Coop audio: resource name (path under data/ without .ogg), length, use."
  echo "# Made by tools/make_sounds.sh; mono 44.1 kHz Ogg Vorbis."
  echo "# Effects peak at -3 dBFS (the long hissy ones lower, so none is above -14 dB RMS);"
  echo "# music peaks at -6 dBFS and loops seamlessly (its reverb tail wraps into its start)."
  echo
  echo "## Music (_Audio/Music)"
  for entry in "${MUSIC_TABLE[@]}"; do
    name=${entry%%|*}
    printf '_Audio/Music/%s\t%.3f s\t%s\n' "$name" "$(length_s "$MUSIC_DIR/$name.ogg")" "${entry#*|}"
  done
  echo
  echo "## Sound effects (_Audio/Sfx)"
  for entry in "${SFX_TABLE[@]}"; do
    name=${entry%%|*}
    printf '_Audio/Sfx/%s\t%.3f s\t%s\n' "$name" "$(length_s "$SFX_DIR/$name.ogg")" "${entry#*|}"
  done
} >"$AUDIO_DIR/manifest.txt"

check_all
