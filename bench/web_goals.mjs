// The browser build's speed and size, in Debian's headless Chromium on this machine: each load
// in a fresh profile from a local server, the median of several loads.
//   node bench/web_goals.mjs [--loads N] [--site build/web]      (bench/web_goals.sh runs it)
// Per load: what the first visit transfers (gzip, as the server sent it) and whether a file was
// fetched twice; when the first frame is on screen after navigation; for a scene switch (the
// menu to a four-player battle, and back with the browser's back) the wait from the frame that
// switched to the new scene's first frame on screen, and the slowest frame callback meanwhile;
// a four-player battle's frame callbacks (four fingers held and let go in turn, ten seconds) and
// the wasm heap after it.
import { resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { serve } from '../web/serve.mjs';
import { launch, DEVICES } from '../tests/web/browser.mjs';

const here = fileURLToPath(new URL('.', import.meta.url));
const args = process.argv.slice(2);
const option = (name, fallback) => {
  const at = args.indexOf(name);
  return at >= 0 ? args[at + 1] : fallback;
};
const loads = Number(option('--loads', 5));
const site = resolve(option('--site', resolve(here, '../build/web')));
const pause = (ms) => new Promise((done) => setTimeout(done, ms));

async function touch(cdp, points) {
  await cdp.send('Input.dispatchTouchEvent', {
    type: points.length ? 'touchStart' : 'touchEnd',
    touchPoints: points.map((p, i) => ({ x: p.x, y: p.y, id: i + 1 })),
  });
}

async function centre(page, name) {
  const box = await page.waitForFunction((n) => SpinBrawl.where(n), { timeout: 10000 }, name);
  const r = await box.jsonValue();
  return { x: r.x + r.width / 2, y: r.y + r.height / 2 };
}

async function tap(page, cdp, name) {
  await touch(cdp, [await centre(page, name)]);
  await pause(60);
  await touch(cdp, []);
}

const frameTimes = (page) =>
  page.evaluate(() => JSON.parse(Module.ccall('spinbrawl_frame_times', 'string', [], [])));

async function oneLoad() {
  const server = await serve({ root: site });
  const { browser, close } = await launch();
  try {
    const page = await browser.newPage();
    await page.emulate({ viewport: DEVICES['phone-landscape'], userAgent: await browser.userAgent() });
    await page.goto(server.url);
    await page.waitForFunction(() => performance.getEntriesByName('spinbrawl-first-frame').length,
      { timeout: 30000 });
    const firstFrame = await page.evaluate(
      () => performance.getEntriesByName('spinbrawl-first-frame')[0].startTime);
    // The worker copies the files for offline play once the game is up.
    await page.waitForFunction(() => navigator.serviceWorker.controller, { timeout: 30000 });
    await pause(500);
    const fetched = server.requests.map((r) => r.path);
    const twice = fetched.filter((path, i) => fetched.indexOf(path) !== i);
    const transferred = server.requests.reduce((sum, r) => sum + r.bytes, 0);

    const cdp = await page.createCDPSession();
    await frameTimes(page);
    await tap(page, cdp, 'PlayerChoice');
    await tap(page, cdp, 'ButtonFour');
    await tap(page, cdp, 'FourPlayer');
    await page.waitForFunction(() => SpinBrawl.shown === 1, { timeout: 30000 });
    await pause(500);
    const toBattle = await frameTimes(page);
    const seats = [];
    for (const name of ['ThorButton', 'CaptainButton', 'HulkButton', 'IronButton'])
      seats.push(await centre(page, name));
    for (let i = 0; i < 10; ++i) {
      await touch(cdp, seats);
      await pause(600);
      await touch(cdp, []);
      await pause(400);
    }
    const battle = await frameTimes(page);
    await page.goBack();
    await page.waitForFunction(() => SpinBrawl.shown === 0, { timeout: 30000 });
    await pause(500);
    const toMenu = await frameTimes(page);
    return { transferred, twice, firstFrame, toBattle, toMenu, battle };
  } finally {
    await close();
    await server.close();
  }
}

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const runs = [];
for (let i = 0; i < loads; ++i) {
  const run = await oneLoad();
  runs.push(run);
  console.log(`load ${i + 1}: ${(run.transferred / 1e6).toFixed(3)} MB, first frame ${run.firstFrame.toFixed(0)} ms, ` +
    `to the battle ${run.toBattle.switchWait.toFixed(0)} ms (slowest frame ${run.toBattle.switch.toFixed(0)}), ` +
    `to the menu ${run.toMenu.switchWait.toFixed(0)} ms (${run.toMenu.switch.toFixed(0)}), ` +
    `battle p50 ${run.battle.p50} p99 ${run.battle.p99} ` +
    `max ${run.battle.max} ms over ${run.battle.frames} frames, heap ${(run.battle.heap / 1048576).toFixed(1)} MiB` +
    (run.twice.length ? `, fetched twice: ${run.twice.join(' ')}` : ''));
}
const rows = [
  ['first load transferred, MB (gzip)', '<= 1.5', median(runs.map((r) => r.transferred / 1e6)).toFixed(3)],
  ['files fetched twice', '0', String(Math.max(...runs.map((r) => r.twice.length)))],
  ['first frame after navigation, ms', '<= 600', median(runs.map((r) => r.firstFrame)).toFixed(0)],
  ['scene switch, until the new scene is on screen, ms', '<= 100',
    median(runs.map((r) => Math.max(r.toBattle.switchWait, r.toMenu.switchWait))).toFixed(0)],
  ['  slowest frame callback of a switch, ms', '', 
    median(runs.map((r) => Math.max(r.toBattle.switch, r.toMenu.switch))).toFixed(0)],
  ['four-player battle, p99 of the frame callback, ms', '<= 8', median(runs.map((r) => r.battle.p99)).toFixed(2)],
  ['wasm heap after the battle, MiB', '<= 64', median(runs.map((r) => r.battle.heap / 1048576)).toFixed(1)],
];
console.log(`\nSpin Brawl in headless Chromium, median of ${loads} loads (${new Date().toISOString().slice(0, 10)})`);
for (const [goal, limit, value] of rows) console.log(`${goal.padEnd(52)} ${limit.padEnd(8)} ${value}`);
