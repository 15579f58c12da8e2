"""Small synthesis kit for the game's music and sound effects.

Everything is plain Python floats in -1..1 at RATE samples per second, mono.
Nothing here reads the clock or the system random source: the same code gives
the same samples, so the committed audio can be rebuilt byte for byte.
"""

import math
import struct
import wave

RATE = 44100  # Hz: the rate the game opens its mixer at, so no clip is resampled on load
TWO_PI = 2.0 * math.pi


class Rng:
    """xorshift32: our own generator, so noise never depends on Python's random module."""

    def __init__(self, seed):
        self.state = (seed * 2654435761 + 1) & 0xFFFFFFFF or 1

    def next_u32(self):
        x = self.state
        x ^= (x << 13) & 0xFFFFFFFF
        x ^= x >> 17
        x ^= (x << 5) & 0xFFFFFFFF
        self.state = x
        return x

    def bipolar(self):
        """Uniform in [-1, 1)."""
        return self.next_u32() / 2147483648.0 - 1.0


# ---------------------------------------------------------------- pitch

_NOTE_INDEX = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}


def midi(name):
    """'C4' -> 60, 'F#3' -> 54, 'Bb2' -> 46."""
    letter, rest = name[0].upper(), name[1:]
    semis = _NOTE_INDEX[letter]
    while rest and rest[0] in "#b":
        semis += 1 if rest[0] == "#" else -1
        rest = rest[1:]
    return semis + 12 * (int(rest) + 1)


def hz(note):
    """A note name or MIDI number to Hz (A4 = 440)."""
    m = midi(note) if isinstance(note, str) else note
    return 440.0 * 2.0 ** ((m - 69) / 12.0)


def seconds(n):
    return int(round(n * RATE))


# ---------------------------------------------------------------- oscillators

def _polyblep(t, dt):
    # Smooths the jump of a naive square so high notes do not fold back as hiss.
    if t < dt:
        t /= dt
        return t + t - t * t - 1.0
    if t > 1.0 - dt:
        t = (t - 1.0) / dt
        return t * t + t + t + 1.0
    return 0.0


def _polyblamp(t, dt):
    # The same idea for a corner (a jump in slope): keeps triangles clean.
    if t < dt:
        t = t / dt - 1.0
        return -t * t * t / 3.0
    if t > 1.0 - dt:
        t = (t - 1.0) / dt + 1.0
        return t * t * t / 3.0
    return 0.0


def osc(wave_name, freq, length, pulse=0.5, vibrato=(0.0, 0.0), vibrato_delay=0.0):
    """length samples of a waveform.

    freq is Hz or a function of time in seconds (for sweeps). vibrato is
    (rate Hz, depth in semitones); it fades in after vibrato_delay seconds.
    """
    sweep = callable(freq)
    vib_rate, vib_depth = vibrato
    out = [0.0] * length
    t = 0.0
    sin = math.sin
    for i in range(length):
        time = i / RATE
        f = freq(time) if sweep else freq
        if vib_depth:
            ramp = min(1.0, max(0.0, (time - vibrato_delay) / 0.15))
            f *= 2.0 ** (vib_depth * ramp * sin(TWO_PI * vib_rate * time) / 12.0)
        dt = f / RATE
        if wave_name == "sine":
            v = sin(TWO_PI * t)
        elif wave_name == "triangle":
            v = 4.0 * abs(t - 0.5) - 1.0
            v -= 4.0 * dt * (_polyblamp(t, dt) - _polyblamp((t + 0.5) % 1.0, dt))
        elif wave_name == "square":
            v = 1.0 if t < pulse else -1.0
            v += _polyblep(t, dt)
            v -= _polyblep((t - pulse) % 1.0, dt)
        elif wave_name == "saw":
            v = 2.0 * t - 1.0 - _polyblep(t, dt)
        else:
            raise ValueError("unknown waveform " + wave_name)
        out[i] = v
        t += dt
        t -= int(t)
    return out


def fm(freq, length, ratio, index, index_decay=0.0):
    """Two-operator FM: bells and mallets. index_decay is per second (exponential)."""
    out = [0.0] * length
    sin = math.sin
    fmod = freq * ratio
    for i in range(length):
        time = i / RATE
        idx = index * math.exp(-index_decay * time)
        out[i] = sin(TWO_PI * freq * time + idx * sin(TWO_PI * fmod * time))
    return out


