// The browser build played in Debian's chromium on a phone with touch, the way a player plays it.
//   node suite.cjs --site DIR --feed URL --reference PNG [--seed N --fixed-dt S] [--only NAME] [--shots DIR]
//                  [--http-check DIR --slow-feed URL --cut-feed URL --key KEY --iv IV]
// DIR is the built site (index.html, the .js, .wasm and .data); URL is a running floe_feed_server's
// /adb address; PNG is the desktop build's picture of a settled frame of a seeded session at 540 x 960. The
// HTTP check (HttpCheck.cpp built for the browser, in its own DIR) also needs feed servers that answer
// late and that hang up half-way, and the key and IV they share.
//
// The game tells the console what a player sees change ("floefight: screen MainMenu", "floefight:
// score 2", ...); the checks wait for those lines and otherwise only touch the screen and look at it.
const fs = require('node:fs');
const path = require('node:path');
const { kPhone, serveStatic, launchChromium, GamePage, comparePngs } = require('./harness.cjs');

function parseArgs(argv) {
  const args = { only: null, shots: null };
  for (let i = 0; i < argv.length; i += 2) {
    const key = argv[i].replace(/^--/, '');
    if (!['site', 'feed', 'reference', 'only', 'shots', 'fixed-dt', 'seed', 'http-check', 'slow-feed', 'cut-feed', 'key', 'iv'].includes(key))
      throw new Error(`unknown option ${argv[i]}`);
    args[key] = argv[i + 1];
  }
  for (const need of ['site', 'feed', 'reference'])
    if (!args[need]) throw new Error(`--${need} is needed`);
  return args;
}

// Points of the game view (540 x 960, top-left origin) where the controls are, as the scene builders
// place them.
const at = {
  monthField: { x: 170, y: 458 },
  monthItem: (month) => ({ x: 170, y: 528 + 46 * (month - 1) }),  // the opened list, January first
  dayField: { x: 324, y: 458 },
  yearField: { x: 425, y: 458 },
  submit: { x: 270, y: 745 },
  play: { x: 270, y: 480 },
  joystick: { x: 145, y: 775 },
  throw: { x: 450, y: 782 },
  pause: { x: 58, y: 58 },
  resume: { x: 270, y: 490 },
  tutorialNext: { x: 404, y: 617 },
  tutorialPractice: { x: 365, y: 417 },  // the throw and slide buttons on their pages
  tutorialPlay: { x: 270, y: 617 },
};

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

class Suite {
  constructor(args) {
    this.args = args;
    this.results = [];
  }

  gameUrl(extra = {}) {
    const q = new URLSearchParams({ ...extra });
    return `${this.origin}/index.html${q.size ? `?${q}` : ''}`;
  }

  async shot(game, name) {
    if (!this.args.shots) return;
    fs.mkdirSync(this.args.shots, { recursive: true });
    fs.writeFileSync(path.join(this.args.shots, `${name}.png`), await game.page.screenshot());
  }

  async check(name, body) {
    if (this.args.only && !name.includes(this.args.only)) return;
    const started = Date.now();
    try {
      await body();
      this.results.push({ name, ok: true, ms: Date.now() - started });
      console.log(`web test: ok    ${name} (${((Date.now() - started) / 1000).toFixed(1)} s)`);
    } catch (err) {
      this.results.push({ name, ok: false, ms: Date.now() - started, err });
      console.log(`web test: FAIL  ${name}\n    ${String(err.stack ?? err).split('\n').join('\n    ')}`);
    }
  }

  // ---- the player's hands -------------------------------------------------------------------------

