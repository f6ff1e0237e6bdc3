// Shots of the browser build at phone size (390 x 844, three device pixels to one, touch) of
// the screens the feel layer changes most, each with the layer and without it: a kill with its
// coin in flight, home with its badges, a boss stage, the pause menu with a challenge to claim
// and an event's outcome. Each screen is reached the way the desktop's --shot reaches it: a
// small save, a seed, a room to start in, a scripted input and a frame to stop at, handed to
// the page through its developer start (window.tamsovarDev; the save goes in as the page's
// own copy in localStorage). With --desktop BIN the desktop build plays the same recipe too,
// writes its --shot beside the browser's and the two dumps are compared.
//
//   bash scripts/web && (cd web && npm ci) && node web/shots.mjs [build/web] [--out DIR] [--desktop build/rel/tamsovar]
//
// Writes NAME.png and NAME-nofeel.png (and desktop-NAME*.png, differ-NAME*.png) into --out (default
// build/web-shots/feel). A report, not a test: look at the pictures.
import { spawnSync } from 'node:child_process';
import { mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromiumArgs, loadChromium, phone, serve, takeFlag } from './support.mjs';

const chromium = await loadChromium('shots');

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..');
const argv = process.argv.slice(2);
const flag = (name, fallback) => takeFlag(argv, name, fallback);
const out = path.resolve(flag('--out', path.join(root, 'build/web-shots/feel')));
const desktop = flag('--desktop', null);
const only = flag('--only', null);
const site = path.resolve(argv[0] || path.join(root, 'build/web'));
mkdirSync(out, { recursive: true });

// A player past the story and the lessons, with gems to spend and a challenge reached.
const veteran = ['story_scene=1', 'tutorial=7', 'goal_mushroomslayer=25', 'gems=4000'];
const tap = (frame, x, y) => `${frame} down ${x} ${y}\n${frame + 1} up ${x} ${y}\n`;
const recipes = [
  // a first battle from an empty save: the first kill's coin on its way, "+1" over the enemy
  { name: 'kill', save: null, room: 'rm_maingame', seed: 1, frames: 592, input: '',
    check: (d) => d.store.gold > 0 },
  // home again after a look at Settings: the gem chest's advertisement has loaded by then
  { name: 'home', save: veteran, room: 'rm_menu_home', seed: 1, frames: 170, input: tap(100, 355, 647) + tap(130, 240, 772),
    check: (d) => d.room === 'rm_menu_home' && d.instances.some((i) => i.kind === 'chest_gems') },
  // the developer keys (D held, then Z) bring stage 10 and its boss close
  { name: 'boss', save: veteran, room: 'rm_menu_home', seed: 1, frames: 390,
    input: '5 key_down D\n190 key_up D\n' + tap(200, 240, 285) + '215 key_down Z\n224 key_up Z\n',
    check: (d) => d.store.current_stage === 10 && d.instances.some((i) => i.kind.startsWith('enemy_boss')) },
  { name: 'pause', save: veteran, room: 'rm_maingame', seed: 1, frames: 30, input: tap(10, 32, 88),
    check: (d) => d.instances.some((i) => i.label === 'Resume Game') },
  // stage 5's well, answered Yes: this seed makes the Knight sick
  { name: 'event', seed: 9, room: 'rm_maingame', frames: 1330, input: tap(1250, 160, 425),
    save: [...veteran, 'auto_perk=1', 'perm_attack_speed=3', 'perm_attack_damage=60', 'perm_maxhp=2000',
           'perm_critical_chance=30', 'attack_damage=40', 'maxhp=500', 'hp=500', 'current_stage=5'],
    check: (d) => d.instances.some((i) => i.kind === 'btn_event_continue') && d.store.hp < 500 },
].filter((r) => !only || only.split(',').includes(r.name));

const saveText = (lines) => `[save1]\n${lines.join('\n')}\n`;
const savePath = '/libsdl/tamsovar/tamsovar/savegame.ini';  // where SDL keeps a page's save folder

const { child, url } = await serve(site);
const browser = await chromium.launch({ executablePath: process.env.CHROMIUM || '/usr/bin/chromium', headless: true,
                                        args: chromiumArgs });

