// The game's web page in a real browser: Debian's chromium, headless, driven by puppeteer-core.
// Runs the pages in build-web/ and compares what their canvas shows with the headless driver's
// pictures of the same run (same keys, same start time).
//
//   node browser_tests.mjs PAGES_DIR DRIVER DATA_DIR
//
// Prints one line per test and a last line "N passed, M failed"; exits 1 when any failed.
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';
import puppeteer from 'puppeteer-core';

const [pagesDir, driverPath, dataDir] = process.argv.slice(2);
const chromium = process.env.SW_CHROMIUM || '/usr/bin/chromium';

// ---- A static server for the pages ----
const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm', '.css': 'text/css',
  '.png': 'image/png', '.webmanifest': 'application/manifest+json' };
// The baseline of the first-picture figure: a page that puts one picture into a canvas as
// soon as it is parsed, with no game to load.
const baselinePage = '<!doctype html><canvas id="c" width="640" height="480"></canvas><script>' +
  'const c = document.getElementById("c").getContext("2d");' +
  'c.putImageData(new ImageData(640, 480), 0, 0); window.firstPicture = performance.now();</script>';
// Serves the files of `dir` as a static host does ('/' is index.html); resolves to the server.
// While `server.down` is set every request fails as with the network gone.
async function serve(dir) {
  const server = http.createServer((req, res) => {
    if (server.down) { req.socket.destroy(); return; }
    if (req.url === '/baseline.html') { res.writeHead(200, { 'Content-Type': 'text/html' }); res.end(baselinePage); return; }
    const name = path.basename(decodeURIComponent(new URL(req.url, 'http://x').pathname)) || 'index.html';
    const file = path.join(dir, name);
    if (!fs.existsSync(file)) { res.writeHead(404); res.end(); return; }
    res.writeHead(200, { 'Content-Type': types[path.extname(name)] || 'application/octet-stream' });
    fs.createReadStream(file).pipe(res);
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  server.origin = `http://127.0.0.1:${server.address().port}`;
  return server;
}
const server = await serve(pagesDir);
const origin = server.origin;

// ---- The headless driver, for the pictures the page must show ----
// A run is a list of steps: {text: 'ALICE'} types characters, {key: 'F1'} presses a named key,
// {png: true} takes the picture at that point. Returns the pictures in order.
// `options` are further driver options (the settings: ['--letter-seconds', '60']).
function driverPictures(edition, time, steps, dir, options = []) {
  const runDir = dir || fs.mkdtempSync(path.join(os.tmpdir(), 'sw-web-driver-'));
  const datName = edition.toUpperCase() + '.DAT';
  if (!fs.existsSync(path.join(runDir, datName))) fs.copyFileSync(path.join(dataDir, datName), path.join(runDir, datName));
  const files = [];
  const lines = ['run'];
  for (const step of steps) {
    if (step.text !== undefined) lines.push('text ' + step.text, 'run');
    if (step.key !== undefined) lines.push('key ' + step.key, 'run');
    if (step.png) {
      const file = path.join(runDir, `picture-${files.length}.png`);
      files.push(file);
      lines.push('png ' + file);
    }
  }
  lines.push('quit');
  const result = spawnSync(driverPath, ['--edition', edition, '--dir', runDir, '--time', String(time), ...options],
    { input: lines.join('\n') + '\n', encoding: 'utf8' });
  assert.equal(result.status, 0, 'the driver failed: ' + result.stderr);
  assert.ok(!/^(busy|err)/m.test(result.stdout), 'the driver answered: ' + result.stdout);
  return files.map(readPng);
}

// A non-interlaced 8-bit RGB or RGBA PNG as {width, height, rgb}.
function readPng(file) {
  const bytes = fs.readFileSync(file);
  let width = 0, height = 0, channels = 3;
  const idat = [];
  for (let at = 8; at < bytes.length;) {
    const length = bytes.readUInt32BE(at);
    const type = bytes.toString('ascii', at + 4, at + 8);
    const body = bytes.subarray(at + 8, at + 8 + length);
    if (type === 'IHDR') {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      assert.equal(body[8], 8, 'PNG depth');
      assert.equal(body[12], 0, 'PNG interlace');
      channels = body[9] === 6 ? 4 : 3;
    }
    if (type === 'IDAT') idat.push(body);
    at += 12 + length;
  }
  const raw = zlib.inflateSync(Buffer.concat(idat));
  const stride = width * channels;
  const out = Buffer.alloc(height * stride);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let x = 0; x < stride; ++x) {
      const a = x >= channels ? out[y * stride + x - channels] : 0;
      const b = y > 0 ? out[(y - 1) * stride + x] : 0;
      const c = x >= channels && y > 0 ? out[(y - 1) * stride + x - channels] : 0;
      let v = line[x];
      if (filter === 1) v += a;
      else if (filter === 2) v += b;
      else if (filter === 3) v += (a + b) >> 1;
      else if (filter === 4) {
        const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
        v += pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      out[y * stride + x] = v & 0xff;
    }
  }
  const rgb = Buffer.alloc(width * height * 3);
  for (let i = 0; i < width * height; ++i) out.copy(rgb, i * 3, i * channels, i * channels + 3);
  return { width, height, rgb };
}

// ---- The page ----
const userDataDir = fs.mkdtempSync(path.join(os.tmpdir(), 'sw-web-chromium-'));
const args = ['--headless', '--disable-gpu', '--no-first-run', '--disable-background-networking',
  '--disable-component-update', '--disable-sync', '--mute-audio'];
if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
const browser = await puppeteer.launch({ executablePath: chromium, headless: true, userDataDir, args });

// A browser-wide request may fail with "Session with given id not found" that is not its own:
// when a page's session goes away with a request of its in flight, chromium answers that
// request without naming the session, and puppeteer hands the error to the browser-wide request
// that has the same number (each session numbers its requests from 1). Such a request is asked
// again; any other failure stands.
const misrouted = /Session with given id not found/;
async function browserRequest(request) {
  for (let attempt = 1; ; ++attempt) {
    try {
      return await request();
    } catch (error) {
      if (attempt >= 3 || !misrouted.test(String(error && error.message))) throw error;
      console.log('# a browser request asked again after another session\'s answer: ' + error.message);
    }
  }
}

// A browser context of its own (its own storage) and a page in it.
async function newContextPage() {
  const context = await browserRequest(() => browser.createBrowserContext());
  const page = await browserRequest(() => context.newPage());
  return { context, page };
}

// Closes a context; the misrouted answer above cannot stop the close it stands for.
async function closeContext(context) {
  try {
    await context.close();
  } catch (error) {
    if (!misrouted.test(String(error && error.message))) throw error;
  }
}

// `before(page)` runs before the page loads (for scripts that run ahead of the page's own).
async function openPage(edition, query, before) {
  const { page } = await newContextPage();
  if (before) await before(page);
  await page.setViewport({ width: 1024, height: 800 });
  const errors = [];
  page.on('pageerror', (error) => errors.push(String(error)));
  page.on('console', (message) => {
    if (message.type() === 'error') errors.push(message.text());
    if (process.env.SW_WEB_DEBUG) console.log('# page: ' + message.text());
  });
  page.errors = errors;
  await page.goto(`${origin}/${edition}.html${query || ''}`);
  await waitIdle(page);
  return page;
}

// Waits until the game waits for a key with its screen on the canvas (or has ended).
async function waitIdle(page) {
  if (process.env.SW_WEB_DEBUG) console.log('# waiting; idle now: ' + await page.evaluate(() => window.SwPage && SwPage.isIdle()));
  await page.waitForFunction(() => window.SwPage && (SwPage.isIdle() || SwPage.hasEnded()),
    { timeout: 60000, polling: 20 });
}

// The page's side of the driver's steps: real key presses, each answered before the next.
async function play(page, steps) {
  const pictures = [];
  for (const step of steps) {
    if (step.text !== undefined) {
      for (const ch of step.text) await page.keyboard.press(ch === ' ' ? 'Space' : ch, { text: ch });
      await waitIdle(page);
    }
    if (step.key !== undefined) {
      await page.keyboard.press(step.key);
      await waitIdle(page);
    }
    if (step.png) pictures.push(await canvasPicture(page));
  }
  return pictures;
}

async function canvasPicture(page) {
  return page.evaluate(() => {
    const canvas = document.getElementById('screen');
    const data = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
    const rgb = new Array(canvas.width * canvas.height * 3);
    for (let i = 0, j = 0; i < data.length; i += 4) { rgb[j++] = data[i]; rgb[j++] = data[i + 1]; rgb[j++] = data[i + 2]; }
    return { width: canvas.width, height: canvas.height, rgb };
  });
}

// `cursor`: the text screen's blinking cursor may be in another phase, so one character cell
// (8 by 16 pixels) may differ.
function assertSamePicture(actual, expected, what, { cursor = false } = {}) {
  assert.equal(`${actual.width}x${actual.height}`, `${expected.width}x${expected.height}`, what + ': size');
  let differing = 0, first = -1;
  const cells = new Set();
  for (let i = 0; i < expected.width * expected.height; ++i) {
    if (actual.rgb[i * 3] !== expected.rgb[i * 3] || actual.rgb[i * 3 + 1] !== expected.rgb[i * 3 + 1] ||
        actual.rgb[i * 3 + 2] !== expected.rgb[i * 3 + 2]) {
      if (first < 0) first = i;
      ++differing;
      cells.add(`${Math.floor((i % expected.width) / 8)},${Math.floor(i / expected.width / 16)}`);
    }
  }
  if (differing > 0 && !(cursor && cells.size === 1)) {
    const x = first % expected.width, y = Math.floor(first / expected.width);
    const at = (p) => Array.from(p.rgb.slice(first * 3, first * 3 + 3)).join(',');
    assert.fail(`${what}: ${differing} pixels differ, the first at (${x}, ${y}): page ${at(actual)}, driver ${at(expected)}`);
  }
}

// ---- The runs ----
const toBoard = [{ text: 'N' }, { text: 'N' }, { text: '1' }, { text: 'ALICE' }, { key: 'Enter' }];
// At 43202 the first spin lands on $600 and T is in the phrase: a round won for the top ten.
const winRound = [...toBoard, { key: 'F1' }, { text: 'T' }, { key: 'F3' }, { text: 'ON THE TIP OF MY TONGUE' },
  { key: 'Enter' }, { key: 'Enter' }];

const tests = [];
// `alone`: the test times the browser, so nothing else runs beside it.
function test(name, body, { alone = false } = {}) { tests.push({ name, body, alone }); }

for (const edition of ['spinword', 'turnword']) {
  test(`${edition}: the questions answered by key presses reach the board the driver shows`, async () => {
    const steps = [...toBoard, { png: true }, { key: 'F1' }, { png: true }];
    const expected = driverPictures(edition, 43201, steps);
    const page = await openPage(edition, '?time=43201');
    const actual = await play(page, steps);
    assertSamePicture(actual[0], expected[0], 'the board');
    assertSamePicture(actual[1], expected[1], 'after a spin');
    // Shown at 4:3 whatever the native size, as a monitor of its day showed it.
    const shape = await page.$eval('#view', (v) => v.getBoundingClientRect().width / v.getBoundingClientRect().height);
    assert.ok(Math.abs(shape - 4 / 3) < 0.01, `shown at ${shape}:1`);
    assert.deepEqual(page.errors, []);
    await closeContext(page.browserContext());
  });
}

test("typed keys follow the game's lock-key byte, not the keyboard's", async () => {
  // The game's Caps Lock is on at the name: plain letters are capitals and Shift gives small
  // ones; the Caps Lock key flips the game's byte; the keypad types digits only under the
  // game's Num Lock (off here: its keys are cursor keys, which type nothing in a name).
  const name = [['a'], ['Shift', 'B'], ['CapsLock'], ['c'], ['Shift', 'D'], ['Numpad7'], ['NumLock'],
    ['Numpad7'], ['NumpadDecimal'], ['Backspace'], ['Numpad1']];
  const steps = [{ text: 'N' }, { text: 'N' }, { text: '1' }, { text: 'AbcD71' }, { key: 'Enter' }, { png: true }];
  const [expected] = driverPictures('spinword', 43201, steps);
  const page = await openPage('spinword', '?time=43201');
  await play(page, steps.slice(0, 3));
  for (const chord of name) {
    for (const key of chord.slice(0, -1)) await page.keyboard.down(key);
    await page.keyboard.press(chord[chord.length - 1]);
    for (const key of chord.slice(0, -1).reverse()) await page.keyboard.up(key);
  }
  const [actual] = await play(page, [{ key: 'Enter' }, { png: true }]);
  assertSamePicture(actual, expected, 'the board with the typed name');
  await closeContext(page.browserContext());
});

test("the game's keys stay the game's: F5 shows the standings without a reload; Alt+Enter is full screen", async () => {
  const steps = [...toBoard, { key: 'F5' }, { png: true }];
  const [expected] = driverPictures('spinword', 43200, steps);
  const page = await openPage('spinword', '?time=43200');
  await page.evaluate(() => {
    window.stillThisPage = true;
    window.keyVerdicts = {};
    // After the page's own handler: what it decided for each key.
    window.addEventListener('keydown', (e) => { window.keyVerdicts[e.code] = e.defaultPrevented; });
  });
  const [actual] = await play(page, steps);
  assertSamePicture(actual, expected, 'the standings');
  assert.equal(await page.evaluate(() => window.stillThisPage), true, 'the page was reloaded');
  // The browser's own meaning of the game's keys stays away: help, find, reload, back.
  await page.keyboard.press('Enter');
  await waitIdle(page);
  await page.evaluate(() => { window.keyVerdicts = {}; });
  for (const key of ['F1', 'F3', 'Backspace', 'F5']) await page.keyboard.press(key);
  const verdicts = await page.evaluate(() => window.keyVerdicts);
  assert.deepEqual(verdicts, { F1: true, F3: true, Backspace: true, F5: true });
  assert.equal(await page.evaluate(() => window.stillThisPage), true, 'the page was reloaded');
  // Alt+Enter is the page's: full screen on and off again.
  for (const expected of ['stage', null]) {
    const changed = page.evaluate(() => new Promise((resolve) => {
      document.addEventListener('fullscreenchange', resolve, { once: true });
    }));
    await page.keyboard.down('Alt');
    await page.keyboard.press('Enter');
    await page.keyboard.up('Alt');
    await changed;
    assert.equal(await page.evaluate(() => document.fullscreenElement && document.fullscreenElement.id), expected);
  }
  await closeContext(page.browserContext());
});

test('the top ten keeps the winner over a reload, and the end offers to play again', async () => {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'sw-web-driver-'));
  const first = [...winRound, { key: 'F5' }, { key: 'Enter' }, { png: true }, { text: 'N' },
    { key: 'Enter' }];
  const second = [{ text: 'N' }, { text: 'N' }, { text: '1' }, { text: 'BOB' }, { key: 'Enter' }, { key: 'F5' },
    { key: 'Enter' }, { png: true }];
  const [expectedFirst] = driverPictures('spinword', 43202, first, dir);
  const [expectedSecond] = driverPictures('spinword', 43202, second, dir);

  const page = await openPage('spinword', '?time=43202');
  const [topTen] = await play(page, first);
  assertSamePicture(topTen, expectedFirst, 'the top ten');
  await page.waitForFunction(() => SwPage.hasEnded(), { timeout: 30000 });
  assert.equal(await page.$eval('#again', (a) => !a.hidden), true, 'no "Play again" link at the end');
  await page.evaluate(() => SwPage.storageSettled());
  await page.reload();
  await waitIdle(page);
  const [later] = await play(page, second);
  assertSamePicture(later, expectedSecond, 'the top ten after the reload');
  await closeContext(page.browserContext());
});

