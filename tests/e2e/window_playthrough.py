#!/usr/bin/python3
"""The game as a player meets it, in a real window under Xvfb, tapped with
real X pointer events (xdotool): from an empty store through the opening
scene, the three tutorial battles (a sweet taken and the command points'
step in them), the tutorial menus (the knight's upgrade paid with the 200
coins), the collection (the knight at level 2, the mage's upgrade refused for
want of coins), the home menu, Level1 won by taps on the heroes' portraits
and on the sugar seen on the screen, Level2 unlocked, Level1 won once more
for the coins, and a hero bought. Every step keeps a screenshot of the X display and
checks that it shows the scene (many colours, no colour covering the
screen, the scene's own colours where they belong). At the end the store is
read, the game gets SIGTERM and the store must still hold everything.

Exit status 0 passed, 1 failed, 77 skipped (no X server can start here).
Usage: window_playthrough.py --binary build/sugar-tactics [--out DIR]
"""
import argparse
import json
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

try:
    from PIL import Image, ImageChops, ImageGrab
except ImportError:  # the check needs Pillow: Debian's python3-pil
    print("window playthrough: Pillow is missing (python3-pil); scripts/setup.sh installs it", file=sys.stderr)
    sys.exit(1)

SKIP = 77
WIDTH, HEIGHT = 540, 960
# The battle camera: orthographic size 5 over the window's 960 rows, centred
# on the world's origin; y grows up in the world and down on the screen.
ORTHOGRAPHIC_SIZE = 5
PIXELS_PER_UNIT = HEIGHT / (2 * ORTHOGRAPHIC_SIZE)
# Where pickups land (SugarManager), and the band at the top only enemies enter.
FIELD_HALF_WIDTH, FIELD_HALF_HEIGHT = 1.92, 3.35
ENEMIES_ONLY_BOTTOM = 2.8
TAP_SETTLES = 0.6  # seconds: a single tap is told from a double tap 0.3 s after it
BATTLE_GIVE_UP = 125  # seconds: the start countdown and the 1:45 of a battle, and some slack


def world_to_screen(x, y):
    return WIDTH / 2 + x * PIXELS_PER_UNIT, HEIGHT / 2 - y * PIXELS_PER_UNIT


def screen_to_world(sx, sy):
    return (sx - WIDTH / 2) / PIXELS_PER_UNIT, (HEIGHT / 2 - sy) / PIXELS_PER_UNIT


# Controls, in window pixels: the middles of their tap areas as the scenes
# lay them out (canvas 540 x 960 centred on the window, y up in the scene files).
CONTROLS = {
    "tutorial level 1": (62, 350),
    "tutorial card portrait": (92, 256),
    "tutorial card info": (92, 393),
    "tutorial info panel": (270, 480),
    "tutorial card upgrade": (92, 393),
    "level 1": (62, 310),
    "heroes": (270, 694),
    "card 0": (92, 256),
    "card 1 upgrade": (270, 393),  # offered on the card without a tap
    "card 3": (92, 592),
    "card 3 buy": (92, 820),
    "back": (120, 915),
    "go": (400, 915),
    "end menu": (270, 656),
    "portrait 0": (150, 902),
    "portrait 1": (270, 902),
    "portrait 2": (390, 902),
}


class Failure(Exception):
    pass


class Skip(Exception):
    pass


def log(text):
    print(f"[{time.strftime('%H:%M:%S')}] {text}", flush=True)


# ------------------------------------------------------------------ pictures

def band(channel, low, high):
    return channel.point(lambda v: 255 if low <= v <= high else 0)


def mask_of(image, r=(0, 255), g=(0, 255), b=(0, 255)):
    red, green, blue = image.split()
    m = ImageChops.multiply(band(red, *r), band(green, *g))
    return ImageChops.multiply(m, band(blue, *b))