def noise(length, rng):
    return [rng.bipolar() for _ in range(length)]


def pluck(freq, length, rng, brightness=0.5, damping=0.996):
    """Karplus-Strong string: a burst of noise circulating in a tuned delay line.

    brightness 0..1 colours the burst (low = rounder bass); damping is the loss
    per trip around the loop (closer to 1 rings longer).
    """
    period = RATE / freq - 0.5  # the averaging filter adds half a sample
    n = int(period - 0.1)
    frac = period - n  # the all-pass makes up the fraction, keeping low notes in tune
    c = (1.0 - frac) / (1.0 + frac)
    burst = noise(n, rng)
    lowpass_in_place(burst, 200.0 + 6000.0 * brightness)
    mean = sum(burst) / n
    burst = [b - mean for b in burst]
    peak = max(abs(b) for b in burst) or 1.0
    buf = [b / peak for b in burst]
    out = [0.0] * length
    idx = 0
    prev = 0.0
    ap_x = ap_y = 0.0
    for i in range(length):
        x = buf[idx]
        out[i] = x
        avg = damping * 0.5 * (x + prev)
        prev = x
        ap_y = c * avg + ap_x - c * ap_y
        ap_x = avg
        buf[idx] = ap_y
        idx += 1
        if idx == n:
            idx = 0
    return out


# ---------------------------------------------------------------- envelopes and filters

def adsr(length, attack, decay, sustain, release, gate=None):
    """Envelope over length samples; times in seconds. The note is held until
    gate seconds (default: length minus release) and then falls to exactly zero."""
    a = max(1, seconds(attack))
    d = max(1, seconds(decay))
    r = max(1, seconds(release))
    g = seconds(gate) if gate is not None else max(a, length - r)
    env = [0.0] * length
    level = 0.0
    for i in range(length):
        if i < g:
            if i < a:
                level = i / a
            else:
                k = (i - a) / d
                level = sustain + (1.0 - sustain) * math.exp(-4.0 * k)
            env[i] = level
        else:
            k = (i - g) / r
            env[i] = level * (1.0 - k) if k < 1.0 else 0.0
    return env


def decay_env(length, attack, time_constant):
    """Percussive shape: a short linear rise, then exponential fall (time_constant in s)."""
    a = max(1, seconds(attack))
    tc = time_constant * RATE
    return [i / a if i < a else math.exp(-(i - a) / tc) for i in range(length)]


def apply(signal, env):
    return [s * e for s, e in zip(signal, env)]


def lowpass_in_place(signal, cutoff):
    """One-pole lowpass; cutoff is Hz or a function of time in seconds."""
    sweep = callable(cutoff)
    y = 0.0
    a = 1.0 - math.exp(-TWO_PI * min(cutoff, RATE * 0.45) / RATE) if not sweep else 0.0
    for i, x in enumerate(signal):
        if sweep:
            a = 1.0 - math.exp(-TWO_PI * min(cutoff(i / RATE), RATE * 0.45) / RATE)
        y += a * (x - y)
        signal[i] = y
    return signal


def highpass_in_place(signal, cutoff):
    """One-pole highpass (the signal minus its lowpass)."""
    a = 1.0 - math.exp(-TWO_PI * cutoff / RATE)
    y = 0.0
    for i, x in enumerate(signal):
        y += a * (x - y)
        signal[i] = x - y
    return signal


def bandpass(signal, centre, q):
    """Chamberlin state-variable bandpass; centre Hz (or function of time), q > 0.5."""
    sweep = callable(centre)
    low = band = 0.0
    damp = 1.0 / q
    out = [0.0] * len(signal)
    f = 2.0 * math.sin(math.pi * min(centre, RATE / 6) / RATE) if not sweep else 0.0
    for i, x in enumerate(signal):
        if sweep:
            f = 2.0 * math.sin(math.pi * min(centre(i / RATE), RATE / 6) / RATE)
        high = x - low - damp * band
        band += f * high
        low += f * band
        out[i] = band
    return out


