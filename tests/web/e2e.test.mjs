// The browser build end to end: a phone plays a Classic game by touch, a reload resumes it,
// it plays offline, the keyboard works at a desktop size, and a tab lost at a loss resumes it.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { start, watchErrors, watchWarnings, open, waitFirstFrame, state, waitState, touches,
  settled, root, pageDir } from './harness.mjs';

// Places on the 720 x 1280 canvas (the scene's layout).
const kClassic = [360, 800];
const kLeft = [76, 1112];
const kRight = [218, 1112];
const kDown = [360, 1112];
const kRotate = [502, 1112];

const kPhone = {viewport: {width: 360, height: 640}, deviceScaleFactor: 3, isMobile: true,
                hasTouch: true};
// Box face colours by colour digit, as the looks paint them.
const kFaces = {1: [70, 190, 245], 2: [45, 90, 215], 3: [70, 190, 85], 4: [245, 125, 30],
                5: [155, 85, 215], 6: [225, 55, 60], 7: [245, 205, 45], 9: [135, 145, 160]};

// A piece's cells moved to the origin: equal for the same shape in the same turn.
function normalised(cells) {
  const x = Math.min(...cells.map((c) => c[0])), y = Math.min(...cells.map((c) => c[1]));
  return JSON.stringify(cells.map((c) => [c[0] - x, c[1] - y]).sort());
}

let harness;
before(async () => { harness = await start(); });
after(async () => { await harness.close(); });

// How many pixels of the PNG are near each of `colours` (RGB lists).
async function countColours(page, png, colours) {
  return page.evaluate(async ({base64, colours}) => {
    const bytes = Uint8Array.from(atob(base64), (c) => c.charCodeAt(0));
    const image = await createImageBitmap(new Blob([bytes], {type: 'image/png'}));
    const canvas = new OffscreenCanvas(image.width, image.height);
    const context = canvas.getContext('2d');
    context.drawImage(image, 0, 0);
    const pixels = context.getImageData(0, 0, image.width, image.height).data;
    const counts = colours.map(() => 0);
    for (let i = 0; i < pixels.length; i += 4) {
      colours.forEach((c, k) => {
        if (Math.abs(pixels[i] - c[0]) + Math.abs(pixels[i + 1] - c[1]) +
            Math.abs(pixels[i + 2] - c[2]) < 24) counts[k]++;
      });
    }
    return counts;
  }, {base64: png.toString('base64'), colours});
}

