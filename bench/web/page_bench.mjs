// Times the page in headless chromium: from navigation to the first frame shown (median of
// fresh loads), then what a frame of a running Classic game costs in the game's own code
// (stepping, building the draw list, painting, sound), median and 95th percentile.
// Run after scripts/build_web.sh and scripts/web_test_setup.sh:
//   node bench/web/page_bench.mjs [LOADS] [SECONDS]
import { start, open, pagePoint } from '../../tests/web/harness.mjs';

const loads = Number(process.argv[2] || 9);
const seconds = Number(process.argv[3] || 10);
const phone = {viewport: {width: 360, height: 640}, deviceScaleFactor: 3, isMobile: true,
               hasTouch: true};

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
}
function percentile(values, p) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.min(sorted.length - 1, Math.floor(sorted.length * p))];
}

const harness = await start();
try {
  const firstFrames = [];
  for (let i = 0; i < loads; ++i) {
    // A fresh context each time: no service worker, no cache, as a first visit.
    const context = await harness.browser.newContext(phone);
    const page = await context.newPage();
    await open(page, harness.url);
    firstFrames.push(await page.evaluate(() => Module.boxfallStats.firstFrame));
    await context.close();
    process.stderr.write(`load ${i + 1}/${loads}: ${firstFrames.at(-1).toFixed(1)} ms\n`);
  }

  const context = await harness.browser.newContext(phone);
  const page = await context.newPage();
  await open(page, harness.url + '?seed=7');
  const classic = await pagePoint(page, 360, 800);
  await page.touchscreen.tap(classic.x, classic.y);
  await page.waitForTimeout(500);
  const skip = await page.evaluate(() => Module.boxfallStats.frames);
  process.stderr.write(`playing for ${seconds} s\n`);
  await page.waitForTimeout(seconds * 1000);
  const {costs, frames} = await page.evaluate(() => ({costs: Module.boxfallStats.costs,
                                                       frames: Module.boxfallStats.frames}));
  const played = costs.slice(-Math.min(costs.length, frames - skip));
  await context.close();

  console.log(`navigation to first frame, ${loads} fresh loads: median ${median(firstFrames).toFixed(1)} ms` +
              ` (min ${Math.min(...firstFrames).toFixed(1)}, max ${Math.max(...firstFrames).toFixed(1)})`);
  console.log(`frame cost over ${played.length} frames of Classic play at 360 x 640 x 3: median ` +
              `${median(played).toFixed(3)} ms, 95th percentile ${percentile(played, 0.95).toFixed(3)} ms`);
} finally {
  await harness.close();
}
