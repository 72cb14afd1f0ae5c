// What the page does as a phone app: a move shown by a frame of its own event, on a
// low-latency canvas.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { start, watchErrors, open, waitState, touches } from './harness.mjs';

const kClassic = [360, 800];
const kPhone = {viewport: {width: 360, height: 640}, deviceScaleFactor: 3, isMobile: true,
                hasTouch: true};

let harness;
before(async () => { harness = await start(); });
after(async () => { await harness.close(); });

// A fresh Classic game with its first piece falling.
async function classicGame(context) {
  const page = await context.newPage();
  await open(page, harness.url + '?seed=3');
  const fingers = await touches(page);
  await fingers.tap(1, ...kClassic);
  await waitState(page, (s) => s.menus.ingame && s.current.length > 0, 'a falling piece');
  return {page, fingers};
}

test('a move is on the canvas before its event returns, and the page measures its latency',
     async () => {
  const context = await harness.browser.newContext(kPhone);
  const errors = watchErrors(context);
  const {page, fingers} = await classicGame(context);
  // Within one task: the key event, the move, the frame that shows it.
  const key = await page.evaluate(() => {
    const stats = Module.boxfallStats;
    const presents = stats.presents, x = Module.boxfallState().pivot[0];
    const latencies = stats.latencies.length;
    window.dispatchEvent(new KeyboardEvent('keydown', {key: 'ArrowLeft'}));
    const result = {moved: Module.boxfallState().pivot[0] - x, shown: stats.presents - presents,
                    measured: stats.latencies.length - latencies, lowLatency: stats.lowLatency};
    window.dispatchEvent(new KeyboardEvent('keyup', {key: 'ArrowLeft'}));
    return result;
  });
  assert.deepEqual(key, {moved: -1, shown: 1, measured: 1, lowLatency: true});

  // A touch on the right arrow: its frame is counted with the touch's latency.
  const before = await page.evaluate(() => Module.boxfallStats.latencies.length);
  await fingers.down(1, 218, 1112);
  const touched = await page.evaluate(() => Module.boxfallStats.latencies.length);
  await fingers.up(1);
  assert.equal(touched, before + 1);
  const latest = await page.evaluate(() => Module.boxfallStats.latencies.at(-1));
  assert.ok(latest >= 0, `a latency measured from the event: ${latest}`);
  assert.deepEqual(errors, [], 'no errors on the console');
  await context.close();
});