  async answerGate(game) {
    const touch = await game.touchScreen();
    await game.waitForLine(/floefight: screen Privacy\b/, 60000);
    await touch.tap(at.monthField.x, at.monthField.y);
    await sleep(600);  // the list opens
    await touch.tap(at.monthItem(3).x, at.monthItem(3).y);
    await sleep(300);
    // The fields take digits from the keyboard, as a phone's on-screen keyboard types them.
    for (const [field, text] of [[at.dayField, '14'], [at.yearField, '1990']]) {
      await touch.tap(field.x, field.y);
      await sleep(200);
      await game.page.keyboard.type(text, { delay: 40 });
      await game.page.keyboard.press('Enter');
      await sleep(200);
    }
    await touch.tap(at.submit.x, at.submit.y);
    await game.waitForLine(/floefight: screen MainMenu\b/, 20000);
  }

  // The first PLAY opens the tutorial; each page's task is done as its picture asks.
  async doTutorial(game) {
    const touch = await game.touchScreen();
    for (let page = 0; page < 6; ++page) {
      const seen = game.lines.length;
      await game.waitForLine(new RegExp(`floefight: tutorial page ${page}\\b`), 15000);
      if (page === 0) await touch.drag(1, at.joystick, { x: at.joystick.x + 45, y: at.joystick.y }, { ms: 500 });
      if (page === 2 || page === 3) await touch.tap(at.tutorialPractice.x, at.tutorialPractice.y);
      // The step button shows once the task is done and the page has been read a moment.
      const button = page === 5 ? at.tutorialPlay : at.tutorialNext;
      const next = page === 5 ? /floefight: screen Game\b/ : new RegExp(`floefight: tutorial page ${page + 1}\\b`);
      const deadline = Date.now() + 15000;
      for (;;) {
        await sleep(700);
        await touch.tap(button.x, button.y);
        try {
          await game.waitForLine(next, 400, { fromIndex: seen });
          break;
        } catch (err) {
          if (Date.now() > deadline) throw err;
        }
      }
    }
  }

  // Walks to each snowpile in turn, throws round about from there and walks back to the middle, one
  // thumb at a time on the joystick or the throw button, until `done()` or the run ends.
  async playRun(game, done, { seconds = 90 } = {}) {
    const touch = await game.touchScreen();
    const stick = (angle, reach = 70) => ({
      x: at.joystick.x + Math.cos(angle) * reach,
      y: at.joystick.y - Math.sin(angle) * reach,
    });
    // Holds the joystick towards `angle` for `ms`, then lets go.
    const walk = async (angle, ms) => {
      await touch.down(1, at.joystick.x, at.joystick.y);
      await touch.move(1, stick(angle).x, stick(angle).y);
      await sleep(ms);
      await touch.up(1);
    };
    const piles = [Math.PI / 4, (3 * Math.PI) / 4, (5 * Math.PI) / 4, (7 * Math.PI) / 4];
    const over = () => game.lines.some((l) => /floefight: screen GameOver\b/.test(l));
    // The player walks once the run's slide-in is over.
    if (!over()) await game.waitForLine(/floefight: run GamePlaying\b/, 15000);
    const end = Date.now() + seconds * 1000;
    for (let k = 0; Date.now() < end && !over() && !done(); ++k) {
      const a = piles[k % piles.length];
      await walk(a, 1400);
      await sleep(600);
      for (let i = 0; i < 5 && !over() && !done(); ++i) {
        await walk(a + i * 1.2566 - 2.5, 70);
        await touch.tap(at.throw.x, at.throw.y, 2);
        await sleep(250);
      }
      if (!over() && !done()) await walk(a + Math.PI, 1400);
    }
  }

