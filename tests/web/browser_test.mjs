// The web build in headless Chromium, played only through the browser's own touch and mouse
// input: the page's own progress bar from the first byte on a slow network (1.6 Mbps, 150 ms, no
// cache, the service worker's fetches slowed alike); level 1 shows; sound starts on a finger
// lifted, not on one put down; levels 1 to 3 are won by touch, one after the other in the same
// page, the replay button is tapped once and the settings pop-up opened on level 2, and after
// every level change the game's frames go on and a tap answers; a hidden page pauses the music
// and a shown one plays it again; the save survives a reload, a damaged saved record recovers;
// on a phone-sized touch screen the HUD buttons sit inside the screen (and inside emulated safe
// areas) and work; the page is installable, and a second visit without a network starts from
// the offline copy, with the no-internet pop-up over level 1 unless the fetched configuration
// said it is not needed. Any page error or console error fails the test. Prints the web figures
// as "name value" lines.
//
// usage: node tests/web/browser_test.mjs WEB_BUILD_DIR PREFS_WITH_BAD_RECORD PREFS_AT_LEVEL_3 [SCREENSHOT_DIR]
// The build is served on 127.0.0.1 by scripts/serve-web, started here so that a visit can find
// the server gone. playwright-core is looked up in NODE_PATH; Chromium is the `chromium` on PATH.
import { createRequire } from 'module';
import { execSync, spawn } from 'child_process';
import fs from 'fs';
import net from 'net';
import os from 'os';
import path from 'path';
import { fileURLToPath } from 'url';

const require = createRequire(import.meta.url);
const { chromium } = require('playwright-core');

const ROOT = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..', '..');
const [webDir, badPrefsFile, level3PrefsFile, shotDir = fs.mkdtempSync(path.join(os.tmpdir(), 'ragdoll-web-'))] = process.argv.slice(2);
if (!webDir || !badPrefsFile || !level3PrefsFile) {
  console.error('usage: browser_test.mjs WEB_BUILD_DIR PREFS_WITH_BAD_RECORD PREFS_AT_LEVEL_3 [SCREENSHOT_DIR]');
  process.exit(2);
}
fs.mkdirSync(shotDir, { recursive: true });
// Every browser profile lives under one folder, gone when the test ends however it ends.
const profiles = fs.mkdtempSync(path.join(os.tmpdir(), 'ragdoll-chromium-'));
process.on('exit', () => fs.rmSync(profiles, { recursive: true, force: true }));
for (const signal of ['SIGINT', 'SIGTERM']) process.on(signal, () => process.exit(1));

const PHONE = { width: 390, height: 844 };
// On the phone-sized screen of level 1: the blade on its stand, the doll's chest, the settings
// gear, the replay button and the settings pop-up's close button.
const BLADE = { x: 68, y: 490 };
const DOLL = { x: 290, y: 480 };
const GEAR = { x: 338, y: 48 };
const REPLAY = { x: 52, y: 48 };
const CLOSE = { x: 366, y: 242 };
// Level 2: the boulder in front, rolled up the room at the dog; level 3: the bat, swung at the dog.
const BOULDER = { x: 85, y: 555 };
const DOLL2 = { x: 238, y: 380 };
const BAT = { x: 320, y: 532 };
const DOLL3 = { x: 112, y: 430 };
// The test ad network's full-screen card: its close button, which works once the count-down ends.
const AD_CLOSE = { x: 195, y: 576 };

