// Plays the web build in Debian's headless Chromium and reads the screen back with the
// desktop build's screen-text helper (the game's own font), as the end-to-end tests do
// on the desktop. Prints the budgets' figures; fails on a broken behaviour.
//
//   node tests/web/play.mjs --site DIR --screen-text PATH [--zip WEB_ZIP] [--artefacts DIR] [--chromium PATH]
import { spawn, execFileSync } from 'node:child_process';
import { existsSync, mkdirSync, mkdtempSync, readdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { createServer, get, request } from 'node:http';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { pathToFileURL } from 'node:url';
import { brotliDecompressSync, gunzipSync, gzipSync } from 'node:zlib';
import { chromium } from 'playwright-core';
import { serve } from '../../web/serve.mjs';

const args = Object.fromEntries(
  process.argv.slice(2).reduce((pairs, a, i, all) => (a.startsWith('--') ? [...pairs, [a.slice(2), all[i + 1]]] : pairs), []));
const site = args.site;
const screenText = args['screen-text'];
const webZip = args.zip;
const artefacts = args.artefacts || join(tmpdir(), 'quorix-web-artefacts');
const chromiumPath = args.chromium || '/usr/bin/chromium';
if (!site || !screenText) {
  console.error('usage: play.mjs --site DIR --screen-text PATH [--zip WEB_ZIP] [--artefacts DIR] [--chromium PATH]');
  process.exit(2);
}
mkdirSync(artefacts, { recursive: true });

const TITLE = 'ZORVAK: MASTER RELEASE';
const BUDGET = { wasmGzipKB: 600, firstFrameMs: 1000, longestFrameMs: 50, playSeconds: 60 };
const sleep = (ms) => new Promise((ok) => setTimeout(ok, ms));
// Every wait is for what it needs (a frame, a line on the screen, a file); this bounds
// each one against a hang only, so a busy machine slows the run but fails nothing.
const PATIENCE_S = Number(process.env.QUORIX_WEB_PATIENCE) || 240;
const PATIENCE_MS = PATIENCE_S * 1000;
// Polls probe until ok(result) holds, or the patience runs out; the last result either way.
async function poll(probe, ok, every = 100) {
  const deadline = Date.now() + PATIENCE_MS;
  for (;;) {
    const r = await probe();
    if (ok(r) || Date.now() > deadline) return r;
    await sleep(every);
  }
}
const log = (...a) => console.log('web:', ...a);
const failures = [];
function check(ok, what) {
  if (!ok) failures.push(what);
  log(ok ? 'ok  ' : 'FAIL', what);
  return ok;
}

// Headless Chromium with a fresh profile; the DevTools address is read off its stderr.
// It leads a process group of its own, which its helper processes (zygotes, renderers,
// the GPU and network services) join, so the teardown can wait for every one of them.
async function startChromium(profile) {
  const flags = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync', `--user-data-dir=${profile}`, '--remote-debugging-port=0',
    '--enable-unsafe-swiftshader', 'about:blank'];
  if (process.getuid && process.getuid() === 0) flags.unshift('--no-sandbox');  // its sandbox refuses root
  const proc = spawn(chromiumPath, flags, { stdio: ['ignore', 'ignore', 'pipe'], detached: true });
  let stderr = '';
  const endpoint = await new Promise((ok, fail) => {
    const timer = setTimeout(() => fail(new Error(`chromium gave no DevTools address in ${PATIENCE_S} s:\n${stderr}`)), PATIENCE_MS);
    proc.stderr.on('data', (d) => {
      stderr += d;
      const m = /DevTools listening on (ws:\S+)/.exec(stderr);
      if (m) { clearTimeout(timer); ok(m[1]); }
    });
    proc.once('exit', (code) => fail(new Error(`chromium exited (${code}):\n${stderr}`)));
  });
  return { proc, browser: await chromium.connectOverCDP(endpoint) };
}

// The live processes of a process group; a zombie has let go of its files already.
function groupMembers(group) {
  const members = [];
  for (const name of readdirSync('/proc')) {
    if (!/^\d+$/.test(name)) continue;
    let stat;
    try { stat = readFileSync(`/proc/${name}/stat`, 'utf8'); } catch { continue; }  // gone meanwhile
    const [state, , pgrp] = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
    if (Number(pgrp) === group && state !== 'Z') members.push(Number(name));
  }
  return members;
}

