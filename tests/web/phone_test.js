#!/usr/bin/env node
// Plays the browser build (build-web/) in headless Chromium with a phone's
// screen (412 x 915 CSS pixels at 2.6 device pixels each) and touch, through
// the DevTools protocol: the page loads and shows the opening scene, taps
// skip the tutorial, open level 1's collection and start Level1, the sound
// runs after the first tap, and a reload opens the home menu again (the
// progress kept in IndexedDB). Screenshots of each step land in the output
// folder; the figures of the run in its results.json.
//
//   node tests/web/phone_test.js [BUILD_DIR] [OUTPUT_DIR]
//
// Exit status: 0 passed, 1 failed, 77 skipped (no Chromium that starts here,
// or playwright-core not installed: `npm ci --prefix tests/web`).
'use strict';
const fs = require('fs');
const http = require('http');
const path = require('path');
const zlib = require('zlib');

const SKIP = 77;
const buildDir = path.resolve(process.argv[2] || 'build-web');
const outDir = path.resolve(process.argv[3] || path.join(buildDir, 'phone-test'));
const chromiumPath = process.env.CHROMIUM || '/usr/bin/chromium';
// Two common phones, both in portrait with touch; the whole run plays on each.
const phones = [{ name: 'phone-412', width: 412, height: 915, scale: 2.6 },
                { name: 'phone-390', width: 390, height: 844, scale: 3 }];
// The page draws at most this many device pixels per CSS pixel (web/pre.js).
const densityCap = 3;
// The game lays out a 540 x 960 field, letterboxed into the page's canvas.
const field = { width: 540, height: 960 };
// Generous for a slow machine: the software-drawn page runs far below 60
// frames a second on two cores.
const stepTimeoutMs = Number(process.env.ST_WEB_STEP_TIMEOUT_MS || 60000);

function skip(why) {
  console.log(`SKIPPED: ${why}`);
  process.exit(SKIP);
}

let playwright;
try {
  playwright = require(path.join(__dirname, 'node_modules', 'playwright-core'));
} catch (e) {
  skip('playwright-core is not installed (npm ci --prefix tests/web)');
}

// ------------------------------------------------------------- pictures

// The RGBA pixels of a PNG as Chromium writes them (8-bit RGB or RGBA,
// not interlaced).
function decodePng(bytes) {
  let at = 8;
  let width = 0, height = 0, channels = 0;
  const data = [];
  while (at < bytes.length) {
    const length = bytes.readUInt32BE(at);
    const type = bytes.toString('ascii', at + 4, at + 8);
    const body = bytes.subarray(at + 8, at + 8 + length);
    if (type === 'IHDR') {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      if (body[8] !== 8 || body[12] !== 0) throw new Error('unexpected PNG form');
      channels = { 2: 3, 6: 4 }[body[9]];
      if (!channels) throw new Error(`unexpected PNG colour type ${body[9]}`);
    } else if (type === 'IDAT') {
      data.push(body);
    }
    at += 12 + length;
  }
  const raw = zlib.inflateSync(Buffer.concat(data));
  const stride = width * channels;
  const pixels = Buffer.alloc(width * height * 4);
  let previous = Buffer.alloc(stride);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    const line = Buffer.from(raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1)));
    for (let i = 0; i < stride; ++i) {
      const a = i >= channels ? line[i - channels] : 0;
      const b = previous[i];
      const c = i >= channels ? previous[i - channels] : 0;
      let add = 0;
      if (filter === 1) add = a;
      else if (filter === 2) add = b;
      else if (filter === 3) add = (a + b) >> 1;
      else if (filter === 4) {
        const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
        add = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      line[i] = (line[i] + add) & 255;
    }
    for (let x = 0; x < width; ++x) {
      pixels[(y * width + x) * 4] = line[x * channels];
      pixels[(y * width + x) * 4 + 1] = line[x * channels + 1];
      pixels[(y * width + x) * 4 + 2] = line[x * channels + 2];
      pixels[(y * width + x) * 4 + 3] = 255;
    }
    previous = line;
  }
  return { width, height, pixels };
}

