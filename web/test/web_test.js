// Plays the web build in a real browser: serves build/web on a loopback port and drives Debian's
// Chromium through playwright-core in a phone-sized landscape page with touch. Each step leaves
// a screenshot in build/web-test/screenshots; figures (transferred size, time to the menu) are
// printed and written to build/web-test/figures.json.
//
//   node web/test/web_test.js            the tests
//   node web/test/web_test.js --serve    only the server, on every interface (a phone on the
//                                         same network opens http://<this machine>:8080/)
'use strict';

const fs = require('fs');
const http = require('http');
const path = require('path');
const zlib = require('zlib');

const root = path.resolve(__dirname, '..', '..');
const site = path.join(root, 'build', 'web');
const outDir = path.join(root, 'build', 'web-test');
const shots = path.join(outDir, 'screenshots');

const types = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.png': 'image/png',
  '.svg': 'image/svg+xml',
  '.webmanifest': 'application/manifest+json',
  '.json': 'application/json',
};

// A static server as a phone would meet one: gzip where the browser takes it (PNG is compressed
// already). Every visit asks again (no-cache), and a file the browser holds unchanged (the same
// ETag) is answered "not modified" without its body, so a second visit costs a few requests.
function startServer(host, port) {
  const packed = new Map();
  const server = http.createServer((req, res) => {
    const url = new URL(req.url, 'http://x');
    let file = decodeURIComponent(url.pathname);
    if (file.endsWith('/')) file += 'index.html';
    const full = path.normalize(path.join(site, file));
    if (!full.startsWith(site + path.sep)) {
      res.writeHead(403).end();
      return;
    }
    fs.stat(full, (err, stat) => {
      if (err || !stat.isFile()) {
        res.writeHead(404, { 'Content-Type': 'text/plain' }).end('not found');
        return;
      }
      const ext = path.extname(full);
      const etag = `"${stat.size.toString(36)}-${Math.round(stat.mtimeMs).toString(36)}"`;
      const headers = { 'Content-Type': types[ext] || 'application/octet-stream', 'Cache-Control': 'no-cache', ETag: etag };
      if ((req.headers['if-none-match'] || '').split(/\s*,\s*/).includes(etag)) {
        res.writeHead(304, headers).end();
        return;
      }
      const gzip = ext !== '.png' && /\bgzip\b/.test(req.headers['accept-encoding'] || '');
      if (!gzip) {
        headers['Content-Length'] = stat.size;
        res.writeHead(200, headers);
        fs.createReadStream(full).pipe(res);
        return;
      }
      const key = full + ':' + stat.mtimeMs;
      if (!packed.has(key)) packed.set(key, zlib.gzipSync(fs.readFileSync(full), { level: 9 }));
      const body = packed.get(key);
      headers['Content-Encoding'] = 'gzip';
      headers['Content-Length'] = body.length;
      res.writeHead(200, headers);
      res.end(body);
    });
  });
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, host, () => resolve(server));
  });
}

// --- the game, seen through the page -------------------------------------------------------------

async function traceEvents(page) {
  const text = await page.evaluate(() => {
    try {
      return window.Module.FS.readFile(window.ombrel.traceFile, { encoding: 'utf8' });
    } catch (e) {
      return '';
    }
  });
  return text
    .split('\n')
    .filter((l) => l.trim() !== '')
    .map((l) => JSON.parse(l));
}

async function waitFor(what, timeoutMs, probe) {
  const start = Date.now();
  for (;;) {
    const found = await probe();
    if (found) return found;
    if (Date.now() - start > timeoutMs) throw new Error(`timed out after ${timeoutMs} ms waiting for ${what}`);
    await new Promise((r) => setTimeout(r, 100));
  }
}

function waitForEvent(page, what, timeoutMs, predicate) {
  return waitFor(what, timeoutMs, async () => (await traceEvents(page)).find(predicate));
}

const sceneLoaded = (name) => (e) => e.event === 'scene_loaded' && e.name === name;

// Where a button of the game is on the page, asked of the game itself so the tests follow any
// change of the layout.
async function buttonCenter(page, name) {
  const answer = await page.evaluate((n) => window.Module.ccall('ombrel_button_center', 'string', ['string'], [n]), name);
  if (!answer) return null;
  const [x, y] = answer.split(' ').map(Number);
  return { x, y };
}

// Every button the game shows that a tap can reach, in the page's pixels of the canvas.
async function shownButtons(page) {
  const text = await page.evaluate(() => window.Module.ccall('ombrel_buttons', 'string', [], []));
  return text
    .split('\n')
    .filter((l) => l !== '')
    .map((l) => {
      const [name, x, y, w, h, reached] = l.split(' ');
      return { name, x: Number(x), y: Number(y), w: Number(w), h: Number(h), reached: reached === '1' };
    });
}

// The button a fingertip touching the canvas there would press ('' for none).
function touchReaches(page, x, y) {
  return page.evaluate(([px, py]) => window.Module.ccall('ombrel_touch_reaches', 'string', ['number', 'number'], [px, py]), [x, y]);
}

// A fingertip needs a target about 44 page pixels wide (7 mm): whatever size a button is drawn,
// a touch 22 pixels beside its centre, on each of the four sides, must press it and nothing else.
// Returns the smallest drawn button, for the figures.
async function checkFingerTargets(page, where) {
  const wrong = [];
  let smallest = null;
  for (const b of (await shownButtons(page)).filter((x) => x.reached)) {
    if (!smallest || Math.min(b.w, b.h) < Math.min(smallest.w, smallest.h)) smallest = b;
    const cx = b.x + b.w / 2;
    const cy = b.y + b.h / 2;
    for (const [dx, dy] of [[-22, 0], [22, 0], [0, -22], [0, 22]]) {
      const got = await touchReaches(page, cx + dx, cy + dy);
      if (got !== b.name) wrong.push(`${b.name} (drawn ${Math.round(b.w)}x${Math.round(b.h)} px) touched ${dx},${dy} from its centre: ${got || 'nothing'}`);
    }
  }
  if (smallest === null) throw new Error(`${where}: no button to tap`);
  if (wrong.length) throw new Error(`${where}: a fingertip misses: ${wrong.join('; ')}`);
  return `${smallest.name} ${Math.round(smallest.w)}x${Math.round(smallest.h)}`;
}