def share(mask, box=None):
    """The part of the box (or the picture) that the mask covers, 0 to 1."""
    region = mask.crop(box) if box else mask
    histogram = region.histogram()
    return histogram[255] / max(1, sum(histogram))


def colour_count(image):
    return len(image.getcolors(maxcolors=1 << 20) or [])


def largest_colour_share(image):
    colours = image.getcolors(maxcolors=1 << 20) or []
    return max(count for count, _ in colours) / (image.width * image.height)


def near(colour, tolerance=40):
    return tuple((max(0, c - tolerance), min(255, c + tolerance)) for c in colour)


# ------------------------------------------------------------------ the X display and the game

class Display:
    """An Xvfb server of its own, on a display number it picks itself."""

    def __init__(self, workdir):
        xvfb = shutil.which("Xvfb")
        if not xvfb:
            raise Skip("no Xvfb here (Debian package xvfb; scripts/setup.sh installs it)")
        read_end, write_end = os.pipe()
        self.process = subprocess.Popen(
            [xvfb, "-displayfd", str(write_end), "-screen", "0", f"{WIDTH}x{HEIGHT}x24", "-nolisten", "tcp"],
            pass_fds=[write_end], stdout=subprocess.DEVNULL, stderr=open(os.path.join(workdir, "xvfb.log"), "w"))
        os.close(write_end)
        number = b""
        deadline = time.time() + 20
        with os.fdopen(read_end, "rb") as pipe:
            while time.time() < deadline and not number.endswith(b"\n"):
                chunk = pipe.read(1)
                if not chunk:
                    break
                number += chunk
        if not number.strip():
            self.process.kill()
            raise Skip("Xvfb could not start an X server (see xvfb.log)")
        self.name = ":" + number.decode().strip()

    def close(self):
        self.process.terminate()
        try:
            self.process.wait(10)
        except subprocess.TimeoutExpired:
            self.process.kill()


