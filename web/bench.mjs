// The browser build's speed and size, measured in Debian's Chromium, headless, as a mid-range
// phone meets it: 390 x 844 at three device pixels to one, touch, the CPU slowed 4x through
// the DevTools protocol, the browser's cache off, and a server whose responses wait 150 ms and
// share one 9 Mbit/s link (web/serve.py --shape). Each round times a bare SDL2 page built with
// the same emscripten (web/bare, built on first use), then the game's first visit and its
// second (service worker warm, same profile). The cache is off while a visit loads, as nothing
// is cached yet on a first one; after the first frame it is on, as a phone's is, so the copies
// the page keeps for the next visit come from what it has just downloaded, not from the
// network a second time. Then the frame interval of an ordinary battle
// and of a big wave at scale 3 (CPU not slowed unless --cpu), and the game's own time per
// step. A report, not a test: it passes no judgement.
//
//   bash scripts/web && (cd web && npm ci) && node web/bench.mjs [build/web] [--rounds 5] [--cpu 4] [--no-frames]
//
// playwright-core comes from web/node_modules: `npm ci` in web/ installs it (bash
// scripts/check-web does that too).
import { spawnSync } from 'node:child_process';
import { existsSync, mkdirSync, mkdtempSync, readFileSync, readdirSync, rmSync, symlinkSync, statSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';
import { fileURLToPath } from 'node:url';
import { chromiumArgs, loadChromium, pct, phone, serve, takeFlag } from './support.mjs';

const chromium = await loadChromium('bench');

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..');
const argv = process.argv.slice(2);
const flag = (name, fallback) => takeFlag(argv, name, fallback);
const rounds = Number(flag('--rounds', 5));
const frameCpu = Number(flag('--cpu', 1));
const noFrames = argv.includes('--no-frames') ? (argv.splice(argv.indexOf('--no-frames'), 1), true) : false;
const site = path.resolve(argv[0] || path.join(root, 'build/web'));
const bareSite = path.join(root, 'build/web-bare');
const shots = process.env.SHOTS || path.join(root, 'build/web-shots');

const kb = (n) => `${(n / 1024).toFixed(0)} KB`;
const mmm = (xs, unit = ' ms', digits = 0) => {
  const s = [...xs].sort((a, b) => a - b);
  return `${s[0].toFixed(digits)} / ${pct(s, 50).toFixed(digits)} / ${s[s.length - 1].toFixed(digits)}${unit}`;
};

// --- sizes -------------------------------------------------------------------------------------
const sized = (f) => {
  const data = readFileSync(path.join(site, f));
  const beside = (ext, make) => (existsSync(path.join(site, f + ext)) ? statSync(path.join(site, f + ext)).size : make(data).length);
  const png = f.endsWith('.png');
  return {
    raw: data.length,
    gz: png ? data.length : beside('.gz', (d) => zlib.gzipSync(d, { level: 9 })),
    br: png ? data.length : beside('.br', (d) => zlib.brotliCompressSync(d)),
  };
};
let raw = 0, gz = 0, br = 0;
console.log('the build, each file: raw, gzip, brotli');
for (const f of readdirSync(site).filter((f) => !/\.(gz|br)$/.test(f)).sort()) {
  const s = sized(f);
  raw += s.raw, gz += s.gz, br += s.br;
  console.log(`  ${f.padEnd(22)} ${kb(s.raw).padStart(8)} ${kb(s.gz).padStart(8)} ${kb(s.br).padStart(8)}`);
}
console.log(`  ${'all'.padEnd(22)} ${kb(raw).padStart(8)} ${kb(gz).padStart(8)} ${kb(br).padStart(8)}`);
// the content by what it is
try {
  const data = readFileSync(path.join(site, 'index.data'));
  const n = data.readUInt32LE(0);
  const groups = {};
  let at = 4 + n;
  for (const [file, size] of JSON.parse(data.subarray(4, 4 + n).toString())) {
    const key = file.split('/').slice(0, 3).join('/').replace(/\/[^/]*\.[^/]*$/, '') || file;
    const part = data.subarray(at, at + size);
    at += size;
    const g = (groups[key] ||= { files: 0, raw: 0, gz: 0 });
    g.files += 1, g.raw += size, g.gz += zlib.gzipSync(part, { level: 9 }).length;
  }
  console.log('index.data by origin (gzip of each file alone)');
  for (const [k, g] of Object.entries(groups).sort((a, b) => b[1].raw - a[1].raw))
    console.log(`  ${k.padEnd(22)} ${String(g.files).padStart(4)} files ${kb(g.raw).padStart(8)} ${kb(g.gz).padStart(8)} gzip`);
} catch (e) {
  console.log(`  (index.data not read: ${e.message})`);
}

// --- the bare page -----------------------------------------------------------------------------
if (!existsSync(path.join(bareSite, 'index.wasm'))) {
  const r = spawnSync('bash', [path.join(root, 'web/bare/build')], { stdio: 'inherit' });
  if (r.status !== 0) throw new Error('web/bare/build failed');
}

// One server for both pages, so they share the one link: /game/ and /bare/.
const both = mkdtempSync(path.join(os.tmpdir(), 'tamsovar-bench-'));
symlinkSync(site, path.join(both, 'game'));
symlinkSync(bareSite, path.join(both, 'bare'));
const log = path.join(both, 'requests.log');
const { child, url } = await serve(both, { log, shape: '150,9' });
const logged = () => (existsSync(log) ? readFileSync(log, 'utf8').split('\n').filter(Boolean).map((l) => l.split(' ')) : []);
const browser = await chromium.launch({ executablePath: process.env.CHROMIUM || '/usr/bin/chromium', headless: true,
                                        args: chromiumArgs });

// A page as the phone: the CPU slowed, the cache off.
async function phonePage(context, cpu = 4) {
  const page = await context.newPage();
  const cdp = await context.newCDPSession(page);
  await cdp.send('Emulation.setCPUThrottlingRate', { rate: cpu });
  await cdp.send('Network.enable');
  page.cache = (on) => cdp.send('Network.setCacheDisabled', { cacheDisabled: !on });
  await page.cache(false);
  return page;
}
const htmlArrived = (page) => page.evaluate(() => performance.getEntriesByType('navigation')[0].responseEnd);

try {
  const rows = { bare: [], first: [], ratio: [], second: [], bareJs: [], js: [], jsGap: [], bytes: [], fetchedTwice: [] };
  for (let r = 0; r < rounds; ++r) {
    // the bare page
    let context = await browser.newContext(phone);
    let page = await phonePage(context);
    await page.goto(url + 'bare/');
    await page.waitForFunction(() => window.bareFirstFrame, null, { timeout: 60000 });
    const bare = await page.evaluate(() => window.bareFirstFrame);
    const bareJs = (await page.evaluate(() => window.scriptStart)) - (await htmlArrived(page));
    await context.close();

    // the game, first visit then second
    context = await browser.newContext(phone);
    page = await phonePage(context);
    const before = logged().length;
    await page.goto(url + 'game/', { waitUntil: 'commit' });
    // polled often: the cache goes on well before the page keeps its copies (500 ms later)
    await page.waitForFunction(() => window.tamsovar && window.tamsovar.firstFrameMs() !== null, null,
                               { timeout: 60000, polling: 10 });
    await page.cache(true);
    const first = await page.evaluate(() => window.tamsovar.firstFrameMs());
    const js = (await page.evaluate(() => (window.tamsovar.scriptStartMs ? window.tamsovar.scriptStartMs() : NaN))) -
               (await htmlArrived(page));
    await page.evaluate(() => navigator.serviceWorker.ready);
    await page.waitForFunction(() => navigator.serviceWorker.controller !== null, null, { timeout: 30000 });
    const visit = logged().slice(before).filter((l) => l[2] === '200');
    const counts = {};
    for (const l of visit) counts[l[1]] = (counts[l[1]] || 0) + 1;
    await page.cache(false);
    await page.goto(url + 'game/');
    await page.waitForFunction(() => window.tamsovar && window.tamsovar.firstFrameMs() !== null, null, { timeout: 60000 });
    const second = await page.evaluate(() => window.tamsovar.firstFrameMs());
    await context.close();

    rows.bare.push(bare), rows.first.push(first), rows.ratio.push(first / bare), rows.second.push(second);
    rows.bareJs.push(bareJs), rows.js.push(js), rows.jsGap.push(js - bareJs);
    rows.bytes.push(visit.reduce((n, l) => n + Number(l[4]), 0) / 1024);
    const twice = Object.keys(counts).filter((k) => counts[k] > 1);
    rows.fetchedTwice.push(twice.length);
    console.log(`round ${r + 1}: bare ${bare.toFixed(0)} ms, game ${first.toFixed(0)} ms (${(first / bare).toFixed(2)}x), ` +
                `second visit ${second.toFixed(0)} ms, index.js starts ${js.toFixed(0)} ms after the HTML ` +
                `(bare ${bareJs.toFixed(0)}), ${kb(rows.bytes[r] * 1024)} over ${visit.length} downloads` +
                (twice.length ? `, fetched more than once: ${twice.map((k) => `${k} ${counts[k]}x`).join(', ')}` : ''));
  }
  console.log(`\n${rounds} rounds, min / median / max`);
  console.log(`  bare SDL2 page, navigation to its first frame      ${mmm(rows.bare)}`);
  console.log(`  the game's first visit, to the title's first frame ${mmm(rows.first)}`);
  console.log(`  first visit / bare page, each round                ${mmm(rows.ratio, 'x', 2)}`);
  console.log(`  second visit (service worker warm)                 ${mmm(rows.second)}`);
  console.log(`  start of index.js after the HTML: game             ${mmm(rows.js)}`);
  console.log(`                                    bare page        ${mmm(rows.bareJs)}`);
  console.log(`                                    game - bare      ${mmm(rows.jsGap)}`);
  console.log(`  downloaded in a first visit (as the browser took it) ${mmm(rows.bytes, ' KB')}`);
  console.log(`  files fetched more than once                       ${mmm(rows.fetchedTwice, '', 0)}`);

  {
    // the loading bar part way, for a look: the content held back until the shot is taken
    const context = await browser.newContext(phone);
    const page = await context.newPage();
    let release;
    const held = new Promise((ok) => { release = ok; });
    await page.route('**/index.data', async (route) => { await held; await route.continue(); });
    await page.goto(url + 'game/', { waitUntil: 'commit' });
    try {
      await page.waitForFunction(() => window.tamsovar && document.getElementById('status').textContent === 'Loading' &&
                                 parseFloat(document.querySelector('#bar div').style.width) > 40, null, { timeout: 30000 });
      mkdirSync(shots, { recursive: true });
      await page.screenshot({ path: path.join(shots, 'phone-loading.png') });
      const w = await page.evaluate(() => document.querySelector('#bar div').style.width);
      console.log(`\nthe loading bar at ${w} with the content held back: ${path.join(shots, 'phone-loading.png')}`);
    } catch (e) {
      console.log(`\nthe loading bar never stood part way with the content held back (${e.message.split('\n')[0]})`);
    }
    release();
    await context.close();
  }

  if (!noFrames) {
    // --- frame interval and the game's own time per step ---------------------------------------
    const context = await browser.newContext(phone);
    // the WebGL calls that wait for the GPU, counted
    await context.addInitScript(() => {
      window.glWaits = {};
      for (const name of ['checkFramebufferStatus', 'getError', 'getParameter', 'getShaderParameter',
                          'getProgramParameter', 'readPixels', 'finish']) {
        const real = WebGLRenderingContext.prototype[name];
        WebGLRenderingContext.prototype[name] = function (...args) {
          window.glWaits[name] = (window.glWaits[name] || 0) + 1;
          return real.apply(this, args);
        };
      }
    });
    const page = await phonePage(context, frameCpu);
    await page.goto(url + 'game/');
    await page.waitForFunction(() => window.tamsovar && window.tamsovar.firstFrameMs() !== null, null, { timeout: 60000 });
    const dump = async () => JSON.parse(await page.evaluate(() => window.tamsovar.dump()));
    const rect = await page.evaluate(() => document.getElementById('canvas').getBoundingClientRect().toJSON());
    const tap = (x, y) => page.touchscreen.tap(rect.x + (x * rect.width) / 480, rect.y + (y * rect.height) / 800);
    await tap(240, 400);
    for (let i = 0; i < 40 && (await dump()).room !== 'rm_maingame'; ++i) {
      await page.waitForTimeout(300);
      await tap(240, 400);
    }
    const measure = async (what, seconds) => {
      await page.evaluate(() => window.tamsovar.stepTimes());
      const waitsBefore = await page.evaluate(() => ({ ...window.glWaits }));
      const gaps = await page.evaluate((ms) => new Promise((done) => {
        const out = [];
        let last = null;
        const end = performance.now() + ms;
        const tick = (t) => {
          if (last !== null) out.push(t - last);
          last = t;
          if (t < end) requestAnimationFrame(tick);
          else done(out);
        };
        requestAnimationFrame(tick);
      }), seconds * 1000);
      const t = await page.evaluate(() => window.tamsovar.stepTimes());
      const waitsAfter = await page.evaluate(() => ({ ...window.glWaits }));
      const waits = Object.keys(waitsAfter).map((k) => `${k} ${((waitsAfter[k] - (waitsBefore[k] || 0)) / gaps.length).toFixed(2)}`)
        .filter((x) => !x.endsWith(' 0.00'));
      const d = await dump();
      const enemies = d.instances.filter((i) => (i.parents || []).includes('default_enemy')).length;
      const over = gaps.filter((g) => g > 20).length / gaps.length;
      console.log(`  ${what.padEnd(30)} frame interval p50 ${pct(gaps, 50).toFixed(1)} ms, p95 ${pct(gaps, 95).toFixed(1)} ms, ` +
                  `${(100 * over).toFixed(1)}% over 20 ms; the game's step p50 ${pct(t, 50).toFixed(2)} ms, ` +
                  `p95 ${pct(t, 95).toFixed(2)} ms (${gaps.length} frames, ${enemies} enemies at the end); ` +
                  `WebGL calls that wait for the GPU, a frame: ${waits.join(', ') || 'none'}`);
    };
    console.log(`\nframes at scale 3, CPU ${frameCpu}x (cache off)`);
    await page.waitForTimeout(3000);
    await measure('an ordinary battle (stage 1)', 10);
    await page.evaluate(() => window.tamsovar.benchWave('Dark Lair', 100, 331, 0));
    await page.waitForFunction(() => JSON.parse(window.tamsovar.dump()).instances.length > 1000, null, { timeout: 30000 });
    await measure('a wave of about 4,000 enemies', 10);
    await context.close();
  }
} finally {
  await browser.close();
  child.kill();
  rmSync(both, { recursive: true, force: true });
}
