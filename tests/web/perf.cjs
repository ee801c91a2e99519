// Figures of the browser build in Debian's chromium on the test phone (412 x 915 at 2.6, touch):
// download sizes, time from navigation to the first drawn frame and to the main menu, and frame times in
// live play (the bot playing: ?autoplay=1). Prints one JSON object. A screen's time is its console line
// (screenMs) and the animation frame after the frame that drew it, when it is on screen (screenShownMs).
//   node perf.cjs --site DIR [--play-seconds S] [--loads N]   (--loads 0: the play alone)
//   [--step-every S]  in play, a step of the canvas's resolution every S seconds (between the floor and
//                     0.64 of the screen's pixels), to time a step's frames whatever the machine's load
// The page is timed from inside: an init script notes the first WebGL draw, the console line of each
// screen and every animation frame the game's loop runs.
const fs = require('node:fs');
const path = require('node:path');
const zlib = require('node:zlib');
const { kPhone, serveStatic, launchChromium } = require('./harness.cjs');

function parseArgs(argv) {
  const args = { 'play-seconds': '30', loads: '5' };
  for (let i = 0; i < argv.length; i += 2) args[argv[i].replace(/^--/, '')] = argv[i + 1];
  if (!args.site) throw new Error('--site is needed');
  return args;
}

function sizes(site) {
  const out = { files: {}, total: { raw: 0, gzip: 0, brotli: 0 } };
  for (const name of fs.readdirSync(site)) {
    const file = path.join(site, name);
    if (!fs.statSync(file).isFile()) continue;
    const bytes = fs.readFileSync(file);
    const entry = {
      raw: bytes.length,
      gzip: zlib.gzipSync(bytes, { level: 9 }).length,
      brotli: zlib.brotliCompressSync(bytes, {
        params: { [zlib.constants.BROTLI_PARAM_QUALITY]: 11, [zlib.constants.BROTLI_PARAM_SIZE_HINT]: bytes.length },
      }).length,
    };
    out.files[name] = entry;
    for (const k of Object.keys(out.total)) out.total[k] += entry[k];
  }
  return out;
}

// Runs in the page before its own scripts.
function instrument() {
  const t = (window.__floePerf = { firstDraw: null, firstFrame: null, screens: [], unshown: [], scales: [], frames: [], work: [], stepFrames: [], stepDown: [], recording: false });
  const getContext = HTMLCanvasElement.prototype.getContext;
  HTMLCanvasElement.prototype.getContext = function (type, options) {
    const ctx = getContext.call(this, type, options);
    if (ctx && /webgl/.test(type) && !ctx.__floeTimed) {
      ctx.__floeTimed = true;
      const originals = { drawArrays: ctx.drawArrays, drawElements: ctx.drawElements };
      for (const name of Object.keys(originals)) {
        ctx[name] = function (...a) {
          if (t.firstDraw === null) {
            t.firstDraw = performance.now();
            // The frame is on screen at the next animation frame.
            requestAnimationFrame(() => { t.firstFrame = performance.now(); });
            // Timed once: later frames draw through the context untouched.
            Object.assign(ctx, originals);
          }
          return originals[name].apply(this, a);
        };
      }
    }
    return ctx;
  };
  const log = console.log;
  console.log = function (...a) {
    const text = String(a[0]);
    const m = text.match(/^floefight: screen (\w+)/);
    // The line comes before its frame is drawn; that frame is on screen at the next animation frame.
    if (m) {
      const entry = { screen: m[1], at: performance.now(), shown: null };
      t.screens.push(entry);
      t.unshown.push(entry);
    }
    // The canvas's drawing buffer stepped to a new share of the screen's pixels.
    const r = text.match(/^floefight: render scale ([\d.]+) \(canvas (\d+) x (\d+)/);
    if (r) {
      t.scales.push({ scale: Number(r[1]), canvas: `${r[2]}x${r[3]}`, at: performance.now(), playing: t.recording });
      if (t.recording) t.stepFrames.push(t.frames.length), t.stepDown.push(null);
    }
    return log.apply(this, a);
  };
  const raf = window.requestAnimationFrame.bind(window);
  window.requestAnimationFrame = (callback) =>
    raf((stamp) => {
      const start = performance.now();
      callback(stamp);
      if (t.unshown.length) {
        const drawn = t.unshown.splice(0);
        raf(() => {
          const now = performance.now();
          for (const entry of drawn) entry.shown = now;
        });
      }
      if (t.recording) {
        t.frames.push(stamp);
        t.work.push(performance.now() - start);
      }
    });
}

function percentile(values, p) {
  if (!values.length) return null;
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.min(sorted.length - 1, Math.ceil((p / 100) * sorted.length) - 1)];
}
const median = (v) => percentile(v, 50);
const round = (v, d = 1) => (v === null || v === undefined ? null : Number(v.toFixed(d)));

async function waitFor(page, predicate, timeoutMs) {
  await page.waitForFunction(predicate, null, { timeout: timeoutMs, polling: 50 });
}

