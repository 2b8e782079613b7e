#!/usr/bin/env python3
"""Synthesises every clip in assets/sounds: the interface and gameplay effects,
the vehicle loops (engine, skid, sirens) and the menu music loop.

Standard library only; the output is committed, so neither the build nor CI
runs this. Run it from anywhere after changing a sound:

    python3 tools/sound-synth/synth.py            # writes assets/sounds/*.wav
    python3 tools/sound-synth/synth.py --out DIR  # somewhere else

Everything is seeded, so a run reproduces the committed files bit for bit.
Loops are rendered on a ring (whatever sounds past the end wraps to the
start, filters run two laps and keep the second, every tone makes a whole
number of cycles) so they repeat without a seam.
"""
import argparse
import math
import os
import random
import struct
import wave

RATE = 44100
TAU = 2.0 * math.pi


# ---- buffers ---------------------------------------------------------------

def zeros(seconds):
    return [0.0] * int(round(seconds * RATE))


def mix_into(dst, src, start=0, gain=1.0, wrap=False):
    """Adds src into dst from sample `start`; past the end it wraps or stops."""
    n = len(dst)
    for i, v in enumerate(src):
        j = start + i
        if j >= n:
            if not wrap:
                break
            j %= n
        dst[j] += v * gain


def normalise(buf, peak_db):
    peak = max(abs(v) for v in buf) or 1.0
    gain = 10.0 ** (peak_db / 20.0) / peak
    return [v * gain for v in buf]


def soft_clip(buf, drive=1.0):
    return [math.tanh(v * drive) for v in buf]


def fade(buf, fade_in=0.0, fade_out=0.0):
    n = len(buf)
    a = int(fade_in * RATE)
    b = int(fade_out * RATE)
    for i in range(min(a, n)):
        buf[i] *= i / a
    for i in range(min(b, n)):
        buf[n - 1 - i] *= i / b
    return buf


# ---- oscillators and envelopes ---------------------------------------------

def wavetable(harmonics, size=2048):
    """One cycle of a sum of sine partials, {harmonic: amplitude}."""
    table = [0.0] * size
    for h, amp in harmonics.items():
        for i in range(size):
            table[i] += amp * math.sin(TAU * h * i / size)
    peak = max(abs(v) for v in table) or 1.0
    return [v / peak for v in table]


SINE = wavetable({1: 1.0})
SOFT_SAW = wavetable({h: 1.0 / h for h in range(1, 9)})
SOFT_SQUARE = wavetable({h: 1.0 / h for h in range(1, 12, 2)})
WARM = wavetable({1: 1.0, 2: 0.45, 3: 0.25, 4: 0.12, 5: 0.06})
BELL = wavetable({1: 1.0, 2: 0.3, 3: 0.15, 5: 0.08})


def tone(table, freq, seconds, env, phase=0.0, vibrato=(0.0, 0.0)):
    """Table oscillator; `freq` may be a function of time; env(t) -> gain."""
    n = int(round(seconds * RATE))
    size = len(table)
    out = [0.0] * n
    pos = phase * size
    vib_rate, vib_depth = vibrato
    for i in range(n):
        t = i / RATE
        f = freq(t) if callable(freq) else freq
        if vib_depth:
            f *= 1.0 + vib_depth * math.sin(TAU * vib_rate * t)
        out[i] = table[int(pos) % size] * env(t)
        pos += f * size / RATE
    return out


def adsr(attack, decay, sustain, release, length):
    """Gain over time for a note held `length` seconds (release after it)."""
    def env(t):
        if t < attack:
            return t / attack
        if t < attack + decay:
            return 1.0 - (1.0 - sustain) * (t - attack) / decay
        if t < length:
            return sustain
        r = t - length
        return sustain * max(0.0, 1.0 - r / release) if release > 0 else 0.0
    return env


def pluck(attack, tau):
    def env(t):
        if t < attack:
            return t / attack
        return math.exp(-(t - attack) / tau)
    return env


