// The browser build in headless Chromium (run by scripts/web-test, which serves build/web and
// passes its address): the page draws the menu, a level starts from it by clicks and by taps,
// the page says so plainly without WebGL 2, the bot wins level 0 in the page, what a page load
// saves is there after a reload, and a level pack is fetched from the site and placed.
'use strict';

const fs = require('fs');
const path = require('path');
const { chromium } = require(process.env.SP_PLAYWRIGHT);

const base = process.argv[2];
const shots = process.argv[3];
// A folder of the served site where the tests put the console scripts the page fetches.
const scripts = process.argv[4];
const chromiumArgs = ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--no-sandbox'];
// How long one page may take for each step (software WebGL on a loaded machine is slow).
const kLoadMs = 120000;
const kBotMs = 300000;

let failures = 0;
function check(ok, what) {
  console.log((ok ? 'ok   ' : 'FAIL ') + what);
  if (!ok) failures++;
}

// Waits for a console line that matches, within ms; answers the line or null.
function consoleLine(page, match, ms) {
  return new Promise((resolve) => {
    const timer = setTimeout(() => resolve(null), ms);
    page.on('console', (m) => {
      if (match(m.text())) {
        clearTimeout(timer);
        resolve(m.text());
      }
    });
  });
}

// The picture's size and how its colours spread, measured in the page from the PNG bytes: the
// number of distinct colours (at 5 bits a channel) and the standard deviation of brightness.
async function pictureStats(page, png) {
  return page.evaluate(async (b64) => {
    const img = new Image();
    img.src = 'data:image/png;base64,' + b64;
    await img.decode();
    const c = document.createElement('canvas');
    c.width = img.width;
    c.height = img.height;
    const g = c.getContext('2d');
    g.drawImage(img, 0, 0);
    const d = g.getImageData(0, 0, c.width, c.height).data;
    const colours = new Set();
    let sum = 0, sum2 = 0, n = 0;
    for (let i = 0; i < d.length; i += 16) {
      colours.add((d[i] >> 3) << 10 | (d[i + 1] >> 3) << 5 | (d[i + 2] >> 3));
      const y = 0.299 * d[i] + 0.587 * d[i + 1] + 0.114 * d[i + 2];
      sum += y;
      sum2 += y * y;
      n++;
    }
    const mean = sum / n;
    return { width: img.width, height: img.height, colours: colours.size, spread: Math.sqrt(sum2 / n - mean * mean) };
  }, png.toString('base64'));
}

async function newPage(browser, viewport, options = {}) {
  const context = await browser.newContext({ viewport, ...options });
  const page = await context.newPage();
  page.on('pageerror', (e) => console.log('  page error: ' + e.message));
  return { context, page };
}

async function menuDrawn(browser, name, viewport, options) {
  const { context, page } = await newPage(browser, viewport, options);
  const started = Date.now();
  const renderer = consoleLine(page, (t) => t.startsWith('renderer: '), kLoadMs);
  await page.goto(base + '?autostart');
  const line = await renderer;
  const toMenu = (Date.now() - started) / 1000;
  check(line === 'renderer: on', `${name}: the game draws with WebGL 2 (${line})`);
  // The menu's first frames: give it a moment, as a player would see it.
  await page.waitForTimeout(3000);
  const overlayHidden = await page.evaluate(() => getComputedStyle(document.getElementById('overlay')).display === 'none');
  check(overlayHidden, `${name}: the loading screen is gone`);
  const png = await page.screenshot();
  fs.writeFileSync(path.join(shots, `menu-${viewport.width}x${viewport.height}.png`), png);
  const s = await pictureStats(page, png);
  console.log(`  ${name}: ${s.width}x${s.height}, ${s.colours} colours, brightness spread ${s.spread.toFixed(1)}, ` +
              `${toMenu.toFixed(1)} s from opening the page to the menu's first frame`);
  check(s.width === viewport.width && s.height === viewport.height, `${name}: the picture is ${viewport.width}x${viewport.height}`);
  // A blank or single-colour page has a handful of colours and no spread; the menu has
  // hundreds (text, buttons, the scene behind them).
  check(s.colours >= 200 && s.spread >= 20, `${name}: the menu is drawn (not blank)`);
  await context.close();
}

