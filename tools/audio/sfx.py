"""The sound effects, one function per clip.

Every function returns raw samples; generate.py levels them all to the same
loudness and puts the short fades on both ends, so each design here only has
to get the shape and colour right.
"""

import math

import synth as s
from synth import RATE


def _tone(wave_name, freq, dur, attack, tail, pulse=0.5, vibrato=(0.0, 0.0), cutoff=None):
    """A held note: attack and release in seconds, released at the end of dur."""
    n = s.seconds(dur)
    sig = s.osc(wave_name, freq, n, pulse=pulse, vibrato=vibrato, vibrato_delay=0.08)
    if cutoff:
        s.lowpass_in_place(sig, cutoff)
    return s.apply(sig, s.adsr(n, attack, 0.08, 0.7, tail))


def _bell(freq, dur, decay=0.25, brightness=1.0):
    """Struck metal: a few partials, the higher ones dying sooner."""
    n = s.seconds(dur)
    out = [0.0] * n
    for ratio, amp, life in ((1.0, 1.0, 1.0), (2.0, 0.45 * brightness, 0.6),
                             (3.0, 0.2 * brightness, 0.4), (4.16, 0.22 * brightness, 0.25)):
        f = freq * ratio
        if f > 0.45 * RATE:
            continue  # above what the file can hold: it would fold back as a false note
        tc = decay * life * RATE
        w = 2.0 * math.pi * f / RATE
        for i in range(n):
            out[i] += amp * math.sin(w * i) * math.exp(-i / tc)
    a = s.seconds(0.002)
    for i in range(a):
        out[i] *= i / a
    return out


def _noise_burst(dur, seed, centre, q, decay, attack=0.001):
    n = s.seconds(dur)
    sig = s.bandpass(s.noise(n, s.Rng(seed)), centre, q)
    return s.apply(sig, s.decay_env(n, attack, decay))


def _brass(freq, dur, attack=0.03, tail=0.12, vibrato=(5.5, 0.15)):
    # Saw through a filter that opens as the note swells: a cheap horn.
    n = s.seconds(dur)
    sig = s.osc("saw", freq, n, vibrato=vibrato, vibrato_delay=0.15)
    base = freq(0.0) if callable(freq) else freq
    open_at = min(dur, 0.08)
    opening = lambda t: base * (1.5 + 4.0 * min(1.0, t / open_at))  # noqa: E731
    s.lowpass_in_place(sig, opening)
    s.lowpass_in_place(sig, opening)  # twice: a steeper slope, a rounder horn
    return s.apply(sig, s.adsr(n, attack, 0.15, 0.75, tail))


def _at(length, *parts):
    """Mixes (start seconds, signal, gain) parts into a clip of length seconds."""
    out = s.silence(s.seconds(length))
    for start, sig, gain in parts:
        s.mix_into(out, sig, s.seconds(start), gain)
    return out


# ---------------------------------------------------------------- combat

def hero_hit(variant):
    # A pitched thump for weight and a band of noise for the crunch; the
    # variants move both, so rapid hits do not sound like one sample repeating.
    f0, band, seed = ((240.0, 1800.0, 1), (190.0, 1200.0, 2), (310.0, 2600.0, 3))[variant]
    n = s.seconds(0.2)
    thump = s.osc("triangle", s.exp_sweep(f0, f0 * 0.45, 0.09), n)
    thump = s.apply(thump, s.decay_env(n, 0.001, 0.05))
    crunch = _noise_burst(0.2, 50 + seed, band, 1.1, 0.028)
    return _at(0.2, (0.0, thump, 1.0), (0.0, crunch, 1.4))