async function main() {
  const args = parseArgs(process.argv.slice(2));
  // Isolated, so that a frame on time reads 16.67 ms, not 16.6 to 16.8 (chromium coarsens the clock of
  // a page that is not to a tenth of a millisecond).
  const site = await serveStatic(args.site, { isolated: true });
  const browser = await launchChromium();
  const result = { sizes: sizes(args.site), loads: [], play: null };
  try {
    // Each load in a fresh context answers the gate through the save file the first load leaves: the
    // first load of a context shows the gate; a second load of the same context is a returning player.
    const context = await browser.newContext(kPhone);
    await context.addInitScript(instrument);
    const page = await context.newPage();
    if (process.env.PERF_CONSOLE) page.on('console', (m) => process.stderr.write(`${m.text()}\n`));
    const url = `${site.origin}/index.html`;
    for (let i = 0; i < Number(args.loads); ++i) {
      await page.goto(url);
      await waitFor(page, () => window.__floePerf.screens.some((s) => (s.screen === 'Privacy' || s.screen === 'MainMenu') && s.shown !== null), 60000);
      const t = await page.evaluate(() => window.__floePerf);
      const first = t.screens.find((s) => s.screen === 'Privacy' || s.screen === 'MainMenu');
      result.loads.push({
        firstFrameMs: round(t.firstFrame), firstDrawMs: round(t.firstDraw), screen: first.screen, screenMs: round(first.at),
        screenShownMs: round(first.shown),
      });
      if (first.screen === 'Privacy') {
        // A returning player from the next load on: the bot answers the gate once.
        await page.goto(`${url}?autoplay=1`);
        await waitFor(page, () => window.__floePerf.screens.some((s) => s.screen === 'MainMenu'), 60000);
        await page.waitForTimeout(500);  // the save is flushed to IndexedDB
      }
    }

    // Live play: the bot plays; frames are counted only while a run is on top.
    await page.goto(`${url}?autoplay=1`);
    await waitFor(page, () => window.__floePerf.screens.some((s) => s.screen === 'Game'), 90000);
    await page.evaluate(() => { window.__floePerf.recording = true; });
    const end = Date.now() + Number(args['play-seconds']) * 1000;
    const stepEvery = Number(args['step-every'] || 0) * 1000;
    let nextStep = stepEvery > 0 ? Date.now() + stepEvery : Infinity;
    while (Date.now() < end) {
      await page.waitForTimeout(Math.min(500, Math.max(0, nextStep - Date.now())));
      if (Date.now() < nextStep) continue;
      nextStep += stepEvery;
      // As the game's own rule steps (app/browser/CanvasResolution.cpp), here between two shares.
      await page.evaluate(() => {
        const box = Module.canvas.getBoundingClientRect();
        const floor = Math.min(1, (box.width * 960 <= box.height * 540 ? 540.25 / box.width : 960.25 / box.height) / (window.devicePixelRatio || 1));
        const from = Module.floeRenderScale || 1;
        Module.floeRenderScale = Math.abs(from - floor) < 1e-3 ? 0.64 : floor;
        window.__floePerf.stepFrames.push(window.__floePerf.frames.length);
        window.__floePerf.stepDown.push(Module.floeRenderScale < from);
        window.dispatchEvent(new Event('resize'));
      });
    }
    const t = await page.evaluate(() => { window.__floePerf.recording = false; return window.__floePerf; });
    const intervals = t.frames.slice(1).map((s, i) => s - t.frames[i]);
    // A step's frames: the interval into each of the ten frames from the step on, and their work.
    const stepIntervals = [], stepWork = [], perStep = [];
    for (const [n, at] of t.stepFrames.entries()) {
      let longest = 0;
      for (let i = at; i < Math.min(at + 10, t.frames.length); ++i) {
        if (i >= 1) stepIntervals.push(t.frames[i] - t.frames[i - 1]);
        if (i >= 1) longest = Math.max(longest, t.frames[i] - t.frames[i - 1]);
        stepWork.push(t.work[i]);
      }
      // The game's own steps (their direction not known here) and the asked-for ones, down or up.
      perStep.push(`${t.stepDown[n] === null ? '' : t.stepDown[n] ? 'down ' : 'up '}${round(longest)}`);
    }
    result.play = {
      frames: t.frames.length,
      intervalMs: { p50: round(median(intervals), 2), p99: round(percentile(intervals, 99), 2), max: round(Math.max(...intervals), 2) },
      workMs: { p50: round(median(t.work), 2), p99: round(percentile(t.work, 99), 2), max: round(Math.max(...t.work), 2) },
      // Frames that came a refresh or more late (the display's period is 16.7 ms; chromium's clock
      // counts in tenths of a millisecond, so an interval on time reads 16.6 to 16.8).
      lateFrames: intervals.filter((v) => v > 25).length,
      screens: [...new Set(t.screens.map((s) => s.screen))],
      canvas: await page.evaluate(() => `${document.getElementById('canvas').width}x${document.getElementById('canvas').height}`),
      scaleSteps: t.scales.map((s) => `${s.scale}${s.playing ? ' in play' : ''}`),
      stepsInPlay: t.stepFrames.length,
      stepFrameMs: stepIntervals.length ? { max: round(Math.max(...stepIntervals), 2), workMax: round(Math.max(...stepWork), 2), perStep } : null,
    };
    await context.close();
  } finally {
    await browser.close();
    await site.close();
  }
  console.log(JSON.stringify(result, null, 2));
}

main().catch((err) => {
  console.error(`web perf: ${err.stack ?? err}`);
  process.exit(1);
});