test('the sounds play on one timeline, one after the other, well below full scale', async () => {
  const page = await openPage('spinword', '?time=43202');
  await page.evaluate(() => {
    window.scheduled = [];
    const start = AudioBufferSourceNode.prototype.start;
    AudioBufferSourceNode.prototype.start = function (when) {
      const samples = this.buffer.getChannelData(0);
      let peak = 0;
      for (const v of samples) peak = Math.max(peak, Math.abs(v));
      window.scheduled.push({ when, duration: this.buffer.duration, peak, now: this.context.currentTime });
      return start.apply(this, arguments);
    };
  });
  // The first key lets the page make sound; the found T's ring a bell and a rest each.
  await play(page, [...toBoard, { key: 'F1' }]);
  await page.evaluate(() => { window.scheduled = []; });
  await play(page, [{ text: 'T' }]);
  const sounds = await page.evaluate(() => window.scheduled);
  assert.ok(sounds.length >= 6, `${sounds.length} sounds for three T's`);
  for (let i = 1; i < sounds.length; ++i) {
    const gap = sounds[i].when - (sounds[i - 1].when + sounds[i - 1].duration);
    assert.ok(Math.abs(gap) < 1e-6, `a gap of ${gap} s before sound ${i}`);
    assert.ok(sounds[i].when > sounds[i].now, `sound ${i} was scheduled after its start`);
  }
  const peak = Math.max(...sounds.map((s) => s.peak));
  assert.ok(peak > 0.05 && peak <= 0.25, `peak level ${peak}`);
  await closeContext(page.browserContext());
}, { alone: true });

