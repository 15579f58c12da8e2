#!/usr/bin/env python3
"""Write the unit animation controllers assets/anim/units/<kind>.json.

    animators.py [--out DIR] [--check]

One controller per unit kind of units.py, all of the same shape, so they
are written from code rather than kept as nine hand-made copies. Parameters
"IsMoving" (bool), "Direction" (int: 0 down, 1 right, 2 up, 3 left) and
"Attack" (trigger); states Idle, Walk and Attack for each direction, with
the frames of assets/art/units/<kind>/. The controller starts in IdleDown.

Transitions, first match wins: an attack in any direction from any state;
from an idle or walk state straight to the idle or walk state that the
parameters name; an attack, once played, back to the idle of its
direction (the next frame moves on from there). --check compares a fresh
run with the committed files instead of writing.
"""
import sys

sys.dont_write_bytecode = True

import argparse
import json
import os

from units import ANIMS, KINDS

HERE = os.path.dirname(os.path.abspath(__file__))
ANIM = os.path.normpath(os.path.join(HERE, "..", "..", "assets", "anim", "units"))

DIRECTIONS = ("down", "right", "up", "left")  # the value of "Direction" is the index
RATES = {"idle": 2, "walk": 8, "attack": 12}  # frames per second
LOCOMOTION = (("idle", 0), ("walk", 1))       # the value of "IsMoving"


def state_name(anim, d):
    return anim.capitalize() + DIRECTIONS[d].capitalize()


def state(kind, anim, d):
    frames = [f"art/units/{kind}/{anim}_{DIRECTIONS[d]}_{i}.png" for i in range(len(ANIMS[anim]))]
    s = {"name": state_name(anim, d), "frames": frames, "framesPerSecond": RATES[anim]}
    if anim == "attack":
        s["loop"] = False
    return s


def facing(d):
    return {"parameter": "Direction", "mode": "Equals", "threshold": d}


def transitions():
    out = []
    for d in range(4):
        out.append({"from": "*", "to": state_name("attack", d),
                    "conditions": [{"parameter": "Attack", "mode": "If"}, facing(d)]})
    for from_anim, _ in LOCOMOTION:
        for from_d in range(4):
            for to_anim, moving in LOCOMOTION:
                for to_d in range(4):
                    if (from_anim, from_d) == (to_anim, to_d):
                        continue
                    out.append({"from": state_name(from_anim, from_d), "to": state_name(to_anim, to_d),
                                "conditions": [{"parameter": "IsMoving", "mode": "If" if moving else "IfNot"},
                                               facing(to_d)]})
    for d in range(4):
        out.append({"from": state_name("attack", d), "to": state_name("idle", d), "exitTime": 1})
    return out


def controller(kind):
    return {
        "type": "AnimatorController",
        "parameters": [{"name": "IsMoving", "kind": "Bool"},
                       {"name": "Direction", "kind": "Int", "default": 0},
                       {"name": "Attack", "kind": "Trigger"}],
        "states": [state(kind, anim, d) for anim in ("idle", "walk", "attack") for d in range(4)],
        "transitions": transitions(),
    }


def text(kind):
    """The controller as JSON with one state or transition a line."""
    c = controller(kind)
    lines = ["{", '  "format": 1,', f'  "type": {json.dumps(c["type"])},', f'  "parameters": {json.dumps(c["parameters"])},',
             '  "states": [']
    lines += ["    " + json.dumps(s) + ("," if i + 1 < len(c["states"]) else "") for i, s in enumerate(c["states"])]
    lines.append("  ],")
    lines.append('  "transitions": [')
    ts = c["transitions"]
    lines += ["    " + json.dumps(t) + ("," if i + 1 < len(ts) else "") for i, t in enumerate(ts)]
    lines += ["  ]", "}", ""]
    return "\n".join(lines)


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[1])
    ap.add_argument("--out", default=ANIM, help="output folder (default: assets/anim/units)")
    ap.add_argument("--check", action="store_true", help="compare a fresh run with assets/anim/units")
    args = ap.parse_args()
    bad = []
    for kind in KINDS:
        path = os.path.join(args.out if not args.check else ANIM, f"{kind}.json")
        made = text(kind)
        old = open(path).read() if os.path.exists(path) else None
        if args.check:
            if old != made:
                bad.append(f"{'missing' if old is None else 'differs'}: anim/units/{kind}.json")
        elif old != made:
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "w") as f:
                f.write(made)
    for line in bad:
        print(line)
    print(f"{len(KINDS)} unit animators {'checked' if args.check else 'in ' + args.out}, {len(bad)} problems")
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main())