let failures = 0;
// A failed check shows the page's last log lines, which usually say why.
function check(ok, what, log) {
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}`);
  if (ok) return;
  failures++;
  if (!log) return;
  const distinct = [...new Set(log.lines)];
  for (const l of distinct.slice(-25)) console.log(`     | ${l}`);
}

// Headless Chromium lets pages play sound unasked; a phone's browser (and Chromium's own default
// policy) waits for the player's gesture, so the test asks for that policy.
async function launch(options) {
  const dir = fs.mkdtempSync(path.join(profiles, 'profile-'));
  return chromium.launchPersistentContext(dir, {
    executablePath: execSync('command -v chromium').toString().trim(),
    headless: true,
    args: ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
      '--disable-component-update', '--disable-sync', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
      '--autoplay-policy=document-user-activation-required'],
    ...options,
  });
}

// scripts/serve-web on loopback; `port` 0 picks a free one.
async function startServer(port = 0) {
  const child = spawn(path.join(ROOT, 'scripts', 'serve-web'), ['--port', String(port), '--dir', webDir],
    { stdio: ['ignore', 'pipe', 'inherit'] });
  const url = await new Promise((resolve, reject) => {
    let out = '';
    child.stdout.on('data', (d) => {
      out += d;
      const m = out.match(/serving (\S+)/);
      if (m) resolve(m[1]);
    });
    child.on('exit', (code) => reject(new Error(`serve-web ended (${code}): ${out}`)));
  });
  return {
    url,
    port: Number(new URL(url).port),
    stop: () => new Promise((resolve) => {
      if (child.exitCode !== null) return resolve();
      child.once('exit', resolve);
      child.kill();
    }),
  };
}

// A slow phone network in front of the server: every byte the browser gets, from the page or its
// service worker, shares one link of `bytesPerSecond`, and each way takes half of `latencyMs`.
async function slowLink(target, bytesPerSecond, latencyMs) {
  const half = latencyMs / 2;
  let linkFreeAt = 0;
  const server = net.createServer((client) => {
    const upstream = net.connect(target.port, '127.0.0.1');
    let lastAt = 0;
    const drop = () => { client.destroy(); upstream.destroy(); };
    client.on('error', drop);
    upstream.on('error', drop);
    client.on('close', drop);
    client.on('data', (d) => setTimeout(() => upstream.write(d), half));
    upstream.on('data', (d) => {
      for (let i = 0; i < d.length; i += 8192) {
        const piece = d.subarray(i, i + 8192);
        const now = Date.now();
        linkFreeAt = Math.max(linkFreeAt, now) + (piece.length / bytesPerSecond) * 1000;
        lastAt = Math.max(lastAt, linkFreeAt + half);
        setTimeout(() => { if (!client.destroyed) client.write(piece); }, lastAt - now);
      }
    });
    upstream.on('end', () => setTimeout(() => client.end(), Math.max(0, lastAt - Date.now()) + 1));
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  return { url: `http://127.0.0.1:${server.address().port}/`, close: () => server.close() };
}

// An expression evaluated in the page the way a script of its own would run it: unlike
// page.evaluate, it grants the page no user activation (which would unlock its sound).
async function quietly(cdp, expression) {
  const r = await cdp.send('Runtime.evaluate', { expression, returnByValue: true, awaitPromise: true });
  if (r.exceptionDetails) throw new Error(r.exceptionDetails.exception?.description || r.exceptionDetails.text);
  return r.result.value;
}

// The game's console lines, kept per page, with a wait for a line that contains a text. Page
// errors and console errors are kept apart too (a missing page asked for on purpose aside).
function listen(page) {
  const lines = [];
  const errors = [];
  const waiters = [];
  page.on('console', (m) => {
    const text = m.text();
    lines.push(text);
    const where = (m.location() && m.location().url) || '';
    if (m.type() === 'error' && !where.includes('/no-such-page') && !where.endsWith('/favicon.ico')) errors.push(text);
    for (const w of waiters.slice()) if (text.includes(w.text)) { waiters.splice(waiters.indexOf(w), 1); w.resolve(); }
  });
  page.on('pageerror', (e) => {
    lines.push('pageerror: ' + e.message);
    errors.push('pageerror: ' + e.message);
  });
  return {
    lines,
    errors,
    clear() { lines.length = 0; },
    async waitFor(text, ms) {
      if (lines.some((l) => l.includes(text))) return true;
      return Promise.race([
        new Promise((resolve) => waiters.push({ text, resolve: () => resolve(true) })),
        new Promise((resolve) => setTimeout(() => resolve(false), ms)),
      ]);
    },
  };
}

// Pixels of a screenshot that are near a colour, counted by the browser's own image decoder.
async function countColour(page, png, rgb, box, tolerance = 40) {
  return page.evaluate(async ({ b64, rgb, box, tolerance }) => {
    const img = new Image();
    img.src = 'data:image/png;base64,' + b64;
    await img.decode();
    const c = document.createElement('canvas');
    c.width = img.width;
    c.height = img.height;
    const g = c.getContext('2d');
    g.drawImage(img, 0, 0);
    const d = g.getImageData(box.x, box.y, box.w, box.h).data;
    let n = 0;
    for (let i = 0; i < d.length; i += 4)
      if (Math.abs(d[i] - rgb[0]) < tolerance && Math.abs(d[i + 1] - rgb[1]) < tolerance && Math.abs(d[i + 2] - rgb[2]) < tolerance) n++;
    return n;
  }, { b64: png.toString('base64'), rgb, box, tolerance });
}

// A finger's drag: pressed, moved over two seconds (slow frames of a loaded machine keep up), held on the target for three seconds while
// the prop, which trails the finger, slides there.
async function touchDrag(page, from, to, steps = 60, holdSteps = 90) {
  const cdp = await page.context().newCDPSession(page);
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x: from.x, y: from.y }] });
  for (let i = 1; i <= steps; i++) {
    const x = from.x + ((to.x - from.x) * i) / steps, y = from.y + ((to.y - from.y) * i) / steps;
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: [{ x, y }] });
    await page.waitForTimeout(33);
  }
  for (let i = 0; i < holdSteps; i++) {
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: [{ x: to.x + (i % 2), y: to.y }] });
    await page.waitForTimeout(33);
  }
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  await cdp.detach();
}

