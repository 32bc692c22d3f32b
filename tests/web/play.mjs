// Plays the web build in Debian's headless Chromium and reads the screen back with the
// desktop build's screen-text helper (the game's own font), as the end-to-end tests do
// on the desktop. Prints the budgets' figures; fails on a broken behaviour.
//
//   node tests/web/play.mjs --site DIR --screen-text PATH [--artefacts DIR] [--chromium PATH]
import { spawn, execFileSync } from 'node:child_process';
import { mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { gzipSync } from 'node:zlib';
import { chromium } from 'playwright-core';
import { serve } from '../../web/serve.mjs';

const args = Object.fromEntries(
  process.argv.slice(2).reduce((pairs, a, i, all) => (a.startsWith('--') ? [...pairs, [a.slice(2), all[i + 1]]] : pairs), []));
const site = args.site;
const screenText = args['screen-text'];
const artefacts = args.artefacts || join(tmpdir(), 'quorix-web-artefacts');
const chromiumPath = args.chromium || '/usr/bin/chromium';
if (!site || !screenText) {
  console.error('usage: play.mjs --site DIR --screen-text PATH [--artefacts DIR] [--chromium PATH]');
  process.exit(2);
}
mkdirSync(artefacts, { recursive: true });

const TITLE = 'ZORVAK: MASTER RELEASE';
const BUDGET = { wasmGzipKB: 600, firstFrameMs: 1000, longestFrameMs: 50, playSeconds: 60 };
const sleep = (ms) => new Promise((ok) => setTimeout(ok, ms));
const log = (...a) => console.log('web:', ...a);
const failures = [];
function check(ok, what) {
  if (!ok) failures.push(what);
  log(ok ? 'ok  ' : 'FAIL', what);
  return ok;
}

// Headless Chromium with a fresh profile; the DevTools address is read off its stderr.
async function startChromium(profile) {
  const flags = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync', `--user-data-dir=${profile}`, '--remote-debugging-port=0',
    '--enable-unsafe-swiftshader', 'about:blank'];
  if (process.getuid && process.getuid() === 0) flags.unshift('--no-sandbox');  // its sandbox refuses root
  const proc = spawn(chromiumPath, flags, { stdio: ['ignore', 'ignore', 'pipe'] });
  let stderr = '';
  const endpoint = await new Promise((ok, fail) => {
    const timer = setTimeout(() => fail(new Error(`chromium gave no DevTools address in 30 s:\n${stderr}`)), 30000);
    proc.stderr.on('data', (d) => {
      stderr += d;
      const m = /DevTools listening on (ws:\S+)/.exec(stderr);
      if (m) { clearTimeout(timer); ok(m[1]); }
    });
    proc.once('exit', (code) => fail(new Error(`chromium exited (${code}):\n${stderr}`)));
  });
  return { proc, browser: await chromium.connectOverCDP(endpoint) };
}

// A page of its own context, its console and uncaught errors recorded.
async function openPage(browser, url, initScript) {
  const context = await browser.newContext({ viewport: { width: 1000, height: 960 }, deviceScaleFactor: 1 });
  if (initScript) await context.addInitScript(initScript);
  const page = await context.newPage();
  page.quorixConsole = [];
  page.on('console', (m) => page.quorixConsole.push(`${m.type()}: ${m.text()}`));
  page.on('pageerror', (e) => page.quorixConsole.push(`error: uncaught ${e.message}`));
  await page.goto(url, { waitUntil: 'load' });
  return page;
}

const frames = (page) => page.evaluate(() => Module.quorixFrames || null);
async function waitForFirstFrame(page) {
  for (let i = 0; i < 100; ++i) {
    const f = await frames(page);
    if (f && f.drawn > 0) return f;
    await sleep(100);
  }
  return null;
}