async function tapButton(page, name, timeoutMs) {
  const at = await waitFor(`the button ${name}`, timeoutMs, () => buttonCenter(page, name));
  await page.touchscreen.tap(at.x, at.y);
  return at;
}

// As the browser does when the tab goes to the background or comes back.
async function setPageHidden(page, hidden) {
  await page.evaluate((h) => {
    if (h) {
      Object.defineProperty(document, 'hidden', { configurable: true, get: () => true });
      Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => 'hidden' });
    } else {
      delete document.hidden;
      delete document.visibilityState;
    }
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);
}

async function readSaves(page, names) {
  return page.evaluate((files) => {
    const out = {};
    for (const f of files) {
      try {
        out[f] = Array.from(window.Module.FS.readFile('/saves/' + f)).join(',');
      } catch (e) {
        out[f] = null;
      }
    }
    return out;
  }, names);
}

// Touches as a phone's screen sends them (several fingers, held, moved), through the DevTools
// protocol: Playwright's own touchscreen only taps.
async function touchSession(page) {
  const cdp = await page.context().newCDPSession(page);
  const send = (type, points) =>
    cdp.send('Input.dispatchTouchEvent', {
      type,
      touchPoints: points.map((p, i) => ({ x: p.x, y: p.y, id: p.id === undefined ? i : p.id, radiusX: 8, radiusY: 8, force: 1 })),
    });
  return {
    down: (points) => send('touchStart', points),
    move: (points) => send('touchMove', points),
    up: (points) => send('touchEnd', points),
    async swipe(from, to, steps = 8) {
      await send('touchStart', [from]);
      for (let i = 1; i <= steps; i++) {
        await send('touchMove', [{ x: from.x + ((to.x - from.x) * i) / steps, y: from.y + ((to.y - from.y) * i) / steps }]);
        await page.waitForTimeout(16);
      }
      await send('touchEnd', []);
    },
    detach: () => cdp.detach(),
  };
}

// What the browser itself did with the page: scrolled, zoomed, selected text or offered its menu.
async function pageState(page) {
  return page.evaluate(() => ({
    scrollX: window.scrollX,
    scrollY: window.scrollY,
    zoom: window.visualViewport ? window.visualViewport.scale : 1,
    selection: String(document.getSelection ? document.getSelection() : ''),
    menusNotStopped: window.__ombrelTest.menusNotStopped,
    url: location.href,
  }));
}

// The page's animation frames for a while: what the player sees of the frame rate.
async function sampleFrames(page, seconds) {
  return page.evaluate(
    (ms) =>
      new Promise((resolve) => {
        // The page's own, so this watch is not counted as the game's work.
        const raf = (window.__ombrelTest && window.__ombrelTest.raf) || requestAnimationFrame;
        const gaps = [];
        let last = null;
        const start = performance.now();
        if (window.__ombrelTest) window.__ombrelTest.work = [];
        function tick(now) {
          if (last !== null) gaps.push(now - last);
          last = now;
          if (now - start < ms) raf(tick);
          else {
            const sorted = gaps.slice().sort((a, b) => a - b);
            const median = sorted[Math.floor(sorted.length / 2)];
            const round = (v) => Math.round(v * 10) / 10;
            const work = ((window.__ombrelTest && window.__ombrelTest.work) || []).slice().sort((a, b) => a - b);
            if (window.__ombrelTest) window.__ombrelTest.work = null;
            const at = (q) => (work.length ? round(work[Math.min(work.length - 1, Math.floor(q * work.length))]) : null);
            resolve({
              seconds: round((now - start) / 1000),
              frames: gaps.length,
              fps: round(gaps.length / ((now - start) / 1000)),
              medianMs: round(median),
              longestMs: round(sorted[sorted.length - 1]),
              overTwiceMedian: gaps.filter((g) => g > 2 * median).length,
              gameWork: { frames: work.length, medianMs: at(0.5), p95Ms: at(0.95), longestMs: at(1) },
            });
          }
        }
        raf(tick);
      }),
    seconds * 1000,
  );
}

// Installed in every page before its own scripts: how the loading screen went, and whether any
// long-press menu got past the page.
function watchLoading() {
  const seen = (window.__ombrelTest = { progress: [], overlayAtStart: null, menusNotStopped: 0, longFrames: [], work: null });
  // The game's work in each frame: how long each of the page's animation-frame callbacks runs
  // (the game's frame and its drawing calls, not the browser's own compositing), while `work`
  // is a list. The browser build has no clock of the thread's own time, so the page measures.
  const raf = window.requestAnimationFrame.bind(window);
  seen.raf = raf;
  window.requestAnimationFrame = (callback) =>
    raf((now) => {
      const start = performance.now();
      try {
        callback(now);
      } finally {
        if (seen.work && seen.work.length < 100000) seen.work.push(performance.now() - start);
      }
    });
  // The page's frames longer than 50 ms ([when, how long]), as the player sees a stall.
  let lastFrame = null;
  const frame = (now) => {
    if (lastFrame !== null && now - lastFrame > 50 && seen.longFrames.length < 1000) {
      seen.longFrames.push([Math.round(lastFrame), Math.round(now - lastFrame)]);
    }
    lastFrame = now;
    raf(frame);
  };
  raf(frame);
  window.addEventListener('contextmenu', (e) => {
    if (!e.defaultPrevented) seen.menusNotStopped += 1;
  });
  document.addEventListener('DOMContentLoaded', () => {
    const loading = document.getElementById('loading');
    const bar = document.getElementById('progress');
    const style = getComputedStyle(loading);
    seen.overlayAtStart = {
      shown: style.display !== 'none' && style.visibility !== 'hidden',
      background: style.backgroundImage !== 'none' || style.backgroundColor !== 'rgba(0, 0, 0, 0)',
      status: document.getElementById('status').textContent,
    };
    new MutationObserver(() => {
      const width = parseFloat(bar.style.width) || 0;
      if (seen.progress.length === 0 || seen.progress[seen.progress.length - 1].width !== width) {
        seen.progress.push({ width, ms: Math.round(performance.now()) });
      }
    }).observe(bar, { attributes: true, attributeFilter: ['style'] });
  });
}