  // Both thumbs at once, as a phone is played: one holds the joystick steady towards `angle` (up from
  // where a run starts, a second and a half of walking stays on the ice) while the other taps throw. The penguin walks the stick's way the whole time, stays on the ice and throws.
  async playTwoThumbed(game, { angle = Math.PI / 2, taps = 3, tapEveryMs = 300 } = {}) {
    const touch = await game.touchScreen();
    const ways = ['right', 'up-right', 'up', 'up-left', 'left', 'down-left', 'down', 'down-right'];
    const octant = Math.round((angle / (2 * Math.PI)) * 8) & 7;
    const way = ways[octant];
    // A hit from an enemy's snowball may nudge one quarter-second look to a neighbouring way.
    const near = [way, ways[(octant + 1) & 7], ways[(octant + 7) & 7]];
    const seen = game.lines.length;
    const hold = async (a) => {
      await touch.down(1, at.joystick.x, at.joystick.y);
      await touch.move(1, at.joystick.x + Math.cos(a) * 70, at.joystick.y - Math.sin(a) * 70);
    };
    await hold(angle);
    for (let i = 0; i < taps; ++i) {
      await sleep(tapEveryMs);
      await touch.tap(at.throw.x, at.throw.y, 2);
    }
    await sleep(tapEveryMs);
    const held = game.lines.length;
    await touch.up(1);
    await sleep(1000);
    const during = game.lines.slice(seen, held);
    const after = game.lines.slice(seen);
    const walks = during.map((l) => l.match(/floefight: player (?:walks (\S+)|stands still)/)).filter(Boolean);
    // Standing still is only for the first look, before the penguin got going.
    const started = walks.findIndex((m) => m[1] === way);
    const wrong = walks.filter((m, i) => (m[1] ? !near.includes(m[1]) : i > started));
    if (started < 0 || wrong.length)
      throw new Error(`the penguin did not keep walking ${way}: ${during.join(' | ')}`);
    if (after.some((l) => /floefight: (run GameOver|screen GameOver)/.test(l)))
      throw new Error(`the run ended: ${after.join(' | ')}`);
    const snowballs = after.map((l) => l.match(/floefight: snowballs (\d+)/)).filter(Boolean).map((m) => Number(m[1]));
    let before = null;
    for (let i = seen - 1; i >= 0 && before === null; --i) {
      const m = game.lines[i].match(/floefight: snowballs (\d+)/);
      if (m) before = Number(m[1]);
    }
    // Each tap throws one (a snowpile walked over may fill the hand up again in between).
    const thrown = snowballs.filter((n, i) => n < (i ? snowballs[i - 1] : before)).length;
    if (thrown < Math.min(taps, before))
      throw new Error(`${thrown} of ${taps} taps threw a snowball (had ${before}): ${after.join(' | ')}`);
  }

  scoreOf(game) {
    let score = 0;
    for (const l of game.lines) {
      const m = l.match(/floefight: score (\d+)/);
      if (m) score = Number(m[1]);
    }
    return score;
  }

  // ---- the checks -----------------------------------------------------------------------------------

  async run() {
    const site = await serveStatic(this.args.site);
    this.origin = site.origin;
    const browser = await launchChromium();
    try {
      if (this.args['http-check']) await this.httpCheck(browser);
      await this.playerChecks(browser);
      await this.twoThumbChecks(browser);
      await this.resolutionChecks(browser);
      await this.seededFrame(browser);
    } finally {
      await browser.close();
      await site.close();
    }
    const failed = this.results.filter((r) => !r.ok);
    console.log(`web test: ${this.results.length - failed.length} of ${this.results.length} checks passed`);
    return failed.length === 0;
  }

