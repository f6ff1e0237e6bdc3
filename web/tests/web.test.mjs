// The browser build in a real browser: Debian's Chromium, headless, driven by playwright-core
// against the built page on localhost, as a phone (390 x 844, three device pixels to one, touch)
// and as a desktop (mouse). Screenshots go to SHOTS (default build/web-shots).
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { existsSync, mkdirSync, mkdtempSync, readFileSync, statSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';
import { chromiumArgs, desktop, phone, serve } from '../support.mjs';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const site = process.env.WEB_BUILD || path.join(root, 'build/web');
const shots = process.env.SHOTS || path.join(root, 'build/web-shots');
mkdirSync(shots, { recursive: true });

let server, url, browser;
// every request the server answered, a line each (web/serve.py --log)
const requestLog = path.join(mkdtempSync(path.join(os.tmpdir(), 'tamsovar-web-')), 'requests.log');
const requests = () => (existsSync(requestLog) ? readFileSync(requestLog, 'utf8') : '').split('\n').filter(Boolean).map((l) => {
  const [method, file, status, encoding, bytes] = l.split(' ');
  return { method, file, status: Number(status), encoding, bytes: Number(bytes) };
});

before(async () => {
  ({ child: server, url } = await serve(site, { log: requestLog }));
  browser = await chromium.launch({ executablePath: process.env.CHROMIUM || '/usr/bin/chromium', headless: true,
                                    args: chromiumArgs });
});

after(async () => {
  await browser?.close();
  server?.kill();
});

// A page of a fresh browser profile, with every console error and page error collected.
async function open(profile, { init, query = '' } = {}) {
  const context = await browser.newContext(profile);
  if (init) await context.addInitScript(init);
  const page = await context.newPage();
  const errors = [];
  page.on('console', (m) => { if (m.type() === 'error') errors.push(m.text()); });
  page.on('pageerror', (e) => errors.push(e.message));
  await start(page, false, query);
  return { context, page, errors, touch: profile.hasTouch };
}

async function start(page, reload = false, query = '') {
  if (reload) await page.reload();
  else await page.goto(url + query);
  await page.waitForFunction(() => window.tamsovar && window.tamsovar.firstFrameMs() !== null, null, { timeout: 60000 });
}

const dump = async (page) => JSON.parse(await page.evaluate(() => window.tamsovar.dump()));

// Waits until the game's state passes the check; fails with the last state seen.
async function until(page, check, what, ms = 15000) {
  const end = Date.now() + ms;
  let d;
  for (;;) {
    d = await dump(page);
    if (check(d)) return d;
    if (Date.now() > end) {
      await shot(page, 'failed-' + what.replace(/[^a-z0-9]+/gi, '-'));
      assert.fail(`${what}: still in ${d.room} at frame ${d.frame}`);
    }
    await page.waitForTimeout(100);
  }
}

// A tap at a point of the game's 480 x 800 screen: a finger on the phone, the mouse on the desktop.
async function tap(s, x, y) {
  const r = await s.page.evaluate(() => document.getElementById('canvas').getBoundingClientRect().toJSON());
  const px = r.x + (x * r.width) / 480, py = r.y + (y * r.height) / 800;
  if (s.touch) await s.page.touchscreen.tap(px, py);
  else await s.page.mouse.click(px, py);
}

const find = (d, pred) => d.instances.find((i) => !i.removed && pred(i));
async function tapInstance(s, pred, what) {
  const d = await until(s.page, (d) => find(d, pred), `waiting for ${what}`);
  const [l, t, r, b] = find(d, pred).bbox;
  await tap(s, (l + r) / 2, (t + b) / 2);
}
const byLabel = (label) => (i) => (i.label || '').replace(/\s+/g, ' ').trim() === label;

async function shot(page, name) {
  await page.screenshot({ path: path.join(shots, `${name}.png`) });
}

// The canvas is centred at the game's own aspect, as large as the screen allows.
async function checkAspect(page, viewport) {
  const r = await page.locator('#canvas').boundingBox();
  assert.ok(Math.abs(r.width / r.height - 480 / 800) < 0.01, `canvas ${r.width} x ${r.height}`);
  const fillsWidth = Math.abs(r.width - viewport.width) <= 1, fillsHeight = Math.abs(r.height - viewport.height) <= 1;
  assert.ok(fillsWidth || fillsHeight, `canvas ${r.width} x ${r.height} in ${viewport.width} x ${viewport.height}`);
  assert.ok(Math.abs(r.x + r.width / 2 - viewport.width / 2) <= 1, 'centred across');
  assert.ok(Math.abs(r.y + r.height / 2 - viewport.height / 2) <= 1, 'centred down');
}

// Counts what the page asks of the browser: audio contexts and script processors made, and
// requests that the site's storage be kept.
function watchBrowser() {
  const seen = (window.seen = { contexts: 0, processors: 0, persist: 0 });
  const Real = window.AudioContext;
  window.AudioContext = function (...args) { ++seen.contexts; return new Real(...args); };
  const processor = Real.prototype.createScriptProcessor;
  Real.prototype.createScriptProcessor = function (...args) { ++seen.processors; return processor.apply(this, args); };
  if (navigator.storage) navigator.storage.persist = async () => { ++seen.persist; return true; };
}
const seen = (page) => page.evaluate(() => window.seen);

test('a phone plays from the title to a purchase at home, and a reload keeps it', async () => {
  const s = await open(phone, { init: watchBrowser });
  const { page } = s;
  try {
    let d = await dump(page);
    assert.equal(d.room, 'rm_title');
    assert.deepEqual(await page.evaluate(() => window.tamsovar.args()), [], "a player's page gives the game no developer option");
    assert.deepEqual(await seen(page), { contexts: 0, processors: 0, persist: 0 }, 'no sound and no save before a touch');
    assert.ok('store' in d && 'instances' in d && 'frame' in d, 'the dump has the --dump fields');
    await checkAspect(page, phone.viewport);
    await shot(page, 'phone-title');

    // the title, then the story page by page, into the first battle; after the first touch
    // the sound runs (a browser allows it only after one)
    await tap(s, 240, 400);
    await until(page, (d) => d.room === 'rm_story_intro', 'the title leads to the story');
    await page.waitForFunction(() => window.tamsovar.sound().audible > 0, null, { timeout: 5000 });
    const sound = await page.evaluate(() => window.tamsovar.sound());
    assert.equal(sound.state, 'running');
    assert.ok(sound.worklet, 'an audio worklet plays it');
    assert.equal((await seen(page)).contexts, 1);
    for (let i = 0; i < 20 && (await dump(page)).room !== 'rm_maingame'; ++i) {
      await tap(s, 240, 400);
      await page.waitForTimeout(400);
    }
    await until(page, (d) => d.room === 'rm_maingame', 'the story leads to the battle');
    assert.equal((await seen(page)).persist, 1, 'after a save the site asks to keep its storage');

    // the story's end was saved: a reload at once keeps it, and the title leads home
    await start(page, true);
    await tap(s, 240, 400);
    await until(page, (d) => d.room !== 'rm_title', 'the reloaded title leads on');
    assert.equal((await dump(page)).room, 'rm_menu_home', 'the story is not played again');
    await tapInstance(s, byLabel('Start Run'), 'Start Run');
    d = await until(page, (d) => d.room === 'rm_maingame' && find(d, (i) => i.kind === 'player'), 'home leads to the battle');
    await page.waitForTimeout(1500);
    await shot(page, 'phone-battle');

    // the page hidden: the battle pauses as the pause button pauses it
    await page.evaluate(() => {
      Object.defineProperty(document, 'visibilityState', { value: 'hidden', configurable: true });
      Object.defineProperty(document, 'hidden', { value: true, configurable: true });
      document.dispatchEvent(new Event('visibilitychange'));
    });
    d = await until(page, (d) => d.hud && d.hud.game_paused === 1, 'the hidden page pauses the battle');
    const frozen = d.store.hp;
    await page.evaluate(() => {
      Object.defineProperty(document, 'visibilityState', { value: 'visible', configurable: true });
      Object.defineProperty(document, 'hidden', { value: false, configurable: true });
      document.dispatchEvent(new Event('visibilitychange'));
    });
    await page.waitForTimeout(500);
    d = await dump(page);
    assert.equal(d.hud.game_paused, 1, 'coming back shows the pause menu');
    assert.ok(find(d, (i) => i.kind === 'btn_resume'), 'the pause menu is up');
    assert.equal(d.store.hp, frozen);
    await shot(page, 'phone-paused');

    // frozen by the browser (as a phone does to a page in the background; the events as the
    // browser sends them, which cannot freeze a page under test): the same pause
    await tapInstance(s, (i) => i.kind === 'btn_resume', 'Resume Game');
    await until(page, (d) => d.hud.game_paused === 0, 'the battle runs again');
    await page.evaluate(() => document.dispatchEvent(new Event('freeze')));
    await page.evaluate(() => document.dispatchEvent(new Event('resume')));
    d = await until(page, (d) => d.hud.game_paused === 1, 'the frozen page pauses the battle');
    assert.ok(find(d, (i) => i.kind === 'btn_resume'), 'the pause menu is up');

    // abandon the run (a double tap, two presses within a third of a second), then home
    const abandon = find(d, (i) => i.kind === 'btn_abandon_run').bbox;
    for (let i = 0; i < 5 && !(await dump(page)).hud.game_over; ++i) {
      for (let j = 0; j < 2; ++j) await tap(s, (abandon[0] + abandon[2]) / 2, (abandon[1] + abandon[3]) / 2);
      await page.waitForTimeout(300);
    }
    await tapInstance(s, (i) => i.kind === 'btn_home', 'the game-over Home button');
    await until(page, (d) => d.room === 'rm_menu_home', 'home');

    // a bonus code through the page's own text box
    await tapInstance(s, byLabel('Settings'), 'Settings');
    await tapInstance(s, byLabel('Enter Code'), 'Enter Code');
    await page.locator('#ask-text').waitFor({ state: 'visible' });
    await page.locator('#ask-text').fill('mossel');
    await shot(page, 'phone-code');
    await page.locator('#ask button[type=submit]').tap();
    d = await until(page, (d) => d.store.gems === 200, 'the code pays 200 gems');
    assert.ok(await page.locator('#ask').isHidden());

    // an outbound link opens a new tab, leaving the game where it is (the test answers for
    // the outside site)
    await s.context.route((u) => u.hostname !== '127.0.0.1', (r) => r.fulfill({ contentType: 'text/plain', body: 'elsewhere' }));
    const [tab] = await Promise.all([s.context.waitForEvent('page'), tapInstance(s, byLabel('Privacy Policy'), 'Privacy Policy')]);
    // the new tab may still be at about:blank when it is announced: wait for its address
    await tab.waitForURL(/^https?:/);
    assert.match(tab.url(), /^https?:/);
    await tab.close();
    assert.equal((await dump(page)).room, 'rm_menu_settings');

    // a purchase at home
    await tapInstance(s, (i) => i.kind === 'btn_home_menu', 'the way back home');
    await until(page, (d) => d.room === 'rm_menu_home', 'home again');
    await tapInstance(s, byLabel('Upgrades'), 'Upgrades');
    d = await until(page, (d) => d.room !== 'rm_menu_home', 'the upgrades screen');
    await page.waitForTimeout(300);
    d = await dump(page);
    const before = d.store;
    const buyable = d.instances.filter((i) => i.bbox && (i.parents || []).includes('btn_perm_upgrade'));
    assert.ok(buyable.length > 0, 'the upgrades screen has upgrades');
    const [l, t, r, b] = buyable[0].bbox;
    await tap(s, (l + r) / 2, (t + b) / 2);
    d = await until(page, (d) => d.store.gems < before.gems, 'a purchase spends gems');
    const changed = Object.keys(d.store).filter((k) => k !== 'gems' && JSON.stringify(d.store[k]) !== JSON.stringify(before[k]));
    assert.ok(changed.length > 0, 'the purchase changed the store');
    await shot(page, 'phone-upgrades');
    const bought = d.store;

    // back home (the game saves on the way), then a reload keeps the save
    await tapInstance(s, (i) => i.kind === 'btn_home_menu', 'the way back home');
    await until(page, (d) => d.room === 'rm_menu_home', 'home after the purchase');
    await page.evaluate(() => window.tamsovar.sync());
    await start(page, true);
    await tap(s, 240, 400);
    d = await until(page, (d) => d.room === 'rm_menu_home', 'the reloaded title goes home (the story was seen)');
    assert.equal(d.store.gems, bought.gems);
    for (const k of changed) assert.deepEqual(d.store[k], bought[k], `${k} kept`);
    await shot(page, 'phone-home-after-reload');
    assert.deepEqual(s.errors, []);
  } finally {
    await s.context.close();
  }
});

test('a desktop browser plays with the mouse and keeps the aspect', async () => {
  // a link cannot start the game scripted or stopped: only the feel layer is the address's to turn off
  const s = await open(desktop, { query: '?seed=1&frames=3&room=rm_maingame&input=0+key_down+D&no-feel' });
  try {
    assert.deepEqual(await s.page.evaluate(() => window.tamsovar.args()), ['--no-feel']);
    await checkAspect(s.page, desktop.viewport);
    await tap(s, 240, 400);
    await until(s.page, (d) => d.room === 'rm_story_intro', 'a click on the title leads to the story');
    await s.page.waitForTimeout(500);
    await shot(s.page, 'desktop-story');
    assert.deepEqual(s.errors, []);
  } finally {
    await s.context.close();
  }
});

test('turning the phone keeps the portrait picture centred, with a note to turn it back', async () => {
  // the note only where a finger plays and the window is much wider than tall, beside the picture
  const cases = [
    { profile: phone, size: { width: 844, height: 390 }, note: true, name: 'phone-turned' },
    { profile: phone, size: { width: 390, height: 844 }, note: false },
    { profile: desktop, size: { width: 1280, height: 500 }, note: false },
  ];
  for (const c of cases) {
    const s = await open(c.profile);
    try {
      await s.page.setViewportSize(c.size);
      await s.page.waitForTimeout(300);
      await checkAspect(s.page, c.size);
      const note = s.page.locator('#turn');
      assert.equal(await note.isVisible(), c.note, `the note at ${c.size.width} x ${c.size.height}`);
      if (c.note) {
        const [n, pic] = [await note.boundingBox(), await s.page.locator('#canvas').boundingBox()];
        assert.ok(n.x >= pic.x + pic.width && n.x + n.width <= c.size.width, 'the note stands beside the picture');
        assert.match(await note.innerText(), /Turn your phone upright/);
      }
      if (c.name) await shot(s.page, c.name);
    } finally {
      await s.context.close();
    }
  }
});

test('a second tab on the same save says the game is open elsewhere, writes nothing, and starts once the first closes', async () => {
  const first = await open(phone);
  try {
    const second = await first.context.newPage();
    await start(second);
    const d = await dump(second);
    assert.equal(d.room, 'rm_save_in_use', 'the game shows that it is open with this save');
    assert.equal(await second.evaluate(() => window.tamsovar.storageRefused()), true, 'nothing goes to storage');
    await shot(second, 'phone-second-tab');
    // the first tab plays on, its save its own
    await tap(first, 240, 400);
    await until(first.page, (d) => d.room === 'rm_story_intro', 'the first tab still plays');
    await first.page.close();
    await second.waitForFunction(() => window.tamsovar && !window.tamsovar.saveInUse() && window.tamsovar.firstFrameMs() !== null,
                                 null, { timeout: 30000 });
    assert.equal((await dump(second)).room, 'rm_title');
    assert.deepEqual(first.errors, []);
  } finally {
    await first.context.close();
  }
});

test('with the storage refused the game still plays and says once that progress is not kept', async () => {
  const s = await open(phone, { init: () => { Object.defineProperty(window, 'indexedDB', { value: undefined }); } });
  try {
    assert.equal(await s.page.evaluate(() => window.tamsovar.storageRefused()), true);
    assert.match(await s.page.locator('#toast').innerText(), /progress will not be kept/);
    await tap(s, 240, 400);
    await until(s.page, (d) => d.room === 'rm_story_intro', 'the title still leads on');
    await shot(s.page, 'phone-no-storage');
    assert.deepEqual(s.errors, []);
  } finally {
    await s.context.close();
  }
});

test('a first visit fetches each file once, compressed; the next visits fetch none, even with no network', async () => {
  const before = requests().length;
  const s = await open(phone);
  try {
    // the service worker comes after the first frame and takes what the page downloaded
    await s.page.evaluate(() => navigator.serviceWorker.ready);
    await s.page.waitForFunction(() => navigator.serviceWorker.controller !== null, null, { timeout: 20000 });
    // downloads, that is: the browser may also ask whether what it holds is still current (304)
    const first = requests().slice(before).filter((r) => r.status === 200);
    const times = {};
    for (const r of first) times[r.file] = (times[r.file] || 0) + 1;
    for (const [file, n] of Object.entries(times)) assert.equal(n, 1, `${file} fetched ${n} times: ${JSON.stringify(first)}`);
    for (const file of ['/', '/index.js', '/index.wasm', '/index.data', '/sw.js']) {
      const r = first.find((x) => x.file === file);
      assert.ok(r, `${file} fetched`);
      assert.match(r.encoding, /^(br|gzip)$/, `${file} compressed`);
    }
    // what the download is with gzip, the coding every browser takes
    const gzip = first.reduce((n, r) => n + (r.encoding === '-' ? r.bytes : statSync(path.join(site, r.file === '/' ? 'index.html' : r.file) + '.gz').size), 0);
    assert.ok(gzip <= 800 * 1024, `a first visit downloads ${gzip} bytes with gzip`);

    // the next visit: nothing of the build from the network (the browser may ask whether
    // sw.js changed)
    const second = requests().length;
    await start(s.page, true);
    assert.deepEqual(requests().slice(second).filter((r) => r.file !== '/sw.js'), []);
    await s.context.setOffline(true);
    await start(s.page, true);
    assert.equal((await dump(s.page)).room, 'rm_title');
    assert.deepEqual(s.errors, []);
  } finally {
    await s.context.close();
  }
});

test('a browser without WebGL gets a clear message instead of the game', async () => {
  const context = await browser.newContext(phone);
  await context.addInitScript(() => {
    const real = HTMLCanvasElement.prototype.getContext;
    HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
      return /webgl/.test(kind) ? null : real.call(this, kind, ...rest);
    };
  });
  const page = await context.newPage();
  try {
    await page.goto(url);
    await page.locator('#unsupported').waitFor({ state: 'visible' });
    assert.match(await page.locator('#unsupported').innerText(), /needs WebGL/);
    await page.waitForTimeout(1000);
    assert.equal(await page.evaluate(() => window.tamsovar.firstFrameMs()), null, 'the game does not start');
    await shot(page, 'phone-no-webgl');
  } finally {
    await context.close();
  }
});