// A coarse picture of the screen: the mean colour of each cell of a 27 x 48
// grid, which is what the checks below compare.
function cells(png) {
  const image = decodePng(png);
  const across = 27, down = 48;
  const means = new Float64Array(across * down * 3);
  for (let cy = 0; cy < down; ++cy) {
    for (let cx = 0; cx < across; ++cx) {
      const x0 = Math.floor(cx * image.width / across), x1 = Math.floor((cx + 1) * image.width / across);
      const y0 = Math.floor(cy * image.height / down), y1 = Math.floor((cy + 1) * image.height / down);
      const sum = [0, 0, 0];
      for (let y = y0; y < y1; y += 2)
        for (let x = x0; x < x1; x += 2)
          for (let k = 0; k < 3; ++k) sum[k] += image.pixels[(y * image.width + x) * 4 + k];
      const count = Math.ceil((y1 - y0) / 2) * Math.ceil((x1 - x0) / 2);
      for (let k = 0; k < 3; ++k) means[(cy * across + cx) * 3 + k] = sum[k] / count;
    }
  }
  return means;
}

// Mean difference of two coarse pictures, 0 (same) to 255.
function difference(a, b) {
  let total = 0;
  for (let i = 0; i < a.length; ++i) total += Math.abs(a[i] - b[i]);
  return total / a.length;
}

// A screen with content: not one colour, not mostly black or white.
function contentOf(c) {
  const buckets = new Set();
  let dark = 0;
  for (let i = 0; i < c.length; i += 3) {
    buckets.add(`${c[i] >> 5},${c[i + 1] >> 5},${c[i + 2] >> 5}`);
    if (c[i] + c[i + 1] + c[i + 2] < 30) ++dark;
  }
  return { colours: buckets.size, darkShare: dark / (c.length / 3) };
}

function hasContent(c) {
  const { colours, darkShare } = contentOf(c);
  // The letterbox bars are a fifth of a phone's tall screen.
  return colours >= 12 && darkShare < 0.5;
}

// ------------------------------------------------------------- the page

// Serves the folder as scripts/web-serve.sh does: a file's gzip copy beside
// it, where the build made one, to a browser that takes gzip.
function serve(dir) {
  const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
                  '.data': 'application/octet-stream', '.json': 'application/json', '.png': 'image/png',
                  '.webmanifest': 'application/manifest+json' };
  const server = http.createServer((request, response) => {
    const name = path.join(dir, path.normalize(decodeURIComponent(request.url.split('?')[0])));
    if (!name.startsWith(dir) || !fs.existsSync(name) || !fs.statSync(name).isFile()) {
      response.writeHead(404);
      response.end();
      return;
    }
    const headers = { 'Content-Type': types[path.extname(name)] || 'application/octet-stream' };
    let file = name;
    if (/gzip/.test(request.headers['accept-encoding'] || '') && fs.existsSync(`${name}.gz`)) {
      file = `${name}.gz`;
      headers['Content-Encoding'] = 'gzip';
    }
    headers['Content-Length'] = fs.statSync(file).size;
    response.writeHead(200, headers);
    fs.createReadStream(file).pipe(response);
  });
  return new Promise(resolve => server.listen(0, '127.0.0.1', () => resolve(server)));
}

// Where a point of the game's 540 x 960 field is on the page.
function onPage(phone, x, y) {
  const scale = Math.min(phone.width / field.width, phone.height / field.height);
  return { x: (phone.width - field.width * scale) / 2 + x * scale,
           y: (phone.height - field.height * scale) / 2 + y * scale };
}

// The store's file as the page last wrote it to IndexedDB, parsed, or null.
async function storedPrefs(page) {
  return page.evaluate(() => new Promise(resolve => {
    const open = indexedDB.open('/data');
    open.onerror = () => resolve(null);
    open.onsuccess = () => {
      const db = open.result;
      if (!db.objectStoreNames.contains('FILE_DATA')) return resolve(null);
      const read = db.transaction('FILE_DATA').objectStore('FILE_DATA').get('/data/sugar-tactics/prefs.json');
      read.onsuccess = () => {
        const entry = read.result;
        db.close();
        resolve(entry && entry.contents ? new TextDecoder().decode(entry.contents) : null);
      };
      read.onerror = () => resolve(null);
    };
  })).then(text => (text ? JSON.parse(text).values : null));
}

// Until the game has drawn its first frame: the loading screen before it has
// content too.
async function gameDrawn(page) {
  await page.waitForFunction(() => typeof Module === 'object' && Module.firstFrameMs !== undefined, null,
                             { timeout: stepTimeoutMs });
}