async function mouseDrag(page, from, to, steps = 60) {
  await page.mouse.move(from.x, from.y);
  await page.mouse.down();
  for (let i = 1; i <= steps; i++) {
    await page.mouse.move(from.x + ((to.x - from.x) * i) / steps, from.y + ((to.y - from.y) * i) / steps);
    await page.waitForTimeout(33);
  }
  for (let i = 0; i < 90; i++) {
    await page.mouse.move(to.x + (i % 2), to.y);
    await page.waitForTimeout(33);
  }
  await page.mouse.up();
}

async function tap(page, p) {
  const cdp = await page.context().newCDPSession(page);
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x: p.x, y: p.y }] });
  await page.waitForTimeout(80);
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  await cdp.detach();
}

// Drags the blade into the doll until level 2 loads: a second try on a fresh level 1 when the
// first throw, on a loaded machine's slow frames, falls short.
async function dragToWin(page, log, drag) {
  for (let attempt = 0; attempt < 2; attempt++) {
    if (attempt > 0) {
      log.clear();
      await page.reload();
      if (!(await log.waitFor('Load Level 1', 20000))) return false;
      await page.waitForTimeout(1500);
    }
    log.clear();
    await drag(page, BLADE, DOLL);
    if (await log.waitFor('Load Level 2', 12000)) return true;
  }
  return false;
}

// Frames the game has run so far: its main loop counts them.
const gameFrames = (page) => page.evaluate(() => Module.ccall('RagdollWebFrames', 'number', [], []));

// A full-screen test ad that came up (after a win or a replay): closed by its button once its
// count-down has run, as a player does.
async function closeAdIfShown(page, log) {
  if (!log.lines.some((l) => l.includes('Request_Show_Interstitial_'))) return;
  await page.waitForTimeout(3500);
  await tap(page, AD_CLOSE);
  await page.waitForTimeout(800);
}

// After a level change: the game goes on drawing frames, and a tap on the settings gear opens its
// pop-up, whose close button shuts it again.
async function checkAlive(page, log, what) {
  const before = await gameFrames(page);
  await page.waitForTimeout(1000);
  const after = await gameFrames(page);
  check(after - before > 10, `${what}: the game runs on (${after - before} frames in 1 s)`, log);
  const titleBar = { x: 40, y: 255, w: 310, h: 50 };
  await tap(page, GEAR);
  await page.waitForTimeout(1200);
  const opened = await countColour(page, await page.screenshot(), [255, 140, 60], titleBar, 40);
  check(opened > 3000, `${what}: a tap on the gear opens the settings (${opened} title pixels)`, log);
  await tap(page, CLOSE);
  await page.waitForTimeout(1200);
  const closed = await countColour(page, await page.screenshot(), [255, 140, 60], titleBar, 40);
  check(closed < 300, `${what}: and its close button shuts them (${closed} title pixels left)`, log);
}

// Drags `from` to `to` until level `next` loads; a throw that falls short is tried again on the
// level replayed from its button (a loaded machine's slow frames make throws uneven). `drag` may
// be a list of gestures, tried in turn.
async function winByTouch(page, log, from, to, next, drag = touchDrag, tries = 4) {
  const drags = Array.isArray(drag) ? drag : [drag];
  for (let attempt = 0; attempt < tries; attempt++) {
    if (attempt > 0) {
      log.clear();
      await tap(page, REPLAY);
      if (!(await log.waitFor(`Load Level ${next - 1}`, 15000))) return false;
      await closeAdIfShown(page, log);
      await page.waitForTimeout(1500);
    }
    log.clear();
    await drags[attempt % drags.length](page, from, to);
    if (await log.waitFor(`Load Level ${next}`, 12000)) {
      await closeAdIfShown(page, log);
      return true;
    }
  }
  return false;
}

// A returning player's start: the level's line, after the app-open ad of the session, when the
// ad pacing shows one, is closed once its count-down has run.
async function startsPastOpenAd(page, log, levelLine, ms) {
  const first = await Promise.race([
    log.waitFor('Start Show Open Ad', ms).then((seen) => seen && 'ad'),
    log.waitFor(levelLine, ms).then((seen) => seen && 'level'),
  ]);
  if (first !== 'ad') return first === 'level' || log.lines.some((l) => l.includes(levelLine));
  await page.waitForTimeout(3500);
  await tap(page, AD_CLOSE);
  return log.waitFor(levelLine, ms);
}

const savesSynced = (page) => page.evaluate(() => Number(document.body.dataset.savesSynced || 0));