// The canvas as the player sees it, saved as an artefact (PNG), and as a PPM in a scratch
// folder for the screen-text helper.
const scratch = mkdtempSync(join(tmpdir(), 'quorix-web-shots-'));
let shotCount = 0;
async function shot(page, name) {
  const base = `${String(++shotCount).padStart(2, '0')}-${name}`;
  writeFileSync(join(artefacts, `${base}.png`), await page.locator('#canvas').screenshot());
  execFileSync('convert', [join(artefacts, `${base}.png`), join(scratch, `${base}.ppm`)]);
  return join(scratch, `${base}.ppm`);
}
const textAt = (ppm, x, y, n) => execFileSync(screenText, ['read', ppm, `${x},${y},${n}`]).toString().replace(/\s+$/, '');
// Stars drift through the text, so a line is read from fresh pictures until it shows
// (or, with gone, until it has left the screen).
async function waitForText(page, x, y, text, seconds, name, gone = false) {
  const deadline = Date.now() + seconds * 1000;
  for (;;) {
    const seen = textAt(await shot(page, name), x, y, text.length);
    if ((seen === text) !== gone) return true;
    if (Date.now() > deadline) { log(`  (at ${x},${y}: '${seen}'${gone ? ', still' : ', not'} '${text}')`); return false; }
    await sleep(500);
  }
}
const waitForTextGone = (page, x, y, text, seconds, name) => waitForText(page, x, y, text, seconds, name, true);
async function tap(page, key, ms = 250) {
  await page.keyboard.down(key);
  await sleep(ms);
  await page.keyboard.up(key);
  await sleep(200);
}
const consoleErrors = (page) => page.quorixConsole.filter((l) => l.startsWith('error'));

async function main() {
  const wasm = readFileSync(join(site, 'quorix.wasm'));
  const wasmGzipKB = gzipSync(wasm, { level: 9 }).length / 1024;
  log(`quorix.wasm: ${(wasm.length / 1024).toFixed(0)} KB, ${wasmGzipKB.toFixed(0)} KB gzipped (budget ${BUDGET.wasmGzipKB} KB)`);
  check(wasmGzipKB <= BUDGET.wasmGzipKB, `the module is at most ${BUDGET.wasmGzipKB} KB gzipped`);

  const server = await serve(site, 0);
  const url = `http://127.0.0.1:${server.address().port}/`;
  const profile = mkdtempSync(join(tmpdir(), 'quorix-chromium-'));
  const { proc, browser } = await startChromium(profile);
  try {
    await playAndReload(browser, url);
    await refusedStorage(browser, url);
  } finally {
    await browser.close().catch(() => {});
    proc.kill();
    server.close();
    await new Promise((done) => (proc.exitCode !== null ? done() : proc.once('exit', done)));
    // Chromium's helper processes can outlive the browser by a moment and still write
    // to the profile, so the first removal may find a folder refilled.
    rmSync(profile, { recursive: true, force: true, maxRetries: 10, retryDelay: 100 });
    rmSync(scratch, { recursive: true, force: true });
  }
  log(`screenshots in ${artefacts}`);
  if (failures.length) {
    console.error(`web: ${failures.length} check(s) failed:\n  ${failures.join('\n  ')}`);
    process.exit(1);
  }
}

