// The page's side of the game, run inside the module before it starts: the canvas, the loading
// cover, the persistent storage of the per-user folder, sound after the first touch, the page's
// own gestures, the background, screenshots as downloads, and a status call for the browser test.
(function () {
  'use strict';
  var dataFolder = '/data';  // the per-user folder's parent; WebMain.cpp uses the same
  var statusCover = document.getElementById('status');
  var statusText = document.getElementById('status-text');
  var statusBar = document.getElementById('status-bar');

  Module.canvas = document.getElementById('canvas');
  Module.maxPixelRatio = 2;
  Module.print = function (text) { console.log(text); };
  // The game writes to stderr only what went wrong (bad data, a failed save).
  Module.printErr = function (text) { console.error(text); };

  function cover(text, progress) {
    statusText.textContent = text;
    statusBar.style.display = progress === undefined ? 'none' : '';
    if (progress !== undefined) statusBar.value = progress;
    statusCover.classList.add('shown');
  }

  // Emscripten reports the download of the preloaded content as "Downloading data... (got/total)".
  Module.setStatus = function (text) {
    if (!text) { statusCover.classList.remove('shown'); return; }
    var m = /\((\d+(?:\.\d+)?)\/(\d+(?:\.\d+)?)\)/.exec(text);
    cover('Loading…', m ? Number(m[1]) / Math.max(1, Number(m[2])) : undefined);
  };
  Module.onAbort = function (what) { cover('Morph City stopped: ' + what + '. Reload the page to play again.'); };
  Module.mcFailed = function (why) { cover('Morph City cannot start: ' + why); };
  Module.mcEnded = function () { cover('Morph City has closed. Reload the page to play again.'); };

  // The per-user folder lives in the browser's storage (IndexedDB): read before the game starts,
  // written back after every save of the store and when the page is hidden.
  Module.preRun = Module.preRun || [];
  Module.preRun.push(function () {
    FS.mkdir(dataFolder);
    FS.mount(IDBFS, {}, dataFolder);
    addRunDependency('mc-storage');
    FS.syncfs(true, function (err) {
      if (err) console.warn('morphcity: no saved progress could be read from the browser storage (' + err + '); this visit is kept in memory only');
      removeRunDependency('mc-storage');
    });
  });

  var syncing = false, again = false, waiting = [];
  // One copy at a time; writes made meanwhile are copied by one more round.
  Module.mcSyncStorage = function () {
    if (syncing) { again = true; return; }
    syncing = true;
    FS.syncfs(false, function (err) {
      syncing = false;
      if (err) console.warn('morphcity: the progress could not be written to the browser storage (' + err + '); the next save tries again');
      if (again) { again = false; Module.mcSyncStorage(); return; }
      waiting.splice(0).forEach(function (resolve) { resolve(); });
    });
  };
  /// Resolves once the browser storage holds every save made so far.
  Module.mcStorageSynced = function () {
    return new Promise(function (resolve) { if (syncing) waiting.push(resolve); else resolve(); });
  };

  // A screenshot goes to the player's downloads; the browser storage does not keep the picture.
  Module.mcOfferDownload = function (path) {
    var bytes = FS.readFile(path);
    var url = URL.createObjectURL(new Blob([bytes], { type: 'image/png' }));
    var a = document.createElement('a');
    a.href = url;
    a.download = path.split('/').pop();
    document.body.appendChild(a);
    a.click();
    a.remove();
    setTimeout(function () { URL.revokeObjectURL(url); }, 60000);
    FS.unlink(path);
  };

  /// What the game shows (see mc_web_status in WebMain.cpp), for the browser test.
  Module.mcStatus = function (paths) {
    return JSON.parse(Module.ccall('mc_web_status', 'string', ['string'], [paths || '']));
  };

  // A hidden page is a phone app in the background: sound suspended, the store saved and copied.
  function background(hidden) { if (Module.calledRun) Module._mc_web_background(hidden ? 1 : 0); }
  document.addEventListener('visibilitychange', function () { background(document.hidden); });
  window.addEventListener('pagehide', function () { background(true); });

  // Browsers start sound only from a gesture that activates the page (a touch's end, a click or a
  // key), not from a touch's start: resume the sound on each until it runs.
  function resumeSound() {
    var context = Module.SDL2 && Module.SDL2.audioContext;
    if (context && context.state === 'suspended') context.resume().catch(function () {});
  }
  ['touchend', 'pointerup', 'click', 'keydown'].forEach(function (type) {
    document.addEventListener(type, resumeSound, true);
  });

  // On a phone the first tap also takes the whole screen (no address bar) and holds it sideways,
  // where the browser allows it; elsewhere the page just fills the window.
  function takeScreen() {
    document.removeEventListener('touchend', takeScreen, true);
    var root = document.documentElement;
    if (!document.fullscreenEnabled || document.fullscreenElement || !root.requestFullscreen) return;
    root.requestFullscreen({ navigationUI: 'hide' }).then(function () {
      if (screen.orientation && screen.orientation.lock) return screen.orientation.lock('landscape');
    }).catch(function () {});
  }
  document.addEventListener('touchend', takeScreen, true);

  // The page's own gestures never reach the player: long-press menu, pinch, double-tap zoom.
  document.addEventListener('contextmenu', function (e) { e.preventDefault(); });
  document.addEventListener('gesturestart', function (e) { e.preventDefault(); });
  document.addEventListener('dblclick', function (e) { e.preventDefault(); });
  document.addEventListener('touchmove', function (e) { e.preventDefault(); }, { passive: false });
})();
