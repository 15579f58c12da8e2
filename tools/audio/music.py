"""The three music loops: scores and the instruments that play them.

Each loop is a whole number of bars on a tempo whose 16th note is a whole
number of samples, and every note tail that runs past the end is folded back
onto the start, so the file repeats without a seam.
"""

import functools

import synth as s
from synth import RATE

STEPS_PER_BAR = 16  # 16th notes

# ---------------------------------------------------------------- chords

_CHORD_SHAPES = {"": (0, 4, 7), "m": (0, 3, 7), "7": (0, 4, 7, 10), "m7": (0, 3, 7, 10)}


def chord(name):
    """'F#m' -> (root pitch class, intervals)."""
    root = name[0] + (name[1] if len(name) > 1 and name[1] in "#b" else "")
    return s.midi(root + "0") % 12, _CHORD_SHAPES[name[len(root):]]


def bass_root(name, low=40):
    """The chord root in the bass register, E2..D#3: low enough to be a bass,
    high enough that a phone speaker still plays its lower harmonics."""
    pc, _ = chord(name)
    return low + (pc - low) % 12


def chord_tones(name, low):
    """The chord's notes stacked upwards from the first one at or above low."""
    pc, shape = chord(name)
    root = low + (pc - low) % 12
    return [root + i for i in shape]


def parse_bar(text):
    """'E5:4 G5:2 .:2 ...' -> [(step, steps, midi or None)]; lengths in 16ths."""
    out, step = [], 0
    for token in text.split():
        name, length = token.split(":")
        out.append((step, int(length), None if name == "." else s.midi(name)))
        step += int(length)
    assert step == STEPS_PER_BAR, "bar of %d steps: %s" % (step, text)
    return out


# ---------------------------------------------------------------- instruments
# Renders are cached: a loop repeats the same notes many times.

@functools.lru_cache(maxsize=None)
def lead_square(note, length, pulse=0.5, cutoff=3200.0):
    f = s.hz(note)
    sig = s.osc("square", f, length, pulse=pulse, vibrato=(5.5, 0.12), vibrato_delay=0.18)
    s.lowpass_in_place(sig, cutoff)
    return tuple(s.apply(sig, s.adsr(length, 0.006, 0.12, 0.55, 0.07)))


@functools.lru_cache(maxsize=None)
def lead_flute(note, length):
    # Triangle with a quiet octave above: soft and round for the menus.
    f = s.hz(note)
    body = s.osc("triangle", f, length, vibrato=(5.0, 0.15), vibrato_delay=0.2)
    air = s.osc("sine", 2.0 * f, length)
    sig = [b + 0.18 * a for b, a in zip(body, air)]
    return tuple(s.apply(sig, s.adsr(length, 0.02, 0.2, 0.7, 0.09)))


@functools.lru_cache(maxsize=None)
def mallet(note, length):
    # FM with a 4:1 modulator whose index dies fast: a wooden strike, then a sine.
    f = s.hz(note)
    sig = s.fm(f, length, ratio=4.0, index=2.2, index_decay=30.0)
    env = s.decay_env(length, 0.002, 0.16)
    return tuple(s.fade_edges(s.apply(sig, env), 0.001, 0.01))


@functools.lru_cache(maxsize=None)
def bass_pluck(note, length, seed, brightness=0.35):
    sig = s.pluck(s.hz(note), length, s.Rng(seed), brightness=brightness, damping=0.994)
    return tuple(s.apply(sig, s.adsr(length, 0.003, 0.25, 0.7, 0.05)))


@functools.lru_cache(maxsize=None)
def pad(notes, length, cutoff=900.0):
    # Two slightly detuned saws per note, darkened: a held string bed.
    total = [0.0] * length
    for n in notes:
        f = s.hz(n)
        for detune in (0.997, 1.003):
            for i, v in enumerate(s.osc("saw", f * detune, length)):
                total[i] += v
    s.lowpass_in_place(total, cutoff)
    s.lowpass_in_place(total, cutoff * 1.5)
    scale = 1.0 / (2 * len(notes))
    env = s.adsr(length, 0.25, 0.4, 0.85, 0.3)
    return tuple(v * scale * e for v, e in zip(total, env))