test('a phone plays Classic by touch, resumes it after a reload and plays it offline', async () => {
  const context = await harness.browser.newContext(kPhone);
  const errors = watchErrors(context);
  const page = await context.newPage();
  // A seed whose first piece changes shape when it turns (not the square).
  await open(page, harness.url + '?seed=3');
  const fingers = await touches(page);

  // The canvas fills the phone's width at 9:16, drawn at the device's pixel ratio, and the
  // page neither scrolls, zooms, selects nor opens a long-press menu.
  const look = await page.evaluate(() => {
    const canvas = document.getElementById('game');
    const box = canvas.getBoundingClientRect();
    const menu = new MouseEvent('contextmenu', {bubbles: true, cancelable: true});
    return {box: [box.width, box.height], buffer: [canvas.width, canvas.height],
            touchAction: getComputedStyle(canvas).touchAction,
            userSelect: getComputedStyle(document.body).userSelect,
            menuBlocked: !canvas.dispatchEvent(menu)};
  });
  assert.deepEqual(look.box, [360, 640]);
  assert.deepEqual(look.buffer, [1080, 1920]);
  assert.equal(look.touchAction, 'none');
  assert.equal(look.userSelect, 'none');
  assert.ok(look.menuBlocked, 'no long-press menu');

  await fingers.tap(1, ...kClassic);
  let s = await waitState(page, (s) => s.menus.ingame && s.gameMode === 2, 'a Classic game');
  assert.equal(s.menus.home, false);
  assert.notEqual(s.currentType, 5, 'the seed starts with a piece that turns');

  // Sideways by the on-screen arrows.
  const startX = s.pivot[0];
  await fingers.tap(1, ...kLeft);
  await fingers.tap(1, ...kLeft);
  s = await waitState(page, (s) => s.pivot[0] === startX - 2, 'two steps left');
  await fingers.tap(1, ...kRight);
  s = await waitState(page, (s) => s.pivot[0] === startX - 1, 'a step right');

  // Fast fall held with one finger while another taps turn: the turn happens, and the
  // piece lands in a fraction of the 8 s a normal fall takes.
  const shape = normalised(s.current);
  const pressed = Date.now();
  await fingers.down(1, ...kDown);
  await fingers.tap(2, ...kRotate);
  s = await waitState(page, (s) => normalised(s.current) !== shape || s.score > 0, 'a turn');
  assert.equal(s.score, 0, 'turned before landing');
  s = await waitState(page, (s) => s.score > 0, 'the piece to lock');
  assert.ok(Date.now() - pressed < 4000, `fast fall held: landed after ${Date.now() - pressed} ms`);
  await fingers.up(1);
  assert.ok(settled(s).some((row) => row !== '...........'), 'the locked piece is on the board');

  // The README's phone screenshot, kept when BOXFALL_UPDATE_DOCS=1.
  const shot = await page.screenshot({path: path.join(pageDir, '..', 'phone.png')});
  if (process.env.BOXFALL_UPDATE_DOCS === '1') fs.writeFileSync(path.join(root, 'docs/web-phone.png'), shot);
  const colours = [...new Set(settled(s).join('').replace(/\./g, ''))].map((d) => kFaces[d]);
  const counts = await countColours(page, shot, colours);
  counts.forEach((count, i) => assert.ok(count > 500, `box colour ${colours[i]} on screen`));

  // A reload resumes the same board, score and next piece.
  const saved = {board: settled(s), score: s.score, nextType: s.nextType, nextColor: s.nextColor};
  await page.reload();
  await waitFirstFrame(page);
  await fingers.tap(1, ...kClassic);
  s = await waitState(page, (s) => s.menus.ingame, 'the resumed game');
  assert.deepEqual({board: settled(s), score: s.score, nextType: s.nextType, nextColor: s.nextColor},
                   saved);

  // Offline, the service worker serves the whole page.
  await page.evaluate(() => navigator.serviceWorker.ready.then(() => true));
  await context.setOffline(true);
  await page.reload();
  await waitFirstFrame(page);
  await fingers.tap(1, ...kClassic);
  s = await waitState(page, (s) => s.menus.ingame && s.score === saved.score, 'play offline');
  await context.setOffline(false);

  assert.deepEqual(errors, [], 'no errors on the console');
  await context.close();
});

test('the keyboard plays at a desktop size', async () => {
  const context = await harness.browser.newContext({viewport: {width: 1280, height: 800}});
  const errors = watchErrors(context);
  const page = await context.newPage();
  await open(page, harness.url);
  // The canvas is letterboxed 9:16 in the middle of the window.
  const box = await page.locator('#game').boundingBox();
  assert.ok(Math.abs(box.height - 800) < 1 && Math.abs(box.width - 450) < 1, JSON.stringify(box));
  assert.ok(Math.abs(box.x + box.width / 2 - 640) < 1);

  // The menu by keys: the highlight moves down to an endless mode, Enter picks it.
  await page.keyboard.press('ArrowDown');
  await page.keyboard.press('ArrowDown');
  await page.keyboard.press('Enter');
  let s = await waitState(page, (s) => s.menus.ingame && s.gameMode !== 0, 'a game started by keys');
  const startX = s.pivot[0];
  await page.keyboard.press('ArrowLeft');
  s = await waitState(page, (s) => s.pivot[0] === startX - 1, 'a step left by key');
  const shape = JSON.stringify(s.current);
  await page.keyboard.press('ArrowUp');
  await waitState(page, (s) => JSON.stringify(s.current) !== shape, 'a turn by key');
  await page.keyboard.press('Escape');
  await waitState(page, (s) => s.menus.pause, 'a pause by key');

  assert.deepEqual(errors, [], 'no errors on the console');
  await context.close();
});