// ---- Phones and tablets ----
// The touch key that types `ch`, or presses the named key.
const touchKey = (name) => {
  const named = { Enter: 'button[data-ord="13"]', Backspace: 'button[data-ord="8"]', Escape: 'button[data-ord="27"]',
    ' ': 'button[data-typed="32"]', F1: 'button[data-ext="59"]', F2: 'button[data-ext="60"]',
    F3: 'button[data-ext="61"]', F4: 'button[data-ext="62"]', F5: 'button[data-ext="63"]' };
  return named[name] || `button[data-typed="${name.codePointAt(0)}"]`;
};

// The driver's steps played by taps on the touch keys alone.
async function tapPlay(page, steps, press = 'tap') {
  const pictures = [];
  for (const step of steps) {
    const taps = step.text !== undefined ? [...step.text] : step.key !== undefined ? [step.key] : [];
    for (const name of taps) {
      await page[press](touchKey(name));
      await waitIdle(page);
    }
    if (step.png) pictures.push(await canvasPicture(page));
  }
  return pictures;
}

for (const [width, height] of [[390, 844], [844, 390]]) {
  test(`a phone at ${width}x${height}: the keys show from the start beside the picture, and a round is won by taps alone`, async () => {
    const steps = [...winRound, { png: true }];
    const [expected] = driverPictures('spinword', 43202, steps);
    const { context, page } = await newContextPage();
    const errors = [];
    page.on('pageerror', (error) => errors.push(String(error)));
    await page.setViewport({ width, height, hasTouch: true, isMobile: true });
    await page.goto(`${origin}/spinword.html?time=43202`);
    await waitIdle(page);
    const layout = await page.evaluate(() => {
      const box = (e) => { const r = e.getBoundingClientRect(); return { top: r.top, bottom: r.bottom, left: r.left, right: r.right }; };
      return { view: box(document.getElementById('view')), touch: box(document.getElementById('touch')),
        keys: [...document.querySelectorAll('#touch button')].map(box), hidden: document.getElementById('touch').hidden,
        scrolls: document.scrollingElement.scrollHeight > innerHeight };
    });
    assert.equal(layout.hidden, false, 'the touch keys wait for a touch');
    for (const key of layout.keys) {
      assert.ok(key.top >= 0 && key.bottom <= height && key.left >= 0 && key.right <= width,
        `a key off the screen: ${JSON.stringify(key)}`);
    }
    assert.equal(layout.scrolls, false, 'the page scrolls');
    const view = layout.view;
    if (height > width) {
      assert.ok(view.top <= 0.05 * height, `the picture starts ${view.top} px down`);
      assert.ok(view.right - view.left >= width - 1, `the picture is ${view.right - view.left} px wide`);
      assert.ok(layout.touch.top >= view.bottom - 1, 'the keys overlap the picture');
    } else {
      // As large as fits beside the keys.
      assert.ok(view.bottom - view.top >= 0.9 * height, `the picture is ${view.bottom - view.top} px high`);
      assert.ok(layout.touch.left >= view.right - 1, 'the keys overlap the picture');
    }
    // Two taps on the picture select nothing and zoom nothing.
    await page.tap('#view');
    await page.tap('#view');
    assert.deepEqual(await page.evaluate(() => [window.getSelection().toString(), visualViewport.scale]), ['', 1]);
    const [actual] = await tapPlay(page, steps);
    assertSamePicture(actual, expected, 'the round won by taps');
    assert.deepEqual(errors, []);
    await closeContext(context);
  });
}