// From the start of the page's load to the game's first frame (web/pre.js).
async function firstFrameSeconds(page) {
  return page.evaluate(() => Module.firstFrameMs / 1000);
}

async function soundState(page) {
  return page.evaluate(() => (Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext.state : 'none'));
}

// ------------------------------------------------------------- the run

class Run {
  constructor(page, phone, outDir, failures) {
    this.page = page;
    this.phone = phone;
    this.outDir = outDir;
    this.shots = {};
    this.failures = failures;
    // The game's debug log, line by line (the page runs it with --log /dev/stdout).
    this.log = [];
    this.sinceAction = 0;
    page.on('console', m => { if (m.type() === 'log') this.log.push(m.text()); });
  }

  // Waits until the game's log has a line matching `pattern` after line `from`.
  async waitForLogLine(pattern, from) {
    const start = Date.now();
    while (Date.now() - start < stepTimeoutMs) {
      if (this.log.slice(from).some(line => pattern.test(line))) return true;
      await this.page.waitForTimeout(200);
    }
    return false;
  }

  // Waits until the screen holds still on something that has content and
  // differs from every named earlier screen; keeps it under `name`. With a
  // `scene`, the game must have logged that scene's load since the last tap
  // (or page load) first: a slow machine can stall a slide-in long enough to
  // look steady, and that screen must not pass for the next one.
  async waitForNewScreen(name, unlike, { scene = null } = {}) {
    const start = Date.now();
    if (scene && !(await this.waitForLogLine(new RegExp(`scene ${scene} loaded`), this.sinceAction))) {
      this.fail(`${name}: the game did not load ${scene} within ${stepTimeoutMs / 1000} s`);
      return false;
    }
    let last = null;
    while (Date.now() - start < stepTimeoutMs) {
      const now = cells(await this.page.screenshot({ scale: 'css' }));
      const fresh = unlike.every(other => difference(now, this.shots[other].cells) > 12);
      if (last && hasContent(now) && fresh && difference(now, last) < 6) {
        fs.writeFileSync(path.join(this.outDir, `${name}.png`), await this.page.screenshot());
        this.shots[name] = { cells: now, seconds: (Date.now() - start) / 1000 };
        console.log(`${name}: shown after ${this.shots[name].seconds.toFixed(1)} s (${contentOf(now).colours} colours)`);
        return true;
      }
      last = now;
      await this.page.waitForTimeout(200);
    }
    fs.writeFileSync(path.join(this.outDir, `${name}-timeout.png`), await this.page.screenshot());
    this.fail(`${name}: no new, steady screen with content within ${stepTimeoutMs / 1000} s`);
    return false;
  }

  // Waits until the screen holds still on one of the named earlier screens;
  // returns its name, or null.
  async waitForKnownScreen(name, candidates) {
    const start = Date.now();
    let last = null;
    while (Date.now() - start < stepTimeoutMs) {
      const now = cells(await this.page.screenshot({ scale: 'css' }));
      const known = candidates.find(other => difference(now, this.shots[other].cells) < 6);
      if (last && known && difference(now, last) < 6) {
        fs.writeFileSync(path.join(this.outDir, `${name}.png`), await this.page.screenshot());
        console.log(`${name}: ${known} shown after ${((Date.now() - start) / 1000).toFixed(1)} s`);
        return known;
      }
      last = now;
      await this.page.waitForTimeout(200);
    }
    fs.writeFileSync(path.join(this.outDir, `${name}-timeout.png`), await this.page.screenshot());
    this.fail(`${name}: none of ${candidates.join(', ')} within ${stepTimeoutMs / 1000} s`);
    return null;
  }

  // Where the game's log stood at the last tap or page load.
  markAction() {
    this.sinceAction = this.log.length;
  }

  async tap(x, y) {
    this.markAction();
    const at = onPage(this.phone, x, y);
    await this.page.touchscreen.tap(at.x, at.y);
  }

  check(ok, what) {
    console.log(`${ok ? 'ok' : 'FAILED'}: ${this.phone.name}: ${what}`);
    if (!ok) this.failures.push(`${this.phone.name}: ${what}`);
  }

  // A failed check prints what the game logged last, and the log is kept in
  // full beside the pictures: CI keeps only what the test printed.
  fail(what) {
    this.check(false, what);
    console.log(`${this.phone.name}: the game's last log lines:\n  ${this.log.slice(-25).join('\n  ')}`);
  }