test('a damaged save is kept aside and the game starts afresh; a lost focus pauses it', async () => {
  const context = await harness.browser.newContext(kPhone);
  const errors = watchErrors(context);
  const page = await context.newPage();
  const warnings = watchWarnings(page);
  await open(page, harness.url);
  await page.evaluate(() => localStorage.setItem('boxfall.prefs', '{"Score": 12, "Matr'));
  await page.reload();
  await waitFirstFrame(page);
  const s = await state(page);
  assert.ok(s.menus.home, 'the home screen');
  const kept = await page.evaluate(() => Object.keys(localStorage)
    .filter((key) => key.startsWith('boxfall.prefs.damaged-'))
    .map((key) => localStorage.getItem(key)));
  assert.deepEqual(kept, ['{"Score": 12, "Matr']);
  assert.ok(warnings.some((line) => line.includes('is damaged')), warnings.join('\n'));
  // The fresh store is written whole.
  const fresh = await page.evaluate(() => JSON.parse(localStorage.getItem('boxfall.prefs')));
  assert.equal(typeof fresh, 'object');

  const fingers = await touches(page);
  await fingers.tap(1, ...kClassic);
  await waitState(page, (s) => s.menus.ingame && !s.menus.pause, 'a fresh Classic game');
  await page.evaluate(() => window.dispatchEvent(new Event('blur')));
  await waitState(page, (s) => s.menus.pause, 'a pause when the window loses focus');
  assert.deepEqual(errors, [], 'no errors on the console');
  await context.close();
});

test('on a phone the board takes gestures: a drag moves the piece, a flick drops it', async () => {
  const context = await harness.browser.newContext(kPhone);
  const errors = watchErrors(context);
  const page = await context.newPage();
  await open(page, harness.url + '?seed=3');
  const fingers = await touches(page);
  await fingers.tap(1, ...kClassic);
  let s = await waitState(page, (s) => s.menus.ingame && s.current.length > 0, 'a falling piece');
  // Two cells and a bit to the left, beside every button: gestures are on by default here.
  const startX = s.pivot[0];
  await fingers.down(1, 300, 600);
  await fingers.move(1, 250, 602);
  await fingers.move(1, 195, 604);
  await fingers.up(1);
  s = await waitState(page, (s) => s.pivot[0] === startX - 2, 'two columns left');
  // A quick stroke down: the piece is at the bottom at once, well before it could fall there.
  await fingers.down(1, 300, 300);
  await fingers.move(1, 300, 460);
  await fingers.up(1);
  s = await waitState(page, (s) => Math.min(...s.current.map((c) => c[1])) === 0 || s.score > 0,
                      'the piece dropped');
  assert.deepEqual(errors, [], 'no errors on the console');
  await context.close();
});

test('a tab the browser discards during the loss countdown resumes the same loss', async () => {
  // The first tab plays Classic until its board is full, dropping pieces in the middle.
  const first = await harness.browser.newContext(kPhone);
  const errors = watchErrors(first);
  const page = await first.newPage();
  await open(page, harness.url + '?seed=3');
  await (await touches(page)).tap(1, ...kClassic);
  let s = await waitState(page, (s) => s.menus.ingame, 'a Classic game');
  for (let piece = 0; piece < 40 && !s.menus.lost; ++piece) {
    s = await waitState(page, (s) => s.menus.lost || s.current.length > 0, 'a falling piece');
    if (s.menus.lost) break;
    const score = s.score;
    await page.keyboard.press('Space');
    s = await waitState(page, (s) => s.menus.lost || s.score > score, 'the dropped piece to lock');
  }
  assert.ok(s.menus.lost, 'the board filled up');
  const lost = await state(page);
  // The store as the tab left it: discarded or crashed, it runs no quit path.
  const item = await page.evaluate(() => localStorage.getItem('boxfall.prefs'));

  const second = await harness.browser.newContext(kPhone);
  const moreErrors = watchErrors(second);
  // Set before the page's scripts run; the blank page a new tab opens on has no storage.
  await second.addInitScript((saved) => {
    if (location.protocol === 'http:') localStorage.setItem('boxfall.prefs', saved);
  }, item);
  const again = await second.newPage();
  await open(again, harness.url);
  await (await touches(again)).tap(1, ...kClassic);
  s = await waitState(again, (s) => s.menus.ingame && s.menus.lost, 'the same loss');
  assert.deepEqual({board: s.board, score: s.score, current: s.current},
                   {board: lost.board, score: lost.score, current: []});
  await again.waitForTimeout(1500);
  s = await state(again);
  assert.ok(s.menus.lost, 'the countdown still runs');
  assert.equal(s.score, lost.score, 'no piece locked again');
  assert.deepEqual([...errors, ...moreErrors], [], 'no errors on the console');
  await first.close();
  await second.close();
});