test('on a desktop the touch keys wait for the first touch', async () => {
  const steps = [...toBoard, { key: 'F1' }, { png: true }];
  const [expected] = driverPictures('spinword', 43201, steps);
  const { context, page } = await newContextPage();
  await page.goto(`${origin}/spinword.html?time=43201`);
  await waitIdle(page);
  assert.equal(await page.$eval('#touch', (t) => t.hidden), true, 'touch keys with a mouse and keyboard');
  // A touch screen beside the mouse: its first touch brings the keys.
  await page.evaluate(() => window.dispatchEvent(new PointerEvent('pointerdown', { pointerType: 'touch' })));
  assert.equal(await page.$eval('#touch', (t) => t.hidden), false, 'no touch keys after a touch');
  await tapPlay(page, [{ text: 'NN1' }, { text: 'ALICE' }, { key: 'Enter' }], 'click');
  // A key of the keyboard hides them again, and plays.
  await play(page, [{ key: 'F1' }]);
  assert.equal(await page.$eval('#touch', (t) => t.hidden), true, 'the touch keys stay beside a keyboard');
  assertSamePicture(await canvasPicture(page), expected, 'after taps and a key');
  await closeContext(context);
});

// The puzzles as the page's "Export puzzles" button gives them.
async function exportedText(page) {
  return page.evaluate(() => new Promise((resolve) => {
    const original = URL.createObjectURL;
    URL.createObjectURL = (blob) => { URL.createObjectURL = original; blob.text().then(resolve); return original(blob); };
    document.getElementById('export').click();
  }));
}

test('a puzzle added in the editor is still there after a reload', async () => {
  const page = await openPage('spinword', '');
  const before = await exportedText(page);
  await play(page, [{ text: 'N' }, { text: 'Y' }, { text: '1' }, { text: 'FOOD' }, { key: 'Enter' },
    { text: 'APPLE STRUDEL' }, { key: 'Enter' }]);
  // No quitting: the change is in the browser's storage as soon as the game waits again.
  await page.evaluate(() => SwPage.storageSettled());
  await page.reload();
  await waitIdle(page);
  assert.equal(await exportedText(page), before + 'FOOD | APPLE STRUDEL\n');
  await closeContext(page.browserContext());
});

test('importing checks the text as the puzzle tool does; exporting gives it back', async () => {
  const page = await openPage('spinword', '');
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'sw-web-import-'));
  const bad = path.join(dir, 'bad.txt');
  fs.writeFileSync(bad, 'FOOD | APPLE PIE\nPLACE | lower case\n');
  const good = path.join(dir, 'good.txt');
  fs.writeFileSync(good, '# two puzzles\nFOOD | APPLE PIE\nPLACE | THE NORTH POLE\n');
  await page.evaluate(() => { window.stillThisPage = true; });
  const input = await page.$('#import-file');

  await input.uploadFile(bad);
  await page.waitForFunction(() => document.getElementById('note').textContent !== '');
  const note = await page.$eval('#note', (n) => n.textContent);
  assert.match(note, /bad\.txt:2: /, 'the problem names the file and its line');
  assert.match(note, /not written/);
  assert.equal(await page.evaluate(() => window.stillThisPage), true, 'a bad file restarted the game');

  await Promise.all([page.waitForNavigation(), input.uploadFile(good)]);
  await waitIdle(page);
  if (process.env.SW_WEB_DEBUG) console.log(await page.evaluate(() => JSON.stringify([FS.readdir('/data'), FS.stat('/data/SPINWORD.DAT').size])));
  assert.equal(await exportedText(page), 'FOOD | APPLE PIE\nPLACE | THE NORTH POLE\n');
  await closeContext(page.browserContext());
});

test('a ?time= that is not a time of day is reported and the clock runs as usual', async () => {
  for (const bad of ['noon', '86400', '-1', '']) {
    const page = await openPage('spinword', '?time=' + encodeURIComponent(bad));
    assert.match(await page.$eval('#note', (n) => n.textContent), /\?time= takes the seconds since midnight/, bad);
    await closeContext(page.browserContext());
  }
});

// The files of the site: what a static host is given.
const siteFiles = () => fs.readdirSync(pagesDir)
  .filter((name) => fs.statSync(path.join(pagesDir, name)).isFile() && !name.endsWith('.log'));

test('the pages keep to their size budget and show a first picture soon after the load', async () => {
  const size = (name) => fs.statSync(path.join(pagesDir, name)).size;
  for (const edition of ['spinword', 'turnword']) {
    const wasm = size(`${edition}.wasm`);
    assert.ok(wasm <= 600 * 1024, `${edition}.wasm is ${wasm} bytes`);
  }
  // Both pages as a player loads them: their HTML (with their style), scripts and
  // WebAssembly, the shared script and the bundled puzzles, within 1.5 MiB; the whole site
  // (with the index, the icons, the manifests and the service worker, fetched once for an
  // installed app) within 2 MiB.
  const pageFiles = ['spinword', 'turnword'].flatMap((e) => [`${e}.html`, `${e}.js`, `${e}.wasm`])
    .concat(['page.js', 'puzzles.txt']);
  const pages = pageFiles.reduce((sum, name) => sum + size(name), 0);
  assert.ok(pages <= 1.5 * 1024 * 1024, `both pages are ${pages} bytes`);
  const total = siteFiles().reduce((sum, name) => sum + size(name), 0);
  assert.ok(total <= 2 * 1024 * 1024, `the site is ${total} bytes`);
  // The first picture after the start of the page's load, best of three loads (the machine
  // may be busy with other work).
  const times = [];
  const baseline = [];
  for (let i = 0; i < 3; ++i) {
    const page = await openPage('spinword', '');
    times.push(await page.evaluate(() => SwPage.firstPicture()));
    await page.goto(`${origin}/baseline.html`);
    baseline.push(await page.evaluate(() => window.firstPicture));
    await closeContext(page.browserContext());
  }
  const best = (list) => Math.min(...list);
  console.log(`# first picture ${times.map((t) => t.toFixed(0)).join(' / ')} ms after the load starts ` +
    `(a bare canvas page: ${baseline.map((t) => t.toFixed(0)).join(' / ')} ms; best ${(best(times) / best(baseline)).toFixed(1)} times); ` +
    `pages ${pages} bytes, the site ${total} bytes`);
  assert.ok(Math.min(...times) <= 500, `first picture after ${Math.min(...times)} ms`);
}, { alone: true });

// ---- The player's settings ----
// Stores `settings` (as the page's form does) before the page's own script reads them.
const storing = (edition, settings) => (page) => page.evaluateOnNewDocument((key, value) => {
  localStorage.setItem(key, value);
}, edition + '.settings', JSON.stringify(settings));