  keepLog() {
    fs.writeFileSync(path.join(this.outDir, 'game.log'), this.log.join('\n') + '\n');
  }
}

// The first start: the opening scene, then the first tutorial, whose skip
// control (bottom right) opens the home menu; level 1's button opens the
// collection, whose go control starts the battle.
async function firstVisit(run, url, results) {
  const started = Date.now();
  run.markAction();
  await run.page.goto(url);
  await gameDrawn(run.page);
  if (!(await run.waitForNewScreen('opening', [], { scene: 'OpeningScene' }))) return false;
  // Until the opening scene is on the screen, as the test sees it.
  results.startup_seconds = (Date.now() - started) / 1000;
  results.first_frame_seconds = await firstFrameSeconds(run.page);
  results.sound_before_tap = await soundState(run.page);
  await checkBackingStore(run, results);
  if (!(await run.waitForNewScreen('tutorial', ['opening'], { scene: 'Tutorial1.1' }))) return false;
  await run.tap(481, 921);  // the tutorial's skip control
  if (!(await run.waitForNewScreen('home-menu', ['opening', 'tutorial'], { scene: 'HomeMenu' }))) return false;
  results.sound_after_tap = await soundState(run.page);
  run.check(results.sound_after_tap === 'running', `the sound runs after the first tap (${results.sound_after_tap})`);
  await checkFullscreenAsked(run, results);
  await checkNoQuit(run, 270, 798, 'home-menu');  // where the desktop's quit control is
  await run.tap(62, 310);  // level 1's button
  if (!(await run.waitForNewScreen('collection', ['home-menu', 'tutorial'], { scene: 'ChooseHeroes' }))) return false;
  await checkBackInMenus(run);
  await run.tap(400, 915);  // the collection's go control
  if (!(await run.waitForNewScreen('level1', ['collection', 'home-menu', 'tutorial'], { scene: 'Level1' }))) return false;
  await checkBattleInterruptions(run, results);
  const prefs = await storedPrefs(run.page);
  run.check(prefs && prefs.FinishedTutorial && prefs.FinishedTutorial.int === 1,
            'IndexedDB holds the finished tutorial');
  run.check(prefs && prefs.lastLevelCosen && prefs.lastLevelCosen.int === 1, 'IndexedDB holds level 1 as chosen');
  await checkStorageAsked(run, results);
  return true;
}

// What the page asks of the browser, seen as it asks: each call to
// requestFullscreen (whether inside a user gesture) and to
// navigator.storage.persist (how many saves had reached IndexedDB by then),
// the browser's own answers passed through.
function watchBrowserRequests() {
  window.requestsSeen = { fullscreen: [], persist: [] };
  const fullscreen = Element.prototype.requestFullscreen;
  Element.prototype.requestFullscreen = function (...args) {
    const seen = { inGesture: navigator.userActivation.isActive, outcome: 'pending' };
    window.requestsSeen.fullscreen.push(seen);
    return fullscreen.apply(this, args).then(() => { seen.outcome = 'granted'; },
                                            e => { seen.outcome = `refused: ${e.message}`; throw e; });
  };
  if (navigator.storage && navigator.storage.persist) {
    const persist = navigator.storage.persist.bind(navigator.storage);
    const persisted = navigator.storage.persisted.bind(navigator.storage);
    // Headless Chromium may already count the site as persistent, and the
    // page then needs not ask: the question the page put counts as asked.
    navigator.storage.persisted = () => {
      window.requestsSeen.persist.push({ savesBefore: (window.Module && Module.storePersisted) || 0 });
      return persisted();
    };
    navigator.storage.persist = () => persist();
  }
}

// The first touch asks for the whole screen, within its gesture, once; a
// refusal is the browser's to make (the page goes on either way).
async function checkFullscreenAsked(run, results) {
  const calls = await run.page.evaluate(() => window.requestsSeen.fullscreen);
  results.fullscreen = calls;
  run.check(calls.length === 1 && calls[0].inGesture,
            `the first touch asks for the full screen once, in its gesture (${JSON.stringify(calls)})`);
}

// Persistent storage is asked for once, after progress first reached IndexedDB.
async function checkStorageAsked(run, results) {
  const calls = await run.page.evaluate(() => window.requestsSeen.persist);
  results.storage_kept = await run.page.evaluate(() => Module.storageKept === undefined ? null : Module.storageKept);
  run.check(calls.length === 1 && calls[0].savesBefore >= 1,
            `persistent storage is asked for once, after the first save (${JSON.stringify(calls)}, ` +
            `kept: ${results.storage_kept})`);
}