// Writes a saves file straight into the page's IndexedDB, as a damaged device store would hold it.
async function plantPrefs(page, bytes) {
  await page.evaluate(async (b64) => {
    const bin = Uint8Array.from(atob(b64), (c) => c.charCodeAt(0));
    const db = await new Promise((resolve, reject) => {
      // The browser runtime's own database layout, made here when the page never ran the game.
      const r = indexedDB.open('/data', 21);
      r.onupgradeneeded = () => {
        if (!r.result.objectStoreNames.contains('FILE_DATA'))
          r.result.createObjectStore('FILE_DATA').createIndex('timestamp', 'timestamp', { unique: false });
      };
      r.onsuccess = () => resolve(r.result);
      r.onerror = () => reject(r.error);
    });
    await new Promise((resolve, reject) => {
      const tx = db.transaction(['FILE_DATA'], 'readwrite');
      const store = tx.objectStore('FILE_DATA');
      // The database's journal files belong to the old contents.
      for (const suffix of ['-wal', '-shm', '-journal']) store.delete('/data/prefs.db' + suffix);
      store.put({ timestamp: new Date(), mode: 33206, contents: bin }, '/data/prefs.db');
      tx.oncomplete = resolve;
      tx.onerror = () => reject(tx.error);
    });
    db.close();
  }, bytes.toString('base64'));
}

// Frame intervals of the page's animation frames over `ms`, while `during` runs; the 99th
// percentile in milliseconds.
async function frameP99(page, ms, during) {
  await page.evaluate((ms) => {
    window.ragdollIntervals = new Promise((resolve) => {
      const out = [];
      let last = performance.now();
      const end = last + ms;
      const step = (t) => {
        out.push(t - last);
        last = t;
        if (t < end) requestAnimationFrame(step); else resolve(out);
      };
      requestAnimationFrame(step);
    });
  }, ms);
  await during();
  const intervals = await page.evaluate(() => window.ragdollIntervals);
  intervals.sort((a, b) => a - b);
  return intervals[Math.floor(intervals.length * 0.99)];
}

// The render quality tier the game draws at, empty for a build without tiers.
const renderTier = (page) => page.evaluate(() => (Module._RagdollWebQuality ? Module.ccall('RagdollWebQuality', 'string', [], []) : ''));
let playTier = '';

// The bat of level 3 held for `ms` and moved slowly about its stand, never swung at the dog.
async function holdBat(page, ms) {
  const hold = await page.context().newCDPSession(page);
  await hold.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [BAT] });
  const start = Date.now();
  for (let i = 0; Date.now() - start < ms; i++) {
    const a = (i / 40) * 2 * Math.PI;
    await hold.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: [{ x: BAT.x + 25 * Math.sin(a), y: BAT.y - 20 + 20 * Math.cos(a) }] });
    await page.waitForTimeout(33);
  }
  await hold.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  await hold.detach();
}

// The game's sources that loop (the music among them) and their OpenAL states; and whether the
// browser's OpenAL device is paused (its Web Audio context suspended) and that context's state.
const PLAYING = 0x1012;
const loopingStates = (page) => page.evaluate(() =>
  Object.values(AL.currentCtx.sources).filter((s) => s.looping).map((s) => s.state));
const soundDevice = (page) => page.evaluate(() => `${AL.paused ? 'paused' : 'on'}/${AL.currentCtx.audioCtx.state}`);

