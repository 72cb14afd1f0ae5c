// How busy the page keeps the browser's main thread, in headless chromium at a 360 x 640
// phone viewport (device pixel ratio 2): the main thread's task time over a window of
// SECONDS (the DevTools protocol's Performance.getMetrics TaskDuration), as % of one core,
// on the idle home screen and in a fresh Classic game where only the piece falls.
// Run after scripts/build_web.sh and scripts/web_test_setup.sh:
//   node bench/web/busy_bench.mjs [RUNS] [SECONDS]
import { start, open, pagePoint } from '../../tests/web/harness.mjs';

const runs = Number(process.argv[2] || 3);
const seconds = Number(process.argv[3] || 6);
const phone = {viewport: {width: 360, height: 640}, deviceScaleFactor: 2, isMobile: true,
               hasTouch: true};

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
}

// The main thread's task seconds and the wall seconds over `seconds` of waiting.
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

const harness = await start();
try {
  const home = [];
  const classic = [];
  for (let run = 0; run < runs; ++run) {
    // A fresh context each run: an empty store, so CLASSIC starts a fresh game.
    const context = await harness.browser.newContext(phone);
    const page = await context.newPage();
    const session = await context.newCDPSession(page);
    await session.send('Performance.enable', {timeDomain: 'timeTicks'});
    await open(page, harness.url + '?seed=7');
    await page.waitForTimeout(1000);  // the start-up's own work done
    home.push(await busy(page, session));
    const button = await pagePoint(page, 360, 800);
    await page.touchscreen.tap(button.x, button.y);
    await page.waitForTimeout(1000);
    classic.push(await busy(page, session));
    const state = await page.evaluate(() => Module.boxfallState());
    await context.close();
    process.stderr.write(`run ${run + 1}/${runs}: home ${home.at(-1).toFixed(2)} %, Classic ` +
                         `${classic.at(-1).toFixed(2)} % (mode ${state.gameMode}, frame ` +
                         `${state.frame})\n`);
  }
  const line = (what, values) =>
    console.log(`${what}: median ${median(values).toFixed(2)} % of a core ` +
                `(${Math.min(...values).toFixed(2)} to ${Math.max(...values).toFixed(2)})`);
  console.log(`main-thread task time over ${seconds} s at 360 x 640 x 2, ${runs} runs`);
  line('idle home screen', home);
  line('Classic game, the piece falling', classic);
} finally {
  await harness.close();
}