// The third page of the instructions tells the letter prompt's limit.
const toTurnLimitLine = [{ text: 'Y' }, { key: 'Enter' }, { key: 'Enter' }, { png: true }];

test("the settings form's values survive a reload and the letter time limit reaches the instructions", async () => {
  const [unlimited] = driverPictures('spinword', 43201, toTurnLimitLine, null, ['--letter-seconds', 'off']);
  const [sixty] = driverPictures('spinword', 43201, toTurnLimitLine, null, ['--letter-seconds', '60']);
  const [usual] = driverPictures('spinword', 43201, toTurnLimitLine);
  assert.notDeepEqual(sixty.rgb, usual.rgb, 'the limit line does not tell the limit');
  const cases = [
    { letter: '60', off: false, volume: '40', speak: true, expected: sixty },
    { letter: '15', off: true, volume: '0', speak: false, expected: unlimited },
  ];
  for (const c of cases) {
    const page = await openPage('spinword', '?time=43201');
    assert.equal(await page.$eval('#settings', (f) => f.hidden), true, 'the form is open from the start');
    await page.click('#settings-button');
    // The defaults are shown when nothing is stored.
    assert.deepEqual(await page.evaluate(() => [document.getElementById('set-speak').checked,
      document.getElementById('set-letter').value, document.getElementById('set-letter-off').checked,
      document.getElementById('set-volume').value]), [false, '15', false, '100']);
    await page.evaluate((c) => {
      document.getElementById('set-speak').checked = c.speak;
      document.getElementById('set-letter').value = c.letter;
      document.getElementById('set-letter-off').checked = c.off;
      document.getElementById('set-volume').value = c.volume;
    }, c);
    await page.click('#set-save');
    assert.match(await page.$eval('#set-note', (n) => n.textContent), /next/, 'the form does not say when they apply');
    await page.reload();
    await waitIdle(page);
    const shown = await page.evaluate(() => [document.getElementById('set-speak').checked,
      document.getElementById('set-letter-off').checked, document.getElementById('set-volume').value]);
    assert.deepEqual(shown, [c.speak, c.off, c.volume], 'the form after the reload');
    if (!c.off) assert.equal(await page.$eval('#set-letter', (i) => i.value), c.letter);
    const [actual] = await play(page, toTurnLimitLine);
    assertSamePicture(actual, c.expected, `the instructions with letter-seconds ${c.off ? 'off' : c.letter}`,
      { cursor: true });
    assert.deepEqual(page.errors, []);
    await closeContext(page.browserContext());
  }
  // A form value out of range is not kept.
  const page = await openPage('spinword', '');
  await page.click('#settings-button');
  await page.evaluate(() => { document.getElementById('set-letter').value = '3'; });
  await page.click('#set-save');
  assert.equal(await page.evaluate(() => localStorage.getItem('spinword.settings')), null, 'letter-seconds 3 was kept');
  await closeContext(page.browserContext());
});

test('a stored value the game does not take is told on the page and the default is used', async () => {
  const [usual] = driverPictures('spinword', 43201, toTurnLimitLine);
  const page = await openPage('spinword', '?time=43201', storing('spinword', { letterSeconds: '3', volume: 'loud' }));
  const note = await page.$eval('#note', (n) => n.textContent);
  assert.match(note, /letter-seconds=3/);
  assert.match(note, /volume=loud/);
  const [actual] = await play(page, toTurnLimitLine);
  assertSamePicture(actual, usual, 'the instructions at the usual limit', { cursor: true });
  await closeContext(page.browserContext());
});

// The sounds the page schedules while `steps` are played: their peak levels.
async function soundPeaks(page, steps) {
  await page.evaluate(() => {
    window.scheduled = [];
    const start = AudioBufferSourceNode.prototype.start;
    AudioBufferSourceNode.prototype.start = function () {
      let peak = 0;
      for (const v of this.buffer.getChannelData(0)) peak = Math.max(peak, Math.abs(v));
      window.scheduled.push(peak);
      return start.apply(this, arguments);
    };
  });
  await play(page, steps);
  return page.evaluate(() => window.scheduled);
}

test("the volume setting scales the page's sound as the window's does", async () => {
  const peaks = {};
  for (const volume of [100, 50, 0]) {
    const page = await openPage('spinword', '?time=43202', storing('spinword', { volume: String(volume) }));
    // The first key lets the page make sound; the found T's ring a bell and a rest each.
    await play(page, [...toBoard, { key: 'F1' }]);
    const sounds = await soundPeaks(page, [{ text: 'T' }]);
    assert.ok(sounds.length >= 6, `volume ${volume}: ${sounds.length} sounds for three T's`);
    peaks[volume] = Math.max(...sounds);
    await closeContext(page.browserContext());
  }
  assert.equal(peaks[0], 0, 'volume 0 is not silent');
  // Loudness as the amplitude to the power 0.6: half the loudness is 0.315 of the amplitude.
  const ratio = peaks[50] / peaks[100];
  assert.ok(Math.abs(ratio - Math.pow(0.5, 1 / 0.6)) < 0.01, `volume 50 gives ${ratio} of the peak at 100`);
});

// What the page hands to the browser's voice, collected by a stand-in for it. While
// `window.holdSpeech` is true a message is never finished (as a slow voice).
const listening = (page) => page.evaluateOnNewDocument(() => {
  window.spokenTexts = [];
  window.held = [];
  window.hushes = 0;
  window.holdSpeech = false;
  const finish = (u) => setTimeout(() => u.onend && u.onend(new Event('end')), 0);
  speechSynthesis.speak = (u) => {
    window.spokenTexts.push(u.text);
    if (window.holdSpeech) window.held.push(u); else finish(u);
  };
  speechSynthesis.cancel = () => { ++window.hushes; };
  window.releaseSpeech = () => { window.holdSpeech = false; window.held.splice(0).forEach(finish); };
});
const spoken = (page) => page.evaluate(() => window.spokenTexts);
async function waitSpoken(page, text) {
  await page.waitForFunction((t) => window.spokenTexts.includes(t), { timeout: 10000 }, text)
    .catch(async () => assert.fail(`"${text}" was not spoken; spoken: ${JSON.stringify(await spoken(page))}`));
}

// `list` holds `part` in order, with others between.
function inOrder(part, list) {
  let at = 0;
  for (const item of list) if (at < part.length && item === part[at]) ++at;
  return at === part.length;
}

const titleLines = ['SPINWORD V.1.5S', 'for IBM PC/XT/AT and Compatibles'];

