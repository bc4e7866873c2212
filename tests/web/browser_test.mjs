// The web build in headless Chromium, played only through the browser's own touch and mouse
// input: level 1 shows; levels 1 to 3 are won by touch, one after the other in the same page,
// the replay button is tapped once and the settings pop-up opened on level 2, and after every
// level change the game's frames go on and a tap answers; the save survives a reload, a damaged
// saved record recovers, and on a phone-sized touch screen the HUD buttons sit inside the screen
// and work. Any page error or console error fails the test. Prints the web figures as
// "name value" lines.
//
// usage: node tests/web/browser_test.mjs URL PREFS_WITH_BAD_RECORD [SCREENSHOT_DIR]
// playwright-core is looked up in NODE_PATH; Chromium is the `chromium` on PATH.
import { createRequire } from 'module';
import { execSync } from 'child_process';
import fs from 'fs';
import os from 'os';
import path from 'path';

const require = createRequire(import.meta.url);
const { chromium } = require('playwright-core');

const [url, badPrefsFile, shotDir = fs.mkdtempSync(path.join(os.tmpdir(), 'ragdoll-web-'))] = process.argv.slice(2);
if (!url || !badPrefsFile) {
  console.error('usage: browser_test.mjs URL PREFS_WITH_BAD_RECORD [SCREENSHOT_DIR]');
  process.exit(2);
}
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

async function launch(options) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'ragdoll-chromium-'));
  return chromium.launchPersistentContext(dir, {
    executablePath: execSync('command -v chromium').toString().trim(),
    headless: true,
    args: ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
      '--disable-component-update', '--disable-sync', '--use-angle=swiftshader', '--enable-unsafe-swiftshader'],
    ...options,
  });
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

const savesSynced = (page) => page.evaluate(() => Number(document.body.dataset.savesSynced || 0));

// Writes a saves file straight into the page's IndexedDB, as a damaged device store would hold it.
async function plantPrefs(page, bytes) {
  await page.evaluate(async (b64) => {
    const bin = Uint8Array.from(atob(b64), (c) => c.charCodeAt(0));
    const db = await new Promise((resolve, reject) => {
      const r = indexedDB.open('/data');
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

// Phone: touch, portrait, the HUD and the level.
{
  const ctx = await launch({ viewport: PHONE, hasTouch: true, isMobile: true, deviceScaleFactor: 1 });
  const page = ctx.pages()[0] || (await ctx.newPage());
  const log = listen(page);
  await page.goto(url);
  const loaded = await log.waitFor('Load Level 1', 20000);
  check(loaded, 'the page loads and starts level 1');
  const firstFrame = await page.evaluate(() => new Promise((r) => requestAnimationFrame(() => r(performance.now()))));
  console.log(`web.first_level_frame_ms ${Math.round(firstFrame)}`);
  await page.waitForTimeout(1500);
  const shot = await page.screenshot({ path: path.join(shotDir, 'level1.png') });
  // The dog's coat and the HUD's blue replay and orange gear buttons, inside the screen.
  const coat = await countColour(page, shot, [240, 180, 60], { x: 200, y: 320, w: 150, h: 240 }, 45);
  check(coat > 500, `level 1 shows the dog (${coat} coat pixels)`);
  const replay = await countColour(page, shot, [50, 140, 230], { x: 0, y: 0, w: 110, h: 110 }, 50);
  const gear = await countColour(page, shot, [230, 160, 20], { x: 280, y: 0, w: 110, h: 110 }, 50);
  check(replay > 300 && gear > 300, `HUD buttons inside the 390x844 screen (replay ${replay}, gear ${gear} pixels)`);

  // Ten seconds of level 1, frame to frame.
  const intervals = await page.evaluate(() => new Promise((resolve) => {
    const out = [];
    let last = performance.now();
    const end = last + 10000;
    const step = (t) => {
      out.push(t - last);
      last = t;
      if (t < end) requestAnimationFrame(step); else resolve(out);
    };
    requestAnimationFrame(step);
  }));
  intervals.sort((a, b) => a - b);
  console.log(`web.frame_p99_ms ${intervals[Math.floor(intervals.length * 0.99)].toFixed(1)}`);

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
  const syncedBeforeLevel4 = await savesSynced(page);
  // A bat hurts only when it is swung: a quick swipe through the dog.
  const swipe = (p, from, to) => touchDrag(p, from, { x: to.x - 60, y: to.y }, 12, 4);
  check(await winByTouch(page, log, BAT, DOLL3, 4, swipe), 'a quick swipe of the bat wins level 3', log);
  await page.waitForTimeout(1500);
  await checkAlive(page, log, 'level 4');
  const deadline4 = Date.now() + 10000;
  while ((await savesSynced(page)) <= syncedBeforeLevel4 && Date.now() < deadline4) await page.waitForTimeout(100);
  log.clear();
  await page.reload();
  // A second session opens with the app-open ad; a player closes it.
  check(await log.waitFor('Start Show Open Ad', 20000), 'the returning player is shown the app-open ad', log);
  await page.waitForTimeout(3500);
  await page.screenshot({ path: path.join(shotDir, 'app-open.png') });
  await tap(page, AD_CLOSE);
  check(await log.waitFor('Load Level 4', 20000), 'after a reload the game starts on level 4', log);

  // A damaged record: the game starts on defaults, says what was wrong and keeps the old text.
  await page.goto(new URL('/no-such-page', url).href);
  // The game's own write-back on leaving runs first, so it cannot cover the planted file.
  await page.waitForTimeout(1500);
  await plantPrefs(page, fs.readFileSync(badPrefsFile));
  log.clear();
  await page.goto(url);
  check(await log.waitFor('Load Level 1', 20000), 'a bad JSON save record starts level 1 again');
  check(log.lines.some((l) => l.includes('USER_DATA_LEVEL cannot be read') && l.includes('USER_DATA_LEVEL_CORRUPT')),
    'the bad record is reported and kept aside');
  check(log.errors.length === 0, `no page or console errors on the phone (${log.errors.slice(0, 3).join(' | ')})`);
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

console.log(`screenshots in ${shotDir}`);
process.exit(failures ? 1 : 0);
