// Runs before the game's main: the preference store's folder lives in the
// browser's IndexedDB, the sound starts on the first tap, and the page
// reports when the game has drawn (for the tests' start-up time), which is
// when the loading screen goes.

// The store's default place is $XDG_DATA_HOME/sugar-tactics/prefs.json.
var storeRoot = '/data';

Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  ENV['XDG_DATA_HOME'] = storeRoot;
  // The page is the display: the game's check for one looks for a driver's name.
  ENV['SDL_VIDEODRIVER'] = 'emscripten';
  // The game's loop gives the page back to the browser itself (Asyncify):
  // the library's own waits would come from code that cannot pause.
  ENV['SDL_EMSCRIPTEN_ASYNCIFY'] = '0';
  FS.mkdir(storeRoot);
  FS.mount(IDBFS, {}, storeRoot);
  addRunDependency('store');
  FS.syncfs(true, function (error) {
    if (error) console.error('sugar-tactics: cannot read the saved progress: ' + error);
    removeRunDependency('store');
  });
});

// The canvas is drawn at the device's pixels (SDL's high-DPI window), at most
// three per CSS pixel: past that a phone spends its fill rate on detail that
// nobody sees. SDL reads the ratio through window.devicePixelRatio.
var densityCap = 3;
(function () {
  var own = Object.getOwnPropertyDescriptor(window, 'devicePixelRatio') ||
            Object.getOwnPropertyDescriptor(Window.prototype, 'devicePixelRatio');
  if (!own || !own.get || !own.configurable) return;
  Object.defineProperty(window, 'devicePixelRatio', {
    configurable: true,
    get: function () { return Math.min(densityCap, own.get.call(window) || 1); },
  });
})();

// Writes the store's folder to IndexedDB: called after every save of the
// store and when the page is hidden. One write at a time; a request during
// a write runs once it ends, so the last save always reaches the disk.
var storeWrite = { running: false, again: false };
Module['persistStore'] = function () {
  if (storeWrite.running) {
    storeWrite.again = true;
    return;
  }
  storeWrite.running = true;
  FS.syncfs(false, function (error) {
    storeWrite.running = false;
    if (error) console.error('sugar-tactics: cannot keep the progress: ' + error);
    if (storeWrite.again) {
      storeWrite.again = false;
      Module['persistStore']();
    } else {
      Module['storePersisted'] = (Module['storePersisted'] || 0) + 1;
      if (!error) askToKeepStorage();
    }
  });
};

// A browser short of space may clear a site's IndexedDB, progress and all,
// unless the site's storage is persistent: asked for once there is progress
// to keep (the first save that reached the disk), and never again on this
// load; a browser that says no, or has no such request, keeps the default.
var storageAsked = false;
function askToKeepStorage() {
  if (storageAsked || !navigator.storage || !navigator.storage.persist) return;
  storageAsked = true;
  navigator.storage.persisted().then(function (already) {
    return already || navigator.storage.persist();
  }).then(function (kept) {
    Module['storageKept'] = kept;
  }).catch(function (error) {
    console.warn('sugar-tactics: storage may be cleared by the browser: ' + error);
  });
}
document.addEventListener('visibilitychange', function () {
  if (document.visibilityState === 'hidden' && runtimeInitialized) Module['persistStore']();
});
window.addEventListener('pagehide', function () {
  if (runtimeInitialized) Module['persistStore']();
});

// Browsers keep sound off until the player touches the page: every tap or
// key resumes the sound device the game opened, if it is still held.
function resumeSound() {
  var audio = Module['SDL2'] && Module['SDL2'].audioContext;
  if (audio && audio.state === 'suspended') audio.resume();
}
['touchend', 'mouseup', 'keydown'].forEach(function (type) {
  window.addEventListener(type, resumeSound, true);
});

// A phone's browser bars take part of a small screen: the first touch, a
// gesture as the browser requires, asks for the whole screen. Asked once: a
// player who leaves it (or a browser that refuses, or has no such request,
// as on an iPhone) keeps the page in its window, and the game fits either.
var fullscreenAsked = false;
function askFullscreen() {
  if (fullscreenAsked) return;
  fullscreenAsked = true;
  var page = document.documentElement;
  if (document.fullscreenElement || !page.requestFullscreen) return;
  page.requestFullscreen({ navigationUI: 'hide' }).catch(function (error) {
    console.warn('sugar-tactics: no full screen: ' + error);
  });
}
window.addEventListener('touchend', askFullscreen, true);

// The browser's Back stays on the page: one history entry of the page's own
// is kept on top, and Back, which takes it off, puts it back and gives the
// game a Back key (the pause menu in a battle, one screen back in the menus).
function pressBack() {
  ['keydown', 'keyup'].forEach(function (type) {
    var key = new KeyboardEvent(type, { key: 'Escape', code: 'Escape', bubbles: true });
    // The library reads the old key number, which a made event cannot be given.
    Object.defineProperty(key, 'keyCode', { get: function () { return 27; } });
    Object.defineProperty(key, 'which', { get: function () { return 27; } });
    window.dispatchEvent(key);
  });
}
history.replaceState({ page: 'base' }, '');
history.pushState({ page: 'game' }, '');
window.addEventListener('popstate', function () {
  history.pushState({ page: 'game' }, '');
  if (runtimeInitialized) pressBack();
});

// A hidden page is silent: the sound device is held while it is hidden (the
// game pauses a battle itself, told by the library that the page is hidden)
// and let go again when it is shown, if it was running before.
var soundHeldWhileHidden = false;
document.addEventListener('visibilitychange', function () {
  var audio = Module['SDL2'] && Module['SDL2'].audioContext;
  if (!audio) return;
  if (document.visibilityState === 'hidden' && audio.state === 'running') {
    soundHeldWhileHidden = true;
    audio.suspend();
  } else if (document.visibilityState === 'visible' && soundHeldWhileHidden) {
    soundHeldWhileHidden = false;
    audio.resume();
  }
});

// The game's loop first gives the page back to the browser once its first
// frame is drawn, which is when main's first run returns and postRun comes:
// the page's start-up time, for the tests.
Module['postRun'] = Module['postRun'] || [];
Module['postRun'].push(function () {
  Module['firstFrameMs'] = performance.now();
  var loading = document.getElementById('loading');
  if (loading) loading.classList.add('done');
  // After the first frame, so that it takes nothing from the first download.
  if ('serviceWorker' in navigator) {
    navigator.serviceWorker.register('service-worker.js').catch(function (error) {
      console.warn('sugar-tactics: no offline start: ' + error);
    });
  }
});
