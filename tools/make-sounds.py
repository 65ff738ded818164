#!/usr/bin/env python3
"""Synthesises the game's sound effects and its music loop into assets/Resources/Audio/.

Everything is made here from oscillators, noise, filters and envelopes; nothing is recorded or sampled.
The output is mono 16-bit PCM WAV at 22050 Hz. Clips are levelled by loudness, not by peak: each is brought to
REFERENCE_LUFS plus its own offset in LOUDNESS (integrated loudness, K-weighted and gated as broadcast meters
measure it), so the mix between them is chosen here on purpose; a soft limiter keeps every peak under -1 dBFS.
The game plays effects and music on sources of fixed volumes (the start-up scene), so these offsets are the
whole of the effects' balance. Every random draw comes from a generator seeded per clip, so a re-run writes
byte-identical files.

Re-run after changing a sound (standard library only, a few seconds):

    python3 tools/make-sounds.py            # writes every clip
    python3 tools/make-sounds.py Burp Music # only the named clips

and commit the changed files. The game loads them by resource path, "Audio/" + the clip's name. The worlds' music
loops (one each) and background loops are long, so they are packed as Ogg Vorbis (about a tenth of the WAV's
size): that needs `oggenc` and `oggdec` (Debian's vorbis-tools) when they are re-made, and each keeps 0.5 dB of
headroom as decoded (a loop that passes it is levelled again under a lower ceiling); the other clips need nothing
beyond the standard library.
"""
import math
import pathlib
import random
import shutil
import struct
import subprocess
import sys
import tempfile
import wave

RATE = 22050
PEAK = 10 ** (-1 / 20)  # -1 dBFS
OUT = pathlib.Path(__file__).resolve().parent.parent / "assets" / "Resources" / "Audio"
TAU = 2 * math.pi


# ---------------------------------------------------------------------------------------------------------
# Building blocks. A sound is a list of floats; frequencies may be numbers or functions of time in seconds.


def samples(seconds):
    return int(round(seconds * RATE))


def silence(seconds):
    return [0.0] * samples(seconds)


def as_func(value):
    return value if callable(value) else (lambda t: value)


def osc(shape, freq, seconds, duty=0.5, phase=0.0):
    """A naive oscillator with a running phase, so pitch sweeps stay continuous."""
    f = as_func(freq)
    out = []
    for i in range(samples(seconds)):
        phase = (phase + f(i / RATE) / RATE) % 1.0
        if shape == "sine":
            out.append(math.sin(TAU * phase))
        elif shape == "square":
            out.append(2 * ((1.0 if phase < duty else 0.0) - duty))  # zero mean at any duty: no thumps
        elif shape == "triangle":
            out.append(4 * phase - 1 if phase < 0.5 else 3 - 4 * phase)
        else:  # saw
            out.append(2 * phase - 1)
    return out


def fm(carrier, ratio, index, seconds):
    """Two-operator FM: the modulator runs at carrier × ratio; `index` may fall with time (bells)."""
    fc, idx = as_func(carrier), as_func(index)
    out, pc, pm = [], 0.0, 0.0
    for i in range(samples(seconds)):
        t = i / RATE
        pc = (pc + fc(t) / RATE) % 1.0
        pm = (pm + fc(t) * ratio / RATE) % 1.0
        out.append(math.sin(TAU * pc + idx(t) * math.sin(TAU * pm)))
    return out


def noise(seconds, rng):
    return [rng.uniform(-1.0, 1.0) for _ in range(samples(seconds))]


def lowpass(sound, cutoff):
    """One-pole low-pass; the cutoff may sweep."""
    c = as_func(cutoff)
    out, y = [], 0.0
    for i, x in enumerate(sound):
        a = 1.0 - math.exp(-TAU * c(i / RATE) / RATE)
        y += a * (x - y)
        out.append(y)
    return out


def highpass(sound, cutoff):
    low = lowpass(sound, cutoff)
    return [x - l for x, l in zip(sound, low)]


def bandpass(sound, centre, q):
    """A resonant band-pass (biquad, constant peak gain); centre and q may sweep."""
    fc, fq = as_func(centre), as_func(q)
    out = []
    x1 = x2 = y1 = y2 = 0.0
    b0 = b2 = a1 = a2 = 0.0
    for i, x in enumerate(sound):
        if i % 16 == 0:  # coefficients per block of 16: sweeps stay smooth and cheap
            t = i / RATE
            w = TAU * min(fc(t), RATE * 0.45) / RATE
            alpha = math.sin(w) / (2 * fq(t))
            a0 = 1 + alpha
            b0, b2 = alpha / a0, -alpha / a0
            a1, a2 = -2 * math.cos(w) / a0, (1 - alpha) / a0
        y = b0 * x + b2 * x2 - a1 * y1 - a2 * y2
        x2, x1 = x1, x
        y2, y1 = y1, y
        out.append(y)
    return out


def env(sound, shape):
    """Multiplies by `shape(t)`."""
    return [x * shape(i / RATE) for i, x in enumerate(sound)]


def decay(seconds_to_silence, attack=0.002):
    """A fast attack then an exponential fall to -60 dB after `seconds_to_silence`."""
    k = math.log(1000) / seconds_to_silence

    def shape(t):
        return (t / attack if t < attack else 1.0) * math.exp(-k * max(0.0, t - attack))

    return shape


def adsr(a, d, s, r, length):
    def shape(t):
        if t < a:
            return t / a
        if t < a + d:
            return 1 - (1 - s) * (t - a) / d
        if t < length - r:
            return s
        return max(0.0, s * (length - t) / r)

    return shape


def gain(sound, g):
    return [x * g for x in sound]


def mix(*layers, length=None):
    """Sums (sound, start seconds, gain) layers into one sound."""
    end = max(samples(at) + len(s) for s, at, _ in layers)
    out = [0.0] * (length if length is not None else end)
    for s, at, g in layers:
        start = samples(at)
        for i, x in enumerate(s):
            j = start + i
            if j < len(out):
                out[j] += x * g
    return out