// From the menu into level 1 by clicks (mouse) or taps (touch screen): the menu's PLAY, the
// level selection's PLAY, the armory's PLAY, then the first-level hints' GOT IT. The places
// are those of the 1280x720 layout scaled to the page's height (the UI's reference scaling).
async function levelByClicks(browser, name, viewport, options, touch) {
  const { context, page } = await newPage(browser, viewport, options);
  const k = viewport.height / 720;
  const centre = (x, y) => [viewport.width / 2 + (x - 640) * k, y * k];
  const fromRight = (x, y) => [viewport.width - (1280 - x) * k, y * k];
  const press = async ([x, y]) => {
    if (touch) await page.touchscreen.tap(x, y);
    else await page.mouse.click(x, y);
  };
  const menu = consoleLine(page, (t) => t === 'analytics: screen MainMenu', kLoadMs);
  await page.goto(base + '?autostart');
  check((await menu) !== null, `${name}: the menu is up`);
  await page.waitForTimeout(1000);
  const selection = consoleLine(page, (t) => t === 'analytics: screen LevelSelection', 20000);
  await press(centre(640, 340));
  check((await selection) !== null, `${name}: PLAY opens the level selection`);
  const shop = consoleLine(page, (t) => t === 'analytics: screen Shop', 20000);
  await page.waitForTimeout(500);
  await press(centre(640, 610));
  check((await shop) !== null, `${name}: the level's PLAY opens the armory`);
  const level = consoleLine(page, (t) => t === 'scene 1 (Gameplay) loaded', kLoadMs);
  await page.waitForTimeout(500);
  await press(fromRight(1100, 620));
  check((await level) !== null, `${name}: the armory's PLAY starts level 1`);
  await page.waitForTimeout(1500);
  await press(centre(640, 610));
  await page.waitForTimeout(2500);
  const png = await page.screenshot();
  fs.writeFileSync(path.join(shots, `level-${viewport.width}x${viewport.height}.png`), png);
  const s = await pictureStats(page, png);
  console.log(`  ${name}: the level at ${s.width}x${s.height}, ${s.colours} colours, brightness spread ${s.spread.toFixed(1)}`);
  // With the mouse the first level's hints stay up (the click goes to the look, not to GOT IT),
  // so the picture has fewer colours than the menu's; a blank page has a handful.
  check(s.colours >= 100 && s.spread >= 20, `${name}: the level is drawn (not blank)`);
  if (!touch) {
    // The mouse looks around in a level: the page holds the pointer once it has been clicked.
    await page.mouse.click(viewport.width / 2, viewport.height / 2);
    await page.waitForTimeout(500);
    check(await page.evaluate(() => document.pointerLockElement !== null), `${name}: the pointer is locked in the level`);
    // F11 asks for the whole screen, as on the desktop; a page may only take it inside an input
    // event, so the request is made at the next one (here a shot).
    await page.keyboard.press('F11');
    await page.waitForTimeout(300);
    await page.mouse.click(viewport.width / 2, viewport.height / 2);
    await page.waitForTimeout(1000);
    check(await page.evaluate(() => document.fullscreenElement !== null), `${name}: F11 turns fullscreen on (at the next click)`);
  }
  await context.close();
}

// The canvas fills the window in device pixels (here 2 a CSS pixel) and follows a resize.
async function canvasFollowsWindow(browser) {
  const { context, page } = await newPage(browser, { width: 640, height: 360 }, { deviceScaleFactor: 2 });
  const renderer = consoleLine(page, (t) => t.startsWith('renderer: '), kLoadMs);
  await page.goto(base + '?autostart');
  await renderer;
  const size = () => page.evaluate(() => [Module.canvas.width, Module.canvas.height]);
  const first = await size();
  check(first[0] === 1280 && first[1] === 720, `the canvas is 640x360 at 2 device pixels a pixel: ${first}`);
  await page.setViewportSize({ width: 500, height: 300 });
  await page.waitForTimeout(1500);
  const after = await size();
  check(after[0] === 1000 && after[1] === 600, `after the window shrinks to 500x300 the canvas follows: ${after}`);
  await context.close();
}

async function noWebGl2(browser) {
  const { context, page } = await newPage(browser, { width: 800, height: 600 });
  await page.addInitScript(() => {
    const original = HTMLCanvasElement.prototype.getContext;
    HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
      return kind === 'webgl2' ? null : original.call(this, kind, ...rest);
    };
  });
  await page.goto(base);
  const text = await page.locator('#problem').textContent();
  const shown = await page.locator('#problem').isVisible();
  check(shown && /WebGL 2/.test(text), 'without WebGL 2 the page says so: "' + text + '"');
  const loaded = await page.evaluate(() => !!document.querySelector('script[src="strikepoint.js"]'));
  check(!loaded, 'without WebGL 2 the game is not downloaded');
  await context.close();
}