def hero_die(variant):
    if variant == 0:
        # Deflating: a wobbling square falling two and a half octaves.
        n = s.seconds(0.7)
        body = s.osc("square", s.exp_sweep(520.0, 95.0, 0.6), n, pulse=0.3, vibrato=(11.0, 0.6))
        s.lowpass_in_place(body, 2400.0)
        body = s.apply(body, s.adsr(n, 0.005, 0.3, 0.6, 0.15))
        puff = _noise_burst(0.15, 61, 2500.0, 0.9, 0.04)
        return _at(0.7, (0.0, body, 0.8), (0.0, puff, 1.0))
    if variant == 1:
        # A pop, then three sinking notes, the last one bending down.
        pop = _noise_burst(0.05, 62, 3200.0, 1.5, 0.012)
        notes = [(0.04, "E5", 0.12), (0.16, "D#5", 0.12)]
        parts = [(0.0, pop, 1.2)]
        for start, name, dur in notes:
            parts.append((start, _tone("triangle", s.hz(name), dur, 0.004, 0.03), 0.8))
        last = _tone("triangle", s.exp_sweep(s.hz("D5"), s.hz("A4"), 0.35), 0.4, 0.004, 0.2, vibrato=(7.0, 0.3))
        parts.append((0.28, last, 0.8))
        return _at(0.7, *parts)
    # A dusty poof: noise whose band sweeps down, over a low falling thud.
    n = s.seconds(0.6)
    dust = s.bandpass(s.noise(n, s.Rng(63)), s.exp_sweep(3000.0, 300.0, 0.45), 1.2)
    dust = s.apply(dust, s.adsr(n, 0.01, 0.2, 0.5, 0.3))
    thud = s.osc("sine", s.exp_sweep(300.0, 60.0, 0.3), n)
    thud = s.apply(thud, s.decay_env(n, 0.002, 0.12))
    return _at(0.6, (0.0, dust, 1.6), (0.0, thud, 0.8))


# ---------------------------------------------------------------- pickups and shop

def sugar_collection(variant):
    # Two bright bell notes a fifth or fourth apart, close together: a sweet "ting-ting".
    first, second, sparkle = (("E6", "B6", "E7"), ("G6", "D7", "G7"), ("C6", "G6", "C7"))[variant]
    return _at(0.6,
               (0.0, _bell(s.hz(first), 0.5, 0.18), 0.6),
               (0.07, _bell(s.hz(second), 0.53, 0.22), 0.7),
               (0.12, _bell(s.hz(sparkle), 0.4, 0.1, brightness=0.3), 0.25))



def enemy_killed():
    # The hero's reward for the last hit: a snap of noise and two quick rising
    # square notes into a ringing octave, brighter and shorter than the death
    # sound that plays with it.
    snap = _noise_burst(0.05, 131, 3500.0, 1.6, 0.01)
    lo = _tone("square", s.hz("A5"), 0.06, 0.002, 0.015, pulse=0.35, cutoff=6000.0)
    hi = _tone("square", s.hz("E6"), 0.06, 0.002, 0.015, pulse=0.35, cutoff=6000.0)
    ring = _bell(s.hz("A6"), 0.3, 0.09, brightness=0.5)
    return _at(0.36, (0.0, snap, 0.7), (0.0, lo, 0.4), (0.06, hi, 0.4), (0.12, ring, 0.5))


def sugar_lost():
    # The sugar an enemy takes: the collection's bells turned dull and low,
    # falling a minor third, over a soft thud, so it reads as the other side's.
    thud = s.osc("sine", s.exp_sweep(220.0, 90.0, 0.15), s.seconds(0.3))
    thud = s.apply(thud, s.decay_env(s.seconds(0.3), 0.002, 0.07))
    return _at(0.6,
               (0.0, thud, 0.7),
               (0.0, _bell(s.hz("E4"), 0.45, 0.16, brightness=0.35), 0.7),
               (0.1, _bell(s.hz("C#4"), 0.48, 0.2, brightness=0.3), 0.8))

def buy_hero():
    # The coin: a short note jumping up a fourth into a ringing one, with the clack of the coin.
    clack = _noise_burst(0.04, 71, 4000.0, 2.0, 0.008)
    lo = _tone("square", s.hz("B5"), 0.07, 0.002, 0.01, pulse=0.5, cutoff=5000.0)
    hi = s.apply(s.osc("square", s.hz("E6"), s.seconds(0.42)), s.decay_env(s.seconds(0.42), 0.002, 0.13))
    s.lowpass_in_place(hi, 5000.0)
    shimmer = _bell(s.hz("E7"), 0.35, 0.12, brightness=0.4)
    return _at(0.52, (0.0, clack, 0.5), (0.0, lo, 0.45), (0.07, hi, 0.45), (0.08, shimmer, 0.25))


def upgrade_hero():
    # A rising arpeggio of bells over a climbing sine and a sparkle of high noise.
    steps = ["C6", "E6", "G6", "C7", "E7", "G7"]
    parts = [(0.06 * i, _bell(s.hz(n), 0.45, 0.16, brightness=0.7), 0.5) for i, n in enumerate(steps)]
    n = s.seconds(0.6)
    rise = s.apply(s.osc("sine", s.exp_sweep(400.0, 1600.0, 0.55), n), s.adsr(n, 0.05, 0.3, 0.8, 0.2))
    air = s.highpass_in_place(s.noise(s.seconds(0.7), s.Rng(81)), 7000.0)
    trem = [0.5 + 0.5 * math.sin(2 * math.pi * 18.0 * i / RATE) for i in range(len(air))]
    air = s.apply(s.apply(air, trem), s.adsr(len(air), 0.2, 0.2, 0.8, 0.4))
    parts += [(0.0, rise, 0.18), (0.1, air, 0.18)]
    return _at(0.95, *parts)


