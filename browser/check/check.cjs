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
  await page.touchscreen.tap(v.x + v.w * fx, v.y + v.h * fy);
}

async function main() {
  const problems = [];
  const lines = [];
  const browser = await chromium.launch({
    executablePath: process.env.CHROMIUM ?? '/usr/bin/chromium',
    args: ['--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist',
      '--autoplay-policy=user-gesture-required'],
  });
  const context = await browser.newContext({
    viewport: { width: 412, height: 915 }, deviceScaleFactor: 2.6, hasTouch: true, isMobile: true,
  });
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
      if (text) await page.keyboard.type(text, { delay: 50 });
      await page.waitForTimeout(wait ?? 1000);
      await shot(name);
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