class Game:
    def __init__(self, binary, display, workdir, seed):
        if not shutil.which("xdotool"):
            raise Failure("xdotool is missing (Debian package xdotool; scripts/setup.sh installs it)")
        self.binary = binary
        self.display = display
        self.workdir = workdir
        self.prefs = os.path.join(workdir, "prefs.json")
        self.log_path = os.path.join(workdir, "game.log")
        self.env = dict(os.environ, DISPLAY=display.name, SDL_AUDIODRIVER="dummy")
        self.env.pop("SDL_VIDEODRIVER", None)
        self.env.pop("WAYLAND_DISPLAY", None)
        # In a sanitizer build: the X, D-Bus and GL libraries of a window keep
        # blocks to the end of the process (the GL driver is even unloaded
        # before LeakSanitizer looks); the headless tests of the same build
        # check the game's own leaks.
        self.env["ASAN_OPTIONS"] = ":".join(filter(None, [os.environ.get("ASAN_OPTIONS"), "detect_leaks=0"]))
        self.output = open(os.path.join(workdir, "game.out"), "w")
        self.process = subprocess.Popen(
            [binary, "--prefs", self.prefs, "--seed", str(seed), "--log", self.log_path],
            env=self.env, stdout=self.output, stderr=subprocess.STDOUT)
        self.window = self.find_window()
        self.shots = 0

    def xdotool(self, *args):
        done = subprocess.run(["xdotool", *args], env=self.env, capture_output=True, text=True, timeout=20)
        if done.returncode != 0:
            raise Failure(f"xdotool {' '.join(args)}: {done.stderr.strip()}")
        return done.stdout

    def find_window(self):
        deadline = time.time() + 30
        seen = "no window named Sugar Tactics"
        while time.time() < deadline:
            if self.process.poll() is not None:
                raise Failure(f"the game ended at once with status {self.process.returncode}")
            found = subprocess.run(["xdotool", "search", "--name", "^Sugar Tactics$"], env=self.env,
                                   capture_output=True, text=True)
            if found.returncode == 0 and found.stdout.split():
                window = found.stdout.split()[0]
                geometry = subprocess.run(["xdotool", "getwindowgeometry", "--shell", window], env=self.env,
                                          capture_output=True, text=True).stdout
                values = dict(line.split("=", 1) for line in geometry.split() if "=" in line)
                # A window just made may not be mapped yet, nor at its size:
                # its geometry is asked again until it is.
                if {"X", "Y", "WIDTH", "HEIGHT"} <= values.keys():
                    size = int(values["WIDTH"]), int(values["HEIGHT"])
                    if size == (WIDTH, HEIGHT):
                        self.origin = int(values["X"]), int(values["Y"])
                        return window
                    seen = f"a window of {size[0]}x{size[1]}, not {WIDTH}x{HEIGHT}"
                else:
                    seen = f"a window without its geometry yet ({geometry.strip() or 'nothing'})"
            time.sleep(0.2)
        raise Failure(f"within 30 s, {seen}")

    def alive(self):
        return self.process.poll() is None

    def tap(self, x, y, settle=TAP_SETTLES):
        if not self.alive():
            raise Failure(f"the game ended with status {self.process.returncode} before a tap")
        self.xdotool("mousemove", "--sync", str(round(self.origin[0] + x)), str(round(self.origin[1] + y)),
                     "click", "1")
        time.sleep(settle)

    def tap_control(self, name, settle=TAP_SETTLES):
        self.tap(*CONTROLS[name], settle=settle)

    def tap_world(self, x, y, settle=TAP_SETTLES):
        self.tap(*world_to_screen(x, y), settle=settle)

    def grab(self):
        picture = ImageGrab.grab(xdisplay=self.display.name)
        x, y = self.origin
        return picture.crop((x, y, x + WIDTH, y + HEIGHT)).convert("RGB")

    def shot(self, name):
        """A screenshot of the window, kept under the step's name."""
        picture = self.grab()
        self.shots += 1
        picture.save(os.path.join(self.workdir, f"{self.shots:02d}-{name}.png"))
        return picture

    def scenes_loaded(self):
        try:
            with open(self.log_path) as f:
                return [line.split("scene ", 1)[1].rsplit(" loaded", 1)[0]
                        for line in f if line.startswith("message: scene ") and line.rstrip().endswith(" loaded")]
        except FileNotFoundError:
            return []

    def scene(self):
        loaded = self.scenes_loaded()
        return loaded[-1] if loaded else None

    def wait_scene(self, name, seconds, while_waiting=None):
        deadline = time.time() + seconds
        while time.time() < deadline:
            if self.scene() == name:
                return
            if not self.alive():
                raise Failure(f"the game ended with status {self.process.returncode} waiting for {name}")
            if while_waiting:
                while_waiting()
            time.sleep(0.1)
        self.shot(f"not-{name}")
        raise Failure(f"still in {self.scene()} after {seconds} s, not in {name}")

    def errors(self):
        with open(self.log_path) as f:
            return [line.rstrip() for line in f if line.startswith("error:")]

    def store(self):
        done = subprocess.run([self.binary, "--dump-prefs", "--prefs", self.prefs], capture_output=True,
                              text=True, env=dict(self.env, SDL_VIDEODRIVER="offscreen"), timeout=30)
        if done.returncode != 0:
            raise Failure(f"--dump-prefs failed: {done.stdout}{done.stderr}")
        return json.loads(done.stdout)

    def store_on_disk(self):
        """The store as the disk holds it now, read while the game runs."""
        try:
            with open(self.prefs) as f:
                values = json.load(f)["values"]
        except (FileNotFoundError, json.JSONDecodeError, KeyError):
            return {}
        return {key: next(iter(value.values())) for key, value in values.items()}

    def wait_store(self, what, check, seconds):
        deadline = time.time() + seconds
        while time.time() < deadline:
            if check(self.store_on_disk()):
                return
            time.sleep(0.1)
        raise Failure(f"the store never showed {what}: {self.store_on_disk()}")

    def terminate(self):
        self.process.send_signal(signal.SIGTERM)
        try:
            return self.process.wait(30)
        except subprocess.TimeoutExpired:
            self.process.kill()
            raise Failure("the game did not end within 30 s of SIGTERM")