// The page hidden or shown as a phone's browser does when its app goes to the background or
// comes back. Headless Chromium keeps every tab visible, so the page's own view of it is set.
async function setPageHidden(page, hidden) {
  await page.evaluate((hidden) => {
    if (hidden) {
      Object.defineProperty(document, 'visibilityState', { value: 'hidden', configurable: true });
      Object.defineProperty(document, 'hidden', { value: true, configurable: true });
    } else {
      delete document.visibilityState;
      delete document.hidden;
    }
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);
}

// The no-internet pop-up: its orange header and the red slash over its signal bars.
async function noInternetShown(page, file) {
  const shot = await page.screenshot({ path: path.join(shotDir, file) });
  const header = await countColour(page, shot, [255, 138, 61], { x: 20, y: 200, w: 350, h: 200 }, 20);
  const slash = await countColour(page, shot, [255, 90, 90], { x: 20, y: 200, w: 350, h: 400 }, 25);
  return { shown: header > 3000 && slash > 100, header, slash };
}

// Writes a file straight into the page's saves folder in IndexedDB.
async function plantFile(page, name, bytes) {
  await page.evaluate(async ({ name, b64 }) => {
    const bin = Uint8Array.from(atob(b64), (c) => c.charCodeAt(0));
    const db = await new Promise((resolve, reject) => {
      // The browser runtime's own database layout, made here when the page never ran the game.
      const r = indexedDB.open('/data', 21);
      r.onupgradeneeded = () => {
        if (!r.result.objectStoreNames.contains('FILE_DATA'))
          r.result.createObjectStore('FILE_DATA').createIndex('timestamp', 'timestamp', { unique: false });
      };
      r.onsuccess = () => resolve(r.result);
      r.onerror = () => reject(r.error);
    });
    await new Promise((resolve, reject) => {
      const tx = db.transaction(['FILE_DATA'], 'readwrite');
      tx.objectStore('FILE_DATA').put({ timestamp: new Date(), mode: 33206, contents: bin }, '/data/' + name);
      tx.oncomplete = resolve;
      tx.onerror = () => reject(tx.error);
    });
    db.close();
  }, { name, b64: Buffer.from(bytes).toString('base64') });
}

let server = await startServer();
const url = server.url;

// A first visit on a slow phone network: the page's own bar shows and fills long before the
// game can start, then hands over; no cache, and the service worker's fetches go the same way.
{
  const link = await slowLink(server, 1.6e6 / 8, 150);
  const ctx = await launch({ viewport: PHONE, hasTouch: true, isMobile: true, deviceScaleFactor: 1 });
  const page = ctx.pages()[0] || (await ctx.newPage());
  const log = listen(page);
  const cdp = await ctx.newCDPSession(page);
  await cdp.send('Network.enable');
  await cdp.send('Network.setCacheDisabled', { cacheDisabled: true });
  page.goto(link.url).catch(() => {});
  const samples = [];
  let shownAt = null;
  const deadline = Date.now() + 150000;
  while (Date.now() < deadline) {
    await page.waitForTimeout(250);
    const s = await quietly(cdp, `(() => { const l = document.getElementById('loader');
      return l ? [l.style.display === 'none' ? -1 : Number(l.getAttribute('aria-valuenow')), document.body.dataset.levelShownAt || null] : null; })()`).catch(() => null);
    if (!s) continue;
    samples.push(s[0]);
    if (s[1]) { shownAt = Number(s[1]); break; }
  }
  check(shownAt !== null, 'slow network: level 1 shows', log);
  if (shownAt !== null) console.log(`web.first_level_frame_throttled_ms ${shownAt}`);
  const bar = samples.filter((v) => v >= 0);
  const rising = bar.every((v, i) => i === 0 || v >= bar[i - 1]);
  check(bar.length > 0 && bar[0] < 50 && bar.some((v) => v > 10 && v < 85) && rising && samples.at(-1) === -1,
    `slow network: the page's bar shows from the start, fills step by step and hands over (${[...new Set(bar)].join(' ')})`);
  check(log.errors.length === 0, `no page or console errors on the slow network (${log.errors.slice(0, 3).join(' | ')})`);
  await ctx.close();
  link.close();
}

// Phone: touch, portrait, the HUD and the level.
{
  const ctx = await launch({ viewport: PHONE, hasTouch: true, isMobile: true, deviceScaleFactor: 1 });
  const page = ctx.pages()[0] || (await ctx.newPage());
  const log = listen(page);
  const cdp = await ctx.newCDPSession(page);
  await page.goto(url);
  const loaded = await log.waitFor('Load Level 1', 20000);
  check(loaded, 'the page loads and starts level 1');
  await page.waitForTimeout(1500);

  // Sound waits for a gesture that ends: a finger put down on the sky does not start it, the same
  // finger lifted does.
  const audioState = () => quietly(cdp, 'AL.currentCtx.audioCtx.state');
  const before = await audioState();
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x: 195, y: 160 }] });
  await page.waitForTimeout(300);
  const onDown = await audioState();
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  await page.waitForTimeout(300);
  const onUp = await audioState();
  check(before === 'suspended' && onDown === 'suspended' && onUp === 'running',
    `sound starts on the finger lifted, not before (${before}, touchstart ${onDown}, touchend ${onUp})`);

  const firstFrame = Number(await page.evaluate(() => document.body.dataset.levelShownAt));
  console.log(`web.first_level_frame_ms ${firstFrame}`);
  const shot = await page.screenshot({ path: path.join(shotDir, 'level1.png') });
  // The dog's coat and the HUD's blue replay and orange gear buttons, inside the screen.
  const coat = await countColour(page, shot, [240, 180, 60], { x: 200, y: 320, w: 150, h: 240 }, 45);
  check(coat > 500, `level 1 shows the dog (${coat} coat pixels)`);
  const replay = await countColour(page, shot, [50, 140, 230], { x: 0, y: 0, w: 110, h: 110 }, 50);
  const gear = await countColour(page, shot, [230, 160, 20], { x: 280, y: 0, w: 110, h: 110 }, 50);
  check(replay > 300 && gear > 300, `HUD buttons inside the 390x844 screen (replay ${replay}, gear ${gear} pixels)`);

  // The settings gear opens its pop-up (its orange title bar), whose close button shuts it.
  const titleBar = { x: 40, y: 255, w: 310, h: 50 };
  await tap(page, GEAR);
  await page.waitForTimeout(1200);
  const opened = await countColour(page, await page.screenshot({ path: path.join(shotDir, 'settings.png') }), [255, 140, 60], titleBar, 40);
  check(opened > 3000, `tapping the settings gear opens the settings pop-up (${opened} title pixels)`);
  await tap(page, CLOSE);
  await page.waitForTimeout(1200);
  const closed = await countColour(page, await page.screenshot(), [255, 140, 60], titleBar, 40);
  check(closed < 300, `its close button shuts it (${closed} title pixels left)`);

  // Levels 1 to 3 in one go, as a player meets them: every level change must leave a live game.
  const syncedBefore = await savesSynced(page);
  check(await winByTouch(page, log, BLADE, DOLL, 2), 'a touch drag of the blade into the doll wins level 1', log);
  await page.waitForTimeout(1500);
  await page.screenshot({ path: path.join(shotDir, 'level2.png') });
  await checkAlive(page, log, 'level 2');
  const deadline = Date.now() + 10000;
  while ((await savesSynced(page)) <= syncedBefore && Date.now() < deadline) await page.waitForTimeout(100);
  check((await savesSynced(page)) > syncedBefore, 'the win\'s save is written back to IndexedDB');

  // Sent to the background: the music pauses at once (a hidden page draws no frames), the screen's
  // tracking ends its interval; back in front, the music plays on.
  const playing = await loopingStates(page);
  log.clear();
  await setPageHidden(page, true);
  const atOnce = await soundDevice(page);
  const tracked = log.lines.some((l) => l.startsWith('Track '));
  await page.waitForTimeout(500);
  const hidden = await soundDevice(page);
  await setPageHidden(page, false);
  await page.waitForTimeout(800);
  const shown = await soundDevice(page);
  check(playing.includes(PLAYING) && atOnce.startsWith('paused') && hidden === 'paused/suspended' && tracked,
    `a hidden page pauses the music at once and ends the screen's tracked time (${atOnce}, then ${hidden}; tracked ${tracked})`, log);
  check(shown === 'on/running' && (await loopingStates(page)).includes(PLAYING), `shown again, the music plays on (${shown})`, log);
  if (await log.waitFor('Start Show Open Ad', 1500)) {
    // The app-open rule on return may show its ad; a player closes it.
    await page.waitForTimeout(3500);
    await tap(page, AD_CLOSE);
    await page.waitForTimeout(800);
  }

  // Rolled slowly, then, when a slow machine's frames leave it short, pushed quicker.
  const push = (p, from, to) => touchDrag(p, from, to, 20, 45);
  check(await winByTouch(page, log, BOULDER, DOLL2, 3, [touchDrag, push], 6), 'a touch drag of the boulder wins level 2', log);
  await page.waitForTimeout(1500);
  await page.screenshot({ path: path.join(shotDir, 'level3.png') });
  await checkAlive(page, log, 'level 3');
  log.clear();
  await tap(page, REPLAY);
  check(await log.waitFor('Load Level 3', 15000), 'the replay button starts level 3 again', log);
  await closeAdIfShown(page, log);
  await page.waitForTimeout(1000);
  await checkAlive(page, log, 'level 3 replayed');

  // Ten seconds of play past the tutorial, with the bat held and moved slowly about its stand, at
  // the tier the game picks for itself.
  const p99 = await frameP99(page, 10000, () => holdBat(page, 10200));
  playTier = await renderTier(page);
  console.log(`web.play_frame_p99_ms ${p99.toFixed(1)}`);
  console.log(`web.play_tier ${playTier || 'none'}`);
  await page.waitForTimeout(1500);

  const syncedBeforeLevel4 = await savesSynced(page);
  // A bat hurts only when it is swung: a quick swipe through the dog.
  const swipe = (p, from, to) => touchDrag(p, from, { x: to.x - 60, y: to.y }, 12, 4);
  check(await winByTouch(page, log, BAT, DOLL3, 4, swipe), 'a quick swipe of the bat wins level 3', log);
  await page.waitForTimeout(1500);
  await checkAlive(page, log, 'level 4');

  // A phone's notch and home bar: the HUD moves below the one, the banner above the other.
  await cdp.send('Emulation.setSafeAreaInsetsOverride', { insets: { top: 47, bottom: 34 } });
  await page.waitForTimeout(1000);
  const inset = await page.screenshot({ path: path.join(shotDir, 'insets.png') });
  const hudInNotch = await countColour(page, inset, [50, 140, 230], { x: 0, y: 0, w: 110, h: 40 }, 50);
  const hudBelow = await countColour(page, inset, [50, 140, 230], { x: 0, y: 47, w: 110, h: 110 }, 50);
  const bannerInBar = await countColour(page, inset, [242, 192, 51], { x: 0, y: 812, w: 390, h: 30 }, 30);
  const bannerAbove = await countColour(page, inset, [242, 192, 51], { x: 0, y: 760, w: 390, h: 50 }, 30);
  check(hudInNotch < 50 && hudBelow > 300 && bannerInBar < 50 && bannerAbove > 3000,
    `safe areas: the HUD below the notch (${hudInNotch}/${hudBelow}), the banner above the home bar (${bannerInBar}/${bannerAbove})`);
  // Turned to landscape: the banner and its panel run the screen's width.
  await page.setViewportSize({ width: PHONE.height, height: PHONE.width });
  await page.waitForTimeout(1500);
  const wide = await page.screenshot({ path: path.join(shotDir, 'landscape.png') });
  // With the home bar still there: the banner from 306 to 356, its white panel 7 px beyond.
  const bannerRow = await countColour(page, wide, [242, 192, 51], { x: 0, y: 308, w: 844, h: 8 }, 30);
  const panelRow = await countColour(page, wide, [255, 255, 255], { x: 0, y: 300, w: 844, h: 4 }, 12);
  check(bannerRow > 844 * 8 * 0.95 && panelRow > 844 * 4 * 0.95,
    `landscape: the banner and its panel span the width (${bannerRow} of ${844 * 8}, panel ${panelRow} of ${844 * 4} pixels)`);
  await page.setViewportSize(PHONE);
  await cdp.send('Emulation.setSafeAreaInsetsOverride', { insets: {} });
  await page.waitForTimeout(1000);

  const deadline4 = Date.now() + 10000;
  while ((await savesSynced(page)) <= syncedBeforeLevel4 && Date.now() < deadline4) await page.waitForTimeout(100);
  log.clear();
  await page.reload();
  check(await startsPastOpenAd(page, log, 'Load Level 4', 20000), 'after a reload the game starts on level 4', log);

  // Installable: the manifest, its icons and the service worker that keeps the offline copy.
  const cached = await page.evaluate(async () => {
    await navigator.serviceWorker.ready;
    const names = await caches.keys();
    const cache = names.length ? await caches.open(names[0]) : null;
    for (let i = 0; i < 100 && cache && !(await cache.match('ragdoll.data')); i++) await new Promise((r) => setTimeout(r, 100));
    return cache ? (await cache.keys()).map((r) => new URL(r.url).pathname) : [];
  });
  check(['/', '/ragdoll.wasm', '/ragdoll.data', '/ragdoll.js'].every((f) => cached.includes(f)), `the service worker keeps the build (${cached.join(' ')})`);
  const { installabilityErrors } = await cdp.send('Page.getInstallabilityErrors');
  check(installabilityErrors.length === 0, `the page is installable (${JSON.stringify(installabilityErrors)})`);

  // A damaged record: the game starts on defaults, says what was wrong and keeps the old text.
  await page.goto(new URL('/no-such-page', url).href);
  // The game's own write-back on leaving runs first, so it cannot cover the planted file.
  await page.waitForTimeout(1500);
  await plantPrefs(page, fs.readFileSync(badPrefsFile));
  log.clear();
  await page.goto(url);
  check(await startsPastOpenAd(page, log, 'Load Level 1', 20000), 'a bad JSON save record starts level 1 again');
  check(log.lines.some((l) => l.includes('USER_DATA_LEVEL cannot be read') && l.includes('USER_DATA_LEVEL_CORRUPT')),
    'the bad record is reported and kept aside');
  check(log.errors.length === 0, `no page or console errors on the phone (${log.errors.slice(0, 3).join(' | ')})`);

  // A second visit with no network at all: the offline copy starts the game, and with the
  // configuration's `require_internet` (true as shipped) the no-internet pop-up covers level 1.
  await page.waitForTimeout(1500);
  await server.stop();
  await ctx.setOffline(true);
  await cdp.send('Network.enable');
  await cdp.send('Network.emulateNetworkConditions', { offline: true, latency: 0, downloadThroughput: -1, uploadThroughput: -1 });
  log.clear();
  await page.reload();
  check(await startsPastOpenAd(page, log, 'Load Level 1', 30000), 'offline: the second visit starts level 1 from the offline copy', log);
  await page.waitForTimeout(3000);
  const blocked = await noInternetShown(page, 'offline.png');
  const onLine = await page.evaluate(() => navigator.onLine);
  check(blocked.shown && !onLine, `offline: the no-internet pop-up covers level 1 (${blocked.header} header, ${blocked.slash} slash pixels; online ${onLine})`, log);
  // A configuration fetched last time with `require_internet` false: level 1 plays offline.
  await page.goto(new URL('/manifest.webmanifest', url).href);
  await page.waitForTimeout(1500);
  await plantFile(page, 'remote_config.json', JSON.stringify({
    fetched_at: Date.now() / 1000, url: 'file:///assets/config/remote_config.json',
    fetched: { require_internet: 'false' }, active: { require_internet: 'false' },
  }));
  log.clear();
  await page.goto(url);
  check(await startsPastOpenAd(page, log, 'Load Level 1', 30000), 'offline, nothing required: level 1 starts', log);
  await page.waitForTimeout(3000);
  const free = await noInternetShown(page, 'offline-free.png');
  const frames0 = await gameFrames(page);
  await page.waitForTimeout(1000);
  const frames1 = await gameFrames(page);
  check(!free.shown && frames1 - frames0 > 10, `offline, nothing required: level 1 plays without the pop-up (${free.header} header pixels, ${frames1 - frames0} frames in 1 s)`, log);
  const offlineErrors = log.errors.filter((e) => !e.includes('ERR_INTERNET_DISCONNECTED'));
  check(offlineErrors.length === 0, `no page or console errors offline (${offlineErrors.slice(0, 3).join(' | ')})`);
  await ctx.close();
  server = await startServer(server.port);
}

