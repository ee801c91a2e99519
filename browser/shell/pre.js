// Runs inside the game's module, before main(). See browser/README.md.

// The data folder (GameData.dat, Debug.dat, ...) is a folder in memory backed by IndexedDB: read in
// whole before main() runs, and copied back after every write the game makes (floeFlushDataFolder,
// called by engine/platform/browser/PlatformFiles.cpp), so closing the page right after loses nothing.
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  var dir = Module.floeDataDir || '/persistent';
  FS.mkdir(dir);
  FS.mount(IDBFS, {}, dir);
  addRunDependency('floe-data-folder');
  FS.syncfs(true, function (error) {
    // A browser that refuses IndexedDB (a private window in some) still plays, from an empty folder.
    if (error) console.warn('floefight: the saved data could not be read from IndexedDB:', error);
    removeRunDependency('floe-data-folder');
  });
});

(function () {
  // One copy at a time; writes that come while one runs are taken by one more copy after it.
  var running = false, again = false;
  function flush() {
    if (running) {
      again = true;
      return;
    }
    running = true;
    again = false;
    FS.syncfs(false, function (error) {
      running = false;
      if (error) console.warn('floefight: the data folder could not be written to IndexedDB:', error);
      if (again) flush();
    });
  }
  Module.floeFlushDataFolder = flush;
  // The last chance before a phone puts the page away: IndexedDB keeps what it committed.
  window.addEventListener('pagehide', flush);
  document.addEventListener('visibilitychange', function () {
    if (document.hidden) flush();
  });
})();

// Browsers start sound only after the player touches, clicks or types. OpenAL's audio contexts are
// resumed on each such gesture until they run (touchend and pointerup count as gestures where
// touchstart does not).
(function () {
  function resumeAudio() {
    if (typeof AL === 'undefined' || !AL.contexts) return;
    for (var id in AL.contexts) {
      var context = AL.contexts[id];
      if (context && context.audioCtx && context.audioCtx.state === 'suspended') context.audioCtx.resume();
    }
  }
  ['pointerup', 'touchend', 'mousedown', 'keydown', 'click'].forEach(function (type) {
    document.addEventListener(type, resumeAudio, { capture: true, passive: true });
  });
})();