# ------------------------------------------------------------------ what a screen must show

def expect_drawn(picture, step, colours=()):
    """Not blank, not a stand-in: many colours, none covering most of the
    window, and each of the step's (colour, box, least share) where it belongs."""
    count = colour_count(picture)
    if count < 300:
        raise Failure(f"{step}: only {count} colours on the screen")
    largest = largest_colour_share(picture)
    if largest > 0.9:
        raise Failure(f"{step}: one colour covers {largest:.0%} of the screen")
    for colour, box, least in colours:
        covered = share(mask_of(picture, *near(colour)), box)
        if covered < least:
            raise Failure(f"{step}: colour {colour} covers {covered:.1%} of {box}, expected {least:.0%}")


# The scenes' own colours: the table-cloth green of the battle fields, the
# dark plum behind the menus, the cream of the tutorial panel and the board.
FIELD_GREEN = (150, 182, 145)
MENU_PLUM = (56, 36, 69)
PANEL_CREAM = (255, 248, 232)
BATTLE = [(FIELD_GREEN, (40, 250, 500, 700), 0.15)]
TUTORIAL = BATTLE + [(PANEL_CREAM, (40, 20, 500, 100), 0.4)]
# The first tutorial's panel sits below its score bar.
TUTORIAL_PANEL_BELOW_BAR = (40, 120, 500, 200)
TUTORIAL_WITH_BAR = BATTLE + [(PANEL_CREAM, TUTORIAL_PANEL_BELOW_BAR, 0.4)]
MENU = [(MENU_PLUM, (0, 0, WIDTH, HEIGHT), 0.1)]
END_PANEL = [(PANEL_CREAM, (60, 200, 480, 760), 0.2)]
LOGO_PINK = (236, 128, 170)


def end_panel_shown(picture):
    (colour, box, least), = END_PANEL
    return share(mask_of(picture, *near(colour)), box) >= least


# ------------------------------------------------------------------ the battle as a player plays it

