import { start, open, pagePoint } from '../../tests/web/harness.mjs';
const harness = await start();
const context = await harness.browser.newContext({viewport: {width: 360, height: 640}, deviceScaleFactor: 2, isMobile: true, hasTouch: true});
const page = await context.newPage();
const session = await context.newCDPSession(page);
await open(page, harness.url + '?seed=7');
await page.waitForTimeout(1000);
const button = await pagePoint(page, 360, 800);
await page.touchscreen.tap(button.x, button.y);
await page.waitForTimeout(1000);
await session.send('Profiler.enable');
await session.send('Profiler.setSamplingInterval', {interval: 100});
await session.send('Profiler.start');
await page.waitForTimeout(5000);
const {profile} = await session.send('Profiler.stop');
const self = {};
const dt = {};
for (let i = 0; i < profile.samples.length; ++i) { const id = profile.samples[i]; dt[id] = (dt[id] || 0) + (profile.timeDeltas[i] || 0); }
for (const n of profile.nodes) { const k = n.callFrame.functionName + ' ' + (n.callFrame.url || '').split('/').pop() + ':' + n.callFrame.lineNumber; self[k] = (self[k] || 0) + (dt[n.id] || 0) / 1000; }
Object.entries(self).sort((a, b) => b[1] - a[1]).slice(0, 25).forEach(([k, v]) => console.log(v.toFixed(1).padStart(8), k));
await context.close();
await harness.close();