@functools.lru_cache(maxsize=None)
def kick(variant=0):
    n = s.seconds(0.28)
    body = s.osc("sine", s.exp_sweep(170.0, 50.0, 0.09), n)
    body = s.apply(body, s.decay_env(n, 0.001, 0.09))
    # A short bright tick on top: the part of a kick a phone speaker can play.
    tick = s.noise(s.seconds(0.006), s.Rng(11 + variant))
    s.highpass_in_place(tick, 2000.0)
    s.mix_into(body, s.apply(tick, s.decay_env(len(tick), 0.0005, 0.002)), 0, 0.5)
    return tuple(s.fade_edges(body, 0.0005, 0.03))


@functools.lru_cache(maxsize=None)
def snare(variant=0):
    n = s.seconds(0.22)
    hiss = s.bandpass(s.noise(n, s.Rng(101 + variant)), 2200.0, 0.7)
    hiss = s.apply(hiss, s.decay_env(n, 0.001, 0.06))
    tone = s.apply(s.osc("triangle", s.exp_sweep(240.0, 180.0, 0.03), n), s.decay_env(n, 0.001, 0.04))
    return tuple(s.fade_edges([1.6 * h + 0.6 * t for h, t in zip(hiss, tone)], 0.0005, 0.03))


@functools.lru_cache(maxsize=None)
def hat(variant=0, open_=False):
    n = s.seconds(0.2 if open_ else 0.06)
    sig = s.highpass_in_place(s.noise(n, s.Rng(201 + variant)), 6500.0)
    sig = s.apply(sig, s.decay_env(n, 0.0005, 0.06 if open_ else 0.014))
    return tuple(s.fade_edges(sig, 0.0005, 0.01))


@functools.lru_cache(maxsize=None)
def shaker(variant=0):
    n = s.seconds(0.09)
    sig = s.bandpass(s.noise(n, s.Rng(301 + variant)), 5000.0, 1.2)
    # Swells in over 12 ms: a shake, not a tick.
    swell = s.seconds(0.012)
    env = [min(1.0, i / swell) * d for i, d in enumerate(s.decay_env(n, 0.0, 0.025))]
    return tuple(s.fade_edges(s.apply(sig, env), 0.0005, 0.01))


@functools.lru_cache(maxsize=None)
def rim(variant=0):
    n = s.seconds(0.07)
    sig = s.bandpass(s.noise(n, s.Rng(401 + variant)), 1700.0, 3.0)
    click = s.osc("sine", 820.0, n)
    sig = [2.5 * a + 0.5 * b for a, b in zip(sig, click)]
    return tuple(s.fade_edges(s.apply(sig, s.decay_env(n, 0.0005, 0.012)), 0.0005, 0.01))


@functools.lru_cache(maxsize=None)
def tom(note):
    n = s.seconds(0.3)
    f = s.hz(note)
    sig = s.osc("sine", s.exp_sweep(f * 1.6, f, 0.05), n)
    return tuple(s.fade_edges(s.apply(sig, s.decay_env(n, 0.001, 0.11)), 0.0005, 0.03))


DRUMS = {"kick": kick, "snare": snare, "hat": hat, "open": lambda v: hat(v, True),
         "shaker": shaker, "rim": rim}
ACCENT = {"X": 1.0, "x": 0.75, "o": 0.45, "-": 0.25}


# ---------------------------------------------------------------- the sequencer

