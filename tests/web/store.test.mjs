// The page's store end to end: one tab saves while a second plays without saving, a storage
// that refuses writes is shown at once and tried less and less often, and damaged saves too
// deep or too large are kept aside within the browser's quota while the game goes on saving.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { start, watchErrors, watchWarnings, open, waitFirstFrame, state, waitState,
  pagePoint } from './harness.mjs';

const kItem = 'boxfall.prefs';
const kDesktop = {viewport: {width: 450, height: 800}};

let harness;
before(async () => { harness = await start(); });
after(async () => { await harness.close(); });

function item(page) {
  return page.evaluate((key) => localStorage.getItem(key), kItem);
}

function keptAside(page) {
  return page.evaluate((key) => Object.keys(localStorage)
    .filter((name) => name.startsWith(key + '.damaged-'))
    .map((name) => localStorage.getItem(name)), kItem);
}

// A click on the home screen's CLASSIC button.
async function playClassic(page) {
  const at = await pagePoint(page, 360, 800);
  await page.mouse.click(at.x, at.y);
  return waitState(page, (s) => s.menus.ingame && s.gameMode === 2, 'a Classic game');
}

test('a second tab plays without saving and says so while the first saves', async () => {
  const context = await harness.browser.newContext(kDesktop);
  const errors = watchErrors(context);
  const first = await context.newPage();
  await open(first, harness.url);
  const second = await context.newPage();
  await open(second, harness.url);
  assert.equal((await state(first)).savingNotice, undefined);
  assert.equal((await state(second)).savingNotice,
               'Progress is not saved: the game is open in another tab');

  const before = await item(first);
  await playClassic(second);
  const started = (await state(second)).frame;
  await waitState(second, (s) => s.frame > started + 90, 'the second tab playing');
  assert.equal(await item(first), before, 'the second tab wrote nothing');

  await first.bringToFront();
  await playClassic(first);
  const end = Date.now() + 10000;
  while (JSON.parse(await item(first)).NextPiece === -1 && Date.now() < end)
    await first.waitForTimeout(100);
  assert.notEqual(JSON.parse(await item(first)).NextPiece, -1, 'the first tab saves its game');
  assert.deepEqual(errors, [], 'no errors on the console');
  await context.close();
});

test('a storage that refuses writes shows the notice at once until a write succeeds', async () => {
  const context = await harness.browser.newContext(kDesktop);
  const errors = watchErrors(context);
  const page = await context.newPage();
  await open(page, harness.url);
  await page.evaluate(() => {
    window.refused = 0;
    window.realSetItem = Storage.prototype.setItem;
    Storage.prototype.setItem = function() {
      window.refused++;
      throw new DOMException('the quota is used up', 'QuotaExceededError');
    };
  });
  await playClassic(page);
  const failing = await waitState(page, (s) => s.savingNotice !== undefined, 'the notice');
  assert.equal(failing.savingNotice, 'Progress is not saved: the browser\'s storage is full');
  const tries = await page.evaluate(() => window.refused);
  await page.waitForTimeout(3000);
  const later = await page.evaluate(() => window.refused);
  assert.ok(later - tries <= 6, `tried ${later - tries} times in 3 s, not every frame`);

  await page.evaluate(() => { Storage.prototype.setItem = window.realSetItem; });
  await waitState(page, (s) => s.savingNotice === undefined, 'the notice gone', 10000);
  const saved = JSON.parse(await item(page));
  assert.notEqual(saved.NextPiece, -1, 'the held-back game is saved');
  assert.deepEqual(errors, [], 'no errors on the console');
  await context.close();
});

test('damaged saves too deep or too large are kept aside within the quota', async () => {
  const context = await harness.browser.newContext(kDesktop);
  const errors = watchErrors(context);
  const page = await context.newPage();
  const warnings = watchWarnings(page);
  await open(page, harness.url);

  // Records nested 5,000 deep: the page starts, with the records set aside.
  const nested = '['.repeat(5000) + ']'.repeat(5000);
  await page.evaluate(({key, nested}) => localStorage.setItem(
    key, JSON.stringify({Best: 4200, TestClassic111111: 0, 'Tables.records': nested})),
    {key: kItem, nested});
  await page.reload();
  await waitFirstFrame(page);
  assert.deepEqual(await keptAside(page), [nested]);
  assert.ok(warnings.some((line) => line.includes('nested 5000 levels deep')), warnings.join('\n'));
  let s = await playClassic(page);
  assert.equal(s.best, 4200, 'the saves beside it are kept');
  assert.equal(JSON.parse(await item(page))['Tables.records'], '[]');

  // 3 MB of damaged text: a whole copy would pass the quota, its ends do not.
  await page.evaluate((key) => {
    for (const name of Object.keys(localStorage)) localStorage.removeItem(name);
    localStorage.setItem(key, '{"Score": 12, "Matrix": "' + 'x'.repeat(3 << 20));
  }, kItem);
  await page.reload();
  await waitFirstFrame(page);
  const kept = await keptAside(page);
  assert.equal(kept.length, 1);
  assert.ok(kept[0].startsWith(`[a damaged store text of ${(3 << 20) + 25} bytes`), kept[0].slice(0, 80));
  assert.ok(kept[0].length < 10000, `kept ${kept[0].length} characters`);
  s = await playClassic(page);
  assert.equal(s.savingNotice, undefined, 'saving goes on');
  await waitState(page, () => true, 'a frame');
  assert.equal(typeof JSON.parse(await item(page)).NextPiece, 'number');
  assert.deepEqual(errors, [], 'no errors on the console');
  await context.close();
});
