// The page on a phone, in headless chromium (360 x 640, touch): how soon a first visit can be
// played and what it downloads (DPR 3), how busy the main thread is on screens that change
// nothing and in a falling Classic game (DPR 2), and how long a move takes from its touch or key
// event to the frame that shows it (the event's time stamp against the frame's submission,
// measured in the page). Medians, with the range or the 95th percentile; the frames' own cost
// in the game's code beside each screen's figure.
// Run after scripts/build_web.sh and scripts/web_test_setup.sh:
//   node bench/web/page_bench.mjs [LOADS] [SECONDS] [MOVES]
import { start, open, pagePoint, touches, waitState } from '../../tests/web/harness.mjs';

const loads = Number(process.argv[2] || 9);
const seconds = Number(process.argv[3] || 6);
const moves = Number(process.argv[4] || 200);
const phone = (ratio) => ({viewport: {width: 360, height: 640}, deviceScaleFactor: ratio,
                           isMobile: true, hasTouch: true});

// Places on the 720 x 1280 canvas of a 9:16 screen.
const kLevels = [360, 520];
const kClassic = [360, 800];
const kFirstLevel = [112, 250];
const kLeft = [76, 1112];
const kRight = [218, 1112];

function sorted(values) {
  return [...values].sort((a, b) => a - b);
}
const median = (values) => sorted(values)[Math.floor(values.length / 2)];
const percentile = (values, p) => sorted(values)[Math.min(values.length - 1,
                                                          Math.floor(values.length * p))];
const ms = (value) => `${value.toFixed(1)} ms`;

// Fresh first visits: when the first frame was drawn, and every byte the visit fetched.
async function firstVisits(harness) {
  const ready = [];
  const bytes = [];
  for (let i = 0; i < loads; ++i) {
    const context = await harness.browser.newContext(phone(3));
    const page = await context.newPage();
    const sizes = [];
    page.on('response', (r) => sizes.push(r.body().then((b) => b.length, () => 0)));
    await open(page, harness.url);
    ready.push(await page.evaluate(() => Module.boxfallStats.firstFrame));
    await page.waitForLoadState('networkidle');
    bytes.push((await Promise.all(sizes)).reduce((a, b) => a + b, 0));
    await context.close();
    process.stderr.write(`load ${i + 1}/${loads}: ${ms(ready.at(-1))}, ${bytes.at(-1)} bytes\n`);
  }
  return {ready, bytes};
}

// The main thread's task time over `seconds`, as % of a core.
async function busy(page, session) {
  const metric = async () => {
    const {metrics} = await session.send('Performance.getMetrics');
    const value = (name) => metrics.find((m) => m.name === name).value;
    return {task: value('TaskDuration'), wall: value('Timestamp')};
  };
  const before = await metric();
  await page.waitForTimeout(seconds * 1000);
  const after = await metric();
  return 100 * (after.task - before.task) / (after.wall - before.wall);
}

// Each screen in turn, reached by touch from a fresh page (an empty store).
const screens = [
  {name: 'home screen', go: async () => {}},
  {name: 'level list', go: async (fingers) => fingers.tap(1, ...kLevels),
   ready: (s) => s.menus.levelSelect},
  {name: 'level card', go: async (fingers) => {
    await fingers.tap(1, ...kLevels);
    await fingers.tap(1, ...kFirstLevel);
  }, ready: (s) => s.menus.levelSelect},
  {name: 'pause menu', go: async (fingers, page) => {
    await fingers.tap(1, ...kClassic);
    await page.keyboard.press('Escape');
  }, ready: (s) => s.menus.pause},
  {name: 'Classic game, the piece falling', go: async (fingers) => fingers.tap(1, ...kClassic),
   ready: (s) => s.menus.ingame && !s.menus.pause},
];

async function busyScreens(harness) {
  const figures = [];
  for (const screen of screens) {
    const context = await harness.browser.newContext(phone(2));
    const page = await context.newPage();
    const session = await context.newCDPSession(page);
    await session.send('Performance.enable', {timeDomain: 'timeTicks'});
    await open(page, harness.url + '?seed=7');
    await screen.go(await touches(page), page);
    if (screen.ready) await waitState(page, screen.ready, screen.name);
    await page.waitForTimeout(2000);  // the change's own frames and the offline copy done
    const frames = await page.evaluate(() => Module.boxfallStats.frames);
    const percent = await busy(page, session);
    // What each display frame of the window cost the game (steps, drawing, sound).
    const costs = await page.evaluate((before) => {
      const stats = Module.boxfallStats;
      const count = Math.min(stats.costs.length, stats.frames - before);
      return count > 0 ? stats.costs.slice(-count) : [];
    }, frames);
    figures.push({name: screen.name, percent, costs});
    await context.close();
    process.stderr.write(`${screen.name}: ${figures.at(-1).percent.toFixed(2)} %\n`);
  }
  return figures;
}

// Moves left and right in a Classic game, by touch and by key; the page records each input's
// latency. A move waits a little after the last, as a thumb would.
async function latencies(harness) {
  const context = await harness.browser.newContext(phone(3));
  const page = await context.newPage();
  await open(page, harness.url + '?seed=3');
  const fingers = await touches(page);
  await fingers.tap(1, ...kClassic);
  await waitState(page, (s) => s.menus.ingame && s.current.length > 0, 'a falling piece');
  const lowLatency = await page.evaluate(() => Module.boxfallStats.lowLatency);
  const measure = async (move) => {
    await page.evaluate(() => { Module.boxfallStats.latencies.length = 0; });
    for (let i = 0; i < moves; ++i) {
      await move(i % 2 === 0);
      await page.waitForTimeout(30);
    }
    return page.evaluate(() => Module.boxfallStats.latencies.slice());
  };
  const touch = await measure(async (left) => fingers.tap(1, ...(left ? kLeft : kRight)));
  const key = await measure(async (left) => page.keyboard.press(left ? 'ArrowLeft' : 'ArrowRight'));
  await context.close();
  return {touch, key, lowLatency};
}

const harness = await start();
try {
  const visits = await firstVisits(harness);
  const idle = await busyScreens(harness);
  const moved = await latencies(harness);

  console.log(`first visit at 360 x 640 x 3, ${loads} fresh loads:`);
  console.log(`  ready to play (first frame drawn): median ${ms(median(visits.ready))} ` +
              `(${ms(Math.min(...visits.ready))} to ${ms(Math.max(...visits.ready))})`);
  console.log(`  bytes fetched: median ${median(visits.bytes)}`);
  console.log(`main-thread task time over ${seconds} s at 360 x 640 x 2, as % of a core:`);
  for (const {name, percent, costs} of idle) {
    const frames = costs.length ? `; ${costs.length} frames, each median ${ms(median(costs))}, ` +
                                  `95th percentile ${ms(percentile(costs, 0.95))}` : '';
    console.log(`  ${name}: ${percent.toFixed(2)} %${frames}`);
  }
  console.log(`input to the frame that shows it, ${moves} moves each` +
              ` (low-latency canvas: ${moved.lowLatency ? 'yes' : 'no'}):`);
  for (const [what, values] of [['touch', moved.touch], ['key', moved.key]]) {
    console.log(`  ${what}: median ${ms(median(values))}, 95th percentile ` +
                `${ms(percentile(values, 0.95))} over ${values.length} frames`);
  }
} finally {
  await harness.close();
}