test("with spoken play on the game's messages reach the browser's voice, in the game's order", async () => {
  const page = await openPage('spinword', '?time=43201', async (p) => {
    await storing('spinword', { speak: 'on', speakBy: 'voice' })(p);
    await listening(p);
  });
  await waitSpoken(page, 'Do you want instructions (Y/N) ?');
  await play(page, toBoard);
  // The driver's record of the same run: everything the page said, in the same order.
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'sw-web-driver-'));
  fs.copyFileSync(path.join(dataDir, 'SPINWORD.DAT'), path.join(dir, 'SPINWORD.DAT'));
  const record = spawnSync(driverPath, ['--edition', 'spinword', '--dir', dir, '--time', '43201', '--speak'], {
    input: ['run', 'text N', 'run', 'text N', 'run', 'text 1', 'run', ...[...'ALICE'].flatMap((c) => ['text ' + c, 'run']),
      'key Enter', 'run', 'speech', 'quit'].join('\n') + '\n', encoding: 'utf8' });
  const said = record.stdout.split('\n').filter((l) => !/^(ok|idle|busy)$/.test(l) && l !== '');
  // The round's line: its category and words, and the player.
  const round = said.find((l) => /^Round 1\. Category: .*ALICE, total \$0\.$/.test(l));
  assert.ok(round, JSON.stringify(said));
  await waitSpoken(page, round);
  const heard = await spoken(page);
  assert.ok(inOrder([...titleLines, 'Do you want instructions (Y/N) ?', round], heard), JSON.stringify(heard));
  assert.ok(inOrder(heard, said), `the page said ${JSON.stringify(heard)}, the driver ${JSON.stringify(said)}`);
  assert.deepEqual(page.errors, []);
  await closeContext(page.browserContext());
});

test('a newer message replaces a waiting one of its kind and a cleared screen drops its waiting lines', async () => {
  const page = await openPage('spinword', '?time=43201', async (p) => {
    await storing('spinword', { speak: 'on', speakBy: 'voice' })(p);
    await listening(p);
    await p.evaluateOnNewDocument(() => { window.holdSpeech = true; });
  });
  // The first title line is being spoken; the second and the question wait when N is typed.
  await play(page, [{ text: 'N' }]);
  await page.evaluate(() => window.releaseSpeech());
  await waitSpoken(page, 'Do you want to edit the puzzles ?');
  assert.deepEqual(await spoken(page), [titleLines[0], ...titleLines, 'Do you want to edit the puzzles ?']);
  await closeContext(page.browserContext());
});

test("the reading keys are the game's: Ctrl+R repeats without a reload, Ctrl+S turns speech off and on", async () => {
  const page = await openPage('spinword', '?time=43201', async (p) => {
    await storing('spinword', { speak: 'on', speakBy: 'voice' })(p);
    await listening(p);
  });
  await play(page, toBoard);
  const menu = 'F1: spin the wheel. F2: buy a vowel. F3: solve the puzzle. F4: sound on or off. F5: quit.';
  await waitSpoken(page, menu);
  await page.evaluate(() => {
    window.stillThisPage = true;
    window.keyVerdicts = {};
    window.addEventListener('keydown', (e) => { if (e.ctrlKey && e.code.startsWith('Key')) window.keyVerdicts[e.code] = e.defaultPrevented; });
  });
  const chord = async (letter) => {
    const before = (await spoken(page)).length;
    await page.keyboard.down('Control');
    await page.keyboard.press(letter);
    await page.keyboard.up('Control');
    await waitIdle(page);
    await page.waitForFunction((n) => window.spokenTexts.length > n, { timeout: 10000 }, before);
    return (await spoken(page)).slice(before);
  };
  assert.deepEqual(await chord('KeyR'), [menu], 'Ctrl+R');
  assert.deepEqual(await chord('KeyS'), ['Speech off'], 'Ctrl+S');
  assert.equal(await page.evaluate(() => window.hushes), 1, 'speech off did not stop the voice');
  const quiet = (await spoken(page)).length;
  await play(page, [{ key: 'F1' }]);
  assert.equal((await spoken(page)).length, quiet, 'spoken with speech off');
  assert.deepEqual(await chord('KeyS'), ['Speech on'], 'Ctrl+S again');
  assert.ok((await chord('KeyM')).length > 0, 'Ctrl+M said nothing');
  for (const letter of ['KeyB', 'KeyU']) await chord(letter);
  assert.deepEqual(await page.evaluate(() => window.keyVerdicts),
    { KeyR: true, KeyS: true, KeyM: true, KeyB: true, KeyU: true });
  assert.equal(await page.evaluate(() => window.stillThisPage), true, 'the page was reloaded');
  // In a field of the settings form as well.
  await page.click('#settings-button');
  await page.focus('#set-volume');
  await page.evaluate(() => { window.keyVerdicts = {}; });
  assert.equal((await chord('KeyR')).length, 1, 'Ctrl+R in the form');
  assert.deepEqual(await page.evaluate(() => window.keyVerdicts), { KeyR: true });
  assert.equal(await page.evaluate(() => window.stillThisPage), true, 'the page was reloaded from the form');
  await closeContext(page.browserContext());
});

test('with no settings stored nothing is spoken', async () => {
  const page = await openPage('spinword', '?time=43201', listening);
  await play(page, toBoard);
  assert.deepEqual(await spoken(page), []);
  await closeContext(page.browserContext());
});

// ---- The site ----
test('the index offers both games; the pages name their icons and manifests, which a static host serves', async () => {
  const { context, page } = await newContextPage();
  await page.goto(`${origin}/`);
  const links = await page.$$eval('a[href]', (as) => as.map((a) => a.getAttribute('href')));
  assert.deepEqual(links, ['spinword.html', 'turnword.html']);
  for (const edition of ['spinword', 'turnword']) {
    await page.goto(`${origin}/${edition}.html?time=43201`);
    await waitIdle(page);
    const refs = await page.evaluate(() => ({
      icon: document.querySelector('link[rel=icon]').href, manifest: document.querySelector('link[rel=manifest]').href }));
    const manifest = await (await fetch(refs.manifest)).json();
    assert.equal(manifest.display, 'standalone');
    assert.equal(manifest.start_url, `${edition}.html`);
    assert.equal(manifest.name, edition.toUpperCase());
    const icons = [{ src: path.basename(refs.icon), sizes: '32x32' }, ...manifest.icons];
    assert.ok(manifest.icons.some((i) => i.sizes === '512x512') && manifest.icons.some((i) => i.sizes === '192x192'));
    for (const icon of icons) {
      const png = readPng(path.join(pagesDir, icon.src));
      assert.equal(`${png.width}x${png.height}`, icon.sizes, icon.src);
      const answer = await fetch(`${origin}/${icon.src}`);
      assert.equal(answer.headers.get('content-type'), 'image/png', icon.src);
    }
    // The WebAssembly is data to a host, not a program.
    assert.equal(fs.statSync(path.join(pagesDir, `${edition}.wasm`)).mode & 0o111, 0, `${edition}.wasm is executable`);
  }
  await closeContext(context);
});