async function playAndReload(browser, url) {
  const page = await openPage(browser, url);
  const first = await waitForFirstFrame(page);
  if (!check(first !== null, 'the page draws a first frame')) return;
  log(`first title frame ${first.firstDrawnAt.toFixed(0)} ms after the page started loading (budget ${BUDGET.firstFrameMs} ms):`,
    first.firstDrawnAt <= BUDGET.firstFrameMs ? 'within' : 'OVER');
  check(await waitForText(page, 240, 300, TITLE, 5, 'title'), 'the title is shown');
  await page.screenshot({ path: join(artefacts, 'page-title.png') });  // the whole page, as a player sees it

  // The loop is the browser's: its passes keep pace with the page's own frame callbacks.
  const pace = await page.evaluate(async () => {
    const before = Module.quorixFrames.passes;
    let callbacks = 0;
    await new Promise((done) => {
      const t0 = performance.now();
      (function tick() { ++callbacks; if (performance.now() - t0 < 2000) requestAnimationFrame(tick); else done(); })();
    });
    return { passes: Module.quorixFrames.passes - before, callbacks };
  });
  log(`in 2 s: ${pace.passes} passes of the game for ${pace.callbacks} frame callbacks of the page`);
  check(pace.callbacks > 30 && pace.passes >= 0.8 * pace.callbacks, 'frames keep coming at the browser\'s rate');

  // The options screen: O opens it, a row changes, O leaves it (the page keeps Escape).
  await tap(page, 'o');
  check(await waitForText(page, 170, 200, '--- OPTIONS ---', 5, 'options'), 'O on the title opens the options');
  for (let i = 0; i < 4; ++i) await tap(page, 'ArrowDown');
  await tap(page, 'ArrowRight');
  check(await waitForText(page, 420, 404, 'COLOUR-BLIND SAFE', 5, 'options-palette'), 'the palette row changes');
  await tap(page, 'ArrowRight');  // back to the standard colours for the rest of the run
  await tap(page, 'o');
  check(await waitForText(page, 240, 300, TITLE, 5, 'options-left'), 'O leaves the options for the title');

  // Keys without a click: nothing was clicked on this page. After the first key the sound
  // plays (headless Chromium lets it start before any gesture, so the hold is not seen here).
  await tap(page, 'Enter');
  check(await waitForTextGone(page, 240, 300, TITLE, 5, 'play'), 'Return starts a game');
  const sound = await page.evaluate(() => (Module.SDL3 && Module.SDL3.audioContext ? Module.SDL3.audioContext.state : 'none'));
  check(sound === 'running', `the sound plays after the first key (${sound})`);

  // A hidden tab pauses the game, and showing it again does not resume it.
  await page.evaluate(() => {
    for (const [k, v] of [['hidden', true], ['visibilityState', 'hidden']]) Object.defineProperty(document, k, { value: v, configurable: true });
    document.dispatchEvent(new Event('visibilitychange'));
  });
  await sleep(300);
  await page.evaluate(() => {
    for (const [k, v] of [['hidden', false], ['visibilityState', 'visible']]) Object.defineProperty(document, k, { value: v, configurable: true });
    document.dispatchEvent(new Event('visibilitychange'));
  });
  check(await waitForText(page, 326, 425, 'PAUSED', 3, 'hidden-paused'), 'a hidden tab pauses the game');
  await tap(page, 'KeyP');

  // A minute of wave play, timed without screenshots (reading the canvas back stalls the
  // page): fire for a few seconds to score, then leave the ship alone; each game over is
  // read off the screen, and the next game started from the title.
  const STATE = { Title: 0, Playing: 1, Armory: 2, BossFight: 3, GameOver: 4, HighScores: 5 };
  await page.evaluate(() => Object.assign(Module.quorixFrames, { playMs: 0, playFrames: 0, over34: 0, longestInPlay: 0, longestPass: 0, last: -1 }));
  const started = Date.now();
  await page.keyboard.down('Space');
  await sleep(6000);
  await page.keyboard.up('Space');
  let score = -1;
  let played;
  for (;;) {
    played = await frames(page);
    if (played.playMs >= BUDGET.playSeconds * 1000 || Date.now() - started > 240000) break;
    if (played.screen === STATE.GameOver) {
      if (score < 0) {
        check(await waitForText(page, 300, 380, 'GAME OVER', 3, 'gameover'), 'an idle game reaches GAME OVER');
        score = Number(textAt(await shot(page, 'gameover-score'), 805, 90, 6));
        log(`game over with ${score} points after ${((Date.now() - started) / 1000).toFixed(0)} s`);
      }
      await tap(page, 'KeyR');
      await tap(page, 'Enter');
    } else if (played.screen === STATE.Armory) {
      await tap(page, 'Space');
    }
    await sleep(1000);
  }
  log(`${played.playFrames} frames in ${(played.playMs / 1000).toFixed(0)} s of wave play, ${played.over34 || 0} of them over 34 ms;`,
    `the longest ${played.longestInPlay.toFixed(1)} ms (the game's own work in a pass at most ${played.longestPass.toFixed(1)} ms)`,
    `(budget ${BUDGET.longestFrameMs} ms):`, played.longestInPlay <= BUDGET.longestFrameMs ? 'within' : 'OVER');
  check(played.playMs >= BUDGET.playSeconds * 1000, `${BUDGET.playSeconds} s of wave play within 4 minutes`);
  if (!check(score > 0, 'a game over with points on the panel')) return;

  // The table is in IndexedDB: a reload (a later visit) lists the score.
  await sleep(1000);
  await page.reload({ waitUntil: 'load' });
  check((await waitForFirstFrame(page)) !== null, 'the reloaded page draws');
  await tap(page, 'KeyH');
  check(await waitForText(page, 290, 250, 'HIGH SCORES', 5, 'highscores'), 'H on the title shows the high scores');
  const best = String(score).padStart(6, '0');
  let rows = [];
  for (let tries = 0; tries < 6 && !rows.includes(best); ++tries) {
    const ppm = await shot(page, 'highscores-rows');
    rows = [0, 1, 2, 3, 4].map((i) => textAt(ppm, 300, 320 + 40 * i, 6));
    await sleep(500);
  }
  check(rows.includes(best), `a reload keeps the score ${best} on the high-score screen (${rows.join(' ')})`);

  // Escape does nothing in the page; F11 asks the browser for fullscreen.
  await tap(page, 'Escape');
  check(await waitForText(page, 290, 250, 'HIGH SCORES', 3, 'escape'), 'Escape leaves the game where it was');
  await tap(page, 'F11');
  const full = await page.evaluate(() => document.fullscreenElement ? document.fullscreenElement.id : null);
  check(full === 'stage', `F11 puts the page's stage in the browser's fullscreen (${full})`);

  for (const line of page.quorixConsole) log(`  console ${line}`);
  check(consoleErrors(page).length === 0, 'no console error in play');
  await page.context().close();
}

