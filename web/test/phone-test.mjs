// The web build in a real browser: Debian's chromium, headless, as a phone (portrait, touch,
// pixel ratio 3). It loads the page from a local server, plays a play script (by default
// tools/play/first-stretch.txt) with the same commands the window plays, by touch, checks the
// story flags and the bag in the save store, reloads the page and checks that they are still
// there; then it breaks the kept store and checks that the game moves it aside and starts anew.
//   node web/test/phone-test.mjs [--site DIR] [--script FILE] [--shots DIR]
import fs from 'node:fs';
import path from 'node:path';
import {fileURLToPath} from 'node:url';
import puppeteer from 'puppeteer-core';
import {startServer} from '../serve.mjs';

const repo = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const opt = {site: 'build-web/site', script: 'tools/play/first-stretch.txt', shots: 'build-web/phone-shots'};
for (let i = 2; i + 1 < process.argv.length; i += 2) opt[process.argv[i].replace(/^--/, '')] = process.argv[i + 1];
const site = path.resolve(repo, opt.site), shots = path.resolve(repo, opt.shots);
fs.mkdirSync(shots, {recursive: true});

// What the first stretch leaves in the store: the flags of its steps (both keys are used up).
const kFlags = ['GetHintBook', 'ViewMoonMemo', 'ViewMoonBox', 'MoonBoxUnlockA', 'GetMoonKey', 'DoorMoonOpen', 'GetCloverKey', 'DoorCloverOpen'];

const phone = {width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true, isLandscape: false};
const kMobileAgent =
  'Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/156.0 Mobile Safari/537.36';