def pick_card():
    # A card flicked off the deck: a quick rising swish and a paper snap.
    n = s.seconds(0.13)
    swish = s.bandpass(s.noise(n, s.Rng(91)), s.exp_sweep(1500.0, 3600.0, 0.12), 1.5)
    rise_fall = [math.sin(math.pi * i / n) ** 2 for i in range(n)]
    swish = s.apply(swish, rise_fall)
    snap = _noise_burst(0.05, 92, 2500.0, 2.5, 0.006)
    return _at(0.2, (0.0, swish, 1.0), (0.12, snap, 0.9))


# ---------------------------------------------------------------- match flow

def rush_time():
    # Hurry up: a two-tone alarm over a ticking woodblock, eight notes in a second.
    parts = []
    for i in range(8):
        start = 0.13 * i
        f = s.hz("A5") if i % 2 == 0 else s.hz("E5")
        parts.append((start, _tone("square", f, 0.1, 0.003, 0.02, pulse=0.5, cutoff=3000.0), 0.35))
        tick = _bell(1800.0 if i % 2 == 0 else 1400.0, 0.04, 0.008, brightness=0.2)
        parts.append((start, tick, 0.6))
    return _at(1.1, *parts)


def win():
    # A short fanfare: a quick pickup into a held major chord, with a cymbal swell.
    parts = []
    for i, name in enumerate(("G4", "C5", "E5")):
        parts.append((0.1 * i, _brass(s.hz(name), 0.1, attack=0.01, tail=0.03), 0.35))
    parts.append((0.3, _brass(s.hz("G5"), 0.28, attack=0.01, tail=0.05), 0.35))
    for name in ("C5", "E5", "G5", "C6"):
        parts.append((0.6, _brass(s.hz(name), 1.1, attack=0.03, tail=0.5), 0.2))
    n = s.seconds(1.2)
    cymbal = s.highpass_in_place(s.noise(n, s.Rng(101)), 5000.0)
    cymbal = s.apply(cymbal, s.decay_env(n, 0.004, 0.35))
    parts.append((0.6, cymbal, 0.2))
    return _at(1.8, *parts)


def lose():
    # The sad trombone: four falling half steps, the last one long and wobbling down.
    parts = []
    for i, name in enumerate(("G4", "F#4", "F4")):
        parts.append((0.3 * i, _brass(s.hz(name), 0.28, attack=0.03, tail=0.06, vibrato=(5.0, 0.1)), 0.4))
    last = _brass(s.exp_sweep(s.hz("E4"), s.hz("D4"), 0.9), 0.9, attack=0.03, tail=0.45, vibrato=(4.5, 0.45))
    parts.append((0.9, last, 0.4))
    return _at(1.85, *parts)


def start_battle():
    # A riser sweeping up into a drum hit and a bright brass stab.
    n = s.seconds(0.4)
    riser = s.bandpass(s.noise(n, s.Rng(111)), s.exp_sweep(500.0, 3500.0, 0.4), 1.5)
    riser = s.apply(riser, [(i / n) ** 2 for i in range(n)])
    m = s.seconds(0.5)
    drum = s.apply(s.osc("sine", s.exp_sweep(180.0, 55.0, 0.1), m), s.decay_env(m, 0.001, 0.12))
    crack = _noise_burst(0.2, 112, 2000.0, 0.8, 0.05)
    parts = [(0.0, riser, 1.4), (0.4, drum, 0.8), (0.4, crack, 0.9)]
    for name in ("C4", "G4", "C5", "E5"):
        parts.append((0.4, _brass(s.hz(name), 0.55, attack=0.008, tail=0.3, vibrato=(0.0, 0.0)), 0.25))
    return _at(1.2, *parts)


# ---------------------------------------------------------------- interface

def pause_click():
    # Two quick blips going down: things come to rest.
    a = _tone("triangle", s.hz("A5"), 0.05, 0.002, 0.02)
    b = _tone("triangle", s.hz("E5"), 0.07, 0.002, 0.04)
    return _at(0.14, (0.0, a, 0.9), (0.06, b, 0.9))


