// A quick look at the browser build in Debian's chromium, as a phone: 412x915 CSS pixels at device scale
// 2.6, touch. Taps through the age gate, waits for the main menu, taps PLAY and looks at the run;
// screenshots and the page's console go into OUT_DIR. Not the test suite (that is ./test's); a
// developer's check while working on the page.
//   NODE_PATH=<playwright-core's node_modules> node browser/check/check.cjs URL OUT_DIR
// Exits 1 when the page logs a console error, fails to load, or the game stops.
const fs = require('node:fs');
const path = require('node:path');
const { chromium } = require('playwright-core');

const url = process.argv[2];
const out = path.resolve(process.argv[3] ?? 'build/web-check');
fs.mkdirSync(out, { recursive: true });

// Where the game's 9:16 view sits in the page (CSS pixels), for taps at view fractions.
async function view(page) {
  return page.evaluate(() => {
    const r = document.getElementById('canvas').getBoundingClientRect();
    const w = Math.min(r.width, (r.height * 9) / 16), h = (w * 16) / 9;
    return { x: r.left + (r.width - w) / 2, y: r.top + (r.height - h) / 2, w, h };
  });
}

async function tapAt(page, fx, fy) {
  const v = await view(page);
  if (process.env.DESKTOP) await page.mouse.click(v.x + v.w * fx, v.y + v.h * fy);
  else await page.touchscreen.tap(v.x + v.w * fx, v.y + v.h * fy);
}