def note_freq(name):
    """'A4' -> 440 Hz; sharps as 'C#5'."""
    names = {"C": -9, "D": -7, "E": -5, "F": -4, "G": -2, "A": 0, "B": 2}
    semis = names[name[0]]
    rest = name[1:]
    if rest.startswith("#"):
        semis += 1
        rest = rest[1:]
    elif rest.startswith("b"):
        semis -= 1
        rest = rest[1:]
    octave = int(rest)
    return 440.0 * 2.0 ** ((semis + 12 * (octave - 4)) / 12.0)


# ---- noise and filters -----------------------------------------------------

def noise(seconds, rng):
    return [rng.uniform(-1.0, 1.0) for _ in range(int(round(seconds * RATE)))]


def one_pole_lowpass(buf, cutoff, laps=1):
    """cutoff in Hz, or a function of the sample index. laps=2 for loops."""
    y = 0.0
    out = [0.0] * len(buf)
    for _ in range(laps):
        for i, x in enumerate(buf):
            c = cutoff(i) if callable(cutoff) else cutoff
            a = 1.0 - math.exp(-TAU * c / RATE)
            y += a * (x - y)
            out[i] = y
    return out


def highpass(buf, cutoff, laps=1):
    low = one_pole_lowpass(buf, cutoff, laps)
    return [x - l for x, l in zip(buf, low)]


def bandpass(buf, centre, q, laps=1):
    """State-variable band-pass; `centre` in Hz or a function of the index."""
    low = band = 0.0
    out = [0.0] * len(buf)
    damp = 1.0 / q
    for _ in range(laps):
        for i, x in enumerate(buf):
            c = centre(i) if callable(centre) else centre
            f = 2.0 * math.sin(math.pi * min(c, RATE / 6.0) / RATE)
            high = x - low - damp * band
            band += f * high
            low += f * band
            out[i] = band
    return out


# ---- interface and gameplay effects -----------------------------------------

def click():
    body = tone(SINE, 1750.0, 0.045, pluck(0.0008, 0.006))
    low = tone(SINE, 620.0, 0.045, pluck(0.0008, 0.010))
    tick = highpass(noise(0.045, random.Random(11)), 3000.0)
    tick = [v * math.exp(-i / (0.0015 * RATE)) for i, v in enumerate(tick)]
    out = [a + 0.6 * b + 0.5 * c for a, b, c in zip(body, low, tick)]
    return fade(out, 0.0, 0.005)


def coin():
    # Coins come in lines, picked up a tenth of a second apart: a short ring
    # keeps a run of them from piling up into one loud chord.
    out = zeros(0.4)
    mix_into(out, tone(SOFT_SQUARE, note_freq("B5"), 0.08, adsr(0.002, 0.02, 0.8, 0.01, 0.07)), 0, 0.8)
    mix_into(out, tone(SOFT_SQUARE, note_freq("E6"), 0.32, pluck(0.002, 0.08)), int(0.075 * RATE), 0.8)
    mix_into(out, tone(SINE, note_freq("E7"), 0.3, pluck(0.002, 0.05)), int(0.075 * RATE), 0.25)
    out = one_pole_lowpass(out, 7000.0)
    return fade(out, 0.0, 0.02)


def countdown():
    """3, 2, 1 one second apart, then the higher 'go' at three seconds."""
    out = zeros(3.75)
    beep = adsr(0.004, 0.03, 0.7, 0.06, 0.16)
    for k in range(3):
        start = int(k * RATE)
        mix_into(out, tone(WARM, note_freq("A5"), 0.25, beep), start, 0.8)
    go = adsr(0.004, 0.08, 0.75, 0.25, 0.45)
    mix_into(out, tone(WARM, note_freq("A6"), 0.72, go), 3 * RATE, 0.8)
    mix_into(out, tone(WARM, note_freq("E6"), 0.72, go), 3 * RATE, 0.45)
    return fade(out, 0.0, 0.02)


def fail():
    """The sinking 'wah wah wah waaah'."""
    out = zeros(2.4)
    notes = [("G4", 0.0, 0.38), ("F#4", 0.42, 0.38), ("F4", 0.84, 0.38), ("E4", 1.26, 0.95)]
    for i, (name, at, length) in enumerate(notes):
        last = i == len(notes) - 1
        f0 = note_freq(name)
        freq = (lambda t, f0=f0: f0 * (1.0 - 0.03 * min(t / 0.9, 1.0))) if last else f0
        env = adsr(0.03, 0.1, 0.8, 0.12, length)
        vib = (5.5, 0.012) if last else (0.0, 0.0)
        mix_into(out, tone(SOFT_SAW, freq, length + 0.12, env, vibrato=vib), int(at * RATE), 0.7)
    out = one_pole_lowpass(out, 1400.0)
    return fade(out, 0.0, 0.05)


