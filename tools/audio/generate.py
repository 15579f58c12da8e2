#!/usr/bin/env python3
"""Writes every music loop and sound effect of the game into an audio folder.

    generate.py OUT_DIR     -> OUT_DIR/music/*.ogg and OUT_DIR/sfx/*.wav
    generate.py --list      -> one line per file: path, Sound, description

The output depends only on this code (and on sox's Vorbis encoder for the
music), so running it twice gives the same bytes; check_deterministic.sh
proves it.
"""

import os
import subprocess
import sys
import tempfile

# Keep the tool folder clean: no __pycache__ beside the committed sources.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import music  # noqa: E402
import sfx  # noqa: E402
import synth as s  # noqa: E402

# Levels as sox's stats reports them. Music sits under the effects so an
# effect is always heard over it; the peak ceilings leave room for the
# mixer adding several sounds at once, and for the Vorbis encoder's overshoot.
EFFECT_RMS_DB = -20.0
EFFECT_PEAK_DB = -1.5
MUSIC_RMS_DB = -24.0
MUSIC_PEAK_DB = -3.0

# Vorbis quality (sox -C): 3 is about 70 kbit/s at 44100 Hz mono, clean
# enough for synthesized tones, and keeps a 30 s loop near 300 KB.
OGG_QUALITY = "3"

MUSIC = [
    ("menu", "playful C major loop for the menus, 105 bpm, 16 bars", music.menu),
    ("battle", "upbeat E minor battle loop, 126 bpm, 16 bars", music.battle),
    ("battle_tense", "tense D minor battle loop for later levels, 147 bpm, 16 bars", music.battle_tense),
]


def catalogue():
    """(relative path, Sound, description, maker) for every file, music first."""
    rows = [("music/%s.ogg" % name, "BgMusic", text, make) for name, text, make in MUSIC]
    rows += [("sfx/%s.wav" % name, sound, text, make) for name, sound, text, make in sfx.EFFECTS]
    return rows


def finish_effect(raw):
    sig = s.remove_dc_in_place(list(raw))
    # Fades first: levelling afterwards only scales, so the ends stay at zero.
    s.fade_edges(sig, fade_in=0.002, fade_out=0.015)
    return s.normalise(sig, EFFECT_RMS_DB, EFFECT_PEAK_DB)


def encode_ogg(signal, path):
    with tempfile.TemporaryDirectory() as tmp:
        wav = os.path.join(tmp, "loop.wav")
        s.write_wav(wav, signal)
        # Two things made encodes of the same WAV differ: sox's dither, which it
        # adds even on the way to Vorbis (-D: none), and the Ogg stream serial
        # number, drawn at random (-R: a fixed one).
        subprocess.run(["sox", "-R", "-D", wav, "-C", OGG_QUALITY, path], check=True)


def generate(out_dir):
    for sub in ("music", "sfx"):
        os.makedirs(os.path.join(out_dir, sub), exist_ok=True)
    for rel, sound, _, make in catalogue():
        path = os.path.join(out_dir, rel)
        if rel.endswith(".ogg"):
            encode_ogg(make().finish(MUSIC_RMS_DB, MUSIC_PEAK_DB), path)
        else:
            s.write_wav(path, finish_effect(make()))
        print("wrote", rel, "(%s)" % sound)


def main(argv):
    if argv == ["--list"]:
        for rel, sound, text, _ in catalogue():
            print("%s\t%s\t%s" % (rel, sound, text))
        return 0
    if len(argv) != 1 or argv[0].startswith("-"):
        print(__doc__.strip(), file=sys.stderr)
        return 2
    generate(argv[0])
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