async function botWins(browser) {
  const { context, page } = await newPage(browser, { width: 640, height: 360 });
  const result = consoleLine(page, (t) => t.startsWith('{"level":'), kBotMs);
  const started = Date.now();
  await page.goto(base + '?autoplay=0&seed=1');
  const line = await result;
  console.log(`  bot: ${line} (${((Date.now() - started) / 1000).toFixed(1)} s in the page)`);
  let r = null;
  try { r = JSON.parse(line); } catch (e) { /* checked below */ }
  check(r !== null && r.level === 0 && r.outcome === 'won', 'the bot wins level 0 in the page');
  await context.close();
}

// A level pack comes from the page's own site by the browser's fetch (a relative address of the
// browser's remote settings) and stands in the level; the feed and the XML check's documents
// are fetched from the site too.
async function packFetchedAndPlaced(browser) {
  const { context, page } = await newPage(browser, { width: 640, height: 360 });
  const answers = [];
  const fetched = [];
  page.on('console', (m) => answers.push(m.text()));
  page.on('requestfinished', async (r) => {
    const response = await r.response();
    if (response && response.status() === 200) fetched.push(new URL(r.url()).pathname);
  });
  fs.writeFileSync(path.join(scripts, 'pack.txt'),
                   'scene 0\nframes 2\ncall CachingLoadExample.MainCall\nframes 300\n' +
                   'get CachingLoadExample.Patches[0]\nscene 1\nframes 2\ncount.name Bunker\n');
  const done = consoleLine(page, (t) => t === 'strikepoint: script done', kLoadMs);
  await page.goto(base + '?script=web-test-scripts/pack.txt');
  check((await done) !== null, 'the pack script runs in the page');
  check(fetched.some((p) => p.endsWith('/packs/bunker.spk')), 'the first level pack is fetched from the site');
  check(answers.includes('ok "/Bunker"'), 'the fetched pack\'s template is loaded');
  check(answers.includes('ok 1'), 'a copy of the pack stands in the level');
  for (const doc of ['/remote/feed.xml', '/remote/XMLDATA.xml', '/remote/LevelProgression.xml'])
    check(fetched.some((p) => p.endsWith(doc)), `${doc} is fetched from the site`);
  await context.close();
}

// One context, so the two page loads share the site's IndexedDB as a player's tabs would.
async function progressSurvivesReload(browser) {
  const { context, page } = await newPage(browser, { width: 640, height: 360 });
  const value = 1000 + Math.floor(Math.random() * 9000);
  const answers = [];
  page.on('console', (m) => answers.push(m.text()));
  fs.writeFileSync(path.join(scripts, 'save.txt'),
                   `scene 0\nframes 2\npref.set int WebTestSaved ${value}\npref.get WebTestSaved\n`);
  fs.writeFileSync(path.join(scripts, 'read.txt'), 'pref.get WebTestSaved\n');
  const done = consoleLine(page, (t) => t === 'strikepoint: script done', kLoadMs);
  await page.goto(base + '?script=web-test-scripts/save.txt');
  check((await done) !== null, 'a console script runs in the page');
  check(answers.includes('ok {"int":' + value + '}'), `the script's answers reach the browser's console`);
  // The copy to IndexedDB is made after the frame that committed.
  await page.waitForFunction(() => window.Module && Module.savesDone > 0, null, { timeout: 30000 });
  answers.length = 0;
  const again = consoleLine(page, (t) => t === 'strikepoint: script done', kLoadMs);
  await page.goto(base + '?script=web-test-scripts/read.txt');
  check((await again) !== null, 'the reading script runs after the reload');
  check(answers.includes('ok {"int":' + value + '}'), `the saved value (${value}) is there after a reload`);
  await context.close();
}

(async () => {
  const browser = await chromium.launch({ executablePath: '/usr/bin/chromium', args: chromiumArgs });
  try {
    await menuDrawn(browser, 'computer', { width: 1280, height: 720 });
    await menuDrawn(browser, 'phone', { width: 915, height: 412 }, { isMobile: true, hasTouch: true, deviceScaleFactor: 1 });
    await levelByClicks(browser, 'computer', { width: 1280, height: 720 }, {}, false);
    await levelByClicks(browser, 'phone', { width: 915, height: 412 }, { isMobile: true, hasTouch: true }, true);
    await canvasFollowsWindow(browser);
    await noWebGl2(browser);
    await progressSurvivesReload(browser);
    await packFetchedAndPlaced(browser);
    if (!process.env.SP_WEB_TEST_QUICK) await botWins(browser);
  } catch (e) {
    check(false, 'the run ended with ' + (e && e.stack || e));
  } finally {
    await browser.close();
  }
  console.log(failures ? `web-test: ${failures} failed` : 'web-test: all passed');
  process.exit(failures ? 1 : 0);
})();
