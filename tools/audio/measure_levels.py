#!/usr/bin/env python3
"""Measures the generated audio with sox and prints LEVELS.md.

    measure_levels.py [AUDIO_DIR] > tools/audio/LEVELS.md

AUDIO_DIR defaults to assets/audio. Levels come from `sox FILE -n stats`
on the decoded file, which is what the game plays: its loader decodes the
OGG loops to exactly the samples sox does.
"""

import os
import statistics
import struct
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
# Keep the tool folder clean: no __pycache__ beside the committed sources.
sys.dont_write_bytecode = True
sys.path.insert(0, HERE)

import generate  # noqa: E402

BAND_DB = 3.0  # how far a file's RMS may sit from its target


def stats(path):
    # -D: sox must not dither while decoding, or the numbers would wobble between runs.
    err = subprocess.run(["sox", "-D", path, "-n", "stats"], capture_output=True, text=True, check=True).stderr
    out = {}
    for line in err.splitlines():
        parts = line.rsplit(None, 1)
        if len(parts) == 2:
            out[parts[0].strip()] = parts[1]
    return out


def samples(path):
    raw = subprocess.run(["sox", "-D", path, "-t", "s16", "-c", "1", "-"], capture_output=True, check=True).stdout
    return struct.unpack("<%dh" % (len(raw) // 2), raw)


def main(argv):
    audio_dir = argv[0] if argv else os.path.join(HERE, "..", "..", "assets", "audio")
    rows, seams = [], []
    for rel, sound, _, _ in generate.catalogue():
        path = os.path.join(audio_dir, rel)
        st = stats(path)
        x = samples(path)
        is_music = rel.endswith(".ogg")
        target = generate.MUSIC_RMS_DB if is_music else generate.EFFECT_RMS_DB
        rms_db, peak_db = float(st["RMS lev dB"]), float(st["Pk lev dB"])
        ok = abs(rms_db - target) <= BAND_DB and peak_db < -1.0
        rows.append("| %s | %s | %.3f | %.2f | %.2f | %s | %d / %d | %s |" % (
            rel, sound, float(st["Length s"]), rms_db, peak_db, st["DC offset"], x[0], x[-1],
            "yes" if ok else "**no**"))
        if is_music:
            steps = [abs(x[i + 1] - x[i]) for i in range(len(x) - 1)]
            steps.sort()
            seams.append("| %s | %d | %d | %d | %d |" % (
                rel, abs(x[0] - x[-1]), statistics.median(steps),
                steps[int(0.99 * len(steps))], steps[-1]))
    print("# Audio levels")
    print()
    print("Measured after generation by `tools/audio/measure_levels.py`, from the files")
    print("in assets/audio/ decoded by sox (`sox FILE -n stats`). Targets: effects at")
    print("%.0f dB RMS, music at %.0f dB RMS, each within %.0f dB, every peak under -1 dBFS."
          % (generate.EFFECT_RMS_DB, generate.MUSIC_RMS_DB, BAND_DB))
    print("First and last samples are 16-bit values (full scale 32767).")
    print()
    print("| File | Sound | Length s | RMS dB | Peak dB | DC offset | First / last sample | In band |")
    print("|---|---|---:|---:|---:|---:|---:|---|")
    for r in rows:
        print(r)
    print()
    print("## Loop seams")
    print()
    print("The jump from a loop's last sample to its first, against the ordinary")
    print("sample-to-sample steps inside the same loop (16-bit units). A seam step no")
    print("larger than the usual steps is no click.")
    print()
    print("| File | Seam step | Median step | 99th percentile step | Largest step |")
    print("|---|---:|---:|---:|---:|")
    for r in seams:
        print(r)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