// The same play at each tier forced through the page's URL, on level 3 of a saved game (for a
// build that has render tiers).
for (const tier of playTier ? ['high', 'medium', 'low', 'lowest'] : []) {
  const ctx = await launch({ viewport: PHONE, hasTouch: true, isMobile: true, deviceScaleFactor: 1 });
  const page = ctx.pages()[0] || (await ctx.newPage());
  const log = listen(page);
  await page.goto(new URL('/no-such-page', url).href);
  await plantPrefs(page, fs.readFileSync(level3PrefsFile));
  await page.goto(new URL(`/?quality=${tier}`, url).href);
  const started = await log.waitFor('Load Level 3', 20000);
  await page.waitForTimeout(1500);
  const shown = started && (await renderTier(page));
  check(shown === tier, `?quality=${tier}: level 3 draws at that tier (${shown})`, log);
  const forced = await frameP99(page, 6000, () => holdBat(page, 6200));
  console.log(`web.play_frame_p99_ms.${tier} ${forced.toFixed(1)}`);
  check(log.errors.length === 0, `no page or console errors at ${tier} (${log.errors.slice(0, 3).join(' | ')})`);
  await ctx.close();
}

// Desktop-sized window with a mouse: dragging with the mouse wins too.
{
  const ctx = await launch({ viewport: PHONE });
  const page = ctx.pages()[0] || (await ctx.newPage());
  const log = listen(page);
  await page.goto(url);
  check(await log.waitFor('Load Level 1', 20000), 'mouse: level 1 starts');
  await page.waitForTimeout(1500);
  check(await dragToWin(page, log, mouseDrag), 'a mouse drag of the blade into the doll wins level 1');
  check(log.errors.length === 0, `no page or console errors with the mouse (${log.errors.slice(0, 3).join(' | ')})`);
  await ctx.close();
}