// Plays a recipe in a fresh phone profile to its last frame; the page's dump there.
async function inBrowser(r, feel, file) {
  const context = await browser.newContext(phone);
  await context.addInitScript(({ dev, key, save }) => {
    window.tamsovarDev = dev;
    if (save !== null) localStorage.setItem(key, JSON.stringify({ t: Date.now(), d: save }));
  }, { dev: { seed: r.seed, frames: r.frames, room: r.room, input: r.input }, key: 'tamsovar-file:' + savePath,
       save: r.save ? saveText(r.save) : null });
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (e) => errors.push(e.message));
  page.on('console', (m) => { if (m.type() === 'error') errors.push(m.text()); });
  try {
    await page.goto(url + (feel ? '' : '?no-feel'));
    await page.waitForFunction(() => window.tamsovar && window.tamsovar.firstFrameMs() !== null, null, { timeout: 60000 });
    const args = await page.evaluate(() => window.tamsovar.args());
    if (args.includes('--no-feel') === feel) throw new Error(`the page took ${JSON.stringify(args)}`);
    const end = Date.now() + 30000 + (r.frames / 60) * 3000;
    let d;
    for (;;) {
      d = JSON.parse(await page.evaluate(() => window.tamsovar.dump()));
      if (d.frame >= r.frames) break;
      if (Date.now() > end) throw new Error(`still at frame ${d.frame} of ${r.frames}`);
      await page.waitForTimeout(250);
    }
    await page.waitForTimeout(300);  // the last frame on the screen
    await page.screenshot({ path: file });
    if (errors.length) console.log(`  page errors: ${errors.join(' | ')}`);
    d.canvas = await page.evaluate(() => document.getElementById('canvas').getBoundingClientRect().toJSON());
    return d;
  } finally {
    await context.close();
  }
}