// The canvas has the device's pixels (at most three per CSS pixel), not the
// CSS pixels stretched: sharp text and edges.
async function checkBackingStore(run, results) {
  const c = await run.page.evaluate(() => {
    const canvas = document.getElementById('canvas');
    return { width: canvas.width, height: canvas.height, cssWidth: canvas.clientWidth, cssHeight: canvas.clientHeight };
  });
  results.canvas = c;
  const ratio = Math.min(run.phone.scale, densityCap);
  const near = (pixels, css) => Math.abs(pixels - css * ratio) <= 1;
  run.check(near(c.width, c.cssWidth) && near(c.height, c.cssHeight),
            `the canvas has ${ratio} pixels per CSS pixel (${c.width} x ${c.height} for ${c.cssWidth} x ${c.cssHeight})`);
}

// A tap where a desktop shows its quit control does not end the game: no quit
// in the log, the same screen still drawn, and the next taps still answered.
async function checkNoQuit(run, x, y, screen) {
  const from = run.log.length;
  await run.tap(x, y);
  const still = await run.waitForKnownScreen(`${screen}-after-quit-tap`, [screen]);
  run.check(still === screen && !run.log.slice(from).some(line => /Quit/.test(line)),
            `no quit on the page from the ${screen} (${still})`);
}

// The browser's Back as a phone's back gesture: the page's history entry is
// taken off, the page stays where it is.
async function browserBack(run) {
  const before = await run.page.evaluate(() => ({ url: location.href, entries: history.length }));
  await run.page.evaluate(() => history.back());
  await run.page.waitForTimeout(300);
  const after = await run.page.evaluate(() => ({ url: location.href, entries: history.length,
                                                 loaded: typeof Module === 'object' && Module.calledRun === true }));
  run.check(after.url === before.url && after.loaded, `Back keeps the page (${after.url})`);
}

// Back in the collection goes one screen back, to the home menu; level 1's
// button opens the collection again.
async function checkBackInMenus(run) {
  await browserBack(run);
  const back = await run.waitForKnownScreen('collection-back', ['home-menu']);
  run.check(back === 'home-menu', `Back in the collection opens the home menu (${back})`);
  await run.tap(62, 310);
  await run.waitForKnownScreen('collection-again', ['collection']);
}

// Whether the page's sound device runs.
async function soundRuns(page) {
  return (await soundState(page)) === 'running';
}

// Whether the battle stands still: a running battle changes within a couple
// of seconds (the clock, the units), a paused one not at all.
async function battleStill(run, name) {
  const first = cells(await run.page.screenshot({ scale: 'css' }));
  await run.page.waitForTimeout(2500);
  const shot = await run.page.screenshot();
  fs.writeFileSync(path.join(run.outDir, `${name}.png`), shot);
  return difference(first, cells(await run.page.screenshot({ scale: 'css' }))) < 0.5;
}

// In a battle, Back opens the pause menu (once the start countdown is over:
// Back is pressed until the battle stands still); Resume goes on; a hidden
// page pauses the battle again and holds the sound until it is shown.
async function checkBattleInterruptions(run, results) {
  let paused = false;
  for (let attempt = 0; attempt < 10 && !paused; ++attempt) {
    await browserBack(run);
    paused = await battleStill(run, 'battle-back');
  }
  run.check(paused, 'Back in a battle opens the pause menu');
  if (!paused) return;
  await run.tap(270, 410);  // the pause menu's resume control (the menu closed up: no quit on a page)
  if (await battleStill(run, 'battle-resumed')) return run.fail('Resume in the pause menu goes on with the battle');
  const soundBefore = await soundRuns(run.page);
  await setHidden(run.page, true);
  await run.page.waitForTimeout(500);
  run.check(await battleStill(run, 'battle-hidden'), 'a hidden page pauses the battle');
  results.sound_while_hidden = await soundState(run.page);
  run.check(!soundBefore || results.sound_while_hidden === 'suspended',
            `a hidden page holds the sound (${results.sound_while_hidden})`);
  await setHidden(run.page, false);
  run.check(await battleStill(run, 'battle-shown-again'), 'shown again, the battle waits in the pause menu');
  run.check(!soundBefore || (await soundRuns(run.page)), 'shown again, the sound runs');
}

