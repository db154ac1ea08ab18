// The browser test: the page of `make web` in headless Chromium as a phone (mobile emulation with
// touch, sound only after a gesture), played with touch events from the opening screen to the
// lion walking in the first level, then reloaded and reopened to see the progress kept.
//
//   node web/test/play.mjs --root build-web --npm build-web/npm --out build-web/test-web
//
// Each step leaves a screenshot in the out folder. Any error in the page's console fails the run.
import { createRequire } from 'node:module';
import { existsSync, mkdirSync, readFileSync, rmSync } from 'node:fs';
import { delimiter, join, resolve } from 'node:path';
import { serve } from '../../scripts/serve-web.mjs';

function option(name, fallback) {
  const i = process.argv.indexOf(name);
  return i >= 0 && i + 1 < process.argv.length ? process.argv[i + 1] : fallback;
}
const root = resolve(option('--root', 'build-web'));
const npmFolder = resolve(option('--npm', join(root, 'npm')));
const out = resolve(option('--out', join(root, 'test-web')));
const puppeteer = createRequire(join(npmFolder, 'package.json'))('puppeteer-core');

// Users' browsers may live elsewhere than Debian's: MC_CHROMIUM, else chromium on the PATH.
function findChromium() {
  if (process.env.MC_CHROMIUM) return process.env.MC_CHROMIUM;
  for (const dir of (process.env.PATH || '').split(delimiter))
    for (const name of ['chromium', 'chromium-browser'])
      if (dir && existsSync(join(dir, name))) return join(dir, name);
  throw new Error('no chromium on the PATH (set MC_CHROMIUM to its executable)');
}

const phone = {
  userAgent: 'Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/156.0.0.0 Mobile Safari/537.36',
  upright: { width: 412, height: 915, deviceScaleFactor: 2.625, isMobile: true, hasTouch: true, isLandscape: false },
  sideways: { width: 915, height: 412, deviceScaleFactor: 2.625, isMobile: true, hasTouch: true, isLandscape: true },
};
const maxPixelRatio = 2;  // the page's cap (web/page.js)

const consoleErrors = [];
let shot = 0;
let page;
let browser;
let cdp;
const profile = join(out, 'profile');

function log(line) { console.log(`test-web: ${line}`); }

async function launch() {
  const args = [
    // Chrome's own policy on phones and desktops: sound starts only after the page was activated
    // (user-gesture-required leaves Web Audio free in a top-level page).
    '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--autoplay-policy=document-user-activation-required',
    '--no-first-run', '--no-default-browser-check', '--disable-background-networking',
    '--disable-component-update', '--disable-sync', '--disable-quic', '--disable-default-apps',
    '--disable-features=Translate,MediaRouter,OptimizationHints',
  ];
  // Chromium refuses to start as root inside its sandbox; the project's users are not root.
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  browser = await puppeteer.launch({
    executablePath: findChromium(), headless: true, userDataDir: profile, args,
    defaultViewport: null, protocolTimeout: 120000,
  });
  page = (await browser.pages())[0] || (await browser.newPage());
  page.on('console', (m) => {
    const line = `${m.type()}: ${m.text()}`;
    if (m.type() === 'error') consoleErrors.push(line);
    if (process.env.MC_TEST_WEB_VERBOSE || m.type() === 'error') console.log(`  page ${line}`);
  });
  page.on('pageerror', (e) => consoleErrors.push(`page error: ${e.message}`));
  page.on('response', (r) => { if (r.status() >= 400) console.log(`  page request ${r.url()}: ${r.status()}`); });
  await page.setUserAgent(phone.userAgent);
  cdp = await page.createCDPSession();
}

// Runs `expression` in the page without the user gesture that puppeteer's own evaluate grants:
// a gesture would start the sound and hide the path a player's first touch takes.
async function inPage(expression) {
  const r = await cdp.send('Runtime.evaluate', { expression, returnByValue: true, awaitPromise: true, userGesture: false });
  if (r.exceptionDetails) throw new Error(`${expression}: ${r.exceptionDetails.exception?.description || r.exceptionDetails.text}`);
  return r.result.value;
}

async function snap(name) {
  const file = join(out, `${String(++shot).padStart(2, '0')}-${name}.png`);
  await page.screenshot({ path: file });
  log(`screenshot ${file}`);
}

function check(ok, what) {
  if (!ok) throw new Error(what);
}