  // One phone, one player: first launch, the gate, the banner, the tutorial and a run to its end, then the
  // page reloaded as a player coming back would.
  async playerChecks(browser) {
    const context = await browser.newContext(kPhone);
    const url = this.gameUrl({ seed: this.args.seed ?? '1', feed: `${this.args.feed}?d={dataobject}&p=u&size=320x50&type=1` });
    let game = null;
    let finalScore = 0;
    let coinsAtEnd = null;
    try {
      await this.check('the page loads with no console error', async () => {
        game = await GamePage.open(browser, url, { context });
        await game.waitForLine(/floefight: screen Privacy\b/, 60000);
        await this.shot(game, 'gate');
        if (game.problems.length) throw new Error(game.problems.join('\n'));
      });
      if (!game) return;

      await this.check('the age gate is answered by taps', async () => {
        await this.answerGate(game);
        await this.shot(game, 'menu');
      });

      await this.check('the tutorial is played by touch and the run starts', async () => {
        const touch = await game.touchScreen();
        await touch.tap(at.play.x, at.play.y);
        await this.doTutorial(game);
        await this.shot(game, 'run-start');
      });

      await this.check('a run is played by joystick and throw, and the score rises', async () => {
        await this.playRun(game, () => this.scoreOf(game) > 0, { seconds: 120 });
        await this.shot(game, 'run');
        if (this.scoreOf(game) <= 0) throw new Error('the score never rose');
      });

      // In the run under way. The pause button answers once the run's slide-in is over; a player taps
      // again if nothing happened.
      await this.check('pause and resume', async () => {
        if (game.lines.some((l) => /floefight: screen GameOver\b/.test(l))) throw new Error('the run was over first');
        const touch = await game.touchScreen();
        const seen = game.lines.length;
        const deadline = Date.now() + 8000;
        for (;;) {
          await touch.tap(at.pause.x, at.pause.y);
          try {
            await game.waitForLine(/floefight: screen Pause\b/, 700, { fromIndex: seen });
            break;
          } catch (err) {
            if (Date.now() > deadline) throw err;
          }
        }
        await this.shot(game, 'pause');
        await sleep(1000);
        const paused = game.lines.length;
        await touch.tap(at.resume.x, at.resume.y);
        await game.waitForLine(/floefight: screen Game\b/, 5000, { fromIndex: paused });
      });

      await this.check('a game over is reached', async () => {
        await this.playRun(game, () => false, { seconds: 180 });
        const m = await game.waitForLine(/floefight: game over score (\d+) high (\d+) coins (\d+)/, 20000);
        finalScore = Number(m[2]);
        coinsAtEnd = Number(m[3]);
        await this.shot(game, 'game-over');
      });

      // On the HUD and the game-over screen, for a player of 18 or more who allows personalised ads.
      await this.check('the feed banner is a sandboxed frame over the bottom of the game view', async () => {
        const frame = game.page.locator('iframe.floe-web-view');
        await frame.waitFor({ state: 'visible', timeout: 20000 });
        const sandbox = (await frame.getAttribute('sandbox')) ?? '';
        const flags = sandbox.split(/\s+/);
        if (flags.includes('allow-scripts') || flags.includes('allow-same-origin') || !flags.includes('allow-popups'))
          throw new Error(`sandbox is "${sandbox}"`);
        const box = await frame.boundingBox();
        const bottomLeft = await game.viewToPage(0, 960);
        const topRight = await game.viewToPage(540, 0);
        const viewWidth = topRight.x - bottomLeft.x;
        const centre = box.x + box.width / 2;
        if (Math.abs(centre - (bottomLeft.x + viewWidth / 2)) > 2) throw new Error(`not centred: ${JSON.stringify(box)}`);
        if (Math.abs(box.y + box.height - bottomLeft.y) > 2) throw new Error(`not on the bottom edge: ${JSON.stringify(box)}`);
        if (box.width < viewWidth * 0.2 || box.width > viewWidth) throw new Error(`width ${box.width} of ${viewWidth}`);
        // The page the feed serves has a script that would log; it must not have run.
        if (game.lines.some((l) => l.includes('banner script ran'))) throw new Error("the banner page's script ran");
        const srcdoc = (await frame.getAttribute('srcdoc')) ?? '';
        if (/<script/i.test(srcdoc) || /onerror=/i.test(srcdoc)) throw new Error('the page kept its script');
        // Its picture from a plain http address was refused by the page's policy.
        if (!game.bannerComplaints.some((t) => t.includes('Content Security Policy')))
          throw new Error(`no picture refused by the policy: ${JSON.stringify(game.bannerComplaints)}`);
        // Its link opens the store page in a new tab (the store stands in here); the game's page stays.
        await context.route('https://floefight.invalid/**', (route) =>
          route.fulfill({ status: 200, contentType: 'text/html', body: '<title>store</title>' }));
        const inner = game.page.frameLocator('iframe.floe-web-view').locator('a').first();
        const seen = game.lines.length;
        await this.shot(game, 'banner');
        const [popup] = await Promise.all([context.waitForEvent('page', { timeout: 10000 }), inner.tap()]);
        await popup.waitForLoadState('load').catch(() => {});
        const opened = popup.url();
        await popup.close();
        await game.page.bringToFront();
        await sleep(500);
        if (game.lines.slice(seen).some((l) => /floefight: screen /.test(l))) throw new Error('the game moved on');
        if (opened !== 'https://floefight.invalid/store') throw new Error(`the link opened ${opened}`);
      });

      await this.check('after a reload the gate is skipped and the high score and coins are kept', async () => {
        if (coinsAtEnd === null) throw new Error('no game over to compare with');
        await game.reload();
        const m = await game.waitForLine(/floefight: screen (Privacy|MainMenu)\b/, 60000);
        if (m[1] !== 'MainMenu') throw new Error('the age gate came back');
        const saved = await game.waitForLine(/floefight: saved high score (\d+) coins (\d+)/, 5000);
        if (Number(saved[1]) !== finalScore || Number(saved[2]) !== coinsAtEnd)
          throw new Error(`kept high score ${saved[1]} and ${saved[2]} coins, had ${finalScore} and ${coinsAtEnd}`);
        if (game.problems.length) throw new Error(game.problems.join('\n'));
      });
    } finally {
      if (game) await game.close();
      await context.close();
    }
  }