test('the page draws the game\'s first screen before the game has loaded', async () => {
  for (const edition of ['spinword', 'turnword']) {
    const [expected] = driverPictures(edition, 43201, [{ png: true }]);
    const { context, page } = await newContextPage();
    // The game's script never arrives.
    await page.setRequestInterception(true);
    page.on('request', (request) => (request.url().endsWith(`/${edition}.js`) ? request.abort() : request.continue()));
    await page.goto(`${origin}/${edition}.html`);
    assertSamePicture(await canvasPicture(page), expected, `${edition}'s first screen`, { cursor: true });
    assert.ok(await page.evaluate(() => SwPage.firstPicture() !== null && SwPage.gamePicture() === null));
    await closeContext(context);
  }
});

test('the bundled puzzles are fetched on a first visit only, and both games share them', async () => {
  const { context, page } = await newContextPage();
  const asked = [];
  page.on('request', (request) => { if (request.url().includes('puzzles')) asked.push(path.basename(new URL(request.url()).pathname)); });
  for (const edition of ['spinword', 'turnword', 'spinword']) {
    await page.goto(`${origin}/${edition}.html`);
    await waitIdle(page);
    await page.evaluate(() => SwPage.storageSettled());
  }
  // One fetch for each game's first visit, none for the later one.
  assert.deepEqual(asked, ['puzzles.txt', 'puzzles.txt']);
  const records = (text) => text.split('\n').filter((l) => l.includes('|') && !l.startsWith('#')).length;
  assert.equal(records(await exportedText(page)), records(fs.readFileSync(path.join(pagesDir, 'puzzles.txt'), 'utf8')));
  await closeContext(context);
});

// Serves a copy of the site, which a test may change as a new build would.
async function siteCopy() {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'sw-web-site-'));
  for (const name of siteFiles()) fs.copyFileSync(path.join(pagesDir, name), path.join(dir, name));
  const site = await serve(dir);
  site.dir = dir;
  return site;
}

// Waits until the service worker controls the page and its cache is the only one, named `version`.
async function keptFor(page, version) {
  await page.evaluate(async (version) => {
    await navigator.serviceWorker.ready;
    for (;;) {
      const names = await caches.keys();
      if (navigator.serviceWorker.controller && names.length === 1 && (!version || names[0].endsWith(version))) return;
      await new Promise((resolve) => setTimeout(resolve, 20));
    }
  }, version);
}