async function status(paths = []) {
  return inPage(`typeof Module !== 'undefined' && Module.calledRun ? Module.mcStatus(${JSON.stringify(paths.join(','))}) : null`);
}

async function until(what, test, timeoutMs = 60000) {
  const end = Date.now() + timeoutMs;
  for (;;) {
    const got = await test();
    if (got) return got;
    if (Date.now() > end) throw new Error(`timed out waiting for ${what}`);
    if (consoleErrors.length) throw new Error(`console errors while waiting for ${what}`);
    await new Promise((r) => setTimeout(r, 100));
  }
}

// The centre of an object's screen rectangle (pixels from the bottom-left) in page coordinates.
async function centreOf(path) {
  const s = await until(`${path} on screen`, async () => {
    const st = await status([path]);
    return st && st.objects[path] && st.objects[path].w > 0 ? st : null;
  });
  const r = s.objects[path];
  const box = await inPage('(() => { const b = Module.canvas.getBoundingClientRect(); return { left: b.left, top: b.top, width: b.width, height: b.height }; })()');
  const [w, h] = s.screen;
  return { x: box.left + ((r.x + r.w / 2) * box.width) / w, y: box.top + ((h - (r.y + r.h / 2)) * box.height) / h };
}

async function tap(path) {
  const p = await centreOf(path);
  await page.touchscreen.tap(p.x, p.y);
  log(`tapped ${path}`);
}

async function tapUntil(path, what, done) {
  await tap(path);
  await until(what, done, 30000);
}

async function gone(path) {
  const st = await status([path]);
  return st && st.objects[path] === null;
}

async function openPage(url) {
  await page.goto(url, { waitUntil: 'load' });
  await until('the game to start', async () => {
    const st = await status();
    return st && st.name !== '';
  }, 120000);
}

async function soundState() {
  return inPage("Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext.state : 'none'");
}

const turnShown = () => inPage("getComputedStyle(document.getElementById('turn')).display !== 'none'");