def win():
    """A bright rising arpeggio landing on a held major chord."""
    out = zeros(2.3)
    run = ["C5", "E5", "G5", "C6"]
    for k, name in enumerate(run):
        mix_into(out, tone(BELL, note_freq(name), 0.5, pluck(0.003, 0.18)), int(k * 0.11 * RATE), 0.7)
    chord_at = int(0.46 * RATE)
    for name, gain in (("C5", 0.45), ("E5", 0.4), ("G5", 0.4), ("C6", 0.5)):
        env = adsr(0.01, 0.25, 0.55, 0.6, 1.1)
        mix_into(out, tone(SOFT_SQUARE, note_freq(name), 1.8, env, vibrato=(5.0, 0.004)), chord_at, gain * 0.6)
        mix_into(out, tone(BELL, note_freq(name) * 2, 1.2, pluck(0.003, 0.35)), chord_at, gain * 0.4)
    out = one_pole_lowpass(out, 6500.0)
    return fade(out, 0.0, 0.1)


def star():
    """A sparkling ding with a short shimmer above it."""
    rng = random.Random(7)
    out = zeros(0.8)
    mix_into(out, tone(BELL, note_freq("E6"), 0.8, pluck(0.002, 0.22)), 0, 0.7)
    mix_into(out, tone(SINE, note_freq("B6"), 0.8, pluck(0.002, 0.16)), 0, 0.35)
    for k in range(7):
        f = rng.uniform(2600.0, 5200.0)
        at = int((0.02 + k * 0.045) * RATE)
        mix_into(out, tone(SINE, f, 0.2, pluck(0.001, 0.035)), at, 0.18)
    return fade(out, 0.0, 0.05)


def firework(seed):
    """A thump, a bright crack, then a fading crackle; one per seed."""
    rng = random.Random(seed)
    length = 1.1
    out = zeros(length)
    thump_f = rng.uniform(70.0, 95.0)
    mix_into(out, tone(SINE, lambda t: thump_f * (1.0 + 1.5 * math.exp(-t / 0.02)), 0.3, pluck(0.001, 0.07)), 0, 0.9)
    crack = bandpass(noise(0.25, rng), rng.uniform(1800.0, 2600.0), 1.2)
    crack = [v * math.exp(-i / (0.02 * RATE)) for i, v in enumerate(crack)]
    mix_into(out, crack, 0, 1.6)
    for _ in range(rng.randint(26, 40)):
        at = rng.uniform(0.08, 0.95)
        gain = 0.5 * math.exp(-at / 0.35) * rng.uniform(0.4, 1.0)
        grain = highpass(noise(0.012, rng), 2500.0)
        grain = [v * math.exp(-i / (0.002 * RATE)) for i, v in enumerate(grain)]
        mix_into(out, grain, int(at * RATE), gain)
    # Squash the crack a little so the crackle carries.
    return fade(soft_clip(normalise(out, 0.0), 2.5), 0.0, 0.05)


def nitro_whoosh():
    """Rising, resonant rush of air with a spooling whine under it."""
    rng = random.Random(21)
    length = 1.0
    n = int(length * RATE)
    sweep = lambda i: 300.0 * (12.0 ** min(i / (0.75 * n), 1.0))
    air = bandpass(noise(length, rng), sweep, 2.5)
    env = adsr(0.12, 0.0, 1.0, 0.3, 0.7)
    air = [v * env(i / RATE) for i, v in enumerate(air)]
    whine = tone(WARM, lambda t: 180.0 * (6.0 ** min(t / 0.75, 1.0)), length, adsr(0.2, 0.0, 1.0, 0.3, 0.7))
    out = [a * 2.2 + 0.25 * w for a, w in zip(air, whine)]
    return fade(out, 0.0, 0.05)