def fade_edges(sound, start=0.001, end=0.004):
    """Short ramps at both ends, so no clip starts or stops with a click."""
    for seconds, at in ((start, lambda i: i), (end, lambda i: -1 - i)):
        n = min(samples(seconds), len(sound) // 2)
        for i in range(n):
            sound[at(i)] *= i / n
    return sound


def note(name):
    """'A4' or 'C#5' or 'Bb3' to Hz."""
    steps = {"C": -9, "D": -7, "E": -5, "F": -4, "G": -2, "A": 0, "B": 2}
    semis = steps[name[0]]
    rest = name[1:]
    if rest[0] in "#b":
        semis += 1 if rest[0] == "#" else -1
        rest = rest[1:]
    return 440.0 * 2 ** ((semis + 12 * (int(rest) - 4)) / 12)


# ---------------------------------------------------------------------------------------------------------
# The cues.


def click(rng):
    # A tick: a very short high blip over a dash of noise.
    body = env(osc("sine", lambda t: 2400 - 9000 * t, 0.05), decay(0.03, 0.0005))
    tick = env(highpass(noise(0.01, rng), 3000), decay(0.006, 0.0002))
    return mix((body, 0, 0.8), (tick, 0, 0.5))


def play_click(rng):
    # The level's "go" button: two rising square pops.
    pop1 = env(lowpass(osc("square", note("E5"), 0.09, duty=0.25), 4000), decay(0.09))
    pop2 = env(lowpass(osc("square", note("B5"), 0.22, duty=0.25), 4500), decay(0.22))
    return mix((click(rng), 0, 0.5), (pop1, 0.0, 0.5), (pop2, 0.07, 0.6))


def whoosh(rng, seconds, low, high):
    # Noise through a band that swells up and falls back, loudest in the middle: air rushing past.
    def centre(t):
        x = t / seconds
        return low + (high - low) * math.sin(math.pi * min(1.0, x * 1.1)) ** 2

    band = bandpass(noise(seconds, rng), centre, 1.6)
    return env(band, lambda t: math.sin(math.pi * t / seconds) ** 1.5)


def throw(rng):
    return whoosh(rng, 0.38, 350, 2200)


def streak_throw(rng):
    # A brighter, longer whoosh with glittering pings scattered over it.
    layers = [(whoosh(rng, 0.5, 500, 3200), 0, 1.0)]
    for _ in range(16):
        f = rng.uniform(2800, 6000)
        ping = env(osc("sine", f, 0.12), decay(0.1, 0.001))
        layers.append((ping, rng.uniform(0.06, 0.45), rng.uniform(0.4, 0.7)))
    return mix(*layers)


def eat(rng):
    # Crunchy bites: clustered grains of bright band-passed noise, three quick chews.
    layers = []
    for chew, at in enumerate((0.0, 0.11, 0.21)):
        for _ in range(14):
            grain = bandpass(noise(0.02, rng), rng.uniform(1800, 4800), 2.5)
            grain = env(grain, decay(0.018, 0.0005))
            layers.append((grain, at + rng.uniform(0, 0.05), rng.uniform(0.6, 1.4) * (1 - 0.2 * chew)))
        thump = env(osc("sine", lambda t: 180 - 600 * t, 0.06), decay(0.05))
        layers.append((thump, at, 0.5))
    return mix(*layers)


def burp(rng):
    # A glottal buzz at a sagging low pitch, wobbling in level, shaped by two open-mouth formants.
    seconds = 0.62
    wobble = [rng.uniform(0.6, 1.0) for _ in range(40)]

    def pitch(t):
        return 92 - 30 * t / seconds + 6 * math.sin(TAU * 7 * t)

    def shape(t):
        i = int(t / seconds * (len(wobble) - 1))
        return wobble[i] * adsr(0.04, 0.1, 0.85, 0.2, seconds)(t)

    buzz = osc("saw", pitch, seconds)
    buzz = [x + 0.3 * rng.uniform(-1, 1) for x in buzz]
    voice = mix((bandpass(buzz, 420, 3.0), 0, 1.0), (bandpass(buzz, 1100, 4.0), 0, 0.45), (lowpass(buzz, 250), 0, 0.6))
    return env(voice, shape)


def miss(rng):
    # A wet splat: a thick slap whose resonance falls away, then a few bubbly pops.
    seconds = 0.4
    burst = bandpass(noise(seconds, rng), lambda t: 250 + 2200 * math.exp(-14 * t), 1.1)
    burst = env(lowpass(burst, 3000), decay(0.3, 0.001))
    slap = env(osc("sine", lambda t: 160 - 200 * t, 0.08), decay(0.07, 0.001))
    layers = [(burst, 0, 1.0), (slap, 0, 0.35)]
    for _ in range(6):
        f0 = rng.uniform(300, 700)
        bubble = env(osc("sine", lambda t, f0=f0: f0 + 5000 * t, 0.05), decay(0.045, 0.002))
        layers.append((bubble, rng.uniform(0.05, 0.3), rng.uniform(0.2, 0.3)))
    return mix(*layers)


def bonk(rng):
    # Food hitting the floor: a hollow knock whose pitch drops fast, with a woody click on top.
    pitch = lambda t: 170 + 330 * math.exp(-18 * t)
    body = env(osc("sine", pitch, 0.35), decay(0.3))
    overtone = env(osc("triangle", lambda t: 2.7 * pitch(t), 0.15), decay(0.1))
    knock = env(bandpass(noise(0.03, rng), 1200, 2.0), decay(0.02, 0.0005))
    return mix((body, 0, 1.0), (overtone, 0, 0.3), (knock, 0, 0.8))


def points(rng):
    # The coin blip: a short square note, then a held higher one.
    first = env(osc("square", note("B5"), 0.07, duty=0.5), adsr(0.002, 0.01, 0.8, 0.01, 0.07))
    second = env(osc("square", note("E6"), 0.3, duty=0.5), decay(0.3))
    return lowpass(mix((first, 0, 0.5), (second, 0.07, 0.5)), 6000)


def level_complete(rng):
    # A fanfare: a quick rising arpeggio into a held major chord with vibrato.
    def voice(freq, seconds, duty=0.25):
        vib = lambda t: freq * (1 + 0.006 * math.sin(TAU * 6 * t) * min(1.0, t / 0.3))
        sq = osc("square", vib, seconds, duty=duty)
        return lowpass(env(sq, adsr(0.005, 0.05, 0.7, 0.08, seconds)), 5000)

    layers = []
    for i, n in enumerate(("G4", "C5", "E5", "G5")):
        layers.append((voice(note(n), 0.13), 0.12 * i, 0.35))
    hold = 1.1
    for n in ("C5", "E5", "G5", "C6"):
        layers.append((voice(note(n), hold, duty=0.5 if n == "C6" else 0.25), 0.5, 0.22))
    layers.append((env(osc("triangle", note("C3"), hold + 0.5), adsr(0.01, 0.1, 0.8, 0.2, hold + 0.5)), 0.0, 0.5))
    return mix(*layers)


def game_over(rng):
    # The sad trombone: four falling notes through a "wah" filter, the last one long and wobbling.
    def wah(freq, seconds, wobble):
        pitch = lambda t: freq * (1 + (0.025 * math.sin(TAU * 5.5 * t) if wobble else 0) - (0.05 * t if wobble else 0))
        brass = osc("saw", pitch, seconds)
        mouth = lambda t: 300 + 1300 * math.sin(math.pi * min(1.0, t / min(0.35, seconds))) ** 2
        return env(bandpass(lowpass(brass, 2500), mouth, 1.2), adsr(0.03, 0.1, 0.8, 0.12, seconds))

    return mix(
        (wah(note("D4"), 0.45, False), 0.0, 1.0),
        (wah(note("C#4"), 0.45, False), 0.5, 1.0),
        (wah(note("C4"), 0.45, False), 1.0, 1.0),
        (wah(note("B3"), 1.3, True), 1.5, 1.0),
    )


def freeze(rng):
    # Ice: glassy FM bells at high inharmonic ratios, strikes scattered, over a faint cold hiss.
    layers = [(env(highpass(noise(1.2, rng), 6000), adsr(0.2, 0.2, 0.6, 0.6, 1.2)), 0, 0.12)]
    for i in range(7):
        f = rng.choice((note("E6"), note("G#6"), note("B6"), note("E7"), note("D#7")))
        bell = env(fm(f, 2.76, lambda t: 1.4 * math.exp(-6 * t), 0.7), decay(0.65, 0.001))
        layers.append((bell, 0.09 * i + rng.uniform(0, 0.03), 0.35))
    return highpass(mix(*layers), 1200)


def magnet(rng):
    # A vacuum whirl: a motor hum spinning up under noise whose resonance rises, pulsing as it turns.
    seconds = 1.3

    def spin(t):
        return 3 + 12 * t / seconds  # whirl rate rises with the motor

    motor_pitch = lambda t: 90 + 160 * (1 - math.exp(-2.5 * t))
    motor = lowpass(osc("saw", motor_pitch, seconds), 900)
    air = bandpass(noise(seconds, rng), lambda t: 500 + 2200 * t / seconds, 2.2)
    phase = [0.0]

    def whirl(t):
        phase[0] += spin(t) / RATE
        return 0.6 + 0.4 * math.sin(TAU * phase[0])

    body = mix((motor, 0, 0.35), (air, 0, 1.4))
    body = env(body, whirl)
    return env(body, adsr(0.15, 0.1, 0.9, 0.3, seconds))


def bulls_eye(rng):
    # A ding: one clear FM bell, strike brightness falling away.
    bell = env(fm(note("A5"), 1.4, lambda t: 3.0 * math.exp(-4 * t), 1.2), decay(1.1, 0.001))
    partial = env(osc("sine", note("A6") * 1.005, 0.6), decay(0.5, 0.001))
    return mix((bell, 0, 0.8), (partial, 0, 0.2))


def streak_start(rng):
    # A power-up: a square climbing in fast steps with a vibrato, topped by a bright chord blip.
    seconds = 0.55
    steps = 12

    def pitch(t):
        step = min(steps - 1, int(t / seconds * steps))
        return note("C5") * 2 ** (step * 2 / 12) * (1 + 0.02 * math.sin(TAU * 30 * t))

    rise = lowpass(env(osc("square", pitch, seconds, duty=0.25), adsr(0.005, 0.05, 0.8, 0.08, seconds)), 6000)
    top = env(osc("square", note("C7"), 0.25, duty=0.5), decay(0.25))
    sparkle = env(osc("triangle", note("G6"), 0.25), decay(0.25))
    return mix((rise, 0, 0.55), (lowpass(top, 7000), seconds - 0.05, 0.25), (sparkle, seconds - 0.05, 0.35))


def star(rng):
    # A star landing on the result card: a soft pop, then a bright two-note sparkle going up.
    pop = env(osc("sine", lambda t: 500 + 2500 * t, 0.06), decay(0.05, 0.001))
    low = env(fm(note("E6"), 2.0, lambda t: 1.2 * math.exp(-8 * t), 0.35), decay(0.3, 0.002))
    high = env(fm(note("B6"), 2.0, lambda t: 1.0 * math.exp(-8 * t), 0.45), decay(0.4, 0.002))
    glitter = env(highpass(noise(0.25, rng), 6000), decay(0.2, 0.005))
    return mix((pop, 0, 0.6), (low, 0.02, 0.5), (high, 0.09, 0.5), (glitter, 0.03, 0.12))


# ---------------------------------------------------------------------------------------------------------
# The animals' calls: voices made of a buzzing source through a couple of moving formants.


def voice(rng, pitch, seconds, formants, shape, rough=0.2):
    """A saw-like glottal buzz at `pitch`, breathy by `rough`, through (centre, q, gain) band-passes."""
    buzz = osc("saw", pitch, seconds)
    buzz = [x + rough * rng.uniform(-1, 1) for x in buzz]
    layers = [(bandpass(buzz, centre, q), 0, g) for centre, q, g in formants]
    return env(mix(*layers), shape)


def dog(rng):
    # Two short barks: a hoarse "woof" that drops in pitch, the second a little lower and shorter.
    layers = []
    for at, top, length in ((0.0, 330, 0.2), (0.3, 300, 0.17)):
        pitch = lambda t, top=top, length=length: top - 140 * t / length
        opening = lambda t, length=length: 500 + 700 * math.sin(math.pi * min(1.0, t / length))
        bark = voice(rng, pitch, length, [(opening, 2.2, 1.0), (2400, 3.0, 0.35), (200, 1.5, 0.4)],
                     adsr(0.008, 0.05, 0.7, 0.07, length), rough=0.5)
        layers.append((bark, at, 1.0))
    return mix(*layers)


def cat(rng):
    # "Meow": the pitch rises then sags while the mouth opens from "ee" to "ow".
    seconds = 0.7

    def pitch(t):
        x = t / seconds
        return 520 + 260 * math.sin(math.pi * min(1.0, x * 1.3)) - 120 * x + 8 * math.sin(TAU * 6 * t)

    first = lambda t: 450 + 650 * math.sin(math.pi * min(1.0, t / seconds * 1.2))
    second = lambda t: 2600 - 1500 * t / seconds
    return voice(rng, pitch, seconds, [(first, 3.0, 1.0), (second, 4.0, 0.5)],
                 adsr(0.04, 0.1, 0.8, 0.25, seconds), rough=0.08)


def goose(rng):
    # Two nasal honks: a narrow square buzz with one strong high formant.
    layers = []
    for at, f0 in ((0.0, 400), (0.26, 370)):
        length = 0.2
        sq = osc("square", lambda t, f0=f0: f0 * (1 + 0.15 * math.sin(math.pi * t / length)), length, duty=0.2)
        honk = mix((bandpass(sq, 1200, 3.5), 0, 1.0), (bandpass(sq, 2600, 5.0), 0, 0.5))
        layers.append((env(honk, adsr(0.01, 0.04, 0.8, 0.06, length)), at, 1.0))
    return mix(*layers)


def bird(rng):
    # A tweet: three quick whistled chirps sweeping up, then a longer trill down.
    layers = []
    for i in range(3):
        f0 = rng.uniform(3200, 3600)
        chirp = osc("sine", lambda t, f0=f0: f0 + 9000 * t, 0.07)
        layers.append((env(chirp, adsr(0.005, 0.02, 0.7, 0.03, 0.07)), 0.1 * i, 0.8))
    trill = osc("sine", lambda t: 4200 - 1500 * t + 300 * math.sin(TAU * 28 * t), 0.3)
    layers.append((env(trill, adsr(0.01, 0.05, 0.7, 0.12, 0.3)), 0.32, 0.7))
    return mix(*layers)


# ---------------------------------------------------------------------------------------------------------
# The music: a cheerful chiptune loop of 32 bars (60 s) in four sections, so it takes a while before it repeats:
# the theme, a variation of it with a counter line, a bridge on other chords with half-time drums, and the
# theme again an octave doubled, ending in a drum fill that leads back to the top. Every note is written
# around the loop's end, so the last bar runs into the first without a seam.

BPM = 128
BEAT = 60 / BPM


def loop_track(length):
    """An empty loop of `length` samples, and put(sound, at_seconds, gain), which adds a sound into it; a sound
    that runs past the end goes on at the start."""
    out = [0.0] * length

    def put(sound, at_seconds, g):
        start = samples(at_seconds)
        for i, x in enumerate(sound):
            out[(start + i) % length] += x * g

    return out, put
CHORD_NOTES = {"C": ("C", "E", "G"), "G": ("G", "B", "D"), "Am": ("A", "C", "E"), "F": ("F", "A", "C"),
               "Dm": ("D", "F", "A")}
THEME_CHORDS = ["C", "G", "Am", "F", "C", "G", "F", "G"]
BRIDGE_CHORDS = ["Am", "F", "C", "G", "Am", "F", "Dm", "G"]
# Melodies in (note or None, beats) per bar; each bar holds four beats.
THEME = [
    [("E5", 1), ("G5", 0.5), ("E5", 0.5), ("C5", 1), ("D5", 1)],
    [("D5", 1.5), ("B4", 0.5), ("G4", 1), (None, 1)],
    [("A4", 0.5), ("C5", 0.5), ("E5", 1), ("D5", 0.5), ("C5", 0.5), ("A4", 1)],
    [("F5", 1), ("E5", 0.5), ("D5", 0.5), ("C5", 1.5), (None, 0.5)],
    [("E5", 0.5), ("E5", 0.5), ("G5", 1), ("A5", 0.5), ("G5", 0.5), ("E5", 1)],
    [("D5", 1), ("B4", 0.5), ("D5", 0.5), ("G5", 2)],
    [("A5", 0.5), ("G5", 0.5), ("F5", 0.5), ("E5", 0.5), ("D5", 1), ("C5", 1)],
    [("D5", 1), ("E5", 0.5), ("F5", 0.5), ("G5", 1.5), (None, 0.5)],
]
VARIATION = [
    [("G5", 0.5), ("E5", 0.5), ("C5", 0.5), ("E5", 0.5), ("G5", 1), ("C6", 1)],
    [("B5", 1), ("A5", 0.5), ("G5", 0.5), ("D5", 1.5), (None, 0.5)],
    [("C6", 1), ("B5", 0.5), ("A5", 0.5), ("E5", 1), ("A5", 1)],
    [("A5", 0.5), ("G5", 0.5), ("F5", 0.5), ("E5", 0.5), ("F5", 1), (None, 1)],
    [("E5", 1), ("G5", 1), ("C6", 0.5), ("B5", 0.5), ("G5", 1)],
    [("A5", 0.5), ("B5", 0.5), ("D6", 1), ("B5", 1), (None, 1)],
    [("C6", 0.5), ("A5", 0.5), ("F5", 1), ("G5", 0.5), ("A5", 0.5), ("F5", 1)],
    [("G5", 1.5), ("F5", 0.5), ("D5", 1), ("B4", 1)],
]
BRIDGE = [
    [("A4", 1.5), ("C5", 0.5), ("E5", 1), ("A5", 1)],
    [("A5", 1), ("G5", 0.5), ("F5", 0.5), ("C5", 2)],
    [("E5", 1.5), ("G5", 0.5), ("C6", 1), ("G5", 1)],
    [("B5", 1), ("A5", 1), ("G5", 2)],
    [("C6", 1), ("B5", 0.5), ("A5", 0.5), ("E5", 2)],
    [("F5", 0.5), ("A5", 0.5), ("C6", 1), ("A5", 1), ("F5", 1)],
    [("D5", 1), ("F5", 1), ("A5", 1), ("D6", 1)],
    [("B5", 1), ("D6", 0.5), ("B5", 0.5), ("G5", 1), (None, 1)],
]
# (chords, melody, style): the lead's duty, whether an octave-up triangle doubles it, whether the counter line
# plays, and the drum pattern.
SECTIONS = [
    (THEME_CHORDS, THEME, {"duty": 0.25, "double": False, "counter": False, "drums": "full"}),
    (THEME_CHORDS, VARIATION, {"duty": 0.25, "double": False, "counter": True, "drums": "full"}),
    (BRIDGE_CHORDS, BRIDGE, {"duty": 0.5, "double": False, "counter": False, "drums": "half"}),
    (THEME_CHORDS, THEME, {"duty": 0.25, "double": True, "counter": True, "drums": "fill"}),
]


def music(rng):
    bars = sum(len(melody) for _, melody, _ in SECTIONS)
    length = samples(bars * 4 * BEAT)
    out, put = loop_track(length)

    def lead(name, d, duty, shape="square"):
        f = note(name)
        pitch = lambda x, f=f: f * (1 + 0.004 * math.sin(TAU * 5.5 * x) * min(1, x / 0.2))
        return env(osc(shape, pitch, d, duty=duty), adsr(0.004, 0.05, 0.7, 0.03, d))

    bar = 0
    for chords, melody, style in SECTIONS:
        for chord, line in zip(chords, melody):
            t0 = bar * 4 * BEAT
            last_bar = bar == bars - 1
            root, third, fifth = CHORD_NOTES[chord]
            # Lead: a square with a touch of late vibrato; in the last section a soft triangle an octave up.
            t = t0
            for name, beats in line:
                if name:
                    d = beats * BEAT * 0.92
                    put(lead(name, d, style["duty"]), t, 0.16 if style["duty"] < 0.5 else 0.12)
                    if style["double"]:
                        up = name[:-1] + str(int(name[-1]) + 1)
                        put(lead(up, d, 0.5, "triangle"), t, 0.07)
                t += beats * BEAT
            # Counter line: the chord's third and fifth in half notes, a soft square under the lead.
            if style["counter"]:
                for half, name in enumerate((third + "4", fifth + "4")):
                    d = 2 * BEAT * 0.9
                    put(env(osc("square", note(name), d, duty=0.5), adsr(0.02, 0.2, 0.5, 0.1, d)),
                        t0 + half * 2 * BEAT, 0.05)
            # Bass: triangle on root and fifth in eighths; the bridge holds its roots in quarters.
            if style["drums"] == "half":
                for step in range(4):
                    name = (root if step != 3 else fifth) + "2"
                    d = BEAT * 0.9
                    put(env(osc("triangle", note(name), d), adsr(0.005, 0.1, 0.7, 0.05, d)), t0 + step * BEAT, 0.45)
            else:
                for step in range(8):
                    name = (root if step % 4 != 3 else fifth) + ("2" if step % 2 == 0 else "3")
                    d = BEAT / 2 * 0.85
                    put(env(osc("triangle", note(name), d), adsr(0.003, 0.03, 0.8, 0.02, d)),
                        t0 + step * BEAT / 2, 0.42)
            # Arpeggio: a thin square walking the chord in sixteenths, soft behind the lead.
            arp = [root + "4", third + "4", fifth + "4", root + "5"]
            for step in range(16):
                d = BEAT / 4 * 0.7
                put(env(osc("square", note(arp[step % 4]), d, duty=0.125), decay(d, 0.002)),
                    t0 + step * BEAT / 4, 0.05 if style["drums"] != "half" else 0.035)
            drums(put, rng, t0, bar, style["drums"], last_bar)
            bar += 1

    # A gentle low-pass around the loop: run it once to settle, then again for the output, so its state at
    # the end matches the start.
    y = 0.0
    a = 1.0 - math.exp(-TAU * 7000 / RATE)
    for _ in range(2):
        smooth = []
        for x in out:
            y += a * (x - y)
            smooth.append(y)
    return smooth


def drums(put, rng, t0, bar, pattern, last_bar):
    """One bar: kick on 1 and 3, snare on 2 and 4, hats on eighths ("full"); kick on 1 and snare on 3 with
    quarter hats ("half"); "fill" is "full" with a snare run over the loop's last two beats."""
    for beat in range(4):
        at = t0 + beat * BEAT
        if pattern == "half":
            if beat == 0:
                put(kick(), at, 0.7)
            elif beat == 2:
                put(snare(rng), at, 0.35)
            put(hat(rng), at, 0.1)
            continue
        if last_bar and pattern == "fill" and beat >= 2:
            for sixteenth in range(4):
                put(snare(rng), at + sixteenth * BEAT / 4, 0.18 + 0.06 * (beat - 2) + 0.03 * sixteenth)
            continue
        if beat in (0, 2):
            put(kick(), at, 0.7)
        else:
            put(snare(rng), at, 0.35)
        for half in (0, 0.5):
            put(hat(rng, open_hat=(beat == 3 and half == 0.5)), at + half * BEAT, 0.12)
    if bar % 2 == 1 and pattern != "half" and not (last_bar and pattern == "fill"):
        put(kick(), t0 + 3.5 * BEAT, 0.5)


def kick():
    return env(osc("sine", lambda t: 50 + 110 * math.exp(-30 * t), 0.2), decay(0.18, 0.001))


def snare(rng):
    rattle = env(highpass(noise(0.15, rng), 1500), decay(0.12, 0.001))
    tone = env(osc("triangle", lambda t: 220 - 300 * t, 0.06), decay(0.05, 0.001))
    return mix((rattle, 0, 0.9), (tone, 0, 0.5))


def hat(rng, open_hat=False):
    d = 0.16 if open_hat else 0.04
    return env(highpass(noise(d, rng), 7000), decay(d, 0.0005))



# ---------------------------------------------------------------------------------------------------------
# The other worlds' loops. Their tunes are drawn from their chords by a seeded walk (chord tones on the strong
# beats, steps of the scale between them), so each world keeps its own melody from run to run; a section's
# first half comes back at its end, which makes the walk sound written.

SCALES = {"F": ["F", "G", "A", "Bb", "C", "D", "E"], "G": ["G", "A", "B", "C", "D", "E", "F#"]}
CHORD_TONES = {"F": ("F", "A", "C"), "Bb": ("Bb", "D", "F"), "C": ("C", "E", "G"), "Dm": ("D", "F", "A"),
               "Gm": ("G", "Bb", "D"), "G": ("G", "B", "D"), "Em": ("E", "G", "B"), "Am": ("A", "C", "E"),
               "D": ("D", "F#", "A")}


def walk_tune(rng, key, chords, rhythms, low=4):
    """One bar of (note, beats) per chord: a chord tone on each bar's first note, scale steps after it."""
    scale = [n + str(o) for o in (low, low + 1) for n in SCALES[key]]
    where = scale.index(CHORD_TONES[chords[0]][0] + str(low)) + 2
    bars = []
    for i, chord in enumerate(chords):
        pattern = rhythms[rng.randrange(len(rhythms))] if i % 4 != 3 else rhythms[0]
        tones = [j for j, n in enumerate(scale) if n[:-1] in CHORD_TONES[chord]]
        where = min(tones, key=lambda j: abs(j - where) + rng.random())
        line = []
        for k, beats in enumerate(pattern):
            if beats < 0:  # a rest
                line.append((None, -beats))
                continue
            line.append((scale[where], beats))
            if k < len(pattern) - 1:
                where = max(0, min(len(scale) - 1, where + rng.choice((-2, -1, -1, 1, 1, 2))))
        bars.append(line)
    half = len(bars) // 2
    return bars[:half] + bars[:half // 2] + bars[half + half // 2:]


def render_song(rng, bpm, sections, voices, swing=0.0):
    """Lays `sections` of (chords, tune, style) on a loop; `voices` makes each part's notes."""
    beat = 60 / bpm
    bars = sum(len(chords) for chords, _, _ in sections)
    length = samples(bars * 4 * beat)
    out, put = loop_track(length)

    def swung(t_beats):
        # Off-beat eighths come late by `swing` of an eighth.
        whole, frac = divmod(t_beats, 1.0)
        return (whole + (frac + swing * 0.5 if abs(frac - 0.5) < 1e-6 else frac)) * beat

    bar = 0
    for chords, tune, style in sections:
        for chord, line in zip(chords, tune):
            t0 = bar * 4
            voices(put, rng, beat, swung, t0, chord, line, style, bar == bars - 1)
            bar += 1
    return out


def beach_voices(put, rng, beat, swung, t0, chord, line, style, last_bar):
    # Lead: a steel pan (a bell-like FM tone that rings out).
    t = t0
    for name, beats in line:
        if name:
            d = max(beats * beat, 0.35)
            pan = env(fm(note(name), 2.0, lambda x: 1.6 * math.exp(-7 * x), d), decay(d * 1.3, 0.003))
            put(pan, swung(t), 0.2)
            if style.get("harmony"):
                lower = note(name) * 2 ** (-4 / 12)
                put(env(fm(lower, 2.0, lambda x: 1.2 * math.exp(-8 * x), d), decay(d, 0.003)), swung(t), 0.08)
        t += beats
    root, third, fifth = CHORD_TONES[chord]
    # Bass: a round sine on the calypso's one, the "and" of two, and three.
    for at, name in ((0, root), (1.5, fifth), (2, root), (3.5, third)):
        d = beat * 0.8
        put(env(osc("sine", note(name + "2"), d), adsr(0.004, 0.1, 0.6, 0.08, d)), swung(t0 + at), 0.5)
    # Chords: a soft strum of the triad on the off-beats.
    if style.get("strum", True):
        for at in (0.5, 1.5, 2.5, 3.5):
            for k, name in enumerate((root, third, fifth)):
                d = beat * 0.35
                put(env(osc("triangle", note(name + "4"), d), decay(d, 0.002)), swung(t0 + at) + 0.012 * k, 0.05)
    # Percussion: a shaker on eighths, congas on the off-beat pattern, a light kick on one.
    for e in range(8):
        accent = 0.09 if e % 2 else 0.05
        put(env(highpass(noise(0.05, rng), 5000), decay(0.05, 0.004)), swung(t0 + e / 2), accent)
    congas = ((1.0, 330), (2.5, 250), (3.0, 250)) if not last_bar else ((1, 330), (2, 300), (2.5, 260), (3, 250),
                                                                          (3.5, 220))
    for at, f in congas:
        put(env(osc("sine", lambda x, f=f: f * (1 + 0.3 * math.exp(-40 * x)), 0.18), decay(0.16, 0.001)),
            swung(t0 + at), 0.3)
    put(kick(), swung(t0), 0.45)


BEACH_CHORDS = ["F", "Bb", "C", "F", "F", "Bb", "C", "F"]
BEACH_BRIDGE = ["Dm", "Gm", "C", "F", "Dm", "Bb", "C", "C"]
CALYPSO = [[0.75, 0.75, 0.5, 1, 1], [1.5, 0.5, 1, 1], [0.5, 0.5, 0.75, 0.75, 0.5, 1], [1, 1, 2],
           [0.75, 0.75, 0.5, 2]]


def beach_music(rng):
    a = walk_tune(rng, "F", BEACH_CHORDS * 2, CALYPSO)
    b = walk_tune(rng, "F", BEACH_BRIDGE, CALYPSO)
    sections = [(BEACH_CHORDS, a[:8], {}), (BEACH_CHORDS, a[8:], {"harmony": True}),
                (BEACH_BRIDGE, b, {"strum": False}), (BEACH_CHORDS, a[:8], {"harmony": True})]
    return render_song(rng, 100, sections, beach_voices, swing=0.3)


def kitchen_voices(put, rng, beat, swung, t0, chord, line, style, last_bar):
    # Lead: a marimba, a sine with a quick fourth-harmonic knock, on swung eighths.
    t = t0
    for name, beats in line:
        if name:
            d = max(beats * beat * 0.9, 0.2)
            f = note(name)
            mallet = mix((osc("sine", f, d), 0, 1.0), (env(osc("sine", 4 * f, d), decay(0.05, 0.001)), 0, 0.5))
            put(env(mallet, decay(d * 1.5, 0.002)), swung(t), 0.22)
        t += beats
    root, third, fifth = CHORD_TONES[chord]
    # Walking bass: root, third, fifth and a note leading to the next bar, plucked.
    for k, name in enumerate((root + "2", third + "2", fifth + "2", third + "2")):
        d = beat * 0.7
        put(env(osc("triangle", note(name), d), adsr(0.003, 0.08, 0.5, 0.05, d)), swung(t0 + k), 0.45)
    # Comping: short chord stabs on two and four.
    for at in (1, 3):
        for name in (third, fifth, root):
            d = beat * 0.25
            put(env(osc("square", note(name + "4"), d, duty=0.3), decay(d, 0.002)), swung(t0 + at), 0.035)
    # Brushes: a swish on two and four, ticks on the swung eighths, a kick on one and three.
    for at in (1, 3):
        put(env(lowpass(highpass(noise(0.18, rng), 2500), 6000), adsr(0.03, 0.05, 0.4, 0.1, 0.18)),
            swung(t0 + at), 0.25)
    for e in range(8):
        put(env(highpass(noise(0.02, rng), 8000), decay(0.02, 0.0005)), swung(t0 + e / 2), 0.05 + 0.03 * (e % 2))
    for at in ((0, 2) if not last_bar else (0, 2, 2.5, 3, 3.5)):
        put(kick(), swung(t0 + at), 0.5)


KITCHEN_CHORDS = ["G", "Em", "C", "D", "G", "Em", "Am", "D"]
KITCHEN_BRIDGE = ["C", "D", "G", "Em", "C", "D", "Am", "D"]
SWING = [[0.5, 0.5, 0.5, 0.5, 1, 1], [1, 0.5, 0.5, 1, -1], [0.5, 0.5, 1, 0.5, 0.5, 1], [1.5, 0.5, 2],
         [0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 1]]


def kitchen_music(rng):
    a = walk_tune(rng, "G", KITCHEN_CHORDS * 2, SWING, low=5)
    b = walk_tune(rng, "G", KITCHEN_BRIDGE, SWING, low=5)
    sections = [(KITCHEN_CHORDS, a[:8], {}), (KITCHEN_CHORDS, a[8:], {}), (KITCHEN_BRIDGE, b, {}),
                (KITCHEN_CHORDS, a[:8], {}), (KITCHEN_CHORDS, a[8:], {})]
    return render_song(rng, 144, sections, kitchen_voices, swing=0.33)


# ---------------------------------------------------------------------------------------------------------
# Background loops of the worlds, and the gull.


def seamless(sound, fade_seconds):
    """Folds the last `fade_seconds` over the start with a crossfade, so the loop has no seam."""
    n = samples(fade_seconds)
    body = sound[:-n]
    for i in range(n):
        w = i / n
        body[i] = body[i] * w + sound[len(sound) - n + i] * (1 - w)
    return body


def waves(rng):
    # Surf: low-passed noise swelling as each wave breaks, and a hiss as it runs up the sand.
    seconds = 12.0
    swell = lambda t: 0.25 + 0.75 * max(0.0, math.sin(math.pi * ((t % 6.0) / 6.0))) ** 2
    rumble = env(lowpass(noise(seconds + 1, rng), 500), swell)
    hiss = env(highpass(noise(seconds + 1, rng), 3000), lambda t: 0.3 * max(0.0, math.sin(math.pi * (((t - 1.5) % 6.0) / 6.0))) ** 4)
    return seamless(mix((rumble, 0, 1.0), (hiss, 0, 0.6)), 1.0)


def kitchen_ambience(rng):
    # A fridge humming, a clock ticking, a pot bubbling now and then.
    seconds = 8.0
    hum = mix((osc("sine", 100, seconds + 0.5), 0, 0.5), (osc("sine", 200, seconds + 0.5), 0, 0.15),
              (lowpass(noise(seconds + 0.5, rng), 300), 0, 0.3))
    layers = [(hum, 0, 0.5)]
    for s in range(int(seconds)):
        layers.append((env(bandpass(noise(0.02, rng), 3000, 4), decay(0.015, 0.0005)), s, 1.2))
    for _ in range(14):
        f = rng.uniform(250, 520)
        blip = env(osc("sine", lambda t, f=f: f * (1 + 2.5 * t), 0.05), adsr(0.005, 0.01, 0.6, 0.03, 0.05))
        layers.append((blip, rng.uniform(0, seconds - 0.1), 0.35))
    return seamless(mix(*layers, length=samples(seconds + 0.5)), 0.5)


def gull(rng):
    # "Kyow, kyow": two bright calls that jump up and slide down, nasal and a little hoarse.
    layers = []
    for at, top in ((0.0, 1500), (0.42, 1400)):
        length = 0.32
        pitch = lambda t, top=top: top * (1 + 0.3 * math.sin(math.pi * min(1.0, t / 0.08))) * (1 - 0.4 * t)
        call = voice(rng, pitch, length, [(2600, 4.0, 1.0), (4200, 6.0, 0.4)],
                     adsr(0.01, 0.05, 0.7, 0.12, length), rough=0.25)
        layers.append((call, at, 1.0))
    return mix(*layers)

# ---------------------------------------------------------------------------------------------------------

CLIPS = {
    "Click": (click, 11),
    "PlayClick": (play_click, 12),
    "Throw": (throw, 13),
    "StreakThrow": (streak_throw, 14),
    "Eat": (eat, 15),
    "Burp": (burp, 16),
    "Miss": (miss, 17),
    "Bonk": (bonk, 18),
    "Points": (points, 19),
    "LevelComplete": (level_complete, 20),
    "GameOver": (game_over, 21),
    "Freeze": (freeze, 22),
    "Magnet": (magnet, 23),
    "BullsEye": (bulls_eye, 24),
    "StreakStart": (streak_start, 25),
    "Star": (star, 31),
    "Music": (music, 26),
    "Dog": (dog, 27),
    "Cat": (cat, 28),
    "Goose": (goose, 29),
    "Bird": (bird, 30),
    "BeachMusic": (beach_music, 32),
    "KitchenMusic": (kitchen_music, 33),
    "Waves": (waves, 34),
    "Kitchen": (kitchen_ambience, 35),
    "Gull": (gull, 36),
}


# Integrated loudness every clip is brought to, plus its own offset (LU). Music sits high because its source
# plays at a tenth of the effects' level behind the play; clicks and knocks sit under the food and the
# rewards, which carry the game; the animals' calls are voices from the lawn, under both.
REFERENCE_LUFS = -16.0
LOUDNESS = {
    "Click": -5, "PlayClick": -3, "Throw": -3, "StreakThrow": -1, "Eat": 0, "Burp": 1, "Miss": -1,
    "Bonk": -4, "Points": -3, "LevelComplete": 1, "GameOver": 1, "Freeze": -2, "Magnet": -3,
    "BullsEye": -2, "StreakStart": 0, "Star": -2, "Music": 4, "Dog": -2, "Cat": -2, "Goose": -3, "Bird": -4,
    "BeachMusic": 4, "KitchenMusic": 4, "Waves": -8, "Kitchen": -10, "Gull": -4,
}


def biquad(sound, b, a):
    b0, b1, b2 = (x / a[0] for x in b)
    a1, a2 = a[1] / a[0], a[2] / a[0]
    out, x1, x2, y1, y2 = [], 0.0, 0.0, 0.0, 0.0
    for x in sound:
        y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2
        x2, x1, y2, y1 = x1, x, y1, y
        out.append(y)
    return out


def k_weighted(sound):
    """The loudness meters' weighting: a +4 dB shelf above about 1.7 kHz, then a high-pass at 38 Hz."""
    w = TAU * 1681.97 / RATE
    gain_lin, q = 10 ** (3.99984 / 40), 0.7071752
    alpha, cos = math.sin(w) / (2 * q), math.cos(w)
    sq = 2 * math.sqrt(gain_lin) * alpha
    shelf = ([gain_lin * ((gain_lin + 1) + (gain_lin - 1) * cos + sq), -2 * gain_lin * ((gain_lin - 1) + (gain_lin + 1) * cos),
              gain_lin * ((gain_lin + 1) + (gain_lin - 1) * cos - sq)],
             [(gain_lin + 1) - (gain_lin - 1) * cos + sq, 2 * ((gain_lin - 1) - (gain_lin + 1) * cos),
              (gain_lin + 1) - (gain_lin - 1) * cos - sq])
    w = TAU * 38.1355 / RATE
    alpha, cos = math.sin(w) / (2 * 0.5003), math.cos(w)
    high = ([(1 + cos) / 2, -(1 + cos), (1 + cos) / 2], [1 + alpha, -2 * cos, 1 - alpha])
    return biquad(biquad(sound, *shelf), *high)


def loudness(sound):
    """Integrated loudness in LUFS: 400 ms blocks every 100 ms, gated at -70 LUFS and 10 LU under the mean;
    a clip shorter than a block is one block."""
    weighted = k_weighted(sound)
    block, hop = samples(0.4), samples(0.1)
    starts = range(0, max(1, len(weighted) - block + 1), hop)
    prefix = [0.0]
    for x in weighted:
        prefix.append(prefix[-1] + x * x)
    powers = [(prefix[min(i + block, len(weighted))] - prefix[i]) / (min(i + block, len(weighted)) - i) for i in starts]
    level = lambda p: -0.691 + 10 * math.log10(p) if p > 0 else -200.0
    gated = [p for p in powers if level(p) > -70] or powers
    relative = level(sum(gated) / len(gated)) - 10
    gated = [p for p in gated if level(p) > relative] or gated
    return level(sum(gated) / len(gated))


def limit(sound, ceiling=PEAK, knee=0.6):
    """Soft limiter: untouched under knee x ceiling, then bent smoothly so nothing passes the ceiling."""
    k = knee * ceiling
    room = ceiling - k
    out = []
    for x in sound:
        m = abs(x)
        if m > k:
            m = k + room * math.tanh((m - k) / room)
        out.append(math.copysign(m, x))
    return out


def level_to(sound, target, ceiling=PEAK):
    """Brings the clip to `target` LUFS; the limiter takes what would pass `ceiling` (-1 dBFS; the gain is
    corrected for what the limiter takes, twice, which lands within a few hundredths of a LU)."""
    g = 10 ** ((target - loudness(sound)) / 20)
    for _ in range(3):
        shaped = limit(gain(sound, g), ceiling)
        g *= 10 ** ((target - loudness(shaped)) / 20)
    return limit(gain(sound, g), ceiling)


# Clips packed as Ogg Vorbis instead of WAV, with the stream serial each is written with (a fixed serial keeps
# the bytes the same from run to run).
VORBIS = {"Music": 26, "BeachMusic": 32, "KitchenMusic": 33, "Waves": 34, "Kitchen": 35}


def write_wav(path, sound):
    pcm = b"".join(struct.pack("<h", max(-32767, min(32767, int(round(x * 32767))))) for x in sound)
    with wave.open(str(path), "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(pcm)


# Vorbis rebuilds the waveform from its bands, so a decoded peak can pass the PCM's: what the game plays
# keeps this much headroom.
DECODED_PEAK = 10 ** (-0.5 / 20)


def encode_vorbis(name, sound):
    """Writes the clip as Ogg Vorbis; returns the peak of what decoding it gives back."""
    OUT.mkdir(parents=True, exist_ok=True)
    for tool in ("oggenc", "oggdec"):
        if not shutil.which(tool):
            sys.exit(f"{name}: {tool} is missing (apt-get install vorbis-tools)")
    with tempfile.TemporaryDirectory() as tmp:
        source, decoded = pathlib.Path(tmp) / f"{name}.wav", pathlib.Path(tmp) / "decoded.wav"
        write_wav(source, sound)
        subprocess.run(["oggenc", "--quiet", "-q", "5", "--serial", str(VORBIS[name]), "-o",
                        str(OUT / f"{name}.ogg"), str(source)], check=True)
        subprocess.run(["oggdec", "--quiet", "-o", str(decoded), str(OUT / f"{name}.ogg")], check=True)
        with wave.open(str(decoded), "rb") as w:
            pcm = w.readframes(w.getnframes())
    return max(abs(x) for x in struct.unpack(f"<{len(pcm) // 2}h", pcm)) / 32768


def write(name, sound, decoded_peak=None):
    """Writes a WAV clip, or reports a Vorbis one (already encoded, with `decoded_peak`)."""
    if name in VORBIS:
        (OUT / f"{name}.wav").unlink(missing_ok=True)
    else:
        write_wav(OUT / f"{name}.wav", sound)
    peak = max(abs(x) for x in sound)
    after = f"  decoded {20 * math.log10(decoded_peak):6.2f} dBFS" if decoded_peak else ""
    print(f"{name:14} {len(sound) / RATE:6.3f} s  {loudness(sound):6.2f} LUFS  peak {20 * math.log10(peak):6.2f} dBFS"
          + after)


LOOPS = {"Music", "BeachMusic", "KitchenMusic", "Waves", "Kitchen"}


def main(names):
    for name in names or CLIPS:
        make, seed = CLIPS[name]
        sound = make(random.Random(seed))
        if name not in LOOPS:  # a loop keeps its edges: they join each other
            sound = fade_edges(sound)
        target = REFERENCE_LUFS + LOUDNESS.get(name, 0)
        levelled = level_to(sound, target)
        if name not in VORBIS:
            write(name, levelled)
            continue
        # A loop whose decoded peaks pass the headroom is levelled again under a ceiling lowered by as much.
        ceiling = PEAK
        for _ in range(4):
            decoded = encode_vorbis(name, levelled)
            if decoded <= DECODED_PEAK:
                break
            ceiling *= DECODED_PEAK / decoded * 0.98
            levelled = level_to(sound, target, ceiling)
        else:
            sys.exit(f"{name}: decoded peaks stay above {20 * math.log10(DECODED_PEAK):.1f} dBFS")
        write(name, levelled, decoded)


if __name__ == "__main__":
    main(sys.argv[1:])