let failed = false;
function fail(why) {
  console.error('FAIL: ' + why);
  failed = true;
}
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// The same commands as platform/Script.cpp reads (comments after "#").
function parseScript(file) {
  const out = [];
  fs.readFileSync(file, 'utf8').split('\n').forEach((raw, i) => {
    const text = raw.replace(/(^|\s)#.*$/, '').trim();
    if (!text) return;
    const [word, ...args] = text.split(/\s+/);
    const rest = text.slice(word.length).trim();
    const c = {line: i + 1, word};
    if (word === 'wait') c.seconds = Number(args[0]);
    else if (word === 'waitfor') {
      c.seconds = Number(args[args.length - 1]);
      c.path = rest.slice(0, rest.lastIndexOf(' ')).trim();
    } else if (word === 'tap') c.path = rest;
    else if (word === 'tapxy') c.at = args.map(Number);
    else if (word === 'drag') c.drag = args.map(Number);
    else if (word === 'shot') c.file = rest;
    else if (word !== 'quit') throw new Error(`${file}:${c.line}: unknown command ${word}`);
    out.push(c);
  });
  return out;
}

class Game {
  constructor(page) {
    this.page = page;
  }
  time() {
    return this.page.evaluate(() => Module._nw_web_time());
  }
  locate(p) {
    return this.page.evaluate((p) => {
      const r = JSON.parse(Module.ccall('nw_web_locate', 'string', ['string'], [p]));
      const box = Module.canvas.getBoundingClientRect();
      return {...r, x: r.x + box.left, y: r.y + box.top};
    }, p);
  }
  saved(key) {
    return this.page.evaluate((k) => JSON.parse(Module.ccall('nw_web_saved', 'string', ['string'], [k])), key);
  }
  // Resolves after the page has drawn `n` more frames.
  frames(n = 1) {
    return this.page.evaluate((n) => new Promise((done) => {
      const step = () => (--n <= 0 ? done() : requestAnimationFrame(step));
      requestAnimationFrame(step);
    }), n);
  }
  async waitGame(seconds) {
    const until = (await this.time()) + seconds;
    while ((await this.time()) < until) await sleep(20);
  }
  // Waits until the object is ready and has stopped moving, as `waitfor` does in the window.
  async waitFor(p, seconds) {
    const until = (await this.time()) + seconds;
    let last = null;
    for (;;) {
      const r = await this.locate(p);
      if (r.ready && last && Math.abs(r.x - last.x) < 0.5 && Math.abs(r.y - last.y) < 0.5) return r;
      last = r.ready ? r : null;
      if ((await this.time()) > until) return null;
      await this.frames(1);
    }
  }
  // A finger's tap: down in one frame, up in the next.
  async tap(x, y) {
    const t = this.page.touchscreen;
    await t.touchStart(x, y);
    await this.frames(2);
    await t.touchEnd();
    await this.frames(2);
  }
  async drag([x1, y1, x2, y2, n], box) {
    const t = this.page.touchscreen;
    await t.touchStart(box.left + x1, box.top + y1);
    await this.frames(1);
    for (let i = 1; i <= n; ++i) {
      await t.touchMove(box.left + x1 + ((x2 - x1) * i) / n, box.top + y1 + ((y2 - y1) * i) / n);
      await this.frames(1);
    }
    await t.touchEnd();
    await this.frames(2);
  }
  canvasBox() {
    return this.page.evaluate(() => {
      const b = Module.canvas.getBoundingClientRect();
      return {left: b.left, top: b.top};
    });
  }
}

async function play(game, commands, file) {
  const trace = process.env.NW_WEB_TEST_TRACE === '1';
  for (const c of commands) {
    const where = `${path.basename(file)}:${c.line}`;
    if (trace) {
      const stats = await game.page.evaluate(() => Module.ccall('nw_web_render_stats', 'string', [], []));
      console.log(`${where} ${c.word} ${c.path || c.file || ''} (game ${(await game.time()).toFixed(1)} s, ${stats})`);
    }
    if (c.word === 'wait') await game.waitGame(c.seconds);
    else if (c.word === 'waitfor') {
      if (!(await game.waitFor(c.path, c.seconds))) return fail(`${where}: '${c.path}' was not ready within ${c.seconds} s`);
    } else if (c.word === 'tap') {
      const r = await game.locate(c.path);
      if (!r.ready) return fail(`${where}: no object ready on screen at '${c.path}'`);
      await game.tap(r.x, r.y);
    } else if (c.word === 'tapxy') {
      const box = await game.canvasBox();
      await game.tap(box.left + c.at[0], box.top + c.at[1]);
    } else if (c.word === 'drag') await game.drag(c.drag, await game.canvasBox());
    else if (c.word === 'shot') await game.page.screenshot({path: path.join(shots, c.file)});
    else if (c.word === 'quit') return;
  }
}

// Resolves once the game has drawn its first frame; the milliseconds from the start of loading.
async function loaded(page) {
  await page.waitForFunction(() => window.nwStartedAt !== undefined, {timeout: 120000});
  return page.evaluate(() => window.nwStartedAt);
}

// Resolves once every save is in persistent storage.
async function kept(page) {
  await page.waitForFunction(() => {
    Module.nwPersistSaves();
    return Module.nwKept === nwSaveFilesForTest();
  }, {timeout: 20000, polling: 100});
}

const server = await startServer(site, 0, '127.0.0.1');
const base = `http://127.0.0.1:${server.address().port}/`;
const browser = await puppeteer.launch({
  executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
  headless: true,
  args: ['--no-sandbox', '--enable-unsafe-swiftshader', '--use-angle=swiftshader'],
});
const started = Date.now();
try {
  const page = await browser.newPage();
  await page.setUserAgent(kMobileAgent);
  await page.emulate({viewport: phone, userAgent: kMobileAgent});
  const logs = [];
  page.on('console', (m) => logs.push(m.text()));
  page.on('pageerror', (e) => fail('page error: ' + e.message));
  let bytes = 0;
  const cdp = await page.createCDPSession();
  await cdp.send('Network.enable');
  cdp.on('Network.loadingFinished', (e) => (bytes += e.encodedDataLength));
  // The page's save folder listing, the same one the page's glue compares.
  await page.evaluateOnNewDocument(() => {
    window.nwSaveFilesForTest = () =>
      FS.readdir('/data/nookwell').filter((n) => n !== '.' && n !== '..')
        .map((n) => { const s = FS.stat('/data/nookwell/' + n); return n + ':' + s.size + ':' + s.mtime.getTime(); })
        .sort().join('|');
  });

  // The first load over a phone's network (10 Mbit/s down, 40 ms round trips), with a look at
  // the loading bar on the way.
  await cdp.send('Network.emulateNetworkConditions',
    {offline: false, latency: 40, downloadThroughput: 10e6 / 8, uploadThroughput: 2e6 / 8});
  await page.goto(base + '?seed=1', {waitUntil: 'domcontentloaded'});
  await sleep(700);
  await page.screenshot({path: path.join(shots, '00_loading.png')});
  const firstFrameMs = await loaded(page);
  console.log(`first frame after ${Math.round(firstFrameMs)} ms at 10 Mbit/s; ${(bytes / 1048576).toFixed(2)} MB downloaded`);
  await cdp.send('Network.emulateNetworkConditions', {offline: false, latency: 0, downloadThroughput: -1, uploadThroughput: -1});
  const size = await page.evaluate(() => [Module.canvas.width, Module.canvas.height, devicePixelRatio]);
  console.log(`canvas ${size[0]}x${size[1]} pixels at pixel ratio ${size[2]}`);
  if (size[0] !== phone.width * 3 || size[1] !== phone.height * 3) fail(`canvas is not drawn at the pixel ratio: ${size}`);

  const game = new Game(page);
  const script = path.resolve(repo, opt.script);
  await play(game, parseScript(script), script);
  const flags = (await game.saved('Data_Story_UnLock')) || {};
  const bag = (await game.saved('Data_Item_Bag')) || {};
  console.log('story flags: ' + Object.keys(flags).filter((k) => flags[k]).join(' '));
  console.log('bag: ' + JSON.stringify(bag));
  for (const f of kFlags) if (!flags[f]) fail(`story flag ${f} is not set after the script`);
  const soundErrors = logs.filter((l) => /sound: cannot/.test(l));
  if (soundErrors.length) fail('sound: ' + soundErrors.join('; '));
  const audio = () => page.evaluate(() => Module.SDL2 && Module.SDL2.audioContext && Module.SDL2.audioContext.state);
  if ((await audio()) !== 'running') fail(`the taps did not start the sound (${await audio()})`);

  // Another tab in front: the game stops, and its sound with it; back in front, both go on.
  const other = await browser.newPage();
  await other.bringToFront();
  await sleep(500);
  const hiddenAt = await game.time();
  await sleep(2000);
  const hidden = {time: (await game.time()) - hiddenAt, sound: await audio(), state: await page.evaluate(() => document.visibilityState)};
  await page.bringToFront();
  await other.close();
  await game.waitGame(0.5);
  console.log(`hidden tab: ${hidden.state}, game time moved ${hidden.time.toFixed(2)} s, sound ${hidden.sound}; shown: sound ${await audio()}`);
  if (hidden.state !== 'hidden') console.log('(this browser keeps a tab behind another visible: not checked)');
  else if (hidden.time > 0.05 || hidden.sound !== 'suspended') fail('the game went on while its tab was hidden');
  if ((await audio()) !== 'running') fail('the sound did not come back with the tab');

  // A reload, as when the phone has killed the tab: everything saved is back.
  await kept(page);
  await page.reload();
  await loaded(page);
  // Back through the title into the house, which shows the doors the stretch opened.
  const start = 'Canvas/SafeArea/Buttons/btnGameStart';
  if (!(await game.waitFor(start, 30))) fail('no title after the reload');
  await page.screenshot({path: path.join(shots, 'reload_title.png')});

  // A link of the settings opens the game's own page in a new tab; the game stays.
  const privacy = 'Canvas/Pops/PopSettings/Links/btnPrivacyPolicy';
  const tapPath = async (p) => {
    const r = await game.waitFor(p, 10);
    if (!r) throw new Error(`'${p}' was not ready`);
    await game.tap(r.x, r.y);
  };
  await tapPath('Settings');
  const opened = browser.waitForTarget((t) => t.url().endsWith('/web/privacy.html'), {timeout: 15000});
  // The new tab comes to the front and the game's tab stops drawing: no frames are waited for
  // after the finger lifts.
  const link = await game.waitFor(privacy, 10);
  if (!link) throw new Error(`'${privacy}' was not ready`);
  await page.touchscreen.touchStart(link.x, link.y);
  await game.frames(2);
  await page.touchscreen.touchEnd();
  const tab = await opened.catch(() => null);
  if (!tab) fail('the privacy link did not open its page in a new tab');
  else await (await tab.page())?.close();
  if (!page.url().startsWith(base)) fail('the game page navigated away: ' + page.url());
  await page.bringToFront();
  await tapPath('Canvas/Pops/PopSettings/SettingsPanel/Close');
  await game.waitGame(0.5);

  const at = await game.locate(start);
  await game.tap(at.x, at.y);
  await game.waitGame(5);
  await page.screenshot({path: path.join(shots, 'reload_house.png')});
  const flagsAfter = (await game.saved('Data_Story_UnLock')) || {};
  const bagAfter = (await game.saved('Data_Item_Bag')) || {};
  if (JSON.stringify(flagsAfter) !== JSON.stringify(flags)) fail('story flags changed across the reload: ' + JSON.stringify(flagsAfter));
  if (JSON.stringify(bagAfter) !== JSON.stringify(bag)) fail('bag changed across the reload: ' + JSON.stringify(bagAfter));

  // A kept store that is not a database: the game sets it aside and starts a fresh one.
  await page.evaluate(() => new Promise((done) => {
    FS.writeFile('/data/nookwell/save.sqlite3', 'this is not a database');
    ['save.sqlite3-wal', 'save.sqlite3-shm'].forEach((n) => { try { FS.unlink('/data/nookwell/' + n); } catch (e) {} });
    FS.syncfs(false, done);
  }));
  await page.reload();
  await loaded(page);
  await game.waitGame(2);
  const files = await page.evaluate(() => FS.readdir('/data/nookwell'));
  const fresh = (await game.saved('Data_Story_UnLock')) || {};
  console.log('save folder after a broken store: ' + files.filter((n) => n[0] !== '.').join(' '));
  if (!files.some((n) => n.startsWith('save.sqlite3') && n !== 'save.sqlite3' && !/-(wal|shm|journal)$/.test(n)))
    fail('the broken store was not moved aside');
  if (kFlags.some((f) => fresh[f])) fail('a broken store still gave flags');
  await page.screenshot({path: path.join(shots, 'after_broken_store.png')});

  // A second tab on the same saves waits, and says why, until the first one closes.
  const second = await browser.newPage();
  await second.emulate({viewport: phone, userAgent: kMobileAgent});
  await second.goto(base);
  await sleep(4000);
  const waitingText = await second.$eval('#status', (e) => e.textContent);
  const startedEarly = await second.evaluate(() => window.nwStartedAt !== undefined);
  await second.screenshot({path: path.join(shots, 'second_tab_waits.png')});
  if (startedEarly || !/ほかのタブ/.test(waitingText)) fail(`a second tab did not wait for the first: "${waitingText}"`);
  await page.close();
  await loaded(second);
  console.log('a second tab waited for the first one to close, then started');
  fs.writeFileSync(path.join(shots, 'console.log'), logs.join('\n') + '\n');
} catch (e) {
  fail(e.stack || String(e));
} finally {
  await browser.close();
  server.close();
}
console.log(`${failed ? 'FAILED' : 'passed'} in ${Math.round((Date.now() - started) / 1000)} s; pictures in ${shots}`);
process.exit(failed ? 1 : 0);