// A phone of three device pixels to the CSS pixel draws at two.
{
  const ctx = await launch({ viewport: PHONE, hasTouch: true, isMobile: true, deviceScaleFactor: 3 });
  const page = ctx.pages()[0] || (await ctx.newPage());
  const log = listen(page);
  await page.goto(url);
  check(await log.waitFor('Load Level 1', 20000), '3x phone: level 1 starts');
  const size = await page.evaluate(() => [Module.canvas.width, Module.canvas.height]);
  check(size[0] === PHONE.width * 2 && size[1] === PHONE.height * 2, `3x phone: the canvas has two pixels to the CSS pixel (${size.join('x')})`);
  await ctx.close();
}

// What the first level frame of a first visit takes over the wire from scripts/serve-web, with
// gzip as the only encoding (every browser takes it; brotli is smaller), and the server's headers.
{
  const ctx = await launch({ viewport: PHONE, hasTouch: true, isMobile: true, deviceScaleFactor: 1 });
  const page = ctx.pages()[0] || (await ctx.newPage());
  const log = listen(page);
  const cdp = await ctx.newCDPSession(page);
  await cdp.send('Network.enable');
  await cdp.send('Network.setCacheDisabled', { cacheDisabled: true });
  await cdp.send('Network.setExtraHTTPHeaders', { headers: { 'Accept-Encoding': 'gzip' } });
  let bytes = 0;
  const headers = {};
  cdp.on('Network.responseReceived', (e) => {
    headers[new URL(e.response.url).pathname] = Object.fromEntries(Object.entries(e.response.headers).map(([k, v]) => [k.toLowerCase(), v]));
  });
  cdp.on('Network.loadingFinished', (e) => { bytes += e.encodedDataLength; });
  await page.goto(url);
  check(await log.waitFor('Load Level 1', 20000), 'gzip only: level 1 starts', log);
  await page.evaluate(() => new Promise((r) => requestAnimationFrame(() => r())));
  console.log(`web.first_frame_bytes_gzip_mb ${(bytes / 1048576).toFixed(2)}`);
  const wasm = headers['/ragdoll.wasm'] || {};
  check(wasm['content-encoding'] === 'gzip' && /accept-encoding/i.test(wasm.vary || ''),
    `the WebAssembly comes precompressed (${wasm['content-encoding']}, Vary ${wasm.vary})`);
  check(/no-cache/.test((headers['/'] || {})['cache-control'] || ''), 'the page itself is revalidated on each visit');
  check(log.errors.length === 0, `no page or console errors over gzip (${log.errors.slice(0, 3).join(' | ')})`);
  await ctx.close();
}

await server.stop();
console.log(`screenshots in ${shotDir}`);
process.exit(failures ? 1 : 0);
