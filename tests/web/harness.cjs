// What the browser checks share: a static server for the built site, Debian's chromium driven by
// playwright-core, a phone page whose console is watched, fingers on the touch screen, and the game
// view's points on the page.
// playwright-core is installed outside the clone (scripts/playwright-core.sh); it comes in on NODE_PATH,
// which only require() honours.
const http = require('node:http');
const fs = require('node:fs');
const path = require('node:path');
const { chromium } = require('playwright-core');

const kTypes = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.png': 'image/png',
  '.json': 'application/json',
  '.css': 'text/css',
  '.ico': 'image/x-icon',
};

// The phone the checks hold: a large Android phone in portrait.
const kPhone = { viewport: { width: 412, height: 915 }, deviceScaleFactor: 2.6, hasTouch: true, isMobile: true };

// The game's own view: 540 x 960 pixels, 9:16, letterboxed inside the canvas.
const kView = { width: 540, height: 960 };

// Serves `dir` on a free loopback port, as any static host would (no compression: the sizes the checks
// report are computed from the files themselves). `isolated` serves the page cross-origin isolated, which
// gives it a clock in microseconds instead of tenths of a millisecond (for timing frames).
async function serveStatic(dir, { isolated = false } = {}) {
  const root = path.resolve(dir);
  const server = http.createServer((req, res) => {
    let name;
    try {
      name = path.normalize(decodeURIComponent(new URL(req.url, 'http://x').pathname)).replace(/^\/+/, '');
    } catch {
      res.writeHead(400).end();
      return;
    }
    const file = path.join(root, name || 'index.html');
    if (!file.startsWith(root) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      res.writeHead(404).end();
      return;
    }
    res.writeHead(200, {
      'Content-Type': kTypes[path.extname(file)] ?? 'application/octet-stream',
      'Cache-Control': 'no-cache',
      ...(isolated ? { 'Cross-Origin-Opener-Policy': 'same-origin', 'Cross-Origin-Embedder-Policy': 'require-corp' } : {}),
    });
    fs.createReadStream(file).pipe(res);
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  return {
    origin: `http://127.0.0.1:${server.address().port}`,
    close: () => new Promise((resolve) => server.close(resolve)),
  };
}

async function launchChromium() {
  return chromium.launch({
    executablePath: process.env.CHROMIUM ?? '/usr/bin/chromium',
    // No GPU here: WebGL runs on SwiftShader. --no-sandbox because CI runs as root.
    args: ['--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist',
      '--autoplay-policy=no-user-gesture-required'],
  });
}

// A page in its own context (its own IndexedDB unless `context` is given), with every console line kept.
class GamePage {
  static async open(browser, url, { device = kPhone, context = null } = {}) {
    const ctx = context ?? (await browser.newContext(device));
    const page = await ctx.newPage();
    const g = new GamePage(ctx, page, !context);
    await g.goto(url);
    return g;
  }

  constructor(context, page, ownsContext) {
    this.context = context;
    this.page = page;
    this.ownsContext = ownsContext;
    this.lines = [];
    this.problems = [];
    this.waiters = [];
    this.bannerComplaints = [];
    page.on('console', (msg) => {
      const text = msg.text();
      // The banner's frame holds a page from the feed server: what the browser says about it (a picture
      // its policy refused) is the page's fault, not the game's.
      if (msg.type() === 'error' && msg.location().url === 'about:srcdoc') this.bannerComplaints.push(text);
      else if (msg.type() === 'error') this.problems.push(`console error: ${text}`);
      this.lines.push(text);
      if (process.env.FLOE_WEB_TRACE) console.log(`    [${(Date.now() / 1000).toFixed(1)}] ${text}`);
      for (const w of [...this.waiters]) w(text);
    });
    page.on('pageerror', (err) => this.problems.push(`page error: ${err.message}`));
    page.on('response', (res) => {
      if (res.status() >= 400) this.problems.push(`HTTP ${res.status()} for ${res.url()}`);
    });
    page.on('requestfailed', (req) => {
      // A navigation the page gave up on (a reload) is not a fault of the game.
      const why = req.failure()?.errorText ?? '';
      if (why.includes('ERR_ABORTED')) return;
      // A picture of the banner's page that its policy refused is the policy at work, as its console
      // complaint is (chromium reports the refusal either way, or both, depending on timing).
      let fromBanner = false;
      try {
        fromBanner = req.frame().url() === 'about:srcdoc';
      } catch {}
      if (fromBanner && why === 'csp') this.bannerComplaints.push(`Content Security Policy refused ${req.url()}`);
      else this.problems.push(`request failed: ${req.url()} (${why})`);
    });
  }

  async goto(url) {
    this.lines.length = 0;
    this.problems.length = 0;
    await this.page.goto(url);
  }

  async reload() {
    this.lines.length = 0;
    this.problems.length = 0;
    await this.page.reload();
  }

  // Resolves with the first console line (already seen since the last navigation, or coming) matching
  // `pattern`, as a match array.
  waitForLine(pattern, timeoutMs = 30000, { fromIndex = 0 } = {}) {
    for (const line of this.lines.slice(fromIndex)) {
      const m = line.match(pattern);
      if (m) return Promise.resolve(m);
    }
    return new Promise((resolve, reject) => {
      const timer = setTimeout(() => {
        this.waiters = this.waiters.filter((w) => w !== waiter);
        const tail = this.lines.slice(-8).join('\n    ');
        reject(new Error(`no console line like ${pattern} within ${timeoutMs} ms; the last lines:\n    ${tail}`));
      }, timeoutMs);
      const waiter = (line) => {
        const m = line.match(pattern);
        if (!m) return;
        clearTimeout(timer);
        this.waiters = this.waiters.filter((w) => w !== waiter);
        resolve(m);
      };
      this.waiters.push(waiter);
    });
  }

  // Where a point of the game view (pixels, top-left origin) is on the page, in CSS pixels.
  async viewToPage(x, y) {
    const r = await this.page.locator('canvas').first().boundingBox();
    const scale = Math.min(r.width / kView.width, r.height / kView.height);
    const left = r.x + (r.width - kView.width * scale) / 2;
    const top = r.y + (r.height - kView.height * scale) / 2;
    return { x: left + x * scale, y: top + y * scale };
  }

  async touchScreen() {
    if (!this.touch) this.touch = new TouchScreen(this, await this.context.newCDPSession(this.page));
    return this.touch;
  }

  // The canvas as shown (WebGL may clear its buffer after compositing, so not read back from it).
  async canvasPng() {
    return this.page.locator('canvas').first().screenshot();
  }

  async close() {
    if (this.ownsContext) await this.context.close();
    else await this.page.close();
  }
}

// Fingers on the phone's screen, through Chromium's own touch input (the browser's touch events, as a
// hand gives them); several may be down at once.
class TouchScreen {
  constructor(game, cdp) {
    this.game = game;
    this.cdp = cdp;
    this.points = new Map();  // id -> {x, y} in CSS pixels
  }

  // Chromium compares the points with the last event's: a point that is new goes down, one that moved
  // moves. The last finger's release is a touchEnd, which carries no points.
  async send(type) {
    const touchPoints = [...this.points].map(([id, p]) => ({ x: p.x, y: p.y, id, radiusX: 8, radiusY: 8, force: 1 }));
    await this.cdp.send('Input.dispatchTouchEvent', { type: touchPoints.length ? type : 'touchEnd', touchPoints });
  }

  // Finger `id` down on the game view's point (x, y).
  async down(id, x, y) {
    this.points.set(id, await this.game.viewToPage(x, y));
    await this.send('touchStart');
  }

  async move(id, x, y) {
    this.points.set(id, await this.game.viewToPage(x, y));
    await this.send('touchMove');
  }

  // Chromium lifts the points a touchEnd names; a touchMove without a point leaves that finger down.
  async up(id) {
    const p = this.points.get(id);
    this.points.delete(id);
    if (!p) return;
    await this.cdp.send('Input.dispatchTouchEvent', {
      type: 'touchEnd',
      touchPoints: this.points.size ? [{ x: p.x, y: p.y, id, radiusX: 8, radiusY: 8, force: 1 }] : [],
    });
  }

  // A finger that moves from one view point to another in `steps` moves over `ms` milliseconds.
  async drag(id, from, to, { steps = 8, ms = 300, keep = false } = {}) {
    await this.down(id, from.x, from.y);
    for (let i = 1; i <= steps; ++i) {
      await this.move(id, from.x + ((to.x - from.x) * i) / steps, from.y + ((to.y - from.y) * i) / steps);
      await this.game.page.waitForTimeout(ms / steps);
    }
    if (!keep) await this.up(id);
  }

  async tap(x, y, id = 90) {
    await this.down(id, x, y);
    await this.game.page.waitForTimeout(60);
    await this.up(id);
  }
}

// Compares two PNGs (Buffers) in the page's own decoder. A pixel differs when no pixel of the other
// picture within `reach` pixels of it is within `threshold` on every channel, so glyphs placed a pixel
// apart (two builds of FreeType shape text a little differently) do not count, while anything missing,
// moved further or coloured otherwise does. Returns the share of differing pixels (both ways) and the
// mean channel difference in place (0..255).
async function comparePngs(page, a, b, { threshold = 24, reach = 1 } = {}) {
  return page.evaluate(
    async ([pa, pb, t, r]) => {
      const decode = async (b64) => {
        const img = new Image();
        img.src = `data:image/png;base64,${b64}`;
        await img.decode();
        const c = document.createElement('canvas');
        c.width = img.width;
        c.height = img.height;
        const g = c.getContext('2d');
        g.drawImage(img, 0, 0);
        return g.getImageData(0, 0, c.width, c.height);
      };
      const [x, y] = [await decode(pa), await decode(pb)];
      if (x.width !== y.width || x.height !== y.height)
        return { sizes: `${x.width}x${x.height} against ${y.width}x${y.height}`, over: 1, mean: 255 };
      const w = x.width;
      const h = x.height;
      const near = (p, q, i, j) => {
        for (let k = 0; k < 3; ++k) if (Math.abs(p.data[i + k] - q.data[j + k]) > t) return false;
        return true;
      };
      const matched = (p, q, px, py) => {
        const i = (py * w + px) * 4;
        for (let dy = -r; dy <= r; ++dy)
          for (let dx = -r; dx <= r; ++dx) {
            const qx = px + dx;
            const qy = py + dy;
            if (qx >= 0 && qy >= 0 && qx < w && qy < h && near(p, q, i, (qy * w + qx) * 4)) return true;
          }
        return false;
      };
      let over = 0;
      let sum = 0;
      for (let py = 0; py < h; ++py)
        for (let px = 0; px < w; ++px) {
          const i = (py * w + px) * 4;
          for (let k = 0; k < 3; ++k) sum += Math.abs(x.data[i + k] - y.data[i + k]);
          if (!matched(x, y, px, py) || !matched(y, x, px, py)) ++over;
        }
      return { sizes: `${w}x${h}`, over: over / (w * h), mean: sum / (w * h * 3) };
    },
    [a.toString('base64'), b.toString('base64'), threshold, reach],
  );
}

module.exports = { kPhone, kView, serveStatic, launchChromium, GamePage, TouchScreen, comparePngs };