class SugarSpotter:
    """Finds the pickups on a screenshot: the pink of every sweet, in blobs
    of the size of a sweet, inside the field where pickups land, and not
    beside a health bar (a unit's pink: the mage's lollipop, an imp)."""

    CELL = 6

    def cells(self, mask, least):
        small = mask.resize((WIDTH // self.CELL, HEIGHT // self.CELL), Image.BOX)
        data = small.load()
        return {(x, y) for y in range(small.height) for x in range(small.width) if data[x, y] >= least}

    def blobs(self, cells):
        while cells:
            stack, group = [cells.pop()], []
            while stack:
                x, y = stack.pop()
                group.append((x, y))
                for q in ((x + dx, y + dy) for dx in (-1, 0, 1) for dy in (-1, 0, 1)):
                    if q in cells:
                        cells.remove(q)
                        stack.append(q)
            yield group

    def find(self, picture):
        red, green, _ = picture.split()
        pink = ImageChops.multiply(mask_of(picture, (225, 255), (110, 200), (150, 230)),
                                   band(ImageChops.subtract(red, green), 50, 255))
        bars = self.cells(mask_of(picture, (0, 120), (190, 255), (0, 120)), 120)
        left, top = world_to_screen(-FIELD_HALF_WIDTH, min(FIELD_HALF_HEIGHT, ENEMIES_ONLY_BOTTOM))
        right, bottom = world_to_screen(FIELD_HALF_WIDTH, -FIELD_HALF_HEIGHT)
        found = []
        for group in self.blobs(self.cells(pink, 40)):
            if len(group) < 4:
                continue
            cx = (sum(x for x, _ in group) / len(group) + 0.5) * self.CELL
            cy = (sum(y for _, y in group) / len(group) + 0.5) * self.CELL
            if not (left - 10 <= cx <= right + 10 and top <= cy <= bottom + 10):
                continue
            if any(abs((bx + 0.5) * self.CELL - cx) < 45 and abs((by + 0.5) * self.CELL - cy) < 75 for bx, by in bars):
                continue
            found.append(screen_to_world(cx, cy))
        return found


class BattlePlayer:
    """Every 2 s, as the command points allow, selects the next hero by its
    portrait and sends it onto the sweet nearest to where it was last sent."""

    ORDER_EVERY = 2.0

    def __init__(self, game, starts):
        self.game = game
        self.at = list(starts)  # where each hero was last sent, world units
        self.turn = 0
        self.spotter = SugarSpotter()
        self.orders = 0

    def order(self, over):
        picture = self.game.grab()
        # The end panel shows a moment before the store has the win: its
        # pink buttons are no sweets, and a tap there would leave the panel.
        if end_panel_shown(picture):
            return
        sweets = self.spotter.find(picture)
        hero = self.turn % len(self.at)
        self.turn += 1
        if not sweets:
            return
        taken = {tuple(p) for i, p in enumerate(self.at) if i != hero}
        free = [s for s in sweets if tuple(s) not in taken] or sweets
        hx, hy = self.at[hero]
        target = min(free, key=lambda s: (s[0] - hx) ** 2 + (s[1] - hy) ** 2)
        self.game.tap_control(f"portrait {hero}", settle=0.45)
        # The battle may have ended under the portrait tap: the end panel's
        # buttons now lie where the sweet was, and a person looks first.
        if over() or end_panel_shown(self.game.grab()):
            return
        self.game.tap_world(*target, settle=0.1)
        self.at[hero] = target
        self.orders += 1

    def play(self, won, seconds):
        deadline = time.time() + seconds
        next_order = 0
        while time.time() < deadline:
            if won():
                return True
            if not self.game.alive():
                raise Failure(f"the game ended with status {self.game.process.returncode} in the battle")
            if not (self.game.scene() or "").startswith("Level"):
                return False
            if time.time() >= next_order:
                next_order = time.time() + self.ORDER_EVERY
                self.order(won)
            time.sleep(0.05)
        return won()


# Level1's start points, as its scene places the heroes (StartPosHeroes1..3).
LEVEL1_STARTS = [(-1.2, -3.0), (0.0, -3.2), (1.2, -3.0)]


# ------------------------------------------------------------------ the steps

def red_share(picture, world_point):
    x, y = world_to_screen(*world_point)
    return share(mask_of(picture, (170, 255), (0, 90), (0, 90)), (int(x) - 30, int(y) - 35, int(x) + 30, int(y) + 25))


def wait_for(game, what, check, seconds):
    """True once check() holds, within `seconds`."""
    deadline = time.time() + seconds
    while time.time() < deadline:
        if check():
            return True
        if not game.alive():
            raise Failure(f"the game ended with status {game.process.returncode} waiting for {what}")
        time.sleep(0.2)
    return False


def tap_until(game, what, points, done, seconds, rounds=5):
    """Taps the world points, one round after the other, until done() holds
    within `seconds` of a round."""
    for _ in range(rounds):
        for point in points:
            game.tap_world(*point)
        if wait_for(game, what, done, seconds):
            return
    game.shot("never-" + what.replace(" ", "-").replace("'", ""))
    raise Failure(f"never saw {what}")


def opening_and_tutorials(game):
    game.wait_scene("OpeningScene", 15)
    time.sleep(1.0)
    expect_drawn(game.shot("opening"), "the opening scene", MENU + [(LOGO_PINK, (100, 300, 440, 400), 0.1)])

    game.wait_scene("Tutorial1.1", 15)
    time.sleep(1.5)  # the fade
    expect_drawn(game.shot("tutorial-1"), "the first tutorial", TUTORIAL_WITH_BAR)
    hero, goal, sweet = (0, -2.8), (0, 1.6), (-1.9, 1.0)
    spotter = SugarSpotter()

    def sweet_shown():
        return any(abs(x - sweet[0]) < 0.4 and abs(y - sweet[1]) < 0.4 for x, y in spotter.find(game.grab()))

    # The ring once, until the sweet's step shows its sweet: a second walk
    # into the ring would end the tutorial early.
    tap_until(game, "the hero's sweet", [hero, goal], sweet_shown, 8)
    sweet_step = game.shot("tutorial-1-sweet")
    expect_drawn(sweet_step, "the first tutorial's sweet", TUTORIAL_WITH_BAR)

    # Each step shows its own text in the panel: a new text says the sweet
    # was taken, the next one that the enemy took its own.
    def panel(picture):
        return picture.crop(TUTORIAL_PANEL_BELOW_BAR)

    def panel_changed_from(before):
        return lambda: ImageChops.difference(panel(game.grab()), panel(before)).getbbox() is not None

    tap_until(game, "the sweet taken", [sweet], panel_changed_from(sweet_step), 6)
    enemy_step = game.shot("tutorial-1-enemy-takes-sugar")
    expect_drawn(enemy_step, "the first tutorial's enemy step", TUTORIAL_WITH_BAR)
    if not wait_for(game, "the enemy's sweet", panel_changed_from(enemy_step), 20):
        game.shot("tutorial-1-enemy-stuck")
        raise Failure("the first tutorial's enemy never took its sweet")
    expect_drawn(game.shot("tutorial-1-more-sugar-wins"), "the first tutorial's last words", TUTORIAL_WITH_BAR)

    def tap_to_go_on():
        game.tap_world(*sweet, settle=2.0)
    game.wait_scene("Tutorial2", 20, while_waiting=tap_to_go_on)

    time.sleep(1.5)
    picture = game.shot("tutorial-2")
    expect_drawn(picture, "the second tutorial", TUTORIAL)
    game.tap_world(*hero)  # the command points' step goes on at a tap
    carrots = [(0, 2.6), (-1.6, 2.6), (1.6, 2.6)]
    for carrot in carrots:
        if red_share(picture, carrot) < 0.02:
            raise Failure(f"the second tutorial shows no carrot at {carrot}")

    def attack_the_carrots():
        shown = game.grab()
        for carrot in carrots:
            if red_share(shown, carrot) >= 0.02:
                game.tap_world(*carrot, settle=2.5)
                return
    game.wait_scene("Tutorial3.1", 60, while_waiting=attack_the_carrots)

    time.sleep(1.5)
    expect_drawn(game.shot("tutorial-3"), "the third tutorial", TUTORIAL)
    game.tap_control("portrait 2")
    game.tap_world(1.2, -2.2, settle=3)
    game.tap_world(1.2, 0.5, settle=4)
    guards = [(1, 2.8), (-1, 2.8)]
    picture = game.shot("tutorial-3-guards")
    expect_drawn(picture, "the third tutorial's guards", TUTORIAL)
    for guard in guards:
        if red_share(picture, guard) < 0.02:
            raise Failure(f"the third tutorial shows no guard at {guard}")
    state = {"hero": 0}

    def defeat_the_guards():
        shown = game.grab()
        for guard in guards:
            if red_share(shown, guard) >= 0.02:
                game.tap_control(f"portrait {state['hero'] % 3}")
                game.tap_world(*guard, settle=1.0)
                state["hero"] += 1
                return
        game.tap_world(1.2, 0.5, settle=1.5)  # the walk step, once more
    game.wait_scene("TutorialHomeMenu", 90, while_waiting=defeat_the_guards)

    time.sleep(1.5)
    expect_drawn(game.shot("tutorial-home-menu"), "the tutorial home menu", MENU)
    game.tap_control("tutorial level 1")
    game.wait_scene("TutorialChooseHeroes", 10)
    time.sleep(1.0)
    expect_drawn(game.shot("tutorial-collection"), "the tutorial collection", MENU)
    for control in ("tutorial card portrait", "tutorial card info", "tutorial info panel", "tutorial card upgrade"):
        game.tap_control(control, settle=1.0)
    game.wait_scene("ChooseHeroes", 10)
    game.wait_store("the tutorials done, the knight's upgrade paid",
                    lambda s: s.get("FinishedMenuTutorial") == 1 and s.get("coins") == 0 and s.get("Hero_0_Level") == 2
                    and s.get("xpLevel") == 4, 5)


def lines_of_log(game, text):
    with open(game.log_path) as f:
        return sum(1 for line in f if line.rstrip() == text)


def knight_at_level_two(game):
    """The collection as the tutorials leave it: the knight at level 2 with
    no upgrade offered before player level 5, and the mage's 150 refused with
    the 0 coins left."""
    time.sleep(1.0)
    expect_drawn(game.shot("collection"), "the collection", MENU)
    game.tap_control("card 0", settle=1.0)
    expect_drawn(game.shot("collection-card-menu"), "the knight's card menu", MENU)
    game.tap_control("card 0", settle=1.0)  # closes it again
    refusals = lines_of_log(game, "message: cant upgrade")
    game.tap_control("card 1 upgrade", settle=1.0)
    if lines_of_log(game, "message: cant upgrade") != refusals + 1:
        raise Failure("the mage's upgrade without the coins was not refused in the log")
    store = game.store_on_disk()
    if store.get("Hero_0_Level") != 2 or store.get("Hero_1_Level") != 1 or store.get("coins") != 0:
        raise Failure(f"a refused upgrade changed the store: {store}")
    expect_drawn(game.shot("collection-upgrade-refused"), "the collection saying not enough coins", MENU)
    game.tap_control("back")
    game.wait_scene("HomeMenu", 10)


def win_level_one(game, round_name):
    """Returns the home menu's picture from before the battle."""
    time.sleep(1.5)
    home = game.shot(f"home-menu-{round_name}")
    expect_drawn(home, "the home menu", MENU)
    game.tap_control("level 1", settle=1.0)
    game.wait_scene("ChooseHeroes", 10)
    time.sleep(0.5)
    game.tap_control("go")
    game.wait_scene("Level1", 10)
    time.sleep(4.0)  # the start countdown
    expect_drawn(game.shot(f"level1-{round_name}-start"), "Level1 at its start", BATTLE)
    coins_before = game.store_on_disk().get("coins", 0)
    player = BattlePlayer(game, LEVEL1_STARTS)
    started = time.time()

    def won():
        store = game.store_on_disk()
        return store.get("playedlevel1") == 1 and store.get("coins", 0) > coins_before
    if not player.play(won, BATTLE_GIVE_UP):
        game.shot(f"level1-{round_name}-not-won")
        raise Failure(f"Level1 not won after {time.time() - started:.0f} s ({player.orders} orders)")
    store = game.store_on_disk()
    log(f"Level1 won in {time.time() - started:.0f} s with {store.get('starslevel1')} stars best, "
        f"{store['coins'] - coins_before} coins, {player.orders} orders")
    time.sleep(1.5)
    expect_drawn(game.shot(f"level1-{round_name}-won"), "Level1's end panel", END_PANEL)
    game.tap_control("end menu")
    game.wait_scene("HomeMenu", 10)
    return home


def level_button(picture, level):
    """The picture of a level button of the home menu (first row)."""
    x = 62 + 104 * (level - 1)
    return picture.crop((x - 40, 270, x + 40, 360))


def level_two_unlocked(game, before):
    time.sleep(1.5)
    picture = game.shot("home-menu-level2-unlocked")
    expect_drawn(picture, "the home menu after the win", MENU)
    # Level2's button lost its padlock and grey; Level3's stays as it was.
    if ImageChops.difference(level_button(picture, 2), level_button(before, 2)).getbbox() is None:
        raise Failure("Level2's button looks as it did while it was locked")
    if ImageChops.difference(level_button(picture, 3), level_button(before, 3)).getbbox() is not None:
        raise Failure("Level3's button changed, though Level3 stays locked")
    store = game.store_on_disk()
    if store.get("playedlevel1") != 1:
        raise Failure(f"the store does not hold Level1 as won: {store}")


def buy_the_archer(game):
    game.tap_control("heroes")
    game.wait_scene("ChooseHeroes", 10)
    time.sleep(1.0)
    coins = game.store_on_disk()["coins"]
    game.tap_control("card 3 buy", settle=1.0)
    game.wait_store("the archer bought", lambda s: s.get("Hero_3_Level") == 1 and s.get("coins") == coins - 300, 5)
    expect_drawn(game.shot("collection-archer-bought"), "the collection after the purchase", MENU)


def expect_store(store, step):
    want = {"tutorialPlayed": 1, "FinishedTutorial": 1, "FinishedMenuTutorial": 1, "Hero_0_Level": 2,
            "Hero_3_Level": 1, "playedlevel1": 1}
    wrong = {k: store.get(k) for k, v in want.items() if store.get(k) != v}
    if wrong:
        raise Failure(f"{step}: the store holds {wrong}, expected {want}")
    if store.get("starslevel1", 0) < 1:
        raise Failure(f"{step}: Level1 has no stars in the store")


def play_through(binary, workdir, seed):
    display = Display(workdir)
    game = None
    try:
        game = Game(binary, display, workdir, seed)
        started = time.time()
        opening_and_tutorials(game)
        log(f"tutorials done at {time.time() - started:.0f} s")
        knight_at_level_two(game)
        locked = win_level_one(game, "first")
        level_two_unlocked(game, locked)
        # The archer costs 300: the tutorials leave no coins, one win brings at most 200.
        for round_name in ("again", "third"):
            if game.store_on_disk()["coins"] >= 300:
                break
            win_level_one(game, round_name)
        buy_the_archer(game)
        store_while_running = game.store_on_disk()
        expect_store(store_while_running, "while the game runs")
        status = game.terminate()
        if status != 0:
            raise Failure(f"the game ended with status {status} after SIGTERM")
        after = game.store()
        expect_store(after, "after SIGTERM")
        for key, value in store_while_running.items():
            if after.get(key) != value:
                raise Failure(f"after SIGTERM the store's {key} is {after.get(key)}, it was {value}")
        if game.errors():
            raise Failure("error lines in the game's log:\n" + "\n".join(game.errors()))
        log(f"passed in {time.time() - started:.0f} s; screenshots and logs in {workdir}")
    finally:
        if game and game.alive():
            game.process.kill()
        display.close()


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--binary", required=True)
    parser.add_argument("--out", help="keep the screenshots, the log and the store here")
    parser.add_argument("--seed", type=int, default=5)
    args = parser.parse_args()
    workdir = args.out or tempfile.mkdtemp(prefix="window-playthrough-")
    if args.out:
        shutil.rmtree(workdir, ignore_errors=True)
        os.makedirs(workdir)
    try:
        play_through(os.path.abspath(args.binary), workdir, args.seed)
    except Skip as why:
        print(f"window playthrough skipped: {why}")
        return SKIP
    except Failure as why:
        print(f"window playthrough FAILED: {why}\nscreenshots and logs in {workdir}")
        return 1
    if not args.out:
        shutil.rmtree(workdir, ignore_errors=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