// Headless Chromium keeps every tab visible: the page is told it is hidden
// as a browser tells it, through document.hidden and a visibilitychange event.
async function setHidden(page, hidden) {
  await page.evaluate(value => {
    Object.defineProperty(document, 'hidden', { configurable: true, get: () => value });
    Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => (value ? 'hidden' : 'visible') });
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);
}

// A reload starts afresh from the page's IndexedDB: past the opening scene
// comes the home menu, not the tutorial.
async function secondVisit(run, results) {
  const started = Date.now();
  run.markAction();
  await run.page.reload();
  await gameDrawn(run.page);
  if (!(await run.waitForNewScreen('reload-opening', ['level1'], { scene: 'OpeningScene' }))) return;
  results.reload_startup_seconds = (Date.now() - started) / 1000;
  results.reload_first_frame_seconds = await firstFrameSeconds(run.page);
  const next = await run.waitForKnownScreen('reload-next', ['home-menu', 'tutorial']);
  if (next) run.check(next === 'home-menu', `after a reload the home menu opens (${next})`);
}

// With the page's service worker in place and the files it keeps, a start
// without any network reaches the home menu.
async function offlineVisit(run, context) {
  const kept = await run.page.evaluate(async () => {
    await navigator.serviceWorker.ready;
    for (let i = 0; i < 100; ++i) {
      const names = ['sugar-tactics.html', 'sugar-tactics.js', 'sugar-tactics.wasm', 'sugar-tactics.data'];
      const hits = await Promise.all(names.map(name => caches.match(name)));
      if (hits.every(Boolean)) return true;
      await new Promise(resolve => setTimeout(resolve, 100));
    }
    return false;
  });
  run.check(kept, 'the service worker keeps the page and its files');
  await context.setOffline(true);
  const from = run.log.length;
  await run.page.reload();
  const home = await run.waitForLogLine(/scene HomeMenu loaded/, from);
  const screen = home ? await run.waitForKnownScreen('offline-home-menu', ['home-menu']) : null;
  run.check(home && screen === 'home-menu', 'a second start with the network off reaches the home menu');
  await context.setOffline(false);
}

// Writes values into the page's store (as a game stopped at that point left
// it) and waits until they are in IndexedDB.
async function writeStore(run, values) {
  return run.page.evaluate(values => new Promise(resolve => {
    const file = '/data/sugar-tactics/prefs.json';
    const prefs = JSON.parse(FS.readFile(file, { encoding: 'utf8' }));
    Object.assign(prefs.values, values);
    FS.writeFile(file, JSON.stringify(prefs));
    const before = Module.storePersisted || 0;
    Module.persistStore();
    const wait = () => ((Module.storePersisted || 0) > before ? resolve(true) : setTimeout(wait, 50));
    wait();
  }), values);
}

// A reload in the middle of a tutorial: the menu tutorial (the tutorial
// battles done, the tutorial menus not), or the second tutorial battle,
// takes that tutorial up again, not the home menu.
async function tutorialReloads(run) {
  const cases = [
    { name: 'menu-tutorial', scene: 'TutorialHomeMenu',
      values: { FinishedTutorial: { int: 1 }, FinishedMenuTutorial: { int: 0 } } },
    { name: 'tutorial-battle', scene: 'Tutorial2',
      values: { FinishedTutorial: { int: 0 }, FinishedMenuTutorial: { int: 0 },
                TutorialBattleUnderWay: { string: 'Tutorial2' } } },
  ];
  for (const c of cases) {
    if (!(await writeStore(run, c.values))) return run.fail(`the store could not be written for the ${c.name}`);
    const from = run.log.length;
    await run.page.reload();
    const resumed = await run.waitForLogLine(new RegExp(`scene ${c.scene} loaded`), from);
    fs.writeFileSync(path.join(run.outDir, `reload-${c.name}.png`), await run.page.screenshot());
    run.check(resumed && !run.log.slice(from).some(line => /scene HomeMenu loaded/.test(line)),
              `a reload within the ${c.name.replace('-', ' ')} goes back into it (${c.scene})`);
  }
}

