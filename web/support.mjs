// What the browser tests and the benchmark share: the browser's flags, the two profiles and
// a server for the build on localhost.
import { spawn } from 'node:child_process';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));

export const chromiumArgs = ['--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
                             '--autoplay-policy=user-gesture-required'];
export const phone = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, hasTouch: true, isMobile: true };
export const desktop = { viewport: { width: 1280, height: 800 }, deviceScaleFactor: 1, hasTouch: false };

// Serves the build on a free port of localhost; resolves with its URL. log: a file that gets a
// line per request (web/serve.py); shape: 'MS,MBIT', a phone's network.
export function serve(folder, { log, shape } = {}) {
  const args = [path.join(here, 'serve.py'), folder, '0'];
  if (log) args.push('--log', log);
  if (shape) args.push('--shape', shape);
  return new Promise((resolve, reject) => {
    const child = spawn('python3', args, { stdio: ['ignore', 'pipe', 'inherit'] });
    child.stdout.once('data', (d) => resolve({ child, url: String(d).trim() }));
    child.once('exit', (code) => reject(new Error(`the server stopped (${code})`)));
  });
}

// playwright-core from web/node_modules, or a clear word on how to get it.
export async function loadChromium(tool) {
  const mod = await import('playwright-core').catch(() => null);
  if (!mod) {
    console.error(`${tool}: playwright-core is not installed: run \`npm ci\` in web/ first (bash scripts/check-web does it)`);
    process.exit(2);
  }
  return mod.chromium;
}

// The p-th percentile of a list of numbers (NaN for an empty one).
export function pct(xs, p) {
  if (!xs.length) return NaN;
  const s = [...xs].sort((a, b) => a - b);
  return s[Math.min(s.length - 1, Math.floor((p / 100) * s.length))];
}

// Takes `name value` out of argv and answers the value, or fallback when the flag is absent.
export function takeFlag(argv, name, fallback) {
  const i = argv.indexOf(name);
  if (i < 0) return fallback;
  const v = argv[i + 1];
  argv.splice(i, 2);
  return v;
}