// Closes the browser and returns once none of its processes is left to write to the
// profile: the browser's own close first, then its helpers' exits. A group still there
// after minutes is killed, as something in it hangs.
async function stopChromium(proc, browser) {
  await browser.close().catch(() => {});
  if (proc.exitCode === null && proc.signalCode === null) {
    proc.kill();
    await new Promise((done) => (proc.exitCode !== null || proc.signalCode !== null ? done() : proc.once('exit', done)));
  }
  const patience = Date.now() + 120000;
  while (groupMembers(proc.pid).length > 0) {
    if (Date.now() > patience) {
      log(`chromium's helpers ${groupMembers(proc.pid).join(' ')} still run after two minutes: killed`);
      try { process.kill(-proc.pid, 'SIGKILL'); } catch {}
    }
    await sleep(50);
  }
}

// The page's size for play: the picture takes all the stage can hold, and this stage (the
// page less its 24 px header) holds exactly 950 x 900, so screenshots come in the game's own
// pixels for the screen-text helper.
const PLAY_VIEWPORT = { width: 1000, height: 924 };

// A page of its own context, its console and uncaught errors recorded.
// With inProfile the page opens in the browser's own profile (whose pages can be
// installed) rather than a context of its own; close it with page.close().
async function openPage(browser, url, initScript, options = {}) {
  const { inProfile, ...contextOptions } = options;
  const context = inProfile ? browser.contexts()[0]
    : await browser.newContext({ viewport: PLAY_VIEWPORT, deviceScaleFactor: 1, ...contextOptions });
  if (initScript) await context.addInitScript(initScript);
  const page = await context.newPage();
  if (inProfile) await page.setViewportSize(PLAY_VIEWPORT);
  page.quorixConsole = [];
  page.on('console', (m) => page.quorixConsole.push(`${m.type()}: ${m.text()}`));
  page.on('pageerror', (e) => page.quorixConsole.push(`error: uncaught ${e.message}`));
  await page.goto(url, { waitUntil: 'load' });
  return page;
}

const frames = (page) => page.evaluate(() => Module.quorixFrames || null);
async function waitForFirstFrame(page) {
  const f = await poll(() => frames(page), (f) => f && f.drawn > 0);
  return f && f.drawn > 0 ? f : null;
}
// A promise of the page's that only the page can end, bounded against a hang.
function bounded(what, promise) {
  let timer;
  const hang = new Promise((ok, fail) => { timer = setTimeout(() => fail(new Error(`${what}: nothing in ${PATIENCE_S} s`)), PATIENCE_MS); });
  return Promise.race([promise, hang]).finally(() => clearTimeout(timer));
}
// Returns once the game has run n more passes: what a key or a button needs to be seen.
async function passes(page, n = 2) {
  const from = (await frames(page)).passes;
  await poll(() => frames(page), (f) => f.passes >= from + n, 20);
}