// A first start with nothing cached over an emulated 4G link: every byte the
// page takes off the network until the game's first frame, and the time to
// it; then the later package, which the first tutorial battle waits for.
const link = { downloadBitsPerSecond: 9e6, latencyMs: 150 };
const aims = { firstFrameBytes: 2.4e6, firstFrameSeconds: 3 };
// The page's part of the first frame (its bytes over the link and its round
// trips) must leave this much of the aim to the machine: the wasm's compile,
// the data's unpacking and the opening scene's load, 0.3 to 0.6 s on the
// 15-core machine under other builds. A loaded 2-core machine takes up to
// this much more, which the check of the whole first frame allows.
const machineShareSeconds = 0.5;
const loadedMachineSeconds = 1;
const laterFiles = /sugar-tactics-later\./;

async function coldStart(browser, phone, url, failures) {
  const context = await browser.newContext({
    viewport: { width: phone.width, height: phone.height }, deviceScaleFactor: phone.scale,
    isMobile: true, hasTouch: true,
  });
  const page = await context.newPage();
  const run = new Run(page, phone, path.join(outDir, phone.name), failures);
  const network = await context.newCDPSession(page);
  await network.send('Network.enable');
  await network.send('Network.setCacheDisabled', { cacheDisabled: true });
  await network.send('Network.emulateNetworkConditions', {
    offline: false, latency: link.latencyMs,
    downloadThroughput: link.downloadBitsPerSecond / 8, uploadThroughput: link.downloadBitsPerSecond / 8,
  });
  const urls = new Map();
  network.on('Network.requestWillBeSent', e => urls.set(e.requestId, e.request.url));
  let bytes = 0, laterBytes = 0;
  network.on('Network.loadingFinished', e => {
    if (laterFiles.test(urls.get(e.requestId) || '')) laterBytes += e.encodedDataLength;
    else bytes += e.encodedDataLength;
  });
  await page.goto(url);
  await gameDrawn(page);
  const result = {
    bytes, first_frame_seconds: await firstFrameSeconds(page),
    // When the last of the first files was in: what the link itself took.
    network_seconds: await page.evaluate(later => Math.max(...performance.getEntriesByType('resource')
      .filter(r => !new RegExp(later).test(r.name)).map(r => r.responseEnd)) / 1000, laterFiles.source),
  };
  fs.writeFileSync(path.join(run.outDir, 'cold-start-4g.png'), await page.screenshot());
  run.check(bytes <= aims.firstFrameBytes,
            `a cold start takes ${bytes} bytes off the network before the first frame, at most ${aims.firstFrameBytes}`);
  // The link cannot bring the bytes faster than its rate: what the page adds
  // to that (requests one after another, files fetched twice) is checked, and
  // that all of it leaves the machine its share of the aim.
  const linkSeconds = (bytes * 8) / link.downloadBitsPerSecond;
  const roundTrips = 4;
  const bound = linkSeconds + (roundTrips * link.latencyMs) / 1000 + 0.5;
  run.check(result.network_seconds <= bound,
            `over 4G the first files are in after ${result.network_seconds.toFixed(2)} s, within the link's ` +
            `${linkSeconds.toFixed(2)} s for the bytes and ${roundTrips} round trips (${bound.toFixed(2)} s)`);
  const pageSeconds = linkSeconds + (roundTrips * link.latencyMs) / 1000;
  run.check(pageSeconds <= aims.firstFrameSeconds - machineShareSeconds,
            `the page's part of the first frame (${pageSeconds.toFixed(2)} s: the bytes over the link and ` +
            `${roundTrips} round trips) leaves ${machineShareSeconds} s of the ${aims.firstFrameSeconds} s aim to the machine`);
  // The whole first frame, the machine's part included, with room for a
  // loaded 2-core machine (bench/RESULTS.md has the figures).
  const firstFrameBound = aims.firstFrameSeconds + loadedMachineSeconds;
  run.check(result.first_frame_seconds <= firstFrameBound,
            `over 4G the first frame comes after ${result.first_frame_seconds.toFixed(2)} s ` +
            `(aim ${aims.firstFrameSeconds} s, at most ${firstFrameBound} s with a loaded machine's part)`);
  result.first_frame_aim_seconds = aims.firstFrameSeconds;
  result.first_frame_within_aim = result.first_frame_seconds <= aims.firstFrameSeconds;
  // The later package comes after the first frame, while the opening scene
  // shows its title, and the first tutorial battle loads from it.
  const battle = await run.waitForLogLine(/scene Tutorial1\.1 loaded/, 0);
  result.later_bytes = laterBytes;
  result.later_in_seconds = await page.evaluate(() => (Module.laterInMs === undefined ? null : Module.laterInMs / 1000));
  run.check(battle && result.later_in_seconds !== null,
            `over 4G the later files come (after ${result.later_in_seconds} s, ${laterBytes} bytes) and the first ` +
            `tutorial battle loads`);
  result.tutorial_waited = run.log.some(line => /Tutorial1\.1' waits for its files/.test(line));
  console.log(`${phone.name}: cold start over 4G: first frame after ${result.first_frame_seconds.toFixed(2)} s ` +
              `(aim ${aims.firstFrameSeconds} s), ${bytes} bytes before it; the later ${laterBytes} bytes in after ` +
              `${result.later_in_seconds} s`);
  await context.close();
  return result;
}

function pageSizes() {
  const sizes = {};
  for (const name of ['html', 'js', 'wasm', 'data', 'later.js', 'later.data']) {
    const file = path.join(buildDir, name.startsWith('later') ? `sugar-tactics-${name}` : `sugar-tactics.${name}`);
    sizes[name] = { bytes: fs.statSync(file).size,
                   served_bytes: fs.existsSync(`${file}.gz`) ? fs.statSync(`${file}.gz`).size : null };
  }
  return sizes;
}

async function main() {
  if (!fs.existsSync(path.join(buildDir, 'sugar-tactics.html')))
    throw new Error(`no ${buildDir}/sugar-tactics.html: run scripts/web-build.sh first`);
  if (!fs.existsSync(chromiumPath)) skip(`no Chromium at ${chromiumPath} (apt-get install chromium, or set CHROMIUM)`);
  fs.mkdirSync(outDir, { recursive: true });
  let browser;
  try {
    // No sandbox: CI runs as root, where Chromium's sandbox will not start.
    // WebGL on the CPU, as a machine without a graphics card has it.
    browser = await playwright.chromium.launch({
      executablePath: chromiumPath,
      args: ['--no-sandbox', '--enable-unsafe-swiftshader', '--use-angle=swiftshader', '--autoplay-policy=user-gesture-required'],
      timeout: 60000,
    });
  } catch (e) {
    skip(`Chromium cannot start here: ${e.message.split('\n')[0]}`);
  }
  const server = await serve(buildDir);
  const results = { sizes: pageSizes() };
  const failures = [];
  const url = `http://127.0.0.1:${server.address().port}/sugar-tactics.html`;
  try {
    fs.mkdirSync(path.join(outDir, phones[0].name), { recursive: true });
    results.cold_start_4g = await coldStart(browser, phones[0], url, failures);
    for (const phone of phones) {
      const phoneResults = results[phone.name] = {};
      const phoneDir = path.join(outDir, phone.name);
      fs.mkdirSync(phoneDir, { recursive: true });
      const context = await browser.newContext({
        viewport: { width: phone.width, height: phone.height }, deviceScaleFactor: phone.scale,
        isMobile: true, hasTouch: true,
      });
      await context.addInitScript(watchBrowserRequests);
      const page = await context.newPage();
      const errors = [];
      page.on('pageerror', e => errors.push(e.message));
      page.on('response', r => { if (r.status() >= 400) errors.push(`${r.status()} ${r.url()}`); });
      // SDL asks for the main loop's timing, which a loop of the game's own
      // does not have: a harmless line; failed loads come with their address above.
      page.on('console', m => {
        if (m.type() === 'error' && !/main loop does not exist|Failed to load resource/.test(m.text())) errors.push(m.text());
      });
      const run = new Run(page, phone, phoneDir, failures);
      if (await firstVisit(run, url, phoneResults)) {
        await secondVisit(run, phoneResults);
        await offlineVisit(run, context);
        await tutorialReloads(run);
      }
      run.check(errors.length === 0, `no errors on the page${errors.length ? ': ' + errors.join(' | ') : ''}`);
      run.keepLog();
      await context.close();
    }
  } finally {
    server.close();
    await browser.close();
  }
  results.failures = failures;
  fs.writeFileSync(path.join(outDir, 'results.json'), JSON.stringify(results, null, 2) + '\n');
  console.log(JSON.stringify(results, null, 2));
  console.log(failures.length ? `FAILED: ${failures.length} check(s)` : 'PASSED');
  process.exit(failures.length ? 1 : 0);
}

main().catch(e => {
  console.error(`FAILED: ${e.stack || e}`);
  process.exit(1);
});