# ---- vehicle loops ---------------------------------------------------------

def whole_cycles(freq, seconds):
    """The nearest frequency that makes a whole number of cycles in `seconds`."""
    return max(1, round(freq * seconds)) / seconds


def engine_loop():
    """Idle-to-low-revs engine; vehicles raise its pitch with speed."""
    rng = random.Random(31)
    length = 2.0
    n = int(length * RATE)
    f0 = whole_cycles(46.0, length)  # firing rate
    partials = {1: 1.0, 2: 0.7, 3: 0.55, 4: 0.35, 5: 0.3, 6: 0.18, 8: 0.1, 10: 0.06}
    out = [0.0] * n
    for h, amp in partials.items():
        ph = rng.random()
        for i in range(n):
            out[i] += amp * math.sin(TAU * (h * f0 * i / RATE + ph))
    # Uneven firing: a half-rate wobble and a throb of filtered noise.
    rumble = one_pole_lowpass(noise(length, rng), 300.0, laps=2)
    for i in range(n):
        t = i / RATE
        throb = 0.75 + 0.25 * math.sin(TAU * (f0 / 2) * t)
        out[i] = out[i] * throb + 2.5 * rumble[i] * (0.6 + 0.4 * math.sin(TAU * f0 * t))
    out = one_pole_lowpass(out, 1800.0, laps=2)
    return soft_clip(normalise(out, 0.0), 1.3)


def skid_loop():
    """Tyre squeal over scrubbing road noise."""
    rng = random.Random(41)
    length = 1.5
    n = int(length * RATE)
    scrub = bandpass(noise(length, rng), 1600.0, 0.9, laps=2)
    # The squeal wanders in pitch; its wobble repeats within the loop and the
    # base pitch makes whole cycles, so the phase meets itself at the seam.
    base = whole_cycles(1150.0, length)
    wobble = [(3, 0.012), (7, 0.006), (11, 0.004)]
    out = [0.0] * n
    for i in range(n):
        t = i / RATE
        ph = base * t
        for k, depth in wobble:
            ph += depth * base * math.sin(TAU * k * t / length) * length / (TAU * k)
        squeal = math.sin(TAU * ph) + 0.3 * math.sin(TAU * 2 * ph)
        amp = 0.8 + 0.2 * math.sin(TAU * 5 * t / length)
        out[i] = 0.5 * squeal * amp + 1.8 * scrub[i]
    return soft_clip(normalise(out, 0.0), 1.2)


def siren(freq_of_phase, length, timbre=SOFT_SQUARE):
    """A siren whose pitch follows freq_of_phase(u), u = 0..1 over the loop,
    scaled so the loop holds a whole number of cycles."""
    n = int(length * RATE)
    cycles = sum(freq_of_phase(i / n) for i in range(n)) / RATE
    scale = max(1, round(cycles)) / cycles
    size = len(timbre)
    out = [0.0] * n
    pos = 0.0
    for i in range(n):
        out[i] = timbre[int(pos) % size]
        pos += scale * freq_of_phase(i / n) * size / RATE
    out = one_pole_lowpass(out, 3000.0, laps=2)
    return soft_clip(normalise(out, 0.0), 1.2)


def siren_wail():
    lo, hi = math.log(650.0), math.log(1450.0)
    return siren(lambda u: math.exp(lo + (hi - lo) * 0.5 * (1.0 - math.cos(TAU * u))), 4.0)


def siren_yelp():
    lo, hi = math.log(700.0), math.log(1500.0)
    # Eight fast rise-and-fall sweeps in two seconds.
    return siren(lambda u: math.exp(lo + (hi - lo) * (0.5 - 0.5 * math.cos(TAU * 8 * u)) ** 0.7), 2.0)


def siren_hilo():
    # Two tones half a second each; each makes whole cycles in its half.
    return siren(lambda u: 960.0 if (u * 4) % 2 < 1 else 770.0, 2.0, WARM)


# ---- music -----------------------------------------------------------------