def resume_click():
    # The same blips going up: things start again.
    a = _tone("triangle", s.hz("E5"), 0.05, 0.002, 0.02)
    b = _tone("triangle", s.hz("A5"), 0.07, 0.002, 0.04)
    return _at(0.14, (0.0, a, 0.9), (0.06, b, 0.9))


def default_button_click():
    # A short neutral tick: a bright blip on a small wooden body.
    n = s.seconds(0.06)
    top = s.apply(s.osc("sine", 1500.0, n), s.decay_env(n, 0.001, 0.01))
    body = s.apply(s.osc("sine", s.exp_sweep(700.0, 500.0, 0.03), n), s.decay_env(n, 0.001, 0.018))
    return _at(0.06, (0.0, top, 0.6), (0.0, body, 0.8))


def select_hero():
    # A friendly upward "bloop": the hero answers.
    n = s.seconds(0.14)
    sweep = s.exp_sweep(s.hz("C5"), s.hz("G5"), 0.08)
    body = s.osc("triangle", sweep, n)
    sheen = s.osc("sine", lambda t: 2.0 * sweep(t), n)
    sig = [b + 0.3 * h for b, h in zip(body, sheen)]
    return s.apply(sig, s.adsr(n, 0.004, 0.05, 0.7, 0.05))


def move_hero():
    # A soft whoosh with a low blip under it: "on my way".
    n = s.seconds(0.2)
    whoosh = s.bandpass(s.noise(n, s.Rng(121)), lambda t: 800.0 + 1400.0 * math.sin(math.pi * t / 0.2), 1.0)
    whoosh = s.apply(whoosh, [math.sin(math.pi * i / n) ** 2 for i in range(n)])
    blip = _tone("triangle", s.exp_sweep(s.hz("G4"), s.hz("D5"), 0.06), 0.09, 0.003, 0.04)
    return _at(0.2, (0.0, whoosh, 1.2), (0.0, blip, 0.6))


# Every clip: file name (without .wav), the Sound it is listed under, what it is, its maker.
EFFECTS = [
    ("hero_hit_1", "HeroHit", "hit: thump with a mid crunch", lambda: hero_hit(0)),
    ("hero_hit_2", "HeroHit", "hit: lower, duller thump", lambda: hero_hit(1)),
    ("hero_hit_3", "HeroHit", "hit: higher, sharper thump", lambda: hero_hit(2)),
    ("hero_die_1", "HeroDie", "death: wobbly square deflating down 2.5 octaves", lambda: hero_die(0)),
    ("hero_die_2", "HeroDie", "death: a pop, then three sinking notes bending down", lambda: hero_die(1)),
    ("hero_die_3", "HeroDie", "death: dusty poof, noise sweeping down over a low thud", lambda: hero_die(2)),
    ("sugar_collection_1", "SugarCollection", "bright two-bell chime, E6 to B6", lambda: sugar_collection(0)),
    ("sugar_collection_2", "SugarCollection", "bright two-bell chime, G6 to D7", lambda: sugar_collection(1)),
    ("sugar_collection_3", "SugarCollection", "bright two-bell chime, C6 to G6", lambda: sugar_collection(2)),
    ("sugar_lost", "SugarLost", "sugar an enemy took: two dull low bells falling, over a thud", sugar_lost),
    ("enemy_killed", "EnemyKilled", "a hero's kill: a snap, two rising notes and a ringing octave", enemy_killed),
    ("rush_time", "RushTime", "two-tone alarm over a ticking woodblock", rush_time),
    ("pause_click", "PauseClick", "two blips going down", pause_click),
    ("resume_click", "ResumeClick", "two blips going up", resume_click),
    ("win", "Win", "short brass fanfare into a held C major chord", win),
    ("lose", "Lose", "sad trombone: falling half steps, the last one wobbling down", lose),
    ("buy_hero", "BuyHero", "coin: B5 jumping to a ringing E6", buy_hero),
    ("upgrade_hero", "UpgradeHero", "rising bell arpeggio with a sparkle", upgrade_hero),
    ("start_battle", "StartBattle", "riser into a drum hit and a brass stab", start_battle),
    ("pick_card", "PickCard", "card flick: a rising swish and a paper snap", pick_card),
    ("default_button_click", "DefaultButtonClick", "short neutral tick", default_button_click),
    ("select_hero", "SelectHero", "friendly upward bloop", select_hero),
    ("move_hero", "MoveHero", "soft whoosh over a low rising blip", move_hero),
]