// The screen wake lock as a phone's browser grants it: while the page is shown, let go when it
// is hidden. Headless Chromium has no screen to keep on, so the page meets this one instead.
function fakeWakeLock() {
  const locks = (window.__wakeLocks = { asked: 0, held: [] });
  const wakeLock = {
    request(type) {
      locks.asked += 1;
      if (type !== 'screen' || document.visibilityState !== 'visible') {
        return Promise.reject(new DOMException('the page is not shown', 'NotAllowedError'));
      }
      const lock = new EventTarget();
      lock.type = type;
      lock.released = false;
      lock.release = () => {
        if (!lock.released) {
          lock.released = true;
          locks.held = locks.held.filter((l) => l !== lock);
          lock.dispatchEvent(new Event('release'));
        }
        return Promise.resolve();
      };
      locks.held.push(lock);
      return Promise.resolve(lock);
    },
  };
  Object.defineProperty(Navigator.prototype, 'wakeLock', { configurable: true, get: () => wakeLock });
  // Before the page hears of it, as the browser lets the lock go first.
  document.addEventListener('visibilitychange', () => {
    if (document.visibilityState !== 'visible') locks.held.slice().forEach((l) => l.release());
  }, true);
}

// --- the run ---------------------------------------------------------------------------------------

async function main() {
  if (process.argv.includes('--serve')) {
    const port = Number(process.env.PORT || 8080);
    await startServer('0.0.0.0', port);
    console.log(`web-test: serving ${site} on http://0.0.0.0:${port}/ (Ctrl-C stops)`);
    return;
  }
  for (const f of ['index.html', 'ombrel.js', 'ombrel.wasm', 'ombrel.data']) {
    if (!fs.existsSync(path.join(site, f))) throw new Error(`${path.join(site, f)} is missing: run make web first`);
  }
  fs.rmSync(shots, { recursive: true, force: true });
  fs.mkdirSync(shots, { recursive: true });

  const server = await startServer('127.0.0.1', 0);
  const base = `http://127.0.0.1:${server.address().port}/`;
  const { chromium } = require('playwright-core');
  const browser = await chromium.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    headless: true,
    args: ['--no-sandbox', '--disable-dev-shm-usage', '--use-gl=angle', '--use-angle=swiftshader', '--enable-unsafe-swiftshader'],
  });
  const results = [];
  const figures = {};
  let failed = false;
  const context = await browser.newContext({
    viewport: { width: 844, height: 390 },
    deviceScaleFactor: 2,
    isMobile: true,
    hasTouch: true,
    locale: 'en-US',
  });
  const problems = [];
  // Everything the page says, for reading after a failure.
  const consoleLog = fs.createWriteStream(path.join(outDir, 'console.log'));
  function watch(p) {
    p.on('console', (m) => {
      consoleLog.write(`[${m.type()}] ${m.text()}\n`);
      if (m.type() === 'error') problems.push(`console error: ${m.text()}`);
    });
    p.on('pageerror', (e) => problems.push(`page error: ${e.message}`));
    p.on('requestfailed', (r) => problems.push(`request failed: ${r.url()} ${r.failure() && r.failure().errorText}`));
    p.on('response', (r) => {
      if (r.status() >= 400) problems.push(`HTTP ${r.status()}: ${r.url()}`);
    });
    return p;
  }
  await context.addInitScript(watchLoading);
  await context.addInitScript(fakeWakeLock);
  let page = watch(await context.newPage());

  async function step(name, fn) {
    const start = Date.now();
    try {
      await fn();
      if (problems.length) throw new Error(problems.splice(0).join('\n  '));
      results.push({ name, ok: true, ms: Date.now() - start });
      console.log(`web-test: ok    ${name} (${Date.now() - start} ms)`);
    } catch (e) {
      failed = true;
      results.push({ name, ok: false, error: String(e.message || e) });
      console.log(`web-test: FAIL  ${name}: ${e.message || e}`);
      await page.screenshot({ path: path.join(shots, `failed-${name.replace(/\W+/g, '_')}.png`) }).catch(() => {});
      throw e;
    }
  }

  const saveFiles = ['PlayerStats.json', 'PlayerSettings.json', 'PhrasesByChapters.json', 'FishesInLevels.json', 'Comics.json'];
  let savesAfterWin = null;
  let savesAtStart = null;
  try {
    await step('the page loads and the main menu appears', async () => {
      // What the page transfers, compressed, as a phone would receive it.
      let transferred = 0;
      const sizes = {};
      page.on('requestfinished', async (r) => {
        const s = await r.sizes().catch(() => null);
        if (!s) return;
        const bytes = s.responseBodySize + s.responseHeadersSize;
        transferred += bytes;
        sizes[new URL(r.url()).pathname] = bytes;
      });
      const start = Date.now();
      await page.goto(base + '?trace', { waitUntil: 'load' });
      await waitFor('the first frame', 60000, () => page.evaluate(() => window.ombrel.firstFrameMs));
      await waitForEvent(page, 'the main menu', 60000, sceneLoaded('MainMenu'));
      // The menu is drawn from the frame after its load on.
      await page.waitForTimeout(700);
      figures.runtimeReadyMs = Math.round(await page.evaluate(() => window.ombrel.runtimeReadyMs));
      figures.firstFrameMs = Math.round(await page.evaluate(() => window.ombrel.firstFrameMs));
      figures.mainMenuMs = Date.now() - start;
      figures.transferredBytes = transferred;
      figures.transferredFiles = sizes;
      figures.firstPaintMs = await page.evaluate(() => {
        const paint = performance.getEntriesByName('first-contentful-paint')[0];
        return paint ? Math.round(paint.startTime) : null;
      });
      // From the first paint on the player sees the loading screen, and its bar moves to the end.
      const seen = await page.evaluate(() => window.__ombrelTest);
      figures.loadingBar = seen.progress;
      if (!seen.overlayAtStart || !seen.overlayAtStart.shown || !seen.overlayAtStart.background) {
        throw new Error('the loading screen was not shown from the start: ' + JSON.stringify(seen.overlayAtStart));
      }
      const widths = seen.progress.map((p) => p.width);
      if (widths.length < 2 || widths[widths.length - 1] !== 100 || widths.some((w, i) => i > 0 && w < widths[i - 1])) {
        throw new Error('the loading bar did not run forwards to its end: ' + JSON.stringify(seen.progress));
      }
      await page.screenshot({ path: path.join(shots, '1-main-menu.png') });
      const overlay = await page.evaluate(() => document.getElementById('loading').classList.contains('done'));
      if (!overlay) throw new Error('the loading screen is still over the game');
      savesAtStart = await readSaves(page, saveFiles);
      if (Object.values(savesAtStart).some((v) => v === null)) throw new Error('the saves were not written at start');
    });

    await step('on a slow connection the loading bar follows the game code and the content', async () => {
      // A phone's connection (750 kB/s, 150 ms away), a fresh cache: the bar is not full while
      // the game's code, the largest file, is still on its way.
      const slow = await browser.newContext({ viewport: { width: 844, height: 390 }, deviceScaleFactor: 2, isMobile: true, hasTouch: true });
      await slow.addInitScript(watchLoading);
      const p = watch(await slow.newPage());
      try {
        const cdp = await slow.newCDPSession(p);
        await cdp.send('Network.emulateNetworkConditions', { offline: false, latency: 150, downloadThroughput: 750000, uploadThroughput: 100000 });
        await p.goto(base + '?scene=MainMenu', { waitUntil: 'load' });
        await waitFor('the first frame on a slow connection', 60000, () => p.evaluate(() => window.ombrel.firstFrameMs));
        const seen = await p.evaluate(() => ({
          bar: window.__ombrelTest.progress,
          code: performance.getEntriesByType('resource').find((r) => /ombrel\.wasm$/.test(r.name)),
          first: window.ombrel.firstFrameMs,
        }));
        const nearlyFull = seen.bar.find((b) => b.width >= 90);
        figures.slowConnection = {
          codeArrivedMs: Math.round(seen.code.responseEnd),
          barAt90Ms: nearlyFull && nearlyFull.ms,
          firstFrameMs: Math.round(seen.first),
          barSteps: seen.bar.length,
        };
        // The last chunks are counted as they are handed on, a few milliseconds either side of the
        // moment the browser notes the response's end; a bar counting the wrong size runs seconds early.
        if (!nearlyFull || nearlyFull.ms < seen.code.responseEnd * 0.9) {
          throw new Error('the bar was nearly full before the game code arrived: ' + JSON.stringify(figures.slowConnection));
        }
        if (seen.bar.filter((b) => b.width > 0 && b.width < 90).length < 5) {
          throw new Error('the bar did not move while the files came: ' + JSON.stringify(seen.bar));
        }
      } finally {
        await slow.close();
      }
    });

    await step('a tap on Play reaches the levels menu', async () => {
      await tapButton(page, 'PlayButton', 10000);
      await waitForEvent(page, 'the levels menu', 30000, sceneLoaded('LevelsMenu'));
      await page.waitForTimeout(900);
      await page.screenshot({ path: path.join(shots, '2-levels-menu.png') });
    });

    await step('the sound starts with the first touch and stops while the page is hidden; the screen is kept on while shown', async () => {
      const wakeLocks = () => page.evaluate(() => ({ asked: window.__wakeLocks.asked, held: window.__wakeLocks.held.length }));
      const sound = () =>
        page.evaluate(() => {
          const sdl = window.Module.SDL2;
          const ctx = sdl && sdl.audioContext;
          const node = sdl && sdl.audio && sdl.audio.scriptProcessorNode;
          return { state: ctx ? ctx.state : null, sampleRate: ctx ? ctx.sampleRate : null, buffer: node ? node.bufferSize : null };
        });
      const soundState = (wanted) => async () => (await sound()).state === wanted;
      await waitFor('the sound running after the tap on Play', 5000, soundState('running'));
      const now = await sound();
      figures.sound = now;
      // The mixer runs between the game's frames on the page's thread: a buffer of 43 ms or more.
      if (!(now.buffer >= 2048)) throw new Error(`the sound is mixed in buffers of ${now.buffer} frames`);
      // A phone left untouched while the player reads (a comic, an introduction) must not dim.
      const first = await wakeLocks();
      if (first.held !== 1) throw new Error(`${first.held} screen wake locks held after the first touch`);
      await setPageHidden(page, true);
      await waitFor('the sound stopped while hidden', 5000, soundState('suspended'));
      if ((await wakeLocks()).held !== 0) throw new Error('the fake browser kept the wake lock of a hidden page');
      await setPageHidden(page, false);
      await waitFor('the sound back when shown', 5000, soundState('running'));
      await waitFor('the screen kept on again when shown', 5000, async () => (await wakeLocks()).held === 1);
      // The same first touch asked for the whole screen.
      if (!(await page.evaluate(() => Boolean(document.fullscreenElement)))) throw new Error('the first touch did not go fullscreen');
    });

    await step('swipes, long presses, double taps and two fingers stay in the game', async () => {
      // On the levels menu, away from its buttons: the browser must not scroll, zoom, select or
      // offer its menu, and the page must stay where it is.
      const touch = await touchSession(page);
      const before = await pageState(page);
      await touch.swipe({ x: 420, y: 330 }, { x: 420, y: 40 }); // up: scroll down
      await touch.swipe({ x: 420, y: 40 }, { x: 420, y: 360 }); // down from the top: pull to refresh
      await touch.swipe({ x: 800, y: 200 }, { x: 40, y: 200 }); // sideways
      for (let i = 0; i < 2; i++) {
        await touch.down([{ x: 420, y: 60 }]);
        await touch.up([]);
        await page.waitForTimeout(60);
      }
      await touch.down([{ x: 420, y: 60 }]);
      await page.waitForTimeout(900); // a long press
      await touch.up([]);
      // Two fingers pinching out.
      await touch.down([{ x: 400, y: 200, id: 1 }, { x: 440, y: 200, id: 2 }]);
      for (let i = 1; i <= 6; i++) {
        await touch.move([{ x: 400 - 30 * i, y: 200, id: 1 }, { x: 440 + 30 * i, y: 200, id: 2 }]);
      }
      await touch.up([]);
      await touch.detach();
      await page.waitForTimeout(300);
      const after = await pageState(page);
      const wrong = [];
      if (after.scrollX !== 0 || after.scrollY !== 0) wrong.push(`scrolled to ${after.scrollX},${after.scrollY}`);
      if (after.zoom !== 1) wrong.push(`zoomed to ${after.zoom}`);
      if (after.selection !== '') wrong.push(`selected "${after.selection}"`);
      if (after.menusNotStopped !== before.menusNotStopped) wrong.push('the long-press menu was let through');
      if (after.url !== before.url) wrong.push(`went to ${after.url}`);
      const events = await traceEvents(page);
      const last = events.filter((e) => e.event === 'scene_loaded').pop();
      if (!last || last.name !== 'LevelsMenu') wrong.push(`left the levels menu for ${last && last.name}`);
      if (wrong.length) throw new Error(wrong.join('; '));
      // The game still answers taps afterwards.
      await tapButton(page, 'BackButton', 10000);
      await waitForEvent(page, 'the main menu after Back', 30000, (e) => sceneLoaded('MainMenu')(e) && e.t > last.t);
    });

    await step('a reload keeps the one history entry the page holds against the back gesture', async () => {
      const before = await page.evaluate(() => ({ length: history.length, state: history.state }));
      if (!before.state || before.state.ombrel !== 'game') throw new Error('the page holds no entry of its own: ' + JSON.stringify(before));
      await page.reload({ waitUntil: 'load' });
      await waitFor('the first frame after the reload', 60000, () => page.evaluate(() => window.ombrel.firstFrameMs));
      await page.waitForTimeout(300);
      await page.touchscreen.tap(10, 10); // on the band beside the picture: a gesture, no button
      await page.waitForTimeout(300);
      const after = await page.evaluate(() => history.length);
      if (after !== before.length) throw new Error(`the history grew from ${before.length} to ${after} entries with the reload`);
    });

    await step('a level flown by the autopilot pauses when hidden, on the back gesture and when turned upright, and reaches the score screen', async () => {
      await page.goto(base + '?autoplay&seed=3&scene=LevelParis&trace', { waitUntil: 'load' });
      await waitForEvent(page, 'the level in play', 60000, (e) => e.event === 'game_active');
      await page.waitForTimeout(4000);
      await page.screenshot({ path: path.join(shots, '3-level.png') });
      // The page hidden (another tab, the home screen) pauses the level; a tap on Resume goes on.
      await setPageHidden(page, true);
      await waitForEvent(page, 'the pause on hiding', 10000, (e) => e.event === 'pause');
      await setPageHidden(page, false);
      await page.waitForTimeout(500);
      await page.screenshot({ path: path.join(shots, '3b-paused-after-hiding.png') });
      await tapButton(page, 'ResumeButton', 10000);
      await waitForEvent(page, 'the resume', 10000, (e) => e.event === 'resume');
      // The browser's back (a gesture, the back button) is the game's back control: in a level it
      // pauses, on the pause menu it resumes, and the page stays.
      const url = page.url();
      const count = async (name) => (await traceEvents(page)).filter((e) => e.event === name).length;
      const pauses = await count('pause');
      const resumes = await count('resume');
      await page.evaluate(() => history.back());
      await waitFor('a pause from the back gesture', 10000, async () => (await count('pause')) > pauses);
      await page.waitForTimeout(300);
      await page.screenshot({ path: path.join(shots, '3c-paused-by-back.png') });
      await page.evaluate(() => history.back());
      await waitFor('a resume from the second back', 10000, async () => (await count('resume')) > resumes);
      if (page.url() !== url) throw new Error(`the back gesture left the level for ${page.url()}`);
      if ((await page.evaluate(() => window.ombrel.backPresses)) !== 2) throw new Error('the page did not count two back presses');
      // Turned upright, the phone shows the prompt to turn it back over the game: the level
      // pauses until the player taps Resume.
      const pausesBeforeTurn = await count('pause');
      await page.setViewportSize({ width: 390, height: 844 });
      await waitFor('a pause when the phone is turned upright', 10000, async () => (await count('pause')) > pausesBeforeTurn);
      await page.setViewportSize({ width: 844, height: 390 });
      await page.waitForTimeout(500);
      await tapButton(page, 'ResumeButton', 10000);
      await waitFor('the resume after turning back', 10000, async () => (await count('resume')) > resumes + 1);
      // The frame rate as the player sees it, while the autopilot flies.
      figures.levelFrames = await sampleFrames(page, 8);
      const score = await waitForEvent(page, 'the score screen', 240000, sceneLoaded('ScoreLevel'));
      await page.waitForTimeout(1500);
      await page.screenshot({ path: path.join(shots, '4-score.png') });
      figures.scoreSmallestButton = await checkFingerTargets(page, 'the score screen');
      const events = await traceEvents(page);
      const end = events.find((e) => e.event === 'level_end');
      if (!end || !end.complete) throw new Error('the level did not end with the word complete: ' + JSON.stringify(end));
      figures.levelGameSeconds = score.t;
      // The game's own frame times, as the trace reports them on the desktop: the work of each
      // frame, never 0 and never longer than the page's frames themselves were.
      const times = events.find((e) => e.event === 'frames' && e.scene === 'LevelParis');
      if (!times) throw new Error('the trace has no frame times for the level');
      figures.levelFrameTimes = times;
      if (!(times.median_ms > 0) || !(times.longest_ms >= times.median_ms)) {
        throw new Error('the level\'s frame times read nothing: ' + JSON.stringify(times));
      }
      if (times.median_ms > figures.levelFrames.medianMs * 1.5) {
        throw new Error(`the level's frames took ${times.median_ms} ms of work, longer than the page's ${figures.levelFrames.medianMs} ms frames`);
      }

      // The win is saved, and handed to the browser's storage.
      await waitForEvent(page, 'the saved win', 10000, (e) => e.event === 'save');
      await waitFor('the saves stored', 10000, () => page.evaluate(() => window.ombrel.syncs > 0));
      savesAfterWin = await readSaves(page, saveFiles);
      if (savesAfterWin['PlayerStats.json'] === savesAtStart['PlayerStats.json']) {
        throw new Error('the player stats did not change with the win');
      }
    });

    // The saves must be in the browser's storage, not just in the page's memory.
    const sameAsSaved = async () => {
      const after = await readSaves(page, saveFiles);
      for (const f of saveFiles) {
        if (after[f] !== savesAfterWin[f]) throw new Error(`${f} is not what was saved before`);
      }
    };
    await step('after a reload the progress is still there', async () => {
      // A new load of the page (the level's own address would play the level again), from the
      // browser's cache: what a second visit transfers.
      let again = 0;
      const count = async (r) => {
        const s = await r.sizes().catch(() => null);
        if (s) again += s.responseBodySize + s.responseHeadersSize;
      };
      page.on('requestfinished', count);
      await page.goto(base + '?trace&scene=LevelsMenu', { waitUntil: 'load' });
      await waitFor('the first frame after the reload', 60000, () => page.evaluate(() => window.ombrel.firstFrameMs));
      page.off('requestfinished', count);
      figures.secondVisitBytes = again;
      await waitForEvent(page, 'the levels menu', 60000, sceneLoaded('LevelsMenu'));
      await sameAsSaved();
      await page.waitForTimeout(900);
      await page.screenshot({ path: path.join(shots, '5-levels-after-reload.png') });
    });

    await step('after the tab is closed and opened again the progress is still there', async () => {
      await page.close();
      page = watch(await context.newPage());
      await page.goto(base + '?trace', { waitUntil: 'load' });
      await waitForEvent(page, 'the main menu', 60000, sceneLoaded('MainMenu'));
      await sameAsSaved();
    });

    await step('a second finger taps pause while the first holds Ombrel up, whichever lifts first', async () => {
      // Paris I by hand: a thumb holds Ombrel up at the left of the screen while the other
      // thumb taps the pause control at the top right. A page of its own, from an empty storage.
      const hands = await browser.newContext({ viewport: { width: 844, height: 390 }, deviceScaleFactor: 2, isMobile: true, hasTouch: true });
      const page = watch(await hands.newPage());
      try {
        await page.goto(base + '?trace&scene=LevelParis&seed=3', { waitUntil: 'load' });
        await waitForEvent(page, 'the level in play', 60000, (e) => e.event === 'game_active');
        const count = async (name) => (await traceEvents(page)).filter((e) => e.event === name).length;
        const held = () => page.evaluate(() => window.Module.ccall('ombrel_pointer_held', 'number', [], []) === 1);
        const pause = await waitFor('the pause control', 10000, () => buttonCenter(page, 'Pause'));
        const thumb = { x: 120, y: 300 };
        const touch = await touchSession(page);
        try {
          const tries = [
            { name: 'the tapping finger lifts first', order: ['tap', 'hold'] },
            { name: 'the holding finger lifts first', order: ['hold', 'tap'] },
          ];
          for (const t of tries) {
            const pauses = await count('pause');
            const resumes = await count('resume');
            await touch.down([{ ...thumb, id: 1 }]);
            await page.waitForTimeout(150);
            await touch.down([{ ...thumb, id: 1 }, { ...pause, id: 2 }]);
            await page.waitForTimeout(80);
            // One finger lifts: the browser is told of the fingers still down, which ends the other.
            const still = t.order[0] === 'tap' ? [{ ...thumb, id: 1 }] : [{ ...pause, id: 2 }];
            await touch.move(still);
            await page.waitForTimeout(80);
            // Frames are slow on a loaded machine: the game may not have seen the fingers yet.
            await waitFor(`${t.name}: Ombrel held while a finger stays`, 5000, held);
            await touch.up([]);
            await waitFor(`the pause by the second finger (${t.name})`, 5000, async () => (await count('pause')) > pauses);
            await waitFor(`${t.name}: Ombrel let go with no finger down`, 5000, async () => !(await held()));
            if (t === tries[0]) await page.screenshot({ path: path.join(shots, '6-paused-by-second-finger.png') });
            await tapButton(page, 'ResumeButton', 10000);
            await waitFor('the resume', 10000, async () => (await count('resume')) > resumes);
          }
        } finally {
          await touch.detach();
        }
      } finally {
        await hands.close();
      }
    });

    await step('a first evening on a small phone: menus, the comic, the tutorial, a crash and the pause, all by fingertip', async () => {
      // A 740x360 phone (the smallest picture here: 640x360, half the game's own size), in Spanish,
      // from an empty storage, as a new player goes: every button on each screen must take a
      // fingertip's touch, and one drawn smaller than a fingertip is pressed by a touch beside it.
      const small = await browser.newContext({
        viewport: { width: 740, height: 360 },
        deviceScaleFactor: 3,
        isMobile: true,
        hasTouch: true,
        locale: 'es-ES',
      });
      await small.addInitScript(watchLoading);
      const p = watch(await small.newPage());
      const targets = {};
      let n = 0;
      const look = async (name) => {
        targets[name] = await checkFingerTargets(p, name);
        await p.screenshot({ path: path.join(shots, `first-evening-${++n}-${name}.png`) });
      };
      const loaded = async (name, after = -1) =>
        waitForEvent(p, `the ${name}`, 30000, (e) => sceneLoaded(name)(e) && e.frame > after);
      const count = async (name) => (await traceEvents(p)).filter((e) => e.event === name).length;
      try {
        await p.goto(base + '?trace&language=Spanish', { waitUntil: 'load' });
        await waitForEvent(p, 'the main menu', 60000, sceneLoaded('MainMenu'));
        await p.waitForTimeout(800);
        await look('main-menu');
        // The main menu's other screens, and back.
        const shown = (name) => async () => (await shownButtons(p)).some((b) => b.name === name && b.reached);
        for (const [open, back, name] of [
          ['OptionsButton', 'OptionsBackButton', 'options'],
          ['LearnButton', 'LearningBackButton', 'learning'],
          ['AchievementsButton', 'BackButton', 'achievements'],
          ['ReportsButton', 'BackButton', 'reports'],
        ]) {
          await tapButton(p, open, 10000);
          await waitFor(`the ${name}`, 30000, shown(back));
          await p.waitForTimeout(800);
          await look(name);
          await tapButton(p, back, 10000);
          await waitFor(`the main menu after the ${name}`, 30000, shown('PlayButton'));
          await p.waitForTimeout(800);
        }
        await tapButton(p, 'PlayButton', 10000);
        await loaded('LevelsMenu');
        await p.waitForTimeout(800);
        await look('levels-menu');
        await tapButton(p, 'LevelButton0', 10000);
        await loaded('ComicIntro');
        await p.waitForTimeout(1500);
        await look('comic');
        // Skip is drawn 32 pixels high here: a touch 4 pixels under its drawn edge presses it.
        const skip = (await shownButtons(p)).find((b) => b.name === 'SkipButton' && b.reached);
        if (!skip) throw new Error('the comic shows no Skip');
        if (skip.h >= 40) throw new Error(`Skip is drawn ${skip.h} pixels high: the touch beside it proves nothing`);
        await p.touchscreen.tap(skip.x + skip.w / 2, skip.y + skip.h + 4);
        await loaded('PlayChapter');
        await p.waitForTimeout(800);
        await look('introduction');
        // The hand-over into the tutorial: with no threads in the page, the level is built in
        // the frames after the tap. Measured, not judged: the frames of the page over 50 ms.
        const tappedAt = await p.evaluate(() => performance.now());
        await tapButton(p, 'PlayButton', 10000);
        await loaded('Tutorial');
        await waitForEvent(p, 'the tutorial in play', 30000, (e) => e.event === 'game_active');
        const stalls = (await p.evaluate(() => window.__ombrelTest.longFrames)).filter(([at]) => at >= tappedAt - 20);
        figures.handOver = {
          longestFrameMs: Math.max(0, ...stalls.map(([, ms]) => ms)),
          framesOver50Ms: stalls.length,
          framesOver100Ms: stalls.filter(([, ms]) => ms > 100).length,
        };
        await p.screenshot({ path: path.join(shots, `first-evening-${++n}-tutorial.png`) });
        // No finger on the screen: Ombrel falls, crashes, and the tutorial starts again with its
        // countdown and the advice.
        await waitForEvent(p, 'the crash', 30000, (e) => e.event === 'death');
        await p.waitForTimeout(400);
        await p.screenshot({ path: path.join(shots, `first-evening-${++n}-crash.png`) });
        const crashFrame = (await traceEvents(p)).find((e) => e.event === 'death').frame;
        await loaded('Tutorial', crashFrame);
        await p.waitForTimeout(1200);
        await look('tutorial-again');
        // The pause control in the corner, by fingertip; the browser's back resumes.
        const pauses = await count('pause');
        await tapButton(p, 'Pause', 10000);
        await waitFor('the pause', 10000, async () => (await count('pause')) > pauses);
        await p.waitForTimeout(500);
        await look('pause');
        const resumes = await count('resume');
        await p.evaluate(() => history.back());
        await waitFor('the resume on the back gesture', 10000, async () => (await count('resume')) > resumes);
        // Back to the chapter's levels through the pause panel.
        await tapButton(p, 'Pause', 10000);
        await waitFor('the second pause', 10000, async () => (await count('pause')) > pauses + 1);
        await p.waitForTimeout(300);
        const menus = (await traceEvents(p)).filter(sceneLoaded('LevelsMenu')).length;
        await tapButton(p, 'LevelsButton', 10000);
        await waitFor('the levels menu from the pause', 30000, async () => (await traceEvents(p)).filter(sceneLoaded('LevelsMenu')).length > menus);
        await p.waitForTimeout(800);
        await look('levels-menu-again');
        figures.smallPhoneSmallestButtons = targets;
      } catch (e) {
        await p.screenshot({ path: path.join(shots, 'failed-first-evening.png') }).catch(() => {});
        throw e;
      } finally {
        await small.close();
      }
    });

    await step('a browser without WebAssembly is told so in words; one without WebGL is warned and still plays', async () => {
      const without = [
        {
          what: 'WebAssembly',
          language: 'Spanish',
          hide: () => {
            delete window.WebAssembly;
          },
        },
        {
          what: 'WebGL',
          language: 'English',
          hide: () => {
            const real = HTMLCanvasElement.prototype.getContext;
            HTMLCanvasElement.prototype.getContext = function (type, ...rest) {
              return /webgl/i.test(type) ? null : real.call(this, type, ...rest);
            };
          },
        },
      ];
      figures.missing = {};
      for (const w of without) {
        const other = await browser.newContext({ viewport: { width: 844, height: 390 }, deviceScaleFactor: 2, isMobile: true, hasTouch: true });
        await other.addInitScript(w.hide);
        await other.addInitScript(watchLoading);
        const p = await other.newPage();
        const errors = [];
        p.on('pageerror', (e) => errors.push(e.message));
        try {
          await p.goto(`${base}?trace&language=${w.language}&scene=MainMenu`, { waitUntil: 'load' });
          if (w.what === 'WebAssembly') {
            const said = await waitFor('the message', 15000, async () => {
              const s = await p.evaluate(() => ({ text: document.getElementById('status').textContent, failed: document.getElementById('loading').classList.contains('failed') }));
              return s.failed ? s : null;
            });
            await p.waitForTimeout(1500); // nothing later may replace it
            const text = await p.evaluate(() => document.getElementById('status').textContent);
            await p.screenshot({ path: path.join(shots, 'no-webassembly.png') });
            figures.missing.webAssembly = text;
            if (!/WebAssembly/.test(text) || !/navegador/.test(text) || text !== said.text) {
              throw new Error(`without WebAssembly the page says "${text}"`);
            }
          } else {
            await waitForEvent(p, 'the main menu drawn without WebGL', 60000, sceneLoaded('MainMenu'));
            // What the loading screen said last, before the game covered it.
            const warned = await p.evaluate(() => document.getElementById('status').textContent);
            figures.missing.webGL = warned;
            if (!/WebGL/.test(warned)) throw new Error(`without WebGL the loading screen said "${warned}"`);
            await p.waitForTimeout(1500);
            await p.screenshot({ path: path.join(shots, 'no-webgl-main-menu.png') });
            if (errors.length) throw new Error('without WebGL: ' + errors.join('; '));
          }
        } finally {
          await other.close();
        }
      }
    });

    // Phones of other shapes and densities, in both languages: the menu fills the screen, and
    // an upright phone is asked, in the page's language, to turn.
    const phones = [
      { width: 740, height: 360, scale: 3, language: 'Spanish' },
      { width: 667, height: 375, scale: 2, language: 'English' },
      { width: 915, height: 412, scale: 2.625, language: 'Spanish' },
      { width: 844, height: 390, scale: 3, language: 'Spanish', level: true },
      { width: 390, height: 844, scale: 3, language: 'Spanish', upright: true },
      // Held in landscape with the notch on the left and the home bar below, and turned the
      // other way round; and a phone as wide as the picture, where a notch must push it aside.
      { width: 844, height: 390, scale: 3, language: 'English', notch: { top: 0, left: 47, bottom: 21, right: 0 } },
      { width: 844, height: 390, scale: 3, language: 'Spanish', notch: { top: 0, left: 0, bottom: 21, right: 47 } },
      { width: 693, height: 390, scale: 3, language: 'English', notch: { top: 0, left: 47, bottom: 21, right: 0 } },
    ];
    await step('phones of other sizes show the game, or ask to be turned, in both languages', async () => {
      // All at once: each page has a browser process of its own, and the run stays short.
      const seen = await Promise.all(phones.map(async (phone) => {
        const side = phone.notch ? (phone.notch.left ? '-notch-left' : '-notch-right') : '';
        const name = `${phone.width}x${phone.height}-${phone.language}${side}`;
        const other = await browser.newContext({
          viewport: { width: phone.width, height: phone.height },
          deviceScaleFactor: phone.scale,
          isMobile: true,
          hasTouch: true,
          locale: 'en-US',
        });
        await other.addInitScript(watchLoading);
        const p = watch(await other.newPage());
        const scene = phone.level ? 'LevelParis' : 'MainMenu';
        const inset = phone.notch || { top: 0, left: 0, bottom: 0, right: 0 };
        try {
          if (phone.notch) {
            const cdp = await other.newCDPSession(p);
            await cdp.send('Emulation.setSafeAreaInsetsOverride', { insets: phone.notch });
          }
          await p.goto(`${base}?trace&language=${phone.language}&scene=${scene}${phone.level ? '&autoplay&seed=3' : ''}`, { waitUntil: 'load' });
          await waitForEvent(p, `the ${scene}`, 60000, sceneLoaded(scene));
          await p.waitForTimeout(phone.level ? 3000 : 800);
          await p.screenshot({ path: path.join(shots, `size-${name}${phone.level ? '-level' : ''}.png`) });
          const picture = (await p.evaluate(() => window.Module.ccall('ombrel_picture', 'string', [], []))).split(' ').map(Number);
          const shown = await p.evaluate(() => {
            const turn = document.getElementById('turn');
            const canvas = document.getElementById('canvas');
            return {
              turn: getComputedStyle(turn).display !== 'none',
              turnText: document.getElementById('turn-text').textContent,
              canvas: [canvas.width, canvas.height],
              place: (({ left, top, width, height }) => [left, top, width, height])(canvas.getBoundingClientRect()),
              page: [innerWidth, innerHeight],
              scroll: [scrollX, scrollY],
            };
          });
          if (shown.scroll[0] !== 0 || shown.scroll[1] !== 0) throw new Error(`${name}: the page is scrolled`);
          if (shown.turn !== Boolean(phone.upright)) throw new Error(`${name}: the turn prompt is ${shown.turn ? 'shown' : 'not shown'}`);
          const turnText = phone.language === 'Spanish' ? /Gira/ : /Turn/;
          if (!turnText.test(shown.turnText)) throw new Error(`${name}: the turn prompt says "${shown.turnText}"`);
          // The game's canvas covers the whole page (a thumb anywhere holds Ombrel up), at the
          // screen's density, two pixels to the page's pixel at most.
          const area = [0, 0, phone.width, phone.height];
          if (shown.place.some((v, i) => Math.abs(v - area[i]) > 1)) {
            throw new Error(`${name}: the game lies at ${shown.place.join(',')}, not over the page ${area.join(',')}`);
          }
          // Its 16:9 picture, buttons and all, keeps clear of a notch at the side, and is as
          // large as the room beside the notch allows: the world may run under the home bar.
          const [px, py, pw, ph] = picture;
          const room = phone.width - inset.left - inset.right;
          const wantedHeight = Math.min(phone.height, (room * 9) / 16);
          if (px < inset.left - 0.5 || px + pw > phone.width - inset.right + 0.5) {
            throw new Error(`${name}: the picture (${picture.map(Math.round).join(',')}) lies under the notch`);
          }
          if (Math.abs(ph - wantedHeight) > 1 || Math.abs(py - (phone.height - ph) / 2) > 1) {
            throw new Error(`${name}: the picture is ${Math.round(pw)}x${Math.round(ph)} at ${Math.round(px)},${Math.round(py)}, not ${Math.round(wantedHeight)} high`);
          }
          const density = Math.min(2, phone.scale);
          const wanted = [Math.round(area[2] * density), Math.round(area[3] * density)];
          if (Math.abs(shown.canvas[0] - wanted[0]) > 2 || Math.abs(shown.canvas[1] - wanted[1]) > 2) {
            throw new Error(`${name}: the game draws ${shown.canvas.join('x')} pixels, not ${wanted.join('x')}`);
          }
          let lowestButtonGap = null;
          if (phone.notch) {
            // How far the menu's lowest button keeps above the home bar's band.
            const buttons = (await shownButtons(p)).filter((b) => b.reached);
            lowestButtonGap = Math.round(Math.min(...buttons.map((b) => phone.height - inset.bottom - (b.y + b.h))));
            // A tap lands where the button is drawn, beside the notch.
            const play = await waitFor('Play', 10000, () => buttonCenter(p, 'PlayButton'));
            await p.touchscreen.tap(shown.place[0] + play.x, shown.place[1] + play.y);
            await waitForEvent(p, 'the levels menu beside the notch', 30000, sceneLoaded('LevelsMenu'));
          }
          return { name, scale: phone.scale, canvas: shown.canvas, picture: picture.map(Math.round), lowestButtonGap };
        } finally {
          await other.close();
        }
      }));
      figures.phones = seen;
    });
  } catch (e) {
    // Reported by the step.
  } finally {
    await browser.close();
    server.close();
    consoleLog.end();
  }

  fs.writeFileSync(path.join(outDir, 'figures.json'), JSON.stringify({ results, figures }, null, 2));
  if (figures.transferredBytes) {
    console.log(`web-test: transferred ${(figures.transferredBytes / 1e6).toFixed(2)} MB (compressed); ` +
      `code and files ready ${figures.runtimeReadyMs} ms, first frame (the splash) ${figures.firstFrameMs} ms, ` +
      `main menu ${figures.mainMenuMs} ms after the page was asked for`);
  }
  console.log(`web-test: screenshots in ${shots}`);
  if (failed) process.exit(1);
}

main().catch((e) => {
  console.error('web-test:', e.stack || e);
  process.exit(1);
});
