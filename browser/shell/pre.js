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

// A phone shows its keyboard only for a focused text element: while the game edits a field, a hidden
// one has the focus (engine/platform/browser/ScreenKeyboard.cpp). A real keyboard's keys reach SDL
// directly; what a phone's keyboard types arrives as input events and is passed on here.
(function () {
  var field = null, composing = false;
  function make() {
    field = document.createElement('input');
    field.type = 'text';
    field.autocomplete = 'off';
    field.setAttribute('autocorrect', 'off');
    field.setAttribute('autocapitalize', 'off');
    field.setAttribute('aria-hidden', 'true');
    // 16 px keeps mobile Safari from zooming in on focus; it is never seen.
    field.style.cssText = 'position:fixed;left:0;top:0;width:1px;height:1px;opacity:0;font-size:16px;' +
      'border:0;padding:0;pointer-events:none;';
    field.addEventListener('compositionstart', function () { composing = true; });
    field.addEventListener('compositionend', function (e) {
      composing = false;
      if (e.data) ccall('floe_keyboard_text', null, ['string'], [e.data]);
      field.value = '';
    });
    // A real keyboard's keys reach SDL through its own listeners (keydown, keypress); the input they
    // then make here is only kept out of the field. A phone's keyboard sends no keypress.
    var fromKey = false;
    field.addEventListener('keydown', function (e) {
      fromKey = e.keyCode !== 229 && !e.isComposing && (e.key === 'Backspace' || e.key === 'Enter');
    });
    field.addEventListener('keypress', function () { fromKey = true; });
    field.addEventListener('beforeinput', function (e) {
      if (composing) return;
      e.preventDefault();
      if (fromKey) {
        fromKey = false;
        return;
      }
      if (e.inputType === 'insertText' && e.data) {
        ccall('floe_keyboard_text', null, ['string'], [e.data]);
      } else if (e.inputType === 'deleteContentBackward') {
        ccall('floe_keyboard_backspace', null, [], []);
      } else if (e.inputType === 'insertLineBreak') {
        ccall('floe_keyboard_enter', null, [], []);
      }
    });
    document.body.appendChild(field);
  }
  Module.floeShowKeyboard = function () {
    if (!field) make();
    field.value = '';
    field.focus({ preventScroll: true });
  };
  Module.floeHideKeyboard = function () {
    if (field) field.blur();
  };
})();

// When a finger last went down or up (app/browser/CanvasResolution.cpp): a new canvas size costs a long
// frame, which is kept away from a tap under way.
(function () {
  Module.floeLastTouchMs = -1e9;
  var note = function () { Module.floeLastTouchMs = performance.now(); };
  ['touchstart', 'touchend', 'touchcancel', 'pointerdown', 'pointerup'].forEach(function (type) {
    document.addEventListener(type, note, { capture: true, passive: true });
  });
})();