  // A first run of its own, from where a run starts, played with both thumbs at once.
  async twoThumbChecks(browser) {
    await this.check('a run is played two-thumbed: the joystick held while throw is tapped', async () => {
      const feed = `${this.args.feed}?d={dataobject}&p=u&size=320x50&type=1`;
      const game = await GamePage.open(browser, this.gameUrl({ seed: this.args.seed ?? '1', feed }));
      try {
        await this.answerGate(game);
        await (await game.touchScreen()).tap(at.play.x, at.play.y);
        await this.doTutorial(game);
        await game.waitForLine(/floefight: run GamePlaying\b/, 15000);
        await sleep(800);  // the slide-in's last step has been looked at
        await this.playTwoThumbed(game);
        await this.shot(game, 'two-thumbs');
        if (game.problems.length) throw new Error(game.problems.join('\n'));
      } finally {
        await game.close();
      }
    });
  }

  // A page that asks for fewer pixels than the floor allows: the drawing buffer keeps a whole 540 x 960
  // view, the canvas keeps its place and CSS size (the browser scales it up), and taps land where the
  // player sees the buttons: the gate answered, PLAY pressed.
  async resolutionChecks(browser) {
    await this.check('a canvas drawn at fewer pixels keeps the floor and takes taps where they land', async () => {
      const feed = `${this.args.feed}?d={dataobject}&p=u&size=320x50&type=1`;
      const game = await GamePage.open(browser, this.gameUrl({ seed: this.args.seed ?? '1', feed, 'render-scale': '0.2' }));
      try {
        const m = await game.waitForLine(/floefight: render scale ([\d.]+) \(canvas (\d+) x (\d+), floor ([\d.]+)\)/, 60000);
        const canvas = await game.page.evaluate(() => {
          const c = document.getElementById('canvas');
          const r = c.getBoundingClientRect();
          return { width: c.width, height: c.height, cssWidth: r.width, cssHeight: r.height, left: r.left, top: r.top };
        });
        // The largest 9:16 box of the page, in its middle (the page's background makes the bars).
        const { width, height } = kPhone.viewport;
        const box = { width: Math.min(width, (height * 9) / 16), height: Math.min(height, (width * 16) / 9) };
        const near = (a, b) => Math.abs(a - b) < 0.5;
        if (!near(canvas.cssWidth, box.width) || !near(canvas.cssHeight, box.height) ||
            !near(canvas.left, (width - box.width) / 2) || !near(canvas.top, (height - box.height) / 2))
          throw new Error(`the canvas is not the page's 9:16 box: ${JSON.stringify(canvas)}`);
        // The floor: the view (9:16 inside the buffer) no smaller than 540 x 960, and not much larger.
        const view = Math.min(canvas.width, Math.floor((canvas.height * 9) / 16));
        if (view < 540 || view > 545 || Number(m[1]) !== Number(m[4]))
          throw new Error(`asked for 0.2, drawn at ${m[1]} in ${canvas.width} x ${canvas.height} (floor ${m[4]})`);
        if (`${canvas.width}x${canvas.height}` !== `${m[2]}x${m[3]}`) throw new Error(`the line says ${m[2]} x ${m[3]}`);
        await this.answerGate(game);
        const seen = game.lines.length;
        await (await game.touchScreen()).tap(at.play.x, at.play.y);
        await game.waitForLine(/floefight: tutorial page 0\b/, 15000, { fromIndex: seen });
        await this.shot(game, 'render-scale-floor');
        if (game.problems.length) throw new Error(game.problems.join('\n'));
      } finally {
        await game.close();
      }
    });
  }