test('after one visit the page plays with the network gone, and a new build replaces the kept one', async () => {
  const site = await siteCopy();
  const [first, edit] = driverPictures('spinword', 43201, [{ png: true }, { text: 'N' }, { png: true }]);
  const { context, page } = await newContextPage();
  const offline = async (gone) => { site.down = gone; await page.setOfflineMode(gone); };
  await page.goto(`${site.origin}/spinword.html?time=43201`);
  await waitIdle(page);
  await keptFor(page);

  await offline(true);
  await page.reload();
  await waitIdle(page);
  assertSamePicture(await canvasPicture(page), first, 'the first question offline', { cursor: true });
  const [afterKey] = await play(page, [{ text: 'N' }, { png: true }]);
  assertSamePicture(afterKey, edit, 'the key pressed offline', { cursor: true });
  // Nothing on the page came from the network.
  assert.equal(await page.evaluate(() => fetch('page.js?any').then(() => 'kept', () => 'gone')), 'kept');

  // A new build: another page script and another service worker.
  await offline(false);
  fs.appendFileSync(path.join(site.dir, 'page.js'), "\nwindow.swBuild = 'next';\n");
  const workerFile = path.join(site.dir, 'service-worker.js');
  fs.writeFileSync(workerFile, fs.readFileSync(workerFile, 'utf8').replace(/(const cacheName = prefix \+ ')([0-9a-f]+)/, '$1next'));
  await page.reload();
  await waitIdle(page);
  assert.equal(await page.evaluate(() => window.swBuild), 'next', 'the visit after the new build has the old files');
  await keptFor(page, 'next');
  await offline(true);
  await page.reload();
  await waitIdle(page);
  assert.equal(await page.evaluate(() => window.swBuild), 'next', 'offline, the old build came back');
  assertSamePicture(await canvasPicture(page), first, 'the first question of the new build offline', { cursor: true });
  await closeContext(context);
  site.close();
});

// ---- Keyboard alone ----
test('Tab and Shift+Tab move between the game and the page\'s buttons, Enter presses them, letters reach the game', async () => {
  const [afterN] = driverPictures('spinword', 43201, [{ text: 'N' }, { png: true }]);
  const page = await openPage('spinword', '?time=43201');
  const focused = () => page.evaluate(() => {
    const e = document.activeElement;
    const style = getComputedStyle(e);
    return { id: e.id || e.tagName, ring: style.outlineStyle !== 'none' && parseFloat(style.outlineWidth) >= 2 };
  });
  assert.equal((await focused()).id, 'view');
  assert.match(await page.$eval('#focus-line', (p) => p.offsetHeight > 0 && p.textContent), /Tab and Shift\+Tab/);
  const controls = ['fullscreen', 'export', 'import', 'settings-button'];
  for (const id of controls) {
    await page.keyboard.press('Tab');
    const now = await focused();
    assert.deepEqual(now, { id, ring: true }, `Tab to ${id}`);
    // Enter presses it (and does not reach the game).
    if (id === 'fullscreen') {
      const changed = page.evaluate(() => new Promise((resolve) => document.addEventListener('fullscreenchange', resolve, { once: true })));
      await page.keyboard.press('Enter');
      await changed;
      assert.equal(await page.evaluate(() => document.fullscreenElement && document.fullscreenElement.id), 'stage');
      await page.evaluate(() => document.exitFullscreen());
    } else if (id === 'export') {
      await page.evaluate(() => {
        const original = URL.createObjectURL;
        URL.createObjectURL = (blob) => { URL.createObjectURL = original; blob.text().then((t) => { window.exported = t; }); return original(blob); };
      });
      await page.keyboard.press('Enter');
      await page.waitForFunction(() => typeof window.exported === 'string', { timeout: 5000 });
      assert.match(await page.evaluate(() => window.exported), /\|/, 'Enter on Export exported nothing');
    } else if (id === 'import') {
      // It asks for the file (headless, the browser's chooser itself stays away from keys).
      await page.evaluate(() => {
        document.getElementById('import-file').addEventListener('click', (e) => { e.preventDefault(); window.asked = true; }, { once: true });
      });
      await page.keyboard.press('Enter');
      await page.waitForFunction(() => window.asked === true, { timeout: 5000 });
    } else {
      await page.keyboard.press('Enter');
      assert.equal(await page.$eval('#settings', (f) => f.hidden), false, 'Enter on Settings');
    }
  }
  // On into the form, then all the way back to the game's screen.
  await page.keyboard.press('Tab');
  assert.equal((await focused()).id, 'set-speak');
  await page.keyboard.down('Shift');
  for (let i = 0; i < controls.length + 1; ++i) await page.keyboard.press('Tab');
  await page.keyboard.up('Shift');
  assert.deepEqual(await focused(), { id: 'view', ring: true }, 'Shift+Tab back to the game');
  const [actual] = await play(page, [{ text: 'N' }, { png: true }]);
  assertSamePicture(actual, afterN, 'the letter after coming back', { cursor: true });
  assert.deepEqual(page.errors, []);
  await closeContext(page.browserContext());
});

// ---- Screen readers and braille displays ----
// The live region as Chromium's accessibility tree has it: its role and its lines of text.
async function liveRegion(page) {
  const node = await page.accessibility.snapshot({ root: await page.$('#spoken'), interestingOnly: false });
  const lines = [];
  const walk = (n) => {
    if (n.role === 'StaticText' && n.name) lines.push(n.name);
    for (const child of n.children || []) walk(child);
  };
  walk(node);
  return { role: node.role, lines };
}

async function waitRegion(page, line) {
  await page.waitForFunction((t) => [...document.querySelectorAll('#spoken p')].some((p) => p.textContent === t),
    { timeout: 10000 }, line).catch(async () => assert.fail(`"${line}" is not in the live region: ` +
    JSON.stringify((await liveRegion(page)).lines)));
}

test("spoken play goes to the player's screen reader by default, to the page's voice, or to both", async () => {
  const question = 'Do you want instructions (Y/N) ?';
  for (const speakBy of [undefined, 'reader', 'voice', 'both']) {
    const settings = speakBy ? { speak: 'on', speakBy } : { speak: 'on' };
    const page = await openPage('spinword', '?time=43202', async (p) => {
      await storing('spinword', settings)(p);
      await listening(p);
    });
    const reader = speakBy !== 'voice';
    if (reader) {
      await waitRegion(page, question);
      const region = await liveRegion(page);
      assert.equal(region.role, 'log');
      assert.ok(inOrder([...titleLines, question], region.lines), JSON.stringify(region.lines));
    } else {
      await waitSpoken(page, question);
      assert.deepEqual((await liveRegion(page)).lines, [], 'the voice alone, and the region speaks too');
    }
    if (speakBy === 'both') await waitSpoken(page, question);
    if (!speakBy || speakBy === 'reader') {
      // After a spin: where the wheel stopped; and never the page's voice.
      await play(page, [...toBoard, { key: 'F1' }]);
      await waitRegion(page, 'The wheel stops on $600.');
      const lines = (await liveRegion(page)).lines;
      assert.ok(inOrder(['ALICE, your turn: $0 this round.', 'The wheel stops on $600.', 'What letter please ?'], lines),
        JSON.stringify(lines));
      assert.deepEqual(await spoken(page), [], 'the page\'s voice spoke over the screen reader');
    }
    assert.deepEqual(page.errors, []);
    await closeContext(page.browserContext());
  }
});

// ---- Reduced flashing and the other settings ----
test('with reduced motion asked of the browser the start flash is calm; the form can turn it off again', async () => {
  const reduced = (p) => p.emulateMediaFeatures([{ name: 'prefers-reduced-motion', value: 'reduce' }]);
  // The flash ends in the usual colours either way.
  const [board] = driverPictures('spinword', 43201, [...toBoard, { png: true }]);
  // Frames the page shows while the game sets up and flashes.
  const setupFrames = async (page) => {
    await play(page, toBoard.slice(0, -1));
    await page.evaluate(() => {
      window.frames = 0;
      const present = SwPage.present;
      SwPage.present = function () { ++window.frames; return present.apply(this, arguments); };
    });
    const [picture] = await play(page, [{ key: 'Enter' }, { png: true }]);
    return { frames: await page.evaluate(() => window.frames), picture };
  };
  const frames = {};
  for (const [name, before, stored] of [['usual', null, null], ['reduced', reduced, null],
    ['reduced, turned off', reduced, { reduceFlashing: 'off' }]]) {
    const page = await openPage('spinword', '?time=43201', async (p) => {
      if (before) await before(p);
      if (stored) await storing('spinword', stored)(p);
    });
    assert.equal(await page.$eval('#set-calm', (c) => c.checked), name === 'reduced', `the form, ${name}`);
    const run = await setupFrames(page);
    frames[name] = run.frames;
    assertSamePicture(run.picture, board, `the board, ${name}`);
    await closeContext(page.browserContext());
  }
  // The usual flash shows 30 palette changes, each a frame of its own.
  assert.ok(frames.reduced + 25 <= frames.usual, JSON.stringify(frames));
  assert.ok(frames['reduced, turned off'] >= frames.usual - 3, JSON.stringify(frames));
});

test("the computer players, their level and the remembered puzzles are kept by the form and handed to the game", async () => {
  const page = await openPage('spinword', '?time=43201');
  await page.click('#settings-button');
  assert.deepEqual(await page.evaluate(() => [document.getElementById('set-computers').value,
    document.getElementById('set-level').value, document.getElementById('set-level').disabled,
    document.getElementById('set-remember').checked]), ['0', 'fair', true, false]);
  await page.select('#set-computers', '2');
  await page.select('#set-level', 'sharp');
  await page.click('#set-remember');
  await page.click('#set-save');
  await page.reload();
  await waitIdle(page);
  assert.deepEqual(await page.evaluate(() => [document.getElementById('set-computers').value,
    document.getElementById('set-level').value, document.getElementById('set-remember').checked]), ['2', 'sharp', true]);
  const handed = await page.evaluate(() => Module.arguments);
  for (const option of ['--computer-players=2', '--computer-level=sharp', '--remember-puzzles=on']) {
    assert.ok(handed.includes(option), `${option} not in ${JSON.stringify(handed)}`);
  }
  // The game took them all.
  assert.equal(await page.$eval('#note', (n) => n.textContent), '');
  await closeContext(page.browserContext());
});

// ---- Run ----
// The tests run side by side, each in a browser context of its own (its own storage), a few
// at a time; the ones that time the browser run alone afterwards, on a quiet browser.
const only = process.env.SW_WEB_TESTS ? new RegExp(process.env.SW_WEB_TESTS) : null;
const jobs = Math.max(1, Number(process.env.SW_WEB_JOBS) || Math.min(6, os.cpus().length));
let passed = 0, failed = 0;
async function runTest({ name, body }) {
  try {
    await body();
    ++passed;
    console.log(`ok   ${name}`);
  } catch (error) {
    ++failed;
    console.log(`FAIL ${name}\n     ${String(error && error.message || error).split('\n').join('\n     ')}`);
  }
}
const chosen = tests.filter(({ name }) => !only || only.test(name));
const shared = chosen.filter((t) => !t.alone);
await Promise.all(Array.from({ length: jobs }, async () => {
  while (shared.length > 0) await runTest(shared.shift());
}));
for (const t of chosen.filter((t) => t.alone)) await runTest(t);
await browser.close();
server.close();
fs.rmSync(userDataDir, { recursive: true, force: true });
console.log(`${passed} passed, ${failed} failed`);
process.exit(failed > 0 ? 1 : 0);