BPM = 124.0
BEAT = 60.0 / BPM
BAR = 4 * BEAT
BARS = 16
PROGRESSION = [  # one chord a bar, four times round: Am F C G
    ("A2", ["A3", "C4", "E4"]),
    ("F2", ["F3", "A3", "C4"]),
    ("C3", ["G3", "C4", "E4"]),
    ("G2", ["G3", "B3", "D4"]),
]
# Lead phrase over bars 9-16: (bar, beat, note, beats long).
LEAD = [
    (8, 0.0, "E5", 1.0), (8, 1.0, "A5", 1.5), (8, 2.5, "G5", 0.5), (8, 3.0, "E5", 1.0),
    (9, 0.0, "F5", 1.5), (9, 1.5, "E5", 0.5), (9, 2.0, "C5", 2.0),
    (10, 0.0, "E5", 1.0), (10, 1.0, "G5", 1.0), (10, 2.0, "C6", 1.5), (10, 3.5, "B5", 0.5),
    (11, 0.0, "B5", 1.0), (11, 1.0, "A5", 0.5), (11, 1.5, "G5", 0.5), (11, 2.0, "D5", 2.0),
    (12, 0.0, "E5", 1.0), (12, 1.0, "A5", 1.5), (12, 2.5, "B5", 0.5), (12, 3.0, "C6", 1.0),
    (13, 0.0, "A5", 1.5), (13, 1.5, "G5", 0.5), (13, 2.0, "F5", 2.0),
    (14, 0.0, "G5", 1.0), (14, 1.0, "E5", 1.0), (14, 2.0, "C5", 1.0), (14, 3.0, "E5", 1.0),
    (15, 0.0, "D5", 1.5), (15, 1.5, "E5", 0.5), (15, 2.0, "B4", 2.0),
]


def kick():
    body = tone(SINE, lambda t: 48.0 + 90.0 * math.exp(-t / 0.03), 0.35, pluck(0.001, 0.12))
    return soft_clip(body, 1.5)


def snare(rng):
    n = noise(0.22, rng)
    n = highpass(n, 900.0)
    n = [v * math.exp(-i / (0.05 * RATE)) for i, v in enumerate(n)]
    body = tone(SINE, 190.0, 0.22, pluck(0.001, 0.05))
    return [0.7 * a + 0.5 * b for a, b in zip(n, body)]


def hat(rng, open_hat=False):
    n = highpass(noise(0.12 if open_hat else 0.05, rng), 7000.0)
    tau = 0.035 if open_hat else 0.012
    return [v * math.exp(-i / (tau * RATE)) for i, v in enumerate(n)]