// The canvas as the player sees it, saved as an artefact (PNG), and as a PPM in a scratch
// folder for the screen-text helper.
const scratch = mkdtempSync(join(tmpdir(), 'quorix-web-shots-'));
let shotCount = 0;
async function shot(page, name) {
  const base = `${String(++shotCount).padStart(2, '0')}-${name}`;
  const box = await page.locator('#canvas').boundingBox();
  if (Math.round(box.width) !== 950 || Math.round(box.height) !== 900) {
    throw new Error(`the canvas shows at ${box.width} x ${box.height}, not 950 x 900: its text cannot be read`);
  }
  writeFileSync(join(artefacts, `${base}.png`), await page.locator('#canvas').screenshot());
  execFileSync('convert', [join(artefacts, `${base}.png`), join(scratch, `${base}.ppm`)]);
  return join(scratch, `${base}.ppm`);
}
const textAt = (ppm, x, y, n) => execFileSync(screenText, ['read', ppm, `${x},${y},${n}`]).toString().replace(/\s+$/, '');
// Stars drift through the text, so a line is read from fresh pictures until it shows
// (or, with gone, until it has left the screen).
async function waitForText(page, x, y, text, name, gone = false) {
  const deadline = Date.now() + PATIENCE_MS;
  for (;;) {
    const seen = textAt(await shot(page, name), x, y, text.length);
    if ((seen === text) !== gone) return true;
    if (Date.now() > deadline) { log(`  (at ${x},${y}: '${seen}'${gone ? ', still' : ', not'} '${text}')`); return false; }
    await sleep(500);
  }
}
const waitForTextGone = (page, x, y, text, name) => waitForText(page, x, y, text, name, true);
// A key held for ms and for at least two of the game's passes, however slow they come.
async function tap(page, key, ms = 250) {
  await page.keyboard.down(key);
  await Promise.all([sleep(ms), passes(page)]);
  await page.keyboard.up(key);
  await Promise.all([sleep(200), passes(page)]);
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
    await compressedServing(url, wasm);
    await playAndReload(browser, url);
    await refusedStorage(browser, url);
    await loadingOnASlowLine(browser, url);
    await unservedFromAFile(browser);
    if (check(Boolean(webZip), 'the portal zip is given (--zip)')) await portalZipThenOffline(browser, webZip);
    await touchPlay(browser, url);
    await pageScale(browser, url);
  } finally {
    server.close();
    // Chromium's helpers outlive the browser by a moment and still write to the profile.
    await stopChromium(proc, browser);
    rmSync(profile, { recursive: true, force: true });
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
  check(await waitForText(page, 240, 300, TITLE, 'title'), 'the title is shown');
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
  check(await waitForText(page, 170, 200, '--- OPTIONS ---', 'options'), 'O on the title opens the options');
  for (let i = 0; i < 4; ++i) await tap(page, 'ArrowDown');
  await tap(page, 'ArrowRight');
  check(await waitForText(page, 420, 404, 'COLOUR-BLIND SAFE', 'options-palette'), 'the palette row changes');
  await tap(page, 'ArrowRight');  // back to the standard colours for the rest of the run
  await tap(page, 'o');
  check(await waitForText(page, 240, 300, TITLE, 'options-left'), 'O leaves the options for the title');

  // Keys without a click: nothing was clicked on this page. After the first key the sound
  // plays (headless Chromium lets it start before any gesture, so the hold is not seen here).
  await tap(page, 'Enter');
  check(await waitForTextGone(page, 240, 300, TITLE, 'play'), 'Return starts a game');
  const sound = await page.evaluate(() => (Module.SDL3 && Module.SDL3.audioContext ? Module.SDL3.audioContext.state : 'none'));
  check(sound === 'running', `the sound plays after the first key (${sound})`);

  // A hidden tab pauses the game, and showing it again does not resume it.
  await page.evaluate(() => {
    for (const [k, v] of [['hidden', true], ['visibilityState', 'hidden']]) Object.defineProperty(document, k, { value: v, configurable: true });
    document.dispatchEvent(new Event('visibilitychange'));
  });
  await passes(page);
  await page.evaluate(() => {
    for (const [k, v] of [['hidden', false], ['visibilityState', 'visible']]) Object.defineProperty(document, k, { value: v, configurable: true });
    document.dispatchEvent(new Event('visibilitychange'));
  });
  check(await waitForText(page, 326, 425, 'PAUSED', 'hidden-paused'), 'a hidden tab pauses the game');
  await tap(page, 'KeyP');

  // A minute of wave play, timed without screenshots (reading the canvas back stalls the
  // page): fire for a few seconds to score, then leave the ship alone; each game over is
  // read off the screen, and the next game started from the title.
  const STATE = { Title: 0, Playing: 1, Armory: 2, BossFight: 3, GameOver: 4, HighScores: 5 };
  await page.evaluate(() => Object.assign(Module.quorixFrames, { playMs: 0, playFrames: 0, over34: 0, longestInPlay: 0, longestPass: 0, last: -1 }));
  // The figures are the budget's, printed; what is checked is that wave play goes on,
  // game after game, for the whole minute of play: a slow machine takes longer for it,
  // and only play that stops moving for the patience fails.
  const started = Date.now();
  await page.keyboard.down('Space');
  await poll(() => frames(page), (f) => f.playMs >= 6000);
  await page.keyboard.up('Space');
  let score = -1;
  let played;
  let moved = { at: Date.now(), playMs: 0 };
  for (;;) {
    played = await frames(page);
    if (played.playMs > moved.playMs) moved = { at: Date.now(), playMs: played.playMs };
    if (played.playMs >= BUDGET.playSeconds * 1000 || Date.now() - moved.at > PATIENCE_MS) break;
    if (played.screen === STATE.GameOver) {
      if (score < 0) {
        check(await waitForText(page, 300, 380, 'GAME OVER', 'gameover'), 'an idle game reaches GAME OVER');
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
  check(played.playMs >= BUDGET.playSeconds * 1000,
    `${BUDGET.playSeconds} s of wave play, across game overs (${((Date.now() - started) / 1000).toFixed(0)} s of the clock)`);
  if (!check(score > 0, 'a game over with points on the panel')) return;

  // The table is in IndexedDB: a reload (a later visit) lists the score, once the
  // write the game over asked for is through.
  check(!(await poll(() => page.evaluate(() => Module.quorixStorageBusy()), (busy) => !busy)),
    'the table\'s write to IndexedDB finishes');
  await page.reload({ waitUntil: 'load' });
  check((await waitForFirstFrame(page)) !== null, 'the reloaded page draws');
  await tap(page, 'KeyH');
  check(await waitForText(page, 290, 250, 'HIGH SCORES', 'highscores'), 'H on the title shows the high scores');
  const best = String(score).padStart(6, '0');
  const rows = await poll(async () => {
    const ppm = await shot(page, 'highscores-rows');
    return [0, 1, 2, 3, 4].map((i) => textAt(ppm, 300, 320 + 40 * i, 6));
  }, (r) => r.includes(best), 500);
  check(rows.includes(best), `a reload keeps the score ${best} on the high-score screen (${rows.join(' ')})`);

  // Escape does nothing in the page; F11 asks the browser for fullscreen.
  await tap(page, 'Escape');
  check(await waitForText(page, 290, 250, 'HIGH SCORES', 'escape'), 'Escape leaves the game where it was');
  await tap(page, 'F11');
  const full = await poll(() => page.evaluate(() => document.fullscreenElement ? document.fullscreenElement.id : null),
    (id) => id !== null);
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
  check(await waitForText(page, 240, 300, TITLE, 'refused-title'), 'with storage refused the title is shown');
  await page.evaluate(() => Module.quorixSaveStorage());  // a save's flush, refused
  await page.evaluate(() => window.quorixPad.connect());
  await Promise.all([sleep(500), passes(page)]);
  await page.evaluate(() => window.quorixPad.set(9, true));  // Start
  await Promise.all([sleep(300), passes(page)]);
  await page.evaluate(() => window.quorixPad.set(9, false));
  check(await waitForTextGone(page, 240, 300, TITLE, 'gamepad-play'), 'a gamepad\'s Start starts a game');
  for (const line of page.quorixConsole) log(`  console ${line}`);
  check(consoleErrors(page).length === 0, 'no console error with storage refused');
  await page.context().close();
}

// The module and its script go out precompressed as the request allows, and decode to
// the very bytes built; the page itself is never encoded.
async function compressedServing(url, wasm) {
  const fetchRaw = (path, acceptEncoding) => new Promise((ok, fail) => {
    get(url + path, { headers: acceptEncoding === null ? {} : { 'Accept-Encoding': acceptEncoding } }, (res) => {
      const parts = [];
      res.on('data', (d) => parts.push(d));
      res.on('end', () => ok({ encoding: res.headers['content-encoding'] || 'none', vary: res.headers.vary, body: Buffer.concat(parts) }));
    }).on('error', fail);
  });
  const decode = { br: brotliDecompressSync, gzip: gunzipSync, none: (b) => b };
  const hasBrotli = existsSync(join(site, 'quorix.wasm.br'));
  log(`quorix.wasm: ${wasm.length} bytes raw, ${readFileSync(join(site, 'quorix.wasm.gz')).length} gzip, ` +
    (hasBrotli ? `${readFileSync(join(site, 'quorix.wasm.br')).length} brotli` : 'no brotli (the tool is not installed)'));
  const cases = [
    ['gzip, deflate, br', hasBrotli ? 'br' : 'gzip'],
    ['gzip', 'gzip'],
    ['br;q=0, gzip', 'gzip'],
    ['gzip;q=0', 'none'],
    [null, 'none'],
  ];
  for (const [accept, expected] of cases) {
    const r = await fetchRaw('quorix.wasm', accept);
    check(r.encoding === expected && r.vary === 'Accept-Encoding' && decode[r.encoding](r.body).equals(wasm),
      `the module asked with ${accept === null ? 'no Accept-Encoding' : `Accept-Encoding '${accept}'`} comes ${expected} and decodes to the build (${r.encoding}, ${r.body.length} bytes)`);
  }
  const js = await fetchRaw('quorix.js', 'gzip');
  check(js.encoding === 'gzip' && gunzipSync(js.body).equals(readFileSync(join(site, 'quorix.js'))), 'the script comes gzip');
  const page = await fetchRaw('', 'gzip, br');
  check(page.encoding === 'none' && page.body.toString().includes('<canvas'), 'the page itself comes as it is');
}

// A slow line in front of the server on `port`: each answer's body is passed on a slice
// every tenth of a second, `bytesPerSecond` at most.
function slowLine(port, bytesPerSecond) {
  const slice = Math.max(1, Math.round(bytesPerSecond / 10));
  const line = createServer((req, res) => {
    const upstream = request({ host: '127.0.0.1', port, path: req.url, method: req.method, headers: req.headers }, (answer) => {
      res.writeHead(answer.statusCode, answer.headers);
      let pending = Buffer.alloc(0);
      let ended = false;
      answer.on('data', (d) => { pending = Buffer.concat([pending, d]); });
      answer.on('end', () => { ended = true; });
      const timer = setInterval(() => {
        if (pending.length) {
          res.write(pending.subarray(0, slice));
          pending = pending.subarray(slice);
        } else if (ended) {
          clearInterval(timer);
          res.end();
        }
      }, 100);
      res.on('close', () => clearInterval(timer));
    });
    upstream.on('error', () => res.destroy());
    req.pipe(upstream);
  });
  return new Promise((ok) => line.listen(0, '127.0.0.1', () => ok(line)));
}

// On a slow line the page shows the module's bytes as they come, then the title in
// their place. The line is far slower than the module needs a second for.
async function loadingOnASlowLine(browser, url) {
  const line = await slowLine(Number(new URL(url).port), 100 * 1024);
  const page = await openPage(browser, `http://127.0.0.1:${line.address().port}/`);
  const bar = () => page.evaluate(() => {
    const p = document.getElementById('progress');
    return { shown: !document.getElementById('loading').hidden, value: p.value, max: p.max,
      text: document.getElementById('loading-text').textContent };
  });
  let seen = null;
  const deadline = Date.now() + PATIENCE_MS;
  for (let b = await bar(); b.shown && Date.now() < deadline; b = await bar()) {
    if (b.value > 0 && b.value < b.max) { seen = b; break; }
    await sleep(20);
  }
  if (seen) await page.screenshot({ path: join(artefacts, 'page-loading.png') });
  check(seen !== null && /^\d+ KB of \d+ KB$/.test(seen.text),
    `a part-loaded module shows on the bar, in bytes received of the whole (${seen ? seen.text : 'never seen'})`);
  check(await waitForText(page, 240, 300, TITLE, 'slow-title'), 'the title follows the bar');
  check((await bar()).shown === false, 'the bar has given way to the title');
  check(consoleErrors(page).length === 0, 'no console error on a slow line');
  await page.context().close();
  line.closeAllConnections();
  line.close();
}

// Opened from a file, the page says in words that it must be served, and how.
async function unservedFromAFile(browser) {
  const page = await openPage(browser, pathToFileURL(resolve(site, 'index.html')).href);
  const words = await page.evaluate(() => document.getElementById('loading').innerText);
  await page.screenshot({ path: join(artefacts, 'page-from-file.png') });
  check(/must be served over HTTP/.test(words) && /python3 -m http\.server/.test(words) && /http:\/\/127\.0\.0\.1:8000\//.test(words),
    `opened from a file the page says it must be served and how ('${words.replace(/\s+/g, ' ').slice(0, 80)}...')`);
  await page.context().close();
}

// The portal's zip unpacked into a folder of a server plays from there; once seen, it
// plays again with the server gone (the service worker's copy).
async function portalZipThenOffline(browser, zip) {
  const root = mkdtempSync(join(tmpdir(), 'quorix-portal-'));
  const folder = join(root, 'games', 'quorix', 'v1');
  mkdirSync(folder, { recursive: true });
  execFileSync('unzip', ['-q', zip, '-d', folder]);
  log(`${zip}: ${readFileSync(zip).length} bytes`);
  const server = await serve(root, 0);
  const url = `http://127.0.0.1:${server.address().port}/games/quorix/v1/`;
  try {
    check(existsSync(join(folder, 'index.html')), 'the zip holds index.html at its root');
    const page = await openPage(browser, url, null, { inProfile: true });  // installable there
    check(await waitForText(page, 240, 300, TITLE, 'portal-title'), 'the zip plays from a folder of the server');
    const kept = await bounded('the service worker\'s copy', page.evaluate(async () => {
      await navigator.serviceWorker.ready;
      while (!navigator.serviceWorker.controller) await new Promise((ok) => navigator.serviceWorker.addEventListener('controllerchange', ok, { once: true }));
      const names = await caches.keys();
      const cache = await caches.open(names.find((n) => n.startsWith('quorix@')));
      return (await cache.keys()).map((r) => new URL(r.url).pathname);
    }));
    check(kept.includes('/games/quorix/v1/quorix.wasm') && kept.includes('/games/quorix/v1/'),
      `the worker keeps the page and its module under the folder (${kept.join(' ')})`);
    const installable = await page.evaluate(async () => {
      const m = await (await fetch(document.querySelector('link[rel=manifest]').href)).json();
      return m.start_url === './' && m.icons.some((i) => i.sizes === '512x512') && m.display;
    });
    check(Boolean(installable), 'the manifest starts in its own folder and has the icons an install needs');
    const cdp = await page.context().newCDPSession(page);
    const { installabilityErrors } = await cdp.send('Page.getInstallabilityErrors');
    check(installabilityErrors.length === 0,
      `Chromium finds the page installable (${installabilityErrors.map((e) => e.errorId).join(' ') || 'no errors'})`);

    server.closeAllConnections();
    await new Promise((done) => server.close(done));
    await page.reload({ waitUntil: 'load' });
    check(await waitForText(page, 240, 300, TITLE, 'offline-title'), 'a reload with the server gone plays from the kept copy');
    await tap(page, 'Enter');
    check(await waitForTextGone(page, 240, 300, TITLE, 'offline-play'), 'offline, Return starts a game');
    for (const line of page.quorixConsole) log(`  console ${line}`);
    check(consoleErrors(page).length === 0, 'no console error from the portal\'s folder or offline');
    await page.close();
  } finally {
    server.closeAllConnections();
    server.close();
    rmSync(root, { recursive: true, force: true });
  }
}

// The ship's middle in a picture: the mean column of its body's colour on its rows.
function shipMiddle(ppmPath) {
  const data = readFileSync(ppmPath);
  const header = /^P6\s+(\d+)\s+(\d+)\s+(\d+)\s/.exec(data.toString('latin1', 0, 32));
  const width = Number(header[1]);
  const start = header[0].length;
  let sum = 0, n = 0;
  for (let y = 788; y < 808; ++y) {
    for (let x = 0; x < 700; ++x) {
      const i = start + (y * width + x) * 3;
      if (data[i] === 0 && data[i + 1] === 220 && data[i + 2] === 255) { sum += x; ++n; }
    }
  }
  return n ? sum / n : null;
}

// With Chromium's touch emulation: the buttons wait for the first touch; a tap on the
// title starts a game; a finger held on the field steers the ship toward it and fires;
// the buttons bomb and pause. The page is wide enough for the buttons beside the picture.
async function touchPlay(browser, url) {
  const page = await openPage(browser, url, null, { hasTouch: true, viewport: { width: 1200, height: PLAY_VIEWPORT.height } });
  check((await waitForFirstFrame(page)) !== null, 'the touch page draws');
  check(await waitForText(page, 240, 300, TITLE, 'touch-title'), 'the touch page shows the title');
  check(!(await page.locator('#touch').isVisible()), 'no touch buttons before the first touch');
  let canvas = await page.locator('#canvas').boundingBox();
  const untouched = canvas;
  const at = (x, y) => ({ x: canvas.x + x * canvas.width / 950, y: canvas.y + y * canvas.height / 900 });
  await page.touchscreen.tap(at(470, 600).x, at(470, 600).y);
  canvas = await page.locator('#canvas').boundingBox();  // it moved over for the buttons
  check(await waitForTextGone(page, 240, 300, TITLE, 'touch-play'), 'a tap on the title starts a game');
  check(await page.locator('#touch').isVisible(), 'the touch buttons appear after the first touch');
  const placed = await page.evaluate(() => {
    const c = document.getElementById('canvas').getBoundingClientRect();
    const inside = (b) => b.left < c.right && b.right > c.left && b.top < c.bottom && b.bottom > c.top;
    return [...document.querySelectorAll('#touch button')].map((b) => !inside(b.getBoundingClientRect()) && b.offsetWidth > 0);
  });
  check(placed.length === 8 && placed.every(Boolean) && canvas.width === untouched.width && Math.round(canvas.width) === 950,
    `the buttons sit outside the picture, which keeps its size (${placed.join(' ')}, ${untouched.width} then ${canvas.width} px wide)`);

  // One finger, down and moved through Chromium's touch input; the ship follows it.
  const cdp = await page.context().newCDPSession(page);
  const finger = (type, x, y) => cdp.send('Input.dispatchTouchEvent',
    { type, touchPoints: type === 'touchEnd' ? [] : [{ x: at(x, y).x, y: at(x, y).y, id: 1 }] });
  const shipReaches = async (name, ok) => {
    const middle = await poll(async () => shipMiddle(await shot(page, name)), (m) => m !== null && ok(m), 250);
    return middle !== null && ok(middle) ? middle : null;
  };
  const start = shipMiddle(await shot(page, 'touch-start'));
  await finger('touchStart', 80, 500);
  const left = await shipReaches('touch-left', (m) => Math.abs(m - 80) <= 16);
  check(left !== null, `a finger held on the left of the field brings the ship under it (from ${start} to ${left})`);
  await finger('touchMove', 600, 500);
  const right = await shipReaches('touch-right', (m) => Math.abs(m - 600) <= 16);
  check(right !== null, `the finger moved right takes the ship with it (to ${right})`);
  await finger('touchMove', 350, 500);
  const score = await poll(async () => Number(textAt(await shot(page, 'touch-fire'), 805, 90, 6)), (n) => n > 0, 250);
  check(score > 0, `the held finger fires: the score rises (${score})`);
  await page.screenshot({ path: join(artefacts, 'page-touch-play.png') });
  await finger('touchEnd');

  // The buttons: bomb spends a bomb, pause pauses and resumes.
  const bombs = () => textAt(shotSync.last, 725, 230, 11);
  const shotSync = { last: await shot(page, 'touch-bombs') };
  const before = bombs();
  const press = async (label) => {
    const b = await page.locator('#touch button', { hasText: label }).boundingBox();
    await page.touchscreen.tap(b.x + b.width / 2, b.y + b.height / 2);
  };
  await press('BOMB');
  const after = await poll(async () => { shotSync.last = await shot(page, 'touch-bombed'); return bombs(); },
    (seen) => seen !== before);
  check(before === 'BOMBS:    2' && after === 'BOMBS:    1', `the bomb button spends one bomb ('${before}' to '${after}')`);
  await press('PAUSE');
  check(await waitForText(page, 326, 425, 'PAUSED', 'touch-paused'), 'the pause button pauses');
  await page.screenshot({ path: join(artefacts, 'page-touch-paused.png') });
  await press('PAUSE');
  check(await waitForTextGone(page, 326, 425, 'PAUSED', 'touch-resumed'), 'the pause button resumes');
  for (const line of page.quorixConsole) log(`  console ${line}`);
  check(consoleErrors(page).length === 0, 'no console error in touch play');
  await page.context().close();
}

// How large the page shows the picture, counted in device pixels, on pages of other sizes
// and densities; and the Scaling option, changed on the options screen, followed there.
async function pageScale(browser, url) {
  const measure = (page) => page.evaluate(() => {
    const c = document.getElementById('canvas');
    const r = c.getBoundingClientRect();
    const ratio = window.devicePixelRatio;
    return { cssW: r.width, cssH: r.height, devW: r.width * ratio, devH: r.height * ratio, ratio,
      stageH: document.getElementById('stage').clientHeight, rendering: getComputedStyle(c).imageRendering };
  });
  const says = (m) => `${m.cssW.toFixed(1)} x ${m.cssH.toFixed(1)} CSS px, ${m.devW.toFixed(0)} x ${m.devH.toFixed(0)} device px, ${m.rendering}`;
  const near = (a, b) => Math.abs(a - b) <= 1;
  const whole = (m) => { const k = Math.round(m.devW / 950); return k >= 1 && near(m.devW, 950 * k) && near(m.devH, 900 * k); };
  // [viewport, device-pixel ratio, the side the stage limits, its size there in CSS px, crisp]
  const cases = [
    [{ width: 1440, height: 900 }, 2, 'height', 900 - 24, false],  // a laptop: the height, less the header
    [{ width: 820, height: 1180 }, 2, 'width', 820, false],        // a tablet upright: the whole width
    [{ width: 1000, height: 924 }, 1, 'height', 900, true],         // exactly 1x
    [{ width: 1900, height: 1824 }, 1, 'height', 1800, true],       // exactly 2x
    [{ width: 1200, height: 600 }, 1, 'height', 600 - 24, false],   // below 1x, smoothed
  ];
  for (const [viewport, ratio, side, size, crisp] of cases) {
    const page = await openPage(browser, url, null, { viewport, deviceScaleFactor: ratio });
    check((await waitForFirstFrame(page)) !== null, `the ${viewport.width} x ${viewport.height} page at ratio ${ratio} draws`);
    const m = await measure(page);
    const shown = side === 'height' ? m.cssH : m.cssW;
    check(near(shown, size) && near(m.cssW * 900 / m.cssH, 950) && (m.rendering === 'pixelated') === crisp,
      `on a ${viewport.width} x ${viewport.height} page at ratio ${ratio} the picture takes the ${side} it can, ` +
      `${crisp ? 'crisp' : 'smoothed'} (${size} CSS px wanted: ${says(m)})`);
    await page.context().close();
  }

  // Whole multiples: on the laptop's page (1.95x of room) that is 1x in device pixels,
  // crisp; back at any size it is the whole height again. The Scaling row is the sixth.
  const page = await openPage(browser, url, null, { viewport: { width: 1440, height: 900 }, deviceScaleFactor: 2 });
  if (!check((await waitForFirstFrame(page)) !== null, 'the 1440 x 900 page at ratio 2 draws')) return;
  const before = await measure(page);
  await page.screenshot({ path: join(artefacts, 'page-any-size.png') });
  await tap(page, 'o');
  for (let i = 0; i < 5; ++i) await tap(page, 'ArrowDown');
  await tap(page, 'Enter');
  const crisp = await poll(() => measure(page), (m) => m.cssH !== before.cssH);
  await page.screenshot({ path: join(artefacts, 'page-whole-multiples.png') });
  check(whole(crisp) && near(crisp.devH, 900) && crisp.rendering === 'pixelated',
    `with whole multiples chosen the picture is the largest whole multiple of 950 x 900 device px that fits, crisp (${says(crisp)})`);
  // The choice is kept: a later visit starts at whole multiples, as the game tells the page at start.
  await poll(() => page.evaluate(() => Module.quorixStorageBusy()), (busy) => !busy);
  await page.reload({ waitUntil: 'load' });
  check((await waitForFirstFrame(page)) !== null, 'the reloaded 1440 x 900 page draws');
  const kept = await measure(page);
  check(whole(kept) && near(kept.devH, 900) && kept.rendering === 'pixelated',
    `a reload keeps whole multiples from the first frame (${says(kept)})`);
  await tap(page, 'o');
  for (let i = 0; i < 5; ++i) await tap(page, 'ArrowDown');
  await tap(page, 'Enter');
  const smooth = await poll(() => measure(page), (m) => m.cssH !== kept.cssH);
  check(near(smooth.cssH, 900 - 24) && smooth.rendering !== 'pixelated',
    `back at any size it takes the height again, smoothed (${says(smooth)})`);
  check(consoleErrors(page).length === 0, 'no console error while the scaling changes');
  await page.context().close();
}

await main();
