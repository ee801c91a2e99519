// The page around the game: its command line from the address, its console lines, the loading bar,
// and the page's own touch behaviour kept out of the way. See browser/README.md.
(function () {
  'use strict';

  // The data folder lives on IndexedDB (browser/shell/pre.js mounts it).
  var DATA_DIR = '/persistent';

  // Command-line options a page address may carry (?seed=1&fixed-dt=0.02&frames=120), as the desktop
  // game takes them. A flag takes no value (?autoplay); anything else is left out with a warning.
  var VALUE_OPTIONS = ['seed', 'fixed-dt', 'frames', 'seconds', 'screenshot-settle'];
  var FLAG_OPTIONS = ['offline', 'autoplay', 'verbose'];

  // ?feed=ADDRESS points the banner feed at a feed server on this machine (tools/feed_server, for
  // designers and the browser checks): the address template with {dataobject}, as feedBaseURL takes it.
  // Only loopback addresses: a shared link must not send the game's query, or take its banner, elsewhere.
  var FEED_SETTINGS = '/page-settings.json';
  function loopbackFeed(value) {
    var url;
    try { url = new URL(value); } catch (e) { return false; }
    var host = url.hostname;
    return url.protocol === 'http:' && (host === '127.0.0.1' || host === 'localhost' || host === '[::1]') &&
      value.indexOf('{dataobject}') >= 0;
  }

  function argumentsFromQuery(search) {
    var args = ['--data-dir', DATA_DIR];
    new URLSearchParams(search).forEach(function (value, key) {
      if (key === 'feed') {
        if (!loopbackFeed(value)) {
          console.warn('floefight: the page option "feed" takes only an http://127.0.0.1 address with {dataobject}; ignored');
          return;
        }
        var text = JSON.stringify({ feedBaseURL: value });
        (Module.preRun = Module.preRun || []).push(function () { FS.writeFile(FEED_SETTINGS, text); });
        args.push('--settings', FEED_SETTINGS);
      } else if (key === 'render-scale') {
        // The share of the screen's pixels to draw at, held (app/browser/CanvasResolution.cpp); without
        // it the game steps it by how its frames keep up.
        var share = Number(value);
        if (share > 0 && share <= 1) Module.floeRenderScalePin = share;
        else console.warn('floefight: the page option "render-scale" takes a number above 0, at most 1; ignored');
      } else if (VALUE_OPTIONS.indexOf(key) >= 0) {
        args.push('--' + key, value);
      } else if (FLAG_OPTIONS.indexOf(key) >= 0) {
        if (value === '' || value === '1' || value === 'true') args.push('--' + key);
      } else {
        console.warn('floefight: the page option "' + key + '" is not one the game takes; ignored');
      }
    });
    return args;
  }

  var canvas = document.getElementById('canvas');
  var loading = document.getElementById('loading');
  var fill = document.getElementById('fill');
  var statusLine = document.getElementById('status');

  // What a test (or a curious player) can read: 'loading', 'running', 'over' or 'failed'.
  var floe = (window.floe = { state: 'loading', frames: 0 });

  // Bytes of each download so far and in all (the wasm and the data file), for one bar.
  var progress = {};
  function showProgress() {
    var loaded = 0, total = 0;
    Object.keys(progress).forEach(function (k) {
      loaded += progress[k].loaded;
      total += progress[k].total;
    });
    if (total > 0) fill.style.width = Math.min(100, (100 * loaded) / total).toFixed(1) + '%';
  }

  function fail(text) {
    floe.state = 'failed';
    statusLine.textContent = text;
    statusLine.className = 'failed';
    loading.classList.remove('done');
  }

  // The game's stderr: its errors are the page's errors, its warnings warnings.
  function printErr(text) {
    if (/^floefight (error|exception):|^floefight: /.test(text) && !/^floefight: the session is over/.test(text))
      console.error(text);
    else console.warn(text);
  }

  var Module = (window.Module = {
    canvas: canvas,
    floeDataDir: DATA_DIR,
    print: function (text) { console.log(text); },
    printErr: printErr,
    // The data file's loader reports "Downloading data... (loaded/total)".
    setStatus: function (text) {
      var m = /\((\d+(?:\.\d+)?)\/(\d+)\)/.exec(text || '');
      if (m) {
        progress.data = { loaded: +m[1], total: +m[2] };
        showProgress();
      }
    },
    // The wasm is fetched here rather than by the module, so its bytes move the bar too.
    instantiateWasm: function (imports, done) {
      fetchWithProgress('floefight.wasm', 'wasm')
        .then(function (bytes) { return WebAssembly.instantiate(bytes, imports); })
        .then(function (result) { done(result.instance, result.module); })
        .catch(function (error) {
          console.error('floefight: the game could not be loaded:', error);
          fail('The game could not be loaded. Check the connection and reload the page.');
        });
      return {};
    },
    onRuntimeInitialized: function () {
      floe.state = 'running';
      fill.style.width = '100%';
      // The loader scene draws its first frame in the next animation frame.
      requestAnimationFrame(function () { requestAnimationFrame(function () { loading.classList.add('done'); }); });
    },
    // The session ended: its last frame stays. A player who chose QUIT is told how to come back; a
    // session the address limited (?frames, ?seconds) is left as it is, for its picture.
    onSessionOver: function () {
      floe.state = 'over';
      if (!/[?&](frames|seconds)=/.test(window.location.search)) {
        statusLine.textContent = 'Thanks for playing! Reload the page to play again.';
        fill.parentNode.style.display = 'none';
        loading.classList.remove('done');
      }
    },
    onAbort: function (what) {
      console.error('floefight: the game stopped:', what);
      fail('The game stopped. Reload the page to play again.');
    },
  });

  Module.arguments = argumentsFromQuery(window.location.search);

  function fetchWithProgress(url, key) {
    return fetch(url).then(function (response) {
      if (!response.ok) throw new Error(url + ': HTTP ' + response.status);
      var total = +response.headers.get('Content-Length') || 0;
      if (!response.body || !total) return response.arrayBuffer();
      progress[key] = { loaded: 0, total: total };
      var reader = response.body.getReader();
      var chunks = [], loaded = 0;
      function pump() {
        return reader.read().then(function (step) {
          if (step.done) {
            var bytes = new Uint8Array(loaded), at = 0;
            chunks.forEach(function (c) { bytes.set(c, at); at += c.length; });
            return bytes.buffer;
          }
          chunks.push(step.value);
          loaded += step.value.length;
          progress[key].loaded = Math.min(loaded, total);
          showProgress();
          return pump();
        });
      }
      return pump();
    });
  }

  // The page itself never scrolls, zooms or selects under a finger: every touch is the game's.
  var stop = function (e) { e.preventDefault(); };
  document.addEventListener('touchmove', stop, { passive: false });
  document.addEventListener('gesturestart', stop, { passive: false });
  document.addEventListener('dblclick', stop, { passive: false });
  window.addEventListener('error', function (e) {
    if (floe.state === 'loading') fail('The game could not be loaded: ' + e.message);
  });
})();
