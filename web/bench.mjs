// The browser build's speed and size, measured in Debian's Chromium, headless, on localhost:
// the compressed download, the time from navigation to the first drawn frame, and the game's
// own time per step (simulation and draw list, no GPU) in an ordinary battle and in a wave of
// about four thousand enemies. A report, not a test: it passes no judgement.
//
//   bash scripts/web && (cd web && npm ci) && node web/bench.mjs [build/web]
//
// playwright-core comes from web/node_modules: `npm ci` in web/ installs it (bash
// scripts/check-web does that too).
import { readFileSync, readdirSync } from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';
import { fileURLToPath } from 'node:url';
import { chromiumArgs, phone, serve } from './support.mjs';

const { chromium } = await import('playwright-core').catch(() => {
  console.error('bench: playwright-core is not installed: run `npm ci` in web/ first (bash scripts/check-web does it)');
  process.exit(2);
});

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..');
const site = path.resolve(process.argv[2] || path.join(root, 'build/web'));

const kb = (n) => `${(n / 1024).toFixed(0)} KB`;
const pct = (xs, p) => {
  const s = [...xs].sort((a, b) => a - b);
  return s[Math.min(s.length - 1, Math.floor((p / 100) * s.length))];
};

// --- download size -------------------------------------------------------------------------
let raw = 0, gz = 0, br = 0;
const rows = [];
for (const f of readdirSync(site).sort()) {
  const data = readFileSync(path.join(site, f));
  const g = zlib.gzipSync(data, { level: 9 }).length;
  const b = zlib.brotliCompressSync(data, { params: { [zlib.constants.BROTLI_PARAM_QUALITY]: 11 } }).length;
  raw += data.length, gz += g, br += b;
  rows.push(`  ${f.padEnd(22)} ${kb(data.length).padStart(8)} ${kb(g).padStart(8)} gzip ${kb(b).padStart(8)} brotli`);
}
console.log('download (the whole build folder)');
console.log(rows.join('\n'));
console.log(`  ${'all'.padEnd(22)} ${kb(raw).padStart(8)} ${kb(gz).padStart(8)} gzip ${kb(br).padStart(8)} brotli   (goal: 1 MB)`);

// --- first frame -------------------------------------------------------------------------------
const { child, url } = await serve(site);
// The service worker would serve later runs from its cache: each run is a fresh profile.
const browser = await chromium.launch({ executablePath: process.env.CHROMIUM || '/usr/bin/chromium', headless: true,
                                        args: chromiumArgs });
try {
  const firsts = [], inits = [];
  for (let i = 0; i < 5; ++i) {
    const context = await browser.newContext(phone);
    const page = await context.newPage();
    await page.goto(url);
    await page.waitForFunction(() => window.tamsovar && window.tamsovar.firstFrameMs() !== null, null, { timeout: 60000 });
    firsts.push(await page.evaluate(() => window.tamsovar.firstFrameMs()));
    inits.push(await page.evaluate(() => window.tamsovar.runtimeReadyMs()));
    await context.close();
  }
  const med = (xs) => pct(xs, 50).toFixed(0);
  console.log(`\nnavigation to the first drawn frame: median ${med(firsts)} ms of 5 (${firsts.map((x) => x.toFixed(0)).join(', ')})` +
              '   (goal: 500 ms)');
  console.log(`  of which download, compile and runtime start: ${med(inits)} ms; the game's start (content, sound, first frame): ` +
              `${med(firsts.map((f, i) => f - inits[i]))} ms`);

  // --- the game's own time per step --------------------------------------------------------------
  const context = await browser.newContext(phone);
  const page = await context.newPage();
  await page.goto(url);
  await page.waitForFunction(() => window.tamsovar && window.tamsovar.firstFrameMs() !== null, null, { timeout: 60000 });
  const dump = async () => JSON.parse(await page.evaluate(() => window.tamsovar.dump()));
  const r = await page.evaluate(() => document.getElementById('canvas').getBoundingClientRect().toJSON());
  const tap = (x, y) => page.touchscreen.tap(r.x + (x * r.width) / 480, r.y + (y * r.height) / 800);
  await tap(240, 400);
  for (let i = 0; i < 30 && (await dump()).room !== 'rm_maingame'; ++i) {
    await page.waitForTimeout(300);
    await tap(240, 400);
  }
  const measure = async (what, seconds) => {
    await page.evaluate(() => window.tamsovar.stepTimes());
    await page.waitForTimeout(seconds * 1000);
    const t = await page.evaluate(() => window.tamsovar.stepTimes());
    const d = await dump();
    const enemies = d.instances.filter((i) => (i.parents || []).includes('default_enemy')).length;
    console.log(`  ${what.padEnd(34)} p50 ${pct(t, 50).toFixed(3)} ms  p95 ${pct(t, 95).toFixed(3)} ms  max ${pct(t, 100).toFixed(2)} ms` +
                `  (${t.length} frames drawn, ${enemies} enemies at the end)`);
  };
  console.log('\nthe game\'s own time per step (simulation and draw list, no GPU)');
  await page.waitForTimeout(3000);
  await measure('an ordinary battle (stage 1)', 10);
  await page.evaluate(() => window.tamsovar.benchWave('Dark Lair', 100, 331, 0));
  await page.waitForFunction(() => JSON.parse(window.tamsovar.dump()).instances.length > 1000, null, { timeout: 30000 });
  await measure('a wave of about 4,000 enemies', 10);
  await context.close();
} finally {
  await browser.close();
  child.kill();
}
