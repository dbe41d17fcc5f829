// SPDX-License-Identifier: MIT
// The web page's first picture beside a bare canvas page's, in headless chromium: loads taken
// in turn (game page, bare page, game page...), each in a fresh browser context (no cache,
// no storage), from one local static server. Prints the medians and where the game page's
// time goes, each step's median time from the start of the load.
//   node web_first_picture.mjs PAGES_DIR [LOADS]
import http from 'node:http';
import fs from 'node:fs';
import path from 'node:path';
import puppeteer from 'puppeteer-core';

const [pagesDir, loadsArg] = process.argv.slice(2);
const loads = Number(loadsArg) || 15;
const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm', '.png': 'image/png',
  '.webmanifest': 'application/manifest+json' };
// One picture into a canvas as soon as the page is parsed, with no game to load.
const barePage = '<!doctype html><canvas id="c" width="640" height="480"></canvas><script>' +
  'const c = document.getElementById("c").getContext("2d");' +
  'c.putImageData(new ImageData(640, 480), 0, 0); window.firstPicture = performance.now();</script>';
const server = http.createServer((req, res) => {
  if (req.url === '/bare.html') { res.writeHead(200, { 'Content-Type': 'text/html' }); res.end(barePage); return; }
  const name = path.basename(new URL(req.url, 'http://x').pathname) || 'index.html';
  const file = path.join(pagesDir, name);
  if (!fs.existsSync(file)) { res.writeHead(404); res.end(); return; }
  res.writeHead(200, { 'Content-Type': types[path.extname(name)] || 'application/octet-stream' });
  fs.createReadStream(file).pipe(res);
});
await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
const origin = `http://127.0.0.1:${server.address().port}`;
const args = ['--headless', '--disable-gpu', '--no-first-run', '--disable-background-networking',
  '--disable-component-update', '--disable-sync', '--mute-audio'];
if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
const browser = await puppeteer.launch({ executablePath: process.env.SW_CHROMIUM || '/usr/bin/chromium', headless: true, args });

const median = (list) => { const s = [...list].sort((a, b) => a - b); const m = s.length >> 1; return s.length % 2 ? s[m] : (s[m - 1] + s[m]) / 2; };
const steps = {};
const note = (name, value) => { if (typeof value === 'number') (steps[name] ||= []).push(value); };
const game = [];
const bare = [];
for (let i = 0; i < loads + 1; ++i) {
  for (const which of ['game', 'bare']) {
    const context = await browser.createBrowserContext();
    const page = await context.newPage();
    await page.setViewport({ width: 1024, height: 800 });
    if (which === 'bare') {
      await page.goto(`${origin}/bare.html`);
      if (i > 0) bare.push(await page.evaluate(() => window.firstPicture));
    } else {
      await page.goto(`${origin}/spinword.html`);
      await page.waitForFunction(() => window.SwPage && SwPage.isIdle(), { timeout: 60000, polling: 20 });
      const t = await page.evaluate(() => {
        const entry = (name) => performance.getEntriesByName(new URL(name, location.href).href)[0];
        const mark = (name) => { const m = performance.getEntriesByName(name)[0]; return m ? m.startTime : null; };
        const nav = performance.getEntriesByType('navigation')[0];
        return {
          "the page's first byte": nav.responseStart,
          "the page's last byte": nav.responseEnd,
          'the first screen, drawn by the page': SwPage.firstPicture(),
          'page.js fetched': entry('page.js').responseEnd,
          'spinword.js fetched': entry('spinword.js').responseEnd,
          'spinword.wasm fetched': entry('spinword.wasm').responseEnd,
          'the storage mounted': mark('sw-storage'),
          'the WebAssembly compiled and the runtime ready': mark('sw-runtime'),
          'the bundled puzzles fetched and copied into the storage (a first visit)': mark('sw-puzzles'),
          "the game's own first picture": SwPage.gamePicture ? SwPage.gamePicture() : SwPage.firstPicture(),
          'the game waits for the first key': mark('sw-first-wait'),
        };
      });
      if (i > 0) {
        game.push(t['the first screen, drawn by the page']);
        for (const [name, value] of Object.entries(t)) {
          note(name, value);
        }
      }
    }
    await context.close();
  }
}
await browser.close();
server.close();
const g = median(game);
const b = median(bare);
console.log(`first picture, medians of ${loads} loads each, taken in turn (the first pair is left out as a warm-up):`);
console.log(`  the game's page  ${g.toFixed(1)} ms  (${Math.min(...game).toFixed(1)} to ${Math.max(...game).toFixed(1)})`);
console.log(`  a bare canvas    ${b.toFixed(1)} ms  (${Math.min(...bare).toFixed(1)} to ${Math.max(...bare).toFixed(1)})`);
console.log(`  ratio            ${(g / b).toFixed(2)}x`);
console.log("where the game page's time goes (median ms from the start of the load):");
for (const [name, values] of Object.entries(steps)) console.log(`  ${median(values).toFixed(1).padStart(7)}  ${name}`);
