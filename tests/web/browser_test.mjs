// The page in headless Chromium, played as on a phone or a tablet: touches where players put
// their fingers, the browser's back, a reload, offline play, and scripted runs that must give
// what the desktop game gives. Run by scripts/web_test.sh (which builds build/web first).
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { existsSync, mkdirSync, mkdtempSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { serve } from '../../web/serve.mjs';
import { launch, DEVICES } from './browser.mjs';

const root = resolve(fileURLToPath(new URL('.', import.meta.url)), '../..');
const site = join(root, 'build/web');
const shots = process.env.SCREENSHOTS;
if (shots) mkdirSync(shots, { recursive: true });
const pause = (ms) => new Promise((done) => setTimeout(done, ms));
const SEATS = ['ThorButton', 'CaptainButton', 'HulkButton', 'IronButton'];
const HEROES = ['Thor', 'Captain', 'Hulk', 'Iron'];

/// A fresh browser (nothing stored) and a page on the served site, emulating `device`; every
/// console error and uncaught exception of the page is kept in `errors`.
async function open(t, device, address = '') {
  const server = await serve({ root: site, mounts: { '/test-scripts/': scripts } });
  const { browser, close } = await launch();
  t.after(async () => {
    await close();
    await server.close();
  });
  const page = await browser.newPage();
  const errors = [];
  page.on('console', (message) => {
    if (message.type() === 'error') errors.push(message.text());
  });
  page.on('pageerror', (error) => errors.push(error.message));
  await page.emulate({ viewport: DEVICES[device], userAgent: await browser.userAgent() });
  await page.goto(server.url + address);
  await firstFrame(page);
  return { page, browser, server, errors, cdp: await page.createCDPSession() };
}

const firstFrame = (page) =>
  page.waitForFunction(() => performance.getEntriesByName('spinbrawl-first-frame').length,
    { timeout: 30000 });

/// Plays script commands in the page; the dumps it printed, parsed.
async function play(page, text, fast = true) {
  const { code, lines } = await page.evaluate((t, f) => SpinBrawl.play(t, { fast: f }), text, fast);
  assert.equal(code, 0, `the script failed: ${lines.join('\n')}`);
  return lines.filter((line) => line.startsWith('{')).map((line) => JSON.parse(line));
}
const dump = async (page) => (await play(page, 'dump\n'))[0];
/// What a dump shows, read while fingers and keys play: a script (a dump too) lets go of every
/// button they hold.
const watch = (page) => page.evaluate(() => SpinBrawl.state());
const bullets = (state, hero) => state.state.ButtonCrossScript[`Current${hero}Bullet`];
/// Waits until the game has played `seconds` past `state`: how much page time that takes depends
/// on the machine (a frame that waits for a picture plays none).
const playedPast = (page, state, seconds) =>
  page.waitForFunction((until) => SpinBrawl.state().time >= until,
    { timeout: 30000, polling: 50 }, state.time + seconds);
const object = (state, name) => state.objects.find((o) => o.name === name);

async function centre(page, name) {
  const box = await page.waitForFunction((n) => SpinBrawl.where(n), { timeout: 10000 }, name);
  const r = await box.jsonValue();
  return { x: r.x + r.width / 2, y: r.y + r.height / 2 };
}

/// Fingers down at `points` (all at once), or all lifted when there are none.
function fingers(cdp, points) {
  return cdp.send('Input.dispatchTouchEvent', {
    type: points.length ? 'touchStart' : 'touchEnd',
    touchPoints: points.map((p, i) => ({ x: p.x, y: p.y, id: i + 1 })),
  });
}

/// A finger on the button named `name`: down, a moment, up.
async function press(page, cdp, name) {
  await fingers(cdp, [await centre(page, name)]);
  await pause(50);
  await fingers(cdp, []);
}

/// A press, then two frames of the game, which acts on a tap in its next frame (a script played
/// first, a dump too, would find it not done yet).
async function tap(page, cdp, name) {
  await press(page, cdp, name);
  const { frame } = await watch(page);
  await page.waitForFunction((after) => SpinBrawl.state().frame >= after,
    { timeout: 30000, polling: 20 }, frame + 2);
}

async function screenshot(page, name) {
  if (shots) await page.screenshot({ path: join(shots, `${name}.png`) });
}

// Scripts the page may be pointed at (?script=), served beside it for these tests only.
const scripts = mkdtempSync(join(tmpdir(), 'spinbrawl-scripts-'));

test('a phone plays the menu to a four-player battle by touch and keeps mute and the look over a reload', async (t) => {
  const { page, cdp, errors } = await open(t, 'phone-landscape');
  // As a phone's browser keeps it until the first touch (headless Chromium does not).
  await page.evaluate(() => Module.SDL2.audioContext.suspend());
  await tap(page, cdp, 'MutePressed');
  await tap(page, cdp, 'ToggleUIMode');
  assert.equal(await page.evaluate(() => Module.SDL2.audioContext.state), 'running',
    'the first touch starts the sound');
  let state = await dump(page);
  assert.equal(state.prefs.Muted, 1);
  assert.equal(state.prefs.DarkMode, 1);
  assert.equal(object(state, 'Muted').active, true);
  await screenshot(page, 'web-menu-dark-844x390');

  await tap(page, cdp, 'PlayerChoice');
  await tap(page, cdp, 'ButtonFour');
  await tap(page, cdp, 'FourPlayer');
  await page.waitForFunction(() => SpinBrawl.shown === 1, { timeout: 30000 });
  state = await dump(page);
  assert.equal(state.prefs.HowManyPlayer, 4);
  for (const hero of HEROES) assert.equal(object(state, hero).active, true, `${hero} plays`);

  // Four fingers held at once: every hero walks; lifted together: every hero fires.
  const seats = [];
  for (const name of SEATS) seats.push(await centre(page, name));
  const before = await watch(page);
  await fingers(cdp, seats);
  await playedPast(page, before, 1.2);
  const held = await watch(page);
  await fingers(cdp, []);
  // A shot spends one of the meter's five, which refills in a second of game time; a hero hit in
  // the frame it fired (two that walked into each other fire point-blank) stays at four while it
  // is away. Watched for half a second of game time, a few frames at the least.
  const fired = new Set();
  const deadline = Date.now() + 30000;
  for (let after = held; fired.size < HEROES.length && after.time < held.time + 0.5 &&
    Date.now() < deadline;) {
    await pause(20);
    after = await watch(page);
    for (const hero of HEROES) if (bullets(after, hero) < 5) fired.add(hero);
  }
  for (const hero of HEROES) {
    const [a, b] = [object(before, hero), object(held, hero)];
    assert.ok(Math.hypot(b.x - a.x, b.y - a.y) > 0.5, `${hero} walked while its button was held`);
    assert.equal(bullets(held, hero), 5, `${hero} held its fire while its button was held`);
    assert.ok(fired.has(hero), `${hero} fired when it was let go`);
  }
  await screenshot(page, 'web-battle-held-844x390');

  // The clock runs out (scripted, in fast time): the result panel.
  state = (await play(page, 'wait 100\ndump\n'))[0];
  assert.equal(object(state, 'OverPanel').active, true, 'the result panel shows');

  // The browser's back (the back gesture) returns to the menu, as the back key does.
  await page.goBack();
  await page.waitForFunction(() => SpinBrawl.scene === 0, { timeout: 30000 });

  await page.reload();
  await firstFrame(page);
  state = await dump(page);
  assert.equal(state.prefs.Muted, 1, 'mute is kept over a reload');
  assert.equal(state.prefs.DarkMode, 1, 'the dark look is kept over a reload');
  assert.equal(object(state, 'Muted').active, true, 'the muted picture shows again');
  assert.deepEqual(errors, []);
});

test('every phone and tablet shape fills the screen at the device pixel ratio, upright and turned', async (t) => {
  const { page, errors } = await open(t, 'phone-landscape');
  const canvasFits = () => page.evaluate(() => {
    const canvas = document.getElementById('canvas');
    return [canvas.width, canvas.height, Math.round(innerWidth * devicePixelRatio),
      Math.round(innerHeight * devicePixelRatio)];
  });
  for (const [device, size] of [['phone-landscape', '844x390'], ['phone-upright', '390x844'], ['tablet', '1180x820']]) {
    await page.emulate({ viewport: DEVICES[device], userAgent: await page.browser().userAgent() });
    await pause(300);
    const [width, height, wantWidth, wantHeight] = await canvasFits();
    assert.ok(Math.abs(width - wantWidth) <= 3 && Math.abs(height - wantHeight) <= 3,
      `${device}: the canvas is ${width}x${height}, the screen ${wantWidth}x${wantHeight}`);
    const state = await dump(page);
    assert.equal(state.scene, 'MainMenu');
    await screenshot(page, `web-menu-${size}`);
    await play(page, 'pref HowManyPlayer 4\nload 1\nwait 2\n');
    await page.waitForFunction(() => SpinBrawl.shown === 1, { timeout: 30000 });
    await screenshot(page, `web-battle-four-${size}`);
    await play(page, 'load 0\nframes 2\n');
    await page.waitForFunction(() => SpinBrawl.shown === 0, { timeout: 30000 });
  }
  assert.deepEqual(errors, []);
});

/// How two dumps differ: every path whose values are not equal, numbers of the objects' places
/// only when they differ by more than float rounding in their last digits.
function differences(a, b, path = '', found = [], place = false) {
  if (typeof a === 'number' && typeof b === 'number') {
    const close = place && Math.abs(a - b) <= 1e-5 * Math.max(1, Math.abs(a), Math.abs(b));
    if (a !== b) found.push({ path, a, b, close });
  } else if (a && b && typeof a === 'object' && typeof b === 'object') {
    const keys = new Set([...Object.keys(a), ...Object.keys(b)]);
    for (const key of keys)
      differences(a[key], b[key], `${path}/${a?.name ?? key}`, found, place || ['x', 'y', 'angle'].includes(key));
  } else if (a !== b) {
    found.push({ path, a, b, close: false });
  }
  return found;
}

test('every mode plays in the page as it plays natively: the same dumps for the same seed', async (t) => {
  const volley = 'tap Jump\ntap Jump2\ntap Jump3\ntap Jump4\nwait 0.25';
  // Each mode as its menu button sets it (the keys of the one before deleted, as the result
  // panel's Main menu does), a few volleys and a walk, then a dump.
  const modes = [
    ['HowManyPlayer 4', 'HardCore 0'], ['HowManyPlayer 3', 'HardCore 1'], ['HowManyPlayer 1'],
    ['Thanos 41'], ['SmartThanos 31'], ['ObsLao 2'], ['ObsLao 1'],
  ];
  const keys = ['HowManyPlayer', 'ObsLao', 'HardCore', 'Thanos', 'SmartThanos', 'GalaxyPlayer'];
  const script = [
    ...modes.flatMap((prefs) => [
      ...keys.map((key) => `unpref ${key}`), ...prefs.map((pref) => `pref ${pref}`), 'load 1',
      volley, volley, volley, 'hold Jump', 'hold Jump3', 'wait 1.5', 'release Jump', 'release Jump3',
      'wait 4', 'dump',
    ]),
    'pref HowManyPlayer 4', 'load 2', 'hold Jump4', 'hold Jump', 'wait 6', 'dump',
    'pref GalaxyPlayer 4', 'load 3', 'wait 3', 'tap Jump2', 'wait 20', 'dump',
    'load 0', 'click PlayerChoice', 'click ButtonFour', 'dump', '',
  ].join('\n');
  writeFileSync(join(scripts, 'same.txt'), script);
  const { page, errors } = await open(t, 'tablet', '?seed=5&fast&script=test-scripts/same.txt');
  await page.waitForFunction(() => SpinBrawl.done !== undefined, { timeout: 120000 });
  assert.equal(await page.evaluate(() => SpinBrawl.done), 0);
  const inPage = (await page.evaluate(() => SpinBrawl.output.filter((line) => line.startsWith('{'))))
    .map((line) => JSON.parse(line));
  assert.equal(inPage.length, modes.length + 3);
  assert.deepEqual(errors, []);

  const native = ['build/test-release/spinbrawl', 'build/release/spinbrawl', 'build/test/spinbrawl']
    .map((p) => join(root, p)).find(existsSync);
  if (!native) {
    t.diagnostic('no native build to compare with (scripts/test.sh makes one)');
    return;
  }
  // The same screen as the page's canvas: the arenas' bounds follow its shape.
  const [width, height] = await page.evaluate(() => [canvas.width, canvas.height]);
  writeFileSync(join(scripts, 'same-native.txt'), `screen ${width} ${height}\n${script}`);
  const prefs = mkdtempSync(join(tmpdir(), 'spinbrawl-prefs-'));
  const natively = execFileSync(native,
    ['--headless', '--script', join(scripts, 'same-native.txt'), '--seed', '5', '--prefs-dir', prefs],
    { encoding: 'utf8', env: { ...process.env, SDL_VIDEODRIVER: 'dummy', SDL_AUDIODRIVER: 'dummy' } })
    .split('\n').filter((line) => line.startsWith('{')).map((line) => JSON.parse(line));
  const found = differences(inPage, natively);
  const far = found.filter((d) => !d.close);
  assert.deepEqual(far.slice(0, 10), [], `${far.length} values differ from the native run`);
  // The browser's maths library (musl's) and glibc's may round a last digit differently.
  t.diagnostic(`${found.length} values differ in their last digits: ` +
    found.slice(0, 5).map((d) => `${d.path} ${d.a} ${d.b}`).join(', '));
});

test('after the first visit the game plays offline', async (t) => {
  const { page, errors } = await open(t, 'phone-upright');
  await page.waitForFunction(() => navigator.serviceWorker.controller, { timeout: 30000 });
  await page.setOfflineMode(true);
  await page.reload();
  await firstFrame(page);
  assert.equal((await dump(page)).scene, 'MainMenu');
  assert.deepEqual(errors.filter((e) => !/net::ERR_INTERNET_DISCONNECTED/.test(e)), []);
});

test('the quiz opens in a tab of its own that has no handle on the game', async (t) => {
  const { page, browser, cdp, errors } = await open(t, 'phone-landscape');
  const opened = browser.waitForTarget(
    (target) => target.type() === 'page' && /^https?:/.test(target.url()) && target !== page.target(),
    { timeout: 10000 });
  // Not `tap`: once the quiz's tab is in front the game's page may get no frames to wait for.
  await press(page, cdp, 'Button_PlayQuereka');
  const quiz = await opened;
  const session = await browser.target().createCDPSession();
  const { targetInfos } = await session.send('Target.getTargets');
  const info = targetInfos.find((i) => i.type === 'page' && i.url === quiz.url());
  assert.equal(info.canAccessOpener, false, 'the quiz has no handle on the game');
  await page.bringToFront();
  assert.equal((await dump(page)).scene, 'MainMenu', 'the game is where it was on coming back');
  assert.deepEqual(errors, []);
});

test('keys play in a desktop browser', async (t) => {
  const { page, errors } = await open(t, 'tablet');
  await play(page, 'pref HowManyPlayer 4\nload 1\nwait 2\n');
  const start = await watch(page);
  const before = object(start, 'Thor');
  await page.keyboard.down('KeyQ');
  await playedPast(page, start, 1);
  const held = object(await watch(page), 'Thor');
  await page.keyboard.up('KeyQ');
  assert.ok(Math.hypot(held.x - before.x, held.y - before.y) > 0.5, 'Thor walked while Q was held');
  await page.keyboard.press('Escape');
  await page.waitForFunction(() => SpinBrawl.scene === 0, { timeout: 30000 });
  assert.deepEqual(errors, []);
});