def music_loop():
    rng = random.Random(51)
    length = BARS * BAR
    n = int(round(length * RATE))
    drums, bass, pad, arp, lead = ([0.0] * n for _ in range(5))
    at = lambda bar, beat: int(round((bar * BAR + beat * BEAT) * RATE))

    k = kick()
    hats = [hat(rng) for _ in range(4)]
    open_hat = hat(rng, True)
    snares = [snare(rng) for _ in range(3)]
    for bar in range(BARS):
        for beat in range(4):
            mix_into(drums, k, at(bar, beat), 0.9, wrap=True)
            if beat in (1, 3):
                mix_into(drums, rng.choice(snares), at(bar, beat), 0.55, wrap=True)
            mix_into(drums, rng.choice(hats), at(bar, beat + 0.5), 0.22, wrap=True)
            if bar >= 4:
                mix_into(drums, rng.choice(hats), at(bar, beat + 0.25), 0.08, wrap=True)
                mix_into(drums, rng.choice(hats), at(bar, beat + 0.75), 0.1, wrap=True)
        if bar % 4 == 3:
            mix_into(drums, open_hat, at(bar, 3.5), 0.2, wrap=True)

    for bar in range(BARS):
        root, chord = PROGRESSION[bar % 4]
        rf = note_freq(root)
        for step in range(8):  # driving eighths, octave jump on the offbeat
            f = rf * (2.0 if step % 2 else 1.0)
            env = adsr(0.004, 0.08, 0.5, 0.05, BEAT * 0.42)
            mix_into(bass, tone(SOFT_SAW, f, BEAT * 0.5, env), at(bar, step * 0.5), 0.5, wrap=True)
        for name in chord:
            f = note_freq(name)
            env = adsr(0.25, 0.4, 0.7, 0.5, BAR - 0.1)
            for detune in (0.996, 1.004):
                mix_into(pad, tone(SOFT_SAW, f * detune, BAR + 0.5, env), at(bar, 0), 0.12, wrap=True)
        if bar >= 4:
            tones = [note_freq(x) * 2 for x in chord] + [note_freq(chord[1]) * 4]
            order = [0, 1, 2, 3, 2, 1, 0, 1, 2, 3, 2, 1, 0, 2, 1, 3]
            for step, idx in enumerate(order):
                note = tone(BELL, tones[idx], BEAT * 0.6, pluck(0.002, 0.08))
                mix_into(arp, note, at(bar, step * 0.25), 0.16, wrap=True)

    for bar, beat, name, beats in LEAD:
        env = adsr(0.02, 0.1, 0.75, 0.12, beats * BEAT - 0.04)
        note = tone(SOFT_SQUARE, note_freq(name), beats * BEAT + 0.15, env, vibrato=(5.5, 0.004))
        mix_into(lead, note, at(bar, beat), 0.22, wrap=True)

    # Dotted-eighth echoes on the arpeggio and the lead, wrapped like the rest.
    def echo(buf, gain, taps):
        out = list(buf)
        delay = int(round(0.75 * BEAT * RATE))
        for tap in range(1, taps + 1):
            mix_into(out, buf, delay * tap, gain ** tap, wrap=True)
        return out

    arp = echo(arp, 0.35, 3)
    lead = echo(lead, 0.25, 2)
    pad = one_pole_lowpass(pad, 2200.0, laps=2)
    bass = one_pole_lowpass(bass, 900.0, laps=2)
    lead = one_pole_lowpass(lead, 5000.0, laps=2)
    out = [d + b + p + a + l for d, b, p, a, l in zip(drums, bass, pad, arp, lead)]
    return soft_clip(normalise(out, 0.0), 1.1)


# ---- output ----------------------------------------------------------------

# Each clip's loudest sample, in dBFS. The game layers them: through a run the
# music, the engine at full throttle and the skid play together, with the
# boost, a coin or a firework over them, and the busiest moment of a run must
# still peak below -1 dBFS before the mixer's limiter. So the music, the bed
# under everything, sits well down; dense loops (the engine, the sirens) peak
# lower than sparse effects heard as loud; one-off cues sit highest.
PEAK_DB = {
    "click": -5.0,
    "coin": -10.0,
    "countdown": -6.0,
    "fail": -6.0,
    "win": -6.0,
    "star": -6.0,
    "firework_1": -8.0,
    "firework_2": -8.0,
    "firework_3": -8.0,
    "nitro_whoosh": -6.0,
    "engine_loop": -6.0,
    "skid_loop": -8.0,
    "siren_wail": -12.0,
    "siren_yelp": -12.0,
    "siren_hilo": -12.0,
    "music_loop": -10.0,
}

CLIPS = {
    "click": click,
    "coin": coin,
    "countdown": countdown,
    "fail": fail,
    "win": win,
    "star": star,
    "firework_1": lambda: firework(61),
    "firework_2": lambda: firework(62),
    "firework_3": lambda: firework(63),
    "nitro_whoosh": nitro_whoosh,
    "engine_loop": engine_loop,
    "skid_loop": skid_loop,
    "siren_wail": siren_wail,
    "siren_yelp": siren_yelp,
    "siren_hilo": siren_hilo,
    "music_loop": music_loop,
}


def write_wav(path, samples):
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        frames = bytearray()
        for v in samples:
            frames += struct.pack("<h", max(-32767, min(32767, int(round(v * 32767.0)))))
        w.writeframes(bytes(frames))


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", default=os.path.join(here, "..", "..", "assets", "sounds"))
    parser.add_argument("only", nargs="*", help="clip names to make (default: all)")
    args = parser.parse_args()
    os.makedirs(args.out, exist_ok=True)
    for name, make in CLIPS.items():
        if args.only and name not in args.only:
            continue
        path = os.path.join(args.out, name + ".wav")
        write_wav(path, normalise(make(), PEAK_DB[name]))
        print(os.path.normpath(path))


if __name__ == "__main__":
    main()