class Loop:
    """A loop buffer on a tempo grid; every part is mixed with wrap-around."""

    def __init__(self, bpm, bars, seed):
        beat = 60.0 * RATE / bpm
        self.step = int(round(beat / 4))
        assert self.step * 4 * bpm == 60 * RATE, "a 16th must be a whole number of samples"
        self.bars = bars
        self.length = self.step * STEPS_PER_BAR * bars
        self.buffer = s.silence(self.length)
        self.rng = s.Rng(seed)

    def at(self, bar, step):
        return (bar * STEPS_PER_BAR + step) * self.step

    def humanise(self, velocity):
        return velocity * (0.92 + 0.08 * self.rng.bipolar())

    def add(self, signal, bar, step, gain):
        s.mix_into(self.buffer, signal, self.at(bar, step), gain, wrap=True)

    def melody(self, bars, voice, gain, echo=None, legato=0.9):
        """bars: one parse_bar text per bar; echo: (delay in steps, [tap gains])."""
        for b, text in enumerate(bars):
            for step, steps, note in parse_bar(text):
                if note is None:
                    continue
                sig = voice(note, int(steps * self.step * legato))
                g = self.humanise(gain)
                self.add(sig, b, step, g)
                if echo:
                    delay, taps = echo
                    for k, tap in enumerate(taps, 1):
                        self.add(sig, b, step + k * delay, g * tap)

    def bass(self, chords, pattern, gain, seed=1, brightness=0.35):
        """pattern: (step, steps, semitones above the root) for every bar."""
        for b, name in enumerate(chords):
            root = bass_root(name)
            for i, (step, steps, interval) in enumerate(pattern(b) if callable(pattern) else pattern):
                # A few excitation seeds, so repeated notes are not identical copies.
                sig = bass_pluck(root + interval, int(steps * self.step * 0.95), seed + (b + i) % 3, brightness)
                self.add(sig, b, step, self.humanise(gain))

    def arpeggio(self, chords, order, steps, voice, gain, low):
        """order: indices into the chord tones (may run past the top: next octave)."""
        for b, name in enumerate(chords):
            tones = chord_tones(name, low)
            for i, idx in enumerate(order):
                note = tones[idx % len(tones)] + 12 * (idx // len(tones))
                self.add(voice(note, int(steps * self.step)), b, i * steps, self.humanise(gain))

    def chords_held(self, chords, gain, low, cutoff=900.0):
        for b, name in enumerate(chords):
            tones = tuple(chord_tones(name, low))
            self.add(pad(tones, self.step * STEPS_PER_BAR, cutoff), b, 0, gain)

    def drums(self, patterns, gains):
        """patterns: instrument -> function(bar) -> 16-character string of
        accents ('X' loud, 'x', 'o', '-' soft, '.' none)."""
        for name, pattern in patterns.items():
            for b in range(self.bars):
                for step, ch in enumerate(pattern(b)):
                    if ch == ".":
                        continue
                    if name.startswith("tom:"):
                        sig = tom(name[4:])
                    else:
                        sig = DRUMS[name]((b * 16 + step) % 4)
                    self.add(sig, b, step, self.humanise(gains[name] * ACCENT[ch]))

    def finish(self, rms_db, peak_db):
        """Removes DC, levels the loop, and starts it on a zero crossing just
        before the downbeat, so the first and last samples are both near zero
        while the loop stays exactly as long and as continuous as composed."""
        mean = sum(self.buffer) / self.length
        sig = [v - mean for v in self.buffer]
        sig = s.normalise(sig, rms_db, peak_db)
        search = s.seconds(0.003)
        best, best_cost = 0, abs(sig[0]) + abs(sig[-1])
        for k in range(-search, 1):
            a, b = sig[k - 1], sig[k]
            if (a <= 0.0 <= b) or (b <= 0.0 <= a):
                cost = abs(a) + abs(b)
                if cost < best_cost:
                    best, best_cost = k, cost
        return sig[best:] + sig[:best] if best else sig


def every(*pairs, default):
    """Pattern per bar: every(({7, 15}, fill), default=groove) plays the fill
    in bars 7 and 15 (counted from 0) and the groove everywhere else."""
    def choose(bar):
        for bars, text in pairs:
            if bar in bars:
                return text
        return default
    return choose


# ---------------------------------------------------------------- the tracks

def menu():
    """Playful C major at 105 bpm: flute lead, mallet arpeggios, pluck bass, soft shaker."""
    loop = Loop(bpm=105, bars=16, seed=7)
    chords = ["C", "Am", "F", "G", "C", "Am", "F", "G",
              "F", "G", "Em", "Am", "F", "G", "C", "G"]
    tune = [
        "E5:4 G5:2 E5:2 C5:4 D5:2 E5:2",
        "C5:4 A4:4 .:2 C5:2 E5:2 D5:2",
        "C5:4 F5:2 A5:2 G5:4 F5:2 E5:2",
        "D5:6 B4:2 G4:4 .:4",
        "E5:4 G5:2 E5:2 C6:4 B5:2 A5:2",
        "A5:4 E5:4 .:2 C5:2 D5:2 E5:2",
        "F5:4 A5:2 F5:2 E5:2 D5:2 C5:2 A4:2",
        "B4:4 D5:4 G5:6 .:2",
        "A5:2 G5:2 F5:2 A5:2 C6:4 A5:4",
        "B5:2 A5:2 G5:2 B5:2 D6:4 B5:4",
        "G5:4 E5:2 G5:2 B5:4 G5:4",
        "A5:6 E5:2 C5:4 .:4",
        "F5:2 E5:2 F5:2 A5:2 G5:4 F5:4",
        "D5:2 E5:2 F5:2 G5:2 B5:4 D6:4",
        "C6:6 G5:2 E5:4 C5:4",
        "D5:4 .:4 B4:2 C5:2 D5:4",
    ]
    loop.melody(tune, lead_flute, gain=0.45, echo=(3, [0.22, 0.08]))
    loop.arpeggio(chords, [0, 1, 2, 3, 2, 1, 0, 1], 2, mallet, gain=0.3, low=60)
    loop.bass(chords, [(0, 3, 0), (4, 2, 7), (8, 3, 12), (12, 2, 7)], gain=0.7)
    loop.drums({
        "kick": every(default="o.......-......."),
        "rim": every(({7, 15}, "....o.......o.o-"), default="....o.......o..."),
        "shaker": every(default="-.o.-.o.-.o.-.oo"),
    }, {"kick": 0.7, "rim": 0.35, "shaker": 0.2})
    return loop


def battle():
    """Upbeat E minor at 126 bpm: square lead, driving octave bass, four-on-the-floor."""
    loop = Loop(bpm=126, bars=16, seed=21)
    chords = ["Em", "C", "G", "D", "Em", "C", "G", "D",
              "C", "D", "Bm", "Em", "C", "D", "B7", "B7"]
    tune = [
        "E5:3 E5:1 G5:2 B5:2 A5:4 G5:2 F#5:2",
        "E5:4 G5:2 E5:2 C5:6 .:2",
        "D5:3 D5:1 G5:2 B5:2 D6:4 B5:2 G5:2",
        "A5:6 F#5:2 D5:4 .:4",
        "E5:3 E5:1 G5:2 B5:2 E6:4 D6:2 B5:2",
        "C6:4 B5:2 G5:2 E5:6 .:2",
        "D5:2 G5:2 B5:2 D6:2 C6:2 B5:2 A5:2 G5:2",
        "F#5:4 A5:4 D6:6 .:2",
        "E6:4 D6:2 C6:2 G5:4 E5:4",
        "F#5:4 E5:2 D5:2 A5:4 F#5:4",
        "B5:4 A5:2 F#5:2 D5:4 F#5:4",
        "G5:6 F#5:2 E5:4 .:4",
        "G5:2 A5:2 B5:2 C6:2 E6:4 C6:4",
        "D6:2 C6:2 A5:2 F#5:2 A5:4 D6:4",
        "D#6:6 B5:2 F#5:4 A5:4",
        "B5:2 A5:2 F#5:2 D#5:2 F#5:2 .:2 B4:2 D#5:2",
    ]
    loop.melody(tune, functools.partial(lead_square, pulse=0.5, cutoff=2800.0), gain=0.4,
                echo=(3, [0.25, 0.1]), legato=0.85)
    # A quiet 16th arpeggio under the tune keeps the energy up.
    loop.arpeggio(chords, [0, 1, 2, 1] * 4, 1,
                  functools.partial(lead_square, pulse=0.25, cutoff=1600.0), gain=0.13, low=57)
    loop.bass(chords, [(i * 2, 2, 12 * (i % 2)) for i in range(8)], gain=0.55, brightness=0.5)
    fills = {7, 15}
    loop.drums({
        "kick": every(default="x...x...x...x..."),
        "snare": every((fills, "....x.......xxXX"), default="....x.......x..."),
        "hat": every(default="-.x.-.x.-.x.-.x-"),
        "open": every((fills, "................"), default="..............o."),
    }, {"kick": 0.75, "snare": 0.45, "hat": 0.22, "open": 0.12})
    return loop


def battle_tense():
    """Tense D minor at 147 bpm: galloping bass, dark pad, staccato lead, ticking hats."""
    loop = Loop(bpm=147, bars=16, seed=35)
    chords = ["Dm", "Bb", "Gm", "A", "Dm", "Bb", "Gm", "A7",
              "Bb", "C", "Dm", "Dm", "Gm", "Bb", "A", "A7"]
    tune = [
        "D5:2 .:1 D5:1 F5:2 .:1 E5:1 D5:2 A4:2 .:4",
        "D5:2 .:1 D5:1 F5:2 .:1 G5:1 F5:2 D5:2 .:4",
        "G5:2 .:1 G5:1 Bb5:2 .:1 A5:1 G5:2 D5:2 .:4",
        "C#5:4 E5:4 A5:6 .:2",
        "A5:2 .:1 A5:1 F5:2 .:1 A5:1 D6:2 A5:2 .:4",
        "Bb5:2 .:1 Bb5:1 F5:2 .:1 Bb5:1 D6:2 Bb5:2 .:4",
        "G5:2 A5:2 Bb5:2 D6:2 C6:2 Bb5:2 A5:2 G5:2",
        "A5:4 G5:2 E5:2 C#5:6 .:2",
        "F5:6 D5:2 Bb4:4 D5:4",
        "G5:6 E5:2 C5:4 E5:4",
        "A5:4 F5:2 D5:2 A5:2 Bb5:2 A5:2 F5:2",
        "D6:8 .:4 C6:2 A5:2",
        "Bb5:4 A5:2 G5:2 D5:4 G5:4",
        "F5:4 D5:2 F5:2 Bb5:4 D6:4",
        "C#6:4 A5:2 E5:2 C#5:4 E5:4",
        "A5:2 G5:2 F5:2 E5:2 C#5:2 E5:2 G5:2 C#5:2",
    ]
    loop.melody(tune, functools.partial(lead_square, pulse=0.3, cutoff=2400.0), gain=0.38,
                echo=(3, [0.2, 0.08]), legato=0.7)
    loop.chords_held(chords, gain=0.4, low=50, cutoff=800.0)
    gallop = [(0, 2, 0), (2, 1, 0), (3, 1, 0), (4, 2, 0), (6, 1, 0), (7, 1, 0),
              (8, 2, 0), (10, 1, 0), (11, 1, 0), (12, 2, 0), (14, 1, 7), (15, 1, 12)]
    loop.bass(chords, gallop, gain=0.5, seed=5, brightness=0.45)
    fills = {7, 15}
    loop.drums({
        "kick": every(default="x.....x...x....."),
        "snare": every((fills, "....x.......x..."), default="....x.......x..."),
        "hat": every(default="x-o-x-o-x-o-x-o-"),
        "tom:A3": every((fills, "............x..."), default="................"),
        "tom:F3": every((fills, ".............x.."), default="................"),
        "tom:D3": every((fills, "..............xx"), default="................"),
    }, {"kick": 0.9, "snare": 0.4, "hat": 0.16, "tom:A3": 0.45, "tom:F3": 0.45, "tom:D3": 0.45})
    return loop