// The same recipe in the desktop build, headless, with its own --shot.
function onDesktop(r, feel, file) {
  const dir = mkdtempSync(path.join(os.tmpdir(), 'tamsovar-shot-'));
  try {
    if (r.save) writeFileSync(path.join(dir, 'savegame.ini'), saveText(r.save));
    writeFileSync(path.join(dir, 'input.txt'), r.input);
    const dump = path.join(dir, 'dump.json');
    const args = ['--headless', '--save-dir', dir, '--seed', String(r.seed), '--room', r.room, '--frames', String(r.frames),
                  '--input', path.join(dir, 'input.txt'), '--shot', file, '--dump', dump, ...(feel ? [] : ['--no-feel'])];
    const run = spawnSync(path.resolve(desktop), args, { encoding: 'utf8' });
    if (run.status !== 0) throw new Error(`${desktop} ${args.join(' ')}: ${run.stderr}`);
    return JSON.parse(readFileSync(dump, 'utf8'));
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
}

// Where two dumps part, as a few paths; empty when they agree.
function differences(a, b, at = '', found = []) {
  if (found.length >= 5) return found;
  if (typeof a !== typeof b || Array.isArray(a) !== Array.isArray(b) || a === null || b === null || typeof a !== 'object') {
    if (a !== b && !(typeof a === 'number' && typeof b === 'number' && Math.abs(a - b) <= 1e-9 * Math.max(1, Math.abs(a))))
      found.push(`${at || '.'}: ${JSON.stringify(a)} / ${JSON.stringify(b)}`);
    return found;
  }
  const keys = Array.isArray(a) ? [...Array(Math.max(a.length, b.length)).keys()] : [...new Set([...Object.keys(a), ...Object.keys(b)])];
  for (const k of keys) differences(a[k], b[k], `${at}/${k}`, found);
  return found;
}

// The browser's picture read at the middle of each of the game's 480 x 800 pixels, against the
// desktop's --shot (or a blend of it and its neighbours): how many differ, the box round them, and the desktop's shot darkened with
// those pixels in magenta (differ-NAME.png).
async function comparePictures(browserPng, desktopPng, rect) {
  const page = await browser.newPage();
  try {
    return await page.evaluate(async ({ a, b, rect, scale }) => {
      const load = (src) => new Promise((ok, fail) => { const i = new Image(); i.onload = () => ok(i); i.onerror = fail; i.src = src; });
      const pixels = (img) => {
        const c = document.createElement('canvas');
        c.width = img.width, c.height = img.height;
        const x = c.getContext('2d');
        x.drawImage(img, 0, 0);
        return x.getImageData(0, 0, img.width, img.height);
      };
      const [pa, pb] = [pixels(await load(a)), pixels(await load(b))];
      const box = [Infinity, Infinity, -1, -1];
      const mask = document.createElement('canvas');
      mask.width = 480, mask.height = 800;
      const m = mask.getContext('2d');
      m.putImageData(pb, 0, 0);
      m.fillStyle = 'rgba(0, 0, 0, 0.6)';
      m.fillRect(0, 0, 480, 800);
      m.fillStyle = '#ff00ff';
      let differ = 0;
      for (let y = 0; y < 800; ++y)
        for (let x = 0; x < 480; ++x) {
          const bx = Math.floor((rect.x + ((x + 0.5) * rect.width) / 480) * scale);
          const by = Math.floor((rect.y + ((y + 0.5) * rect.height) / 800) * scale);
          const i = (by * pa.width + bx) * 4;
          // the browser scales the picture up smoothly: a pixel at an edge may blend its
          // neighbours, so it differs only where it lies outside what its neighbours span
          let far = false;
          for (let k = 0; k < 3; ++k) {
            let lo = 255, hi = 0;
            for (let ny = Math.max(0, y - 1); ny <= Math.min(799, y + 1); ++ny)
              for (let nx = Math.max(0, x - 1); nx <= Math.min(479, x + 1); ++nx) {
                const v = pb.data[(ny * pb.width + nx) * 4 + k];
                lo = Math.min(lo, v), hi = Math.max(hi, v);
              }
            far ||= pa.data[i + k] < lo - 8 || pa.data[i + k] > hi + 8;
          }
          if (!far) continue;
          ++differ;
          m.fillRect(x, y, 1, 1);
          box[0] = Math.min(box[0], x), box[1] = Math.min(box[1], y), box[2] = Math.max(box[2], x), box[3] = Math.max(box[3], y);
        }
      return { differ, box, mask: mask.toDataURL('image/png') };
    }, { a: 'data:image/png;base64,' + readFileSync(browserPng).toString('base64'),
         b: 'data:image/png;base64,' + readFileSync(desktopPng).toString('base64'), rect, scale: phone.deviceScaleFactor });
  } finally {
    await page.close();
  }
}

let failed = 0;
try {
  for (const r of recipes) {
    for (const feel of [true, false]) {
      const name = r.name + (feel ? '' : '-nofeel');
      const file = path.join(out, `${name}.png`);
      try {
        const d = await inBrowser(r, feel, file);
        const ok = r.check(d);
        if (!ok) ++failed;
        let line = `${name.padEnd(14)} frame ${d.frame} in ${d.room}, ${ok ? 'as meant' : 'NOT the screen meant'}: ${file}`;
        if (desktop) {
          const nativeShot = path.join(out, `desktop-${name}.png`);
          const native = onDesktop(r, feel, nativeShot);
          const { canvas } = d;
          delete d.canvas;
          const diff = differences(native, d);
          line += diff.length ? `\n${''.padEnd(15)}the desktop's state differs: ${diff.join('; ')}` : '; the desktop reached the same state';
          const seen = await comparePictures(file, nativeShot, canvas);
          writeFileSync(path.join(out, `differ-${name}.png`), Buffer.from(seen.mask.split(',')[1], 'base64'));
          line += seen.differ ? `; ${seen.differ} of its 384,000 pixels differ from the desktop's shot, within ` +
                                `[${seen.box.join(', ')}]` : '; every pixel as in the desktop\'s shot';
        }
        console.log(line);
      } catch (e) {
        ++failed;
        console.log(`${name.padEnd(14)} failed: ${e.message.split('\n')[0]}`);
      }
    }
  }
} finally {
  await browser.close();
  child.kill();
}
process.exit(failed ? 1 : 0);
