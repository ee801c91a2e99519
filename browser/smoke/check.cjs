// Loads the smoke page in Debian's chromium and checks that it drew and logged no error.
//   node check.cjs OUT_DIR   (OUT_DIR holds index.html, smoke.js, smoke.wasm)
// Playwright's own browser downloads are not used: the system chromium is driven instead.
// playwright-core is installed outside the clone; run.sh puts it on NODE_PATH, which only require() honours.
const http = require('node:http');
const fs = require('node:fs');
const path = require('node:path');
const { chromium } = require('playwright-core');

async function main() {
  const outDir = path.resolve(process.argv[2] ?? '.');
  const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm' };

  const server = http.createServer((req, res) => {
    const name = path.normalize(decodeURIComponent(new URL(req.url, 'http://x').pathname)).replace(/^\/+/, '');
    const file = path.join(outDir, name || 'index.html');
    if (!file.startsWith(outDir) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      res.writeHead(404).end();
      return;
    }
    res.writeHead(200, { 'Content-Type': types[path.extname(file)] ?? 'application/octet-stream' });
    fs.createReadStream(file).pipe(res);
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  const url = `http://127.0.0.1:${server.address().port}/index.html`;

  const problems = [];
  let okLine = null;
  const browser = await chromium.launch({
    executablePath: process.env.CHROMIUM ?? '/usr/bin/chromium',
    args: ['--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist'],
  });
  try {
    const page = await browser.newPage({ viewport: { width: 320, height: 240 } });
    page.on('console', (msg) => {
      if (msg.type() === 'error') problems.push(`console error: ${msg.text()}`);
      if (msg.text().startsWith('smoke: ok')) okLine = msg.text();
    });
    page.on('response', (res) => {
      if (res.status() >= 400) problems.push(`HTTP ${res.status()} for ${res.url()}`);
    });
    page.on('pageerror', (err) => problems.push(`page error: ${err.message}`));
    await page.goto(url);
    await page.waitForFunction(() => window.Module && Module.calledRun === true, null, { timeout: 20000 })
      .catch(() => problems.push('the module never ran main()'));
    const deadline = Date.now() + 10000;
    while (!okLine && problems.length === 0 && Date.now() < deadline) await page.waitForTimeout(100);
    if (!okLine) problems.push('no "smoke: ok" line on the console');

    // A WebGL canvas may clear its buffer after compositing, so read what was shown, not the buffer:
    // the screenshot is decoded by the page itself.
    const png = (await page.locator('#canvas').screenshot()).toString('base64');
    const px = await page.evaluate(async (b64) => {
      const img = new Image();
      img.src = `data:image/png;base64,${b64}`;
      await img.decode();
      const c = document.createElement('canvas');
      c.width = img.width;
      c.height = img.height;
      const g = c.getContext('2d');
      g.drawImage(img, 0, 0);
      const at = (x, y) => Array.from(g.getImageData(x, y, 1, 1).data.slice(0, 3));
      // Text is white on the water colour; count near-white pixels in the text band.
      const band = g.getImageData(0, 110, c.width, 60).data;
      let light = 0;
      for (let i = 0; i < band.length; i += 4) if (band[i] > 200 && band[i + 1] > 200 && band[i + 2] > 200) ++light;
      return { rect: at(80, 50), water: at(300, 20), light };
    }, png);
    const near = (a, b) => a.every((v, i) => Math.abs(v - b[i]) <= 8);
    if (!near(px.rect, [0x6d, 0xbe, 0xe5])) problems.push(`rectangle pixel is ${px.rect}, expected 109,190,229`);
    if (!near(px.water, [0x1b, 0x4f, 0x7a])) problems.push(`background pixel is ${px.water}, expected 27,79,122`);
    if (px.light < 50) problems.push(`only ${px.light} text pixels drawn`);
    console.log(`canvas: rectangle ${px.rect}, background ${px.water}, ${px.light} text pixels`);
  } finally {
    await browser.close();
    server.close();
  }

  if (okLine) console.log(okLine);
  if (problems.length) {
    for (const p of problems) console.error(`web smoke: ${p}`);
    process.exit(1);
  }
  console.log('web smoke: passed');
}

main().catch((err) => {
  console.error(`web smoke: ${err.stack ?? err}`);
  process.exit(1);
});
