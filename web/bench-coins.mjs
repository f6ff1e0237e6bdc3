// The browser build's step time in a battle full of coins, with the feel layer and without it
// (?no-feel), at CPU 1x and slowed 4x (the phone profile: 390 x 844 at three device pixels to
// one, touch). Each measurement brings the benchmark page's wave of about 4,000 enemies
// (Dark Lair, many lure charges), lets it stand --warm seconds unmeasured and three measured
// (the standing wave's step time), then fells --kills N of its enemies before every step
// until the wave is gone: every kill pays gold, and the layer sends coins flying to the counter. Printed for each: the game's own
// time per step (p50 / p95, simulation and draw list; the felling itself is left out), the
// frame interval (p50 / p95), how many coins and gems flew (median and most at once) and how
// many enemies fell. A report, not a test: it passes no judgement.
//
//   bash scripts/web && (cd web && npm ci) && node web/bench-coins.mjs [build/web] [--rounds 3] [--kills 20] [--cpu 1,4] [--warm 5]
import { chromiumArgs, loadChromium, pct, phone, serve, takeFlag } from './support.mjs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const chromium = await loadChromium('bench-coins');

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..');
const argv = process.argv.slice(2);
const flag = (name, fallback) => takeFlag(argv, name, fallback);
const rounds = Number(flag('--rounds', 3));
const kills = Number(flag('--kills', 20));
const cpus = flag('--cpu', '1,4').split(',').map(Number);
const warm = Number(flag('--warm', 5));
const site = path.resolve(argv[0] || path.join(root, 'build/web'));


// A player past the story and the lessons, so no lesson stands over the battle.
const save = '[save1]\nstory_scene=1\ntutorial=7\n';
const savePath = '/libsdl/tamsovar/tamsovar/savegame.ini';

const { child, url } = await serve(site);
const browser = await chromium.launch({ executablePath: process.env.CHROMIUM || '/usr/bin/chromium', headless: true,
                                        args: chromiumArgs });

// The game's step times and the coins in flight after each tick since the last call.
const takeSteps = (page) => page.evaluate(() => {
  const M = window.Module, max = 100000, ptr = M._malloc(max * 8);
  const n = M._tamsovar_rewards_in_flight(ptr, max), flying = [];
  for (let i = 0; i < n; ++i) flying.push(M.HEAPF64[(ptr >> 3) + i]);
  M._free(ptr);
  return { flying, steps: window.tamsovar.stepTimes() };
});

// Frame gaps over a while, or until the storm has felled the whole wave.
const frames = (page, { ms, storm }) => page.evaluate(({ ms, storm }) => new Promise((done) => {
  const M = window.Module, gaps = [];
  const start = M._tamsovar_bench_fell(storm);
  let last = null, felled = start, still = 0;
  const end = performance.now() + ms;
  const tick = (t) => {
    if (last !== null) gaps.push(t - last);
    last = t;
    if (storm) {
      const now = M._tamsovar_bench_fell(storm);
      still = now === felled ? still + 1 : 0;
      felled = now;
    }
    if (t < end && still < 20) requestAnimationFrame(tick);
    else {
      M._tamsovar_bench_fell(0);
      done({ gaps, felled: felled - start });
    }
  };
  requestAnimationFrame(tick);
}), { ms, storm });

async function measure(feel, cpu) {
  const context = await browser.newContext(phone);
  await context.addInitScript(({ key, save }) => {
    window.tamsovarDev = { seed: 1, room: 'rm_menu_home' };
    localStorage.setItem(key, JSON.stringify({ t: Date.now(), d: save }));
  }, { key: 'tamsovar-file:' + savePath, save });
  const page = await context.newPage();
  const cdp = await context.newCDPSession(page);
  try {
    await page.goto(url + (feel ? '' : '?no-feel'));
    await page.waitForFunction(() => window.tamsovar && window.tamsovar.firstFrameMs() !== null, null, { timeout: 60000 });
    await cdp.send('Emulation.setCPUThrottlingRate', { rate: cpu });
    await page.evaluate(() => window.tamsovar.benchWave('Dark Lair', 100, 331, 0));
    await page.waitForFunction(() => JSON.parse(window.tamsovar.dump()).instances.length > 3000, null, { timeout: 60000 });
    const d = JSON.parse(await page.evaluate(() => window.tamsovar.dump()));
    const enemies = d.instances.filter((i) => (i.parents || []).includes('default_enemy')).length;
    // the wasm's hot code is compiled again, optimised, once it has run a while: measure after
    await page.waitForTimeout(warm * 1000);
    await takeSteps(page);
    const standingFrames = await frames(page, { ms: 3000, storm: 0 });
    const standing = await takeSteps(page);
    const stormFrames = await frames(page, { ms: 60000, storm: kills });
    const storm = await takeSteps(page);
    return { enemies, standing: { ...standing, ...standingFrames }, storm: { ...storm, ...stormFrames } };
  } finally {
    await context.close();
  }
}

const all = {};
try {
  for (let r = 0; r < rounds; ++r) {
    // the order turns each round, so neither side always meets the machine first
    const order = [true, false];
    if (r % 2) order.reverse();
    for (const cpu of cpus)
      for (const feel of order) {
        const m = await measure(feel, cpu);
        const key = `${feel ? 'feel on ' : 'feel off'}, CPU ${cpu}x`;
        const a = (all[key] ||= { standing: [], storm: [], gaps: [], standingGaps: [], flying: [], felled: 0, enemies: [] });
        a.standing.push(...m.standing.steps), a.standingGaps.push(...m.standing.gaps);
        a.storm.push(...m.storm.steps), a.gaps.push(...m.storm.gaps), a.flying.push(...m.storm.flying);
        a.felled += m.storm.felled, a.enemies.push(m.enemies);
        console.log(`round ${r + 1}, ${key}: ${m.enemies} enemies, standing step p50 ${pct(m.standing.steps, 50).toFixed(2)} ms; ` +
                    `storm of ${m.storm.felled} kills step p50 ${pct(m.storm.steps, 50).toFixed(2)} ms, ` +
                    `p95 ${pct(m.storm.steps, 95).toFixed(2)} ms over ${m.storm.steps.length} ticks, ` +
                    `coins in flight median ${pct(m.storm.flying, 50)}, most ${Math.max(0, ...m.storm.flying)}`);
      }
  }
  console.log(`\n${rounds} rounds, ${kills} kills before every step, the wave of ${Math.min(...Object.values(all).flatMap((a) => a.enemies))}` +
              `-${Math.max(...Object.values(all).flatMap((a) => a.enemies))} enemies; ms, p50 / p95 over every tick`);
  console.log(`  ${''.padEnd(20)} ${'standing: step'.padEnd(16)} ${'frame'.padEnd(14)} ${'storm: step'.padEnd(16)} ${'frame'.padEnd(14)} coins in flight (median / most)`);
  const two = (xs, d = 2) => `${pct(xs, 50).toFixed(d)} / ${pct(xs, 95).toFixed(d)}`;
  for (const [key, a] of Object.entries(all))
    console.log(`  ${key.padEnd(20)} ${two(a.standing).padEnd(16)} ${two(a.standingGaps, 1).padEnd(14)} ${two(a.storm).padEnd(16)} ` +
                `${two(a.gaps, 1).padEnd(14)} ${pct(a.flying, 50)} / ${Math.max(0, ...a.flying)} (${a.felled} kills)`);
} finally {
  await browser.close();
  child.kill();
}