// A browser that refuses storage (as a private window may): the game plays on, silently.
// Also a gamepad, which SDL reads through the browser's Gamepad API: Start starts a game.
async function refusedStorage(browser, url) {
  const page = await openPage(browser, url, () => {
    IDBFactory.prototype.open = () => { throw new DOMException('storage refused', 'SecurityError'); };
    const buttons = Array.from({ length: 17 }, () => ({ pressed: false, touched: false, value: 0 }));
    const pad = { id: 'Quorix test pad (STANDARD GAMEPAD)', index: 0, connected: true, mapping: 'standard',
      axes: [0, 0, 0, 0], buttons, timestamp: 0 };
    navigator.getGamepads = () => [pad, null, null, null];
    window.quorixPad = {
      connect() { const e = new Event('gamepadconnected'); e.gamepad = pad; window.dispatchEvent(e); },
      set(button, down) { buttons[button] = { pressed: down, touched: down, value: down ? 1 : 0 }; pad.timestamp++; },
    };
  });
  check((await waitForFirstFrame(page)) !== null, 'with storage refused the page draws');
  check(await waitForText(page, 240, 300, TITLE, 5, 'refused-title'), 'with storage refused the title is shown');
  await page.evaluate(() => Module.quorixSaveStorage());  // a save's flush, refused
  await page.evaluate(() => window.quorixPad.connect());
  await sleep(500);
  await page.evaluate(() => window.quorixPad.set(9, true));  // Start
  await sleep(300);
  await page.evaluate(() => window.quorixPad.set(9, false));
  check(await waitForTextGone(page, 240, 300, TITLE, 5, 'gamepad-play'), 'a gamepad\'s Start starts a game');
  for (const line of page.quorixConsole) log(`  console ${line}`);
  check(consoleErrors(page).length === 0, 'no console error with storage refused');
  await page.context().close();
}

await main();