def exp_sweep(start, end, duration):
    """Hz as a function of time: exponential glide from start to end, then held."""
    ratio = end / start

    def f(t):
        return end if t >= duration else start * ratio ** (t / duration)
    return f


# ---------------------------------------------------------------- buffers

def silence(length):
    return [0.0] * length


def mix_into(buffer, signal, offset, gain=1.0, wrap=False):
    """Adds signal at offset. wrap=True folds anything past the end back to the
    start: that is how a music loop keeps its note tails across the seam."""
    n = len(buffer)
    if wrap:
        for i, s in enumerate(signal):
            buffer[(offset + i) % n] += gain * s
    else:
        end = min(n, offset + len(signal))
        for i in range(max(0, -offset), end - offset):
            buffer[offset + i] += gain * signal[i]


def fade_edges(signal, fade_in=0.003, fade_out=0.02):
    """Raised-cosine fades so a clip starts and ends on silence, without a click."""
    n = len(signal)
    fi = min(n // 2, max(1, seconds(fade_in)))
    fo = min(n // 2, max(1, seconds(fade_out)))
    for i in range(fi):
        signal[i] *= 0.5 - 0.5 * math.cos(math.pi * i / fi)
    for i in range(fo):
        signal[n - 1 - i] *= 0.5 - 0.5 * math.cos(math.pi * i / fo)
    signal[0] = 0.0
    signal[-1] = 0.0
    return signal


def remove_dc_in_place(signal, cutoff=15.0):
    return highpass_in_place(signal, cutoff)


# ---------------------------------------------------------------- levels

def rms(signal):
    return math.sqrt(sum(s * s for s in signal) / len(signal))


def peak(signal):
    return max(abs(s) for s in signal)


def db(x):
    return 20.0 * math.log10(x) if x > 0 else -999.0


def undb(d):
    return 10.0 ** (d / 20.0)


def limit(signal, ceiling, lookahead=0.002, release=0.04):
    """Peak limiter: a gain that dips smoothly ahead of each loud peak and
    recovers slowly, so loud transients are tamed without flat-topping them."""
    n = len(signal)
    la = max(1, seconds(lookahead))
    need = [min(1.0, ceiling / abs(s)) if s else 1.0 for s in signal]
    # Minimum of need over the next la samples (monotonic queue).
    held = [1.0] * n
    queue = []
    head = 0
    for i in range(n + la):
        if i < n:
            while len(queue) > head and need[queue[-1]] >= need[i]:
                queue.pop()
            queue.append(i)
        j = i - la
        if j >= 0:
            while queue[head] < j:
                head += 1
            held[j] = need[queue[head]]
    # Falls at once, rises with the release time: never above held.
    rel = 1.0 - math.exp(-1.0 / (release * RATE))
    g = 1.0
    for i in range(n):
        g = held[i] if held[i] < g else g + (held[i] - g) * rel
        held[i] = g
    # A box average over la samples turns the steps into ramps; each peak
    # still gets a gain no higher than it needs, because held was looking ahead.
    out = [0.0] * n
    acc = float(la)  # as if the gain had been 1 before the clip
    for i in range(n):
        acc += held[i] - (held[i - la] if i >= la else 1.0)
        out[i] = signal[i] * acc / la
    return out


def normalise(signal, rms_db, peak_db):
    """Scales to rms_db (sox's 'RMS lev dB'), limiting peaks to peak_db.

    A few rounds are needed because limiting lowers the RMS again."""
    ceiling = undb(peak_db)
    out = signal
    for _ in range(6):
        gain = undb(rms_db) / rms(out)
        out = [s * gain for s in out]
        if peak(out) <= ceiling:
            return out
        out = limit(out, ceiling * 0.98)
    # Still over after the rounds: settle for a little less RMS, never for clipping.
    gain = min(1.0, ceiling / peak(out))
    return [s * gain for s in out]


# ---------------------------------------------------------------- files

def write_wav(path, signal):
    """16-bit mono PCM, rounded (no dither: dither noise would change every run)."""
    frames = bytearray()
    pack = struct.pack
    for s in signal:
        v = int(round(s * 32767.0))
        frames += pack("<h", -32768 if v < -32768 else 32767 if v > 32767 else v)
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(bytes(frames))