async function main() {
  rmSync(out, { recursive: true, force: true });
  mkdirSync(out, { recursive: true });
  const server = await serve({ root, host: '127.0.0.1', port: 0 });
  const url = `http://127.0.0.1:${server.address().port}/`;
  log(`serving ${root} at ${url}`);
  try {
    await launch();

    // Upright, the page asks for landscape; sideways, the canvas fills the screen at the capped ratio.
    await page.setViewport(phone.upright);
    await openPage(url);
    check(await turnShown(), 'no prompt to turn the upright phone');
    await snap('upright-asks-to-turn');
    await page.setViewport(phone.sideways);
    await until('the prompt to go', async () => !(await turnShown()), 5000);
    const ratio = Math.min(maxPixelRatio, phone.sideways.deviceScaleFactor);
    const canvas = await until('the canvas to fill the sideways screen', () => inPage(`(() => {
        const c = Module.canvas;
        const want = [Math.floor(innerWidth * ${ratio}), Math.floor(innerHeight * ${ratio})];
        return Math.abs(c.width - want[0]) <= 1 && Math.abs(c.height - want[1]) <= 1
          ? { css: [innerWidth, innerHeight], pixels: [c.width, c.height] } : null; })()`), 10000);
    log(`canvas ${canvas.pixels.join('x')} pixels for ${canvas.css.join('x')} CSS pixels`);
    const st0 = await status();
    check(st0.screen[0] === canvas.pixels[0] && st0.screen[1] === canvas.pixels[1],
      `the game's screen ${st0.screen} is not the canvas ${canvas.pixels}`);
    check(st0.index === 0, `the page opened build index ${st0.index}, not the opening screen`);
    await snap('opening-screen');

    // The opening screen's bar reaches the menu, which asks for consent on a first visit.
    const consent = 'ConsentCanvas/Dialog/Card/Yes';
    await centreOf(consent);
    await snap('menu-asks-consent');
    check((await soundState()) === 'suspended', `sound ran before any gesture (${await soundState()})`);
    await tapUntil(consent, 'the consent dialog to close', () => gone(consent));
    await until('sound after the first touch', async () => (await soundState()) === 'running', 10000);
    log('sound runs after the first touch');
    await tapUntil('MenuCanvas/Startpanel/Play', 'the form choice', () => centreOf('MenuCanvas/FormSelect/Lion'));
    await snap('menu-forms');
    await tapUntil('MenuCanvas/FormSelect/Lion', 'the level choice', () => centreOf('MenuCanvas/SelectLevel/Level1'));
    await snap('menu-levels');
    await tapUntil('MenuCanvas/SelectLevel/Level1', 'the first level (build index 2)', async () => (await status()).index === 2);
    log('the first level is loaded');
    for (const panel of ['Level/Panels/Instructionpanel/Continue', 'Level/Panels/LionControlInstruction/Continue']) {
      await centreOf(panel);
      await snap(panel.split('/')[2]);
      await tapUntil(panel, `${panel} to close`, () => gone(panel));
    }

    // A finger drags the stick forward and holds it: the lion walks.
    const body = 'Level/Controls/LionControls/LionBody';
    const before = (await status([body])).objects[body].position;
    const stick = await centreOf('Level/Controls/LionControls/LionJoystick');
    await page.touchscreen.touchStart(stick.x, stick.y);
    for (let i = 1; i <= 10; ++i) {
      await page.touchscreen.touchMove(stick.x, stick.y - 5 * i);
      await new Promise((r) => setTimeout(r, 30));
    }
    await new Promise((r) => setTimeout(r, 1500));
    await snap('lion-walks');
    await page.touchscreen.touchEnd();
    const after = (await status([body])).objects[body].position;
    const moved = Math.hypot(after[0] - before[0], after[2] - before[2]);
    log(`the lion moved ${moved.toFixed(2)} m from (${before.map((v) => v.toFixed(2))}) to (${after.map((v) => v.toFixed(2))})`);
    check(moved > 0.5, `the stick did not move the lion (${moved.toFixed(3)} m)`);

    // The screenshot key's picture (four times the screen) arrives as a download.
    const downloads = join(out, 'downloads');
    const session = await browser.target().createCDPSession();
    await session.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: downloads, eventsEnabled: true });
    const downloaded = new Promise((ok, fail) => {
      session.on('Browser.downloadProgress', (e) => {
        if (e.state === 'completed') ok();
        if (e.state === 'canceled') fail(new Error('the screenshot download was cancelled'));
      });
    });
    await page.keyboard.press('f');
    await Promise.race([downloaded, new Promise((_, fail) => setTimeout(() => fail(new Error('no screenshot download')), 60000))]);
    const png = readFileSync(join(downloads, 'image0.png'));
    const size = [png.readUInt32BE(16), png.readUInt32BE(20)];
    log(`downloaded image0.png, ${size.join('x')} pixels`);
    check(png.subarray(1, 4).toString() === 'PNG' && size[0] === 4 * canvas.pixels[0] && size[1] === 4 * canvas.pixels[1],
      `the screenshot is not a PNG of four times the screen (${size})`);
    check(await inPage("!FS.analyzePath('/data/morphcity/image0.png').exists"), 'the browser storage kept the screenshot');

    // What the store holds now is in the browser's storage: a reload, then a new browser on the
    // same profile (a closed tab), start with it, and the menu no longer asks for consent.
    await inPage('Module.mcStorageSynced()');
    const kept = (await status()).store;
    log(`stored keys: ${JSON.stringify(kept)}`);
    check(Object.keys(kept).length > 0, 'nothing was stored');
    const sameKeys = async (when) => {
      const now = (await status()).store;
      for (const [k, v] of Object.entries(kept))
        check(JSON.stringify(now[k]) === JSON.stringify(v), `${when}: ${k} is ${JSON.stringify(now[k])}, was ${JSON.stringify(v)}`);
    };
    await openPage(url);
    await sameKeys('after a reload');
    await until('the menu after the reload', () => centreOf('MenuCanvas/Startpanel/Play'));
    check(await gone(consent), 'the reloaded page asked for consent again');
    await snap('reloaded-menu');
    await browser.close();
    await launch();
    await page.setViewport(phone.sideways);
    await openPage(url);
    await sameKeys('in a new browser on the same profile');
    await snap('reopened');
  } finally {
    if (browser) await browser.close().catch(() => {});
    server.close();
  }
  check(consoleErrors.length === 0, `errors in the page's console:\n  ${consoleErrors.join('\n  ')}`);
  log('passed');
}

main().catch((err) => {
  console.error(`test-web: FAILED: ${err.message}`);
  if (consoleErrors.length) console.error(`  console errors:\n  ${consoleErrors.join('\n  ')}`);
  process.exit(1);
});