async function main() {
  const problems = [];
  const lines = [];
  const browser = await chromium.launch({
    executablePath: process.env.CHROMIUM ?? '/usr/bin/chromium',
    args: ['--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist',
      '--autoplay-policy=user-gesture-required'],
  });
  // DESKTOP=1: a wide desktop window with a mouse instead of the phone.
  const context = await browser.newContext(process.env.DESKTOP
    ? { viewport: { width: 1280, height: 720 }, deviceScaleFactor: 1 }
    : { viewport: { width: 412, height: 915 }, deviceScaleFactor: +(process.env.DPR ?? 2.6), hasTouch: true, isMobile: true });
  context.on('page', (tab) => console.log(`check: a new tab opened (${tab.url() || 'blank'})`));
  const page = await context.newPage();
  page.on('console', (m) => {
    lines.push(`${m.type()}: ${m.text()}`);
    if (m.type() === 'error') problems.push(`console error: ${m.text()}`);
  });
  page.on('pageerror', (e) => problems.push(`page error: ${e.stack || e.message}`));
  page.on('response', (r) => { if (r.status() >= 400) problems.push(`HTTP ${r.status()} ${r.url()}`); });
  const shot = async (name) => {
    await page.screenshot({ path: path.join(out, `${name}.png`) });
    console.log(`check: ${name}.png`);
  };
  try {
    const start = Date.now();
    await page.goto(url);
    await page.waitForFunction(() => window.floe && window.floe.state !== 'loading', null, { timeout: 60000 });
    console.log(`check: running after ${Date.now() - start} ms, state ${await page.evaluate(() => floe.state)}`);
    const size = await page.evaluate(() => {
      const c = document.getElementById('canvas');
      return { width: c.width, height: c.height, css: c.getBoundingClientRect().width, dpr: devicePixelRatio,
        scrollH: document.documentElement.scrollHeight, innerH: innerHeight };
    });
    console.log('check: canvas', JSON.stringify(size));
    await page.waitForTimeout(+(process.env.FIRST_WAIT ?? 4000));
    await shot('1-gate');
    // [name, x, y, wait ms, text typed after the tap]; x and y are fractions of the game's view.
    for (const [name, fx, fy, wait, text] of JSON.parse(process.env.TAPS ?? '[]')) {
      await tapAt(page, fx, fy);
      // INSERT=1: typed as a phone's keyboard does (input events, no key events).
      if (text) await page.waitForTimeout(300);
      if (text) console.log('check: focused', await page.evaluate(() => document.activeElement && document.activeElement.tagName));
      if (text) await (process.env.INSERT ? page.keyboard.insertText(text) : page.keyboard.type(text, { delay: 50 }));
      await page.waitForTimeout(wait ?? 1000);
      await shot(name);
    }
    // PACE=seconds: the page's animation-frame intervals over that long (a rough look, not the figures).
    if (process.env.PACE) {
      const stats = await page.evaluate((seconds) => new Promise((done) => {
        const gaps = [];
        let last = performance.now();
        const end = last + seconds * 1000;
        const step = (t) => {
          gaps.push(t - last);
          last = t;
          if (t < end) requestAnimationFrame(step);
          else {
            gaps.sort((a, b) => a - b);
            const at = (p) => gaps[Math.min(gaps.length - 1, Math.floor((p / 100) * gaps.length))].toFixed(1);
            done({ frames: gaps.length, p50: at(50), p99: at(99), max: gaps[gaps.length - 1].toFixed(1) });
          }
        };
        requestAnimationFrame(step);
      }), +process.env.PACE);
      console.log('check: frame intervals (ms)', JSON.stringify(stats));
    }
    // DRAG='[x, y, dx, dy, ms]': a finger held on the view at (x, y) and moved by (dx, dy) (fractions of
    // the view) for ms, through the browser's own touch events.
    if (process.env.DRAG) {
      const [fx, fy, dx, dy, ms] = JSON.parse(process.env.DRAG);
      const v = await view(page);
      const cdp = await context.newCDPSession(page);
      await page.evaluate(() => {
        window.__touches = {};
        for (const t of ['touchstart', 'touchmove', 'touchend', 'mousedown', 'pointerdown'])
          document.getElementById('canvas').addEventListener(t, () => { window.__touches[t] = (window.__touches[t] || 0) + 1; });
      });
      const at = (x, y) => [{ x: v.x + v.w * x, y: v.y + v.h * y, id: 1 }];
      await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: at(fx, fy) });
      const steps = Math.max(1, Math.round(ms / 50));
      for (let i = 1; i <= steps; ++i) {
        const t = Math.min(1, (i * 4) / steps);  // out to the edge quickly, then held there
        await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: at(fx + dx * t, fy + dy * t) });
        await page.waitForTimeout(50);
      }
      await shot('9-dragging');
      console.log('check: touches seen by the page', await page.evaluate(() => JSON.stringify(window.__touches || {})));
      await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
      await page.waitForTimeout(1000);
      await shot('9-dragged');
    }
    // HIDE=1: the page hidden for a second (another tab) and shown again; a run should be paused.
    if (process.env.HIDE) {
      const setHidden = (hidden) => page.evaluate((h) => {
        Object.defineProperty(document, 'hidden', { value: h, configurable: true });
        Object.defineProperty(document, 'visibilityState', { value: h ? 'hidden' : 'visible', configurable: true });
        document.dispatchEvent(new Event('visibilitychange'));
      }, hidden);
      await setHidden(true);
      await page.waitForTimeout(300);
      await shot('9-while-hidden');
      await page.waitForTimeout(700);
      await setHidden(false);
      await page.waitForTimeout(1500);
      await shot('9-after-hidden');
    }
    // RELOAD=1: the page again, as a player coming back; the save should have been kept.
    if (process.env.RELOAD) {
      await page.reload();
      await page.waitForFunction(() => window.floe && window.floe.state !== 'loading', null, { timeout: 60000 });
      await page.waitForTimeout(6000);
      await shot('9-reloaded');
    }
  } catch (e) {
    problems.push(String(e));
  } finally {
    const audio = await page.evaluate(() => typeof AL !== 'undefined' && AL.currentCtx ? AL.currentCtx.audioCtx.state : 'none').catch(() => '?');
    console.log(`check: audio context ${audio}, page state ${await page.evaluate(() => floe.state).catch(() => '?')}`);
    fs.writeFileSync(path.join(out, 'console.txt'), lines.join('\n') + '\n');
    await browser.close();
  }
  for (const p of problems) console.error(`check: ${p}`);
  process.exit(problems.length ? 1 : 0);
}
main();