  // The fetch client on its own, against the feed servers: each fault reported as the desktop reports it.
  async httpCheck(browser) {
    await this.check("the browser's HTTP client reports each outcome as the desktop client does", async () => {
      const site = await serveStatic(this.args['http-check']);
      const page = await browser.newPage();
      try {
        const lines = [];
        const problems = [];
        page.on('console', (msg) => lines.push(msg.text()));
        page.on('pageerror', (err) => problems.push(err.message));
        const q = new URLSearchParams({
          feed: this.args.feed, slow: this.args['slow-feed'], cut: this.args['cut-feed'], key: this.args.key, iv: this.args.iv,
        });
        await page.goto(`${site.origin}/http_check.html?${q}`);
        await page.waitForFunction(() => true);
        const deadline = Date.now() + 30000;
        while (!lines.some((l) => l.startsWith('http check: done')) && Date.now() < deadline && !problems.length)
          await sleep(100);
        for (const l of lines.filter((l) => l.startsWith('http check:'))) console.log(`    ${l}`);
        if (problems.length) throw new Error(problems.join('\n'));
        const done = lines.find((l) => l.startsWith('http check: done'));
        if (!done) throw new Error('the check never finished');
        if (!done.includes(', 0 failed')) throw new Error(done);
      } finally {
        await page.close();
        await site.close();
      }
    });
  }

  // A seeded session at a fixed step, drawn by the browser at 540 x 960, against the desktop build's
  // picture of frame N of the same session: the age gate of a first launch, settled (nothing on it moves
  // once its panel is in, so any frame from then on is that frame).
  async seededFrame(browser) {
    await this.check('a seeded frame matches the desktop build', async () => {
      const device = { viewport: { width: 540, height: 960 }, deviceScaleFactor: 1 };
      const game = await GamePage.open(
        browser,
        this.gameUrl({ seed: this.args.seed ?? '1', 'fixed-dt': this.args['fixed-dt'] ?? '0.0166666' }),
        { device },
      );
      try {
        await game.waitForLine(/floefight: screen Privacy\b/, 60000);
        await sleep(1500);
        const png = await game.canvasPng();
        if (this.args.shots) fs.writeFileSync(path.join(this.args.shots, 'seeded-frame.png'), png);
        const diff = await comparePngs(game.page, png, fs.readFileSync(this.args.reference));
        console.log(`web test: seeded frame ${diff.sizes}: ${(diff.over * 100).toFixed(2)} % of pixels differ, mean ${diff.mean.toFixed(2)}`);
        if (diff.over > 0.008 || diff.mean > 3) throw new Error(`differs: ${JSON.stringify(diff)}`);
      } finally {
        await game.close();
      }
    });
  }
}

async function main() {
  const suite = new Suite(parseArgs(process.argv.slice(2)));
  process.exit((await suite.run()) ? 0 : 1);
}

if (require.main === module) {
  main().catch((err) => {
    console.error(`web test: ${err.stack ?? err}`);
    process.exit(1);
  });
}

module.exports = { Suite, at };
