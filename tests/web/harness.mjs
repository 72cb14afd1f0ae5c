// What the end-to-end tests share: the page served from the build, Debian's chromium driven
// by playwright-core, and ways to touch the canvas and read the game's state.
import { chromium } from 'playwright-core';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { serve } from '../../scripts/serve_web.mjs';

export const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
export const pageDir = process.env.BOXFALL_PAGE || path.join(root, 'build/web/page');

// The browser: BOXFALL_CHROMIUM, else chromium on PATH. Never a downloaded one.
export function chromiumPath() {
  if (process.env.BOXFALL_CHROMIUM) return process.env.BOXFALL_CHROMIUM;
  for (const name of ['chromium', 'chromium-browser']) {
    try {
      return execFileSync('which', [name], {encoding: 'utf8'}).trim();
    } catch {}
  }
  throw new Error('no chromium on PATH: install Debian\'s chromium or set BOXFALL_CHROMIUM');
}

export async function start() {
  if (!fs.existsSync(path.join(pageDir, 'index.html')))
    throw new Error(`${pageDir} has no page: build the web preset first`);
  const server = await serve(pageDir);
  const browser = await chromium.launch({
    executablePath: chromiumPath(),
    // Without these the browser reaches for Google's services, which this network refuses.
    args: ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
           '--disable-component-update', '--disable-sync'],
  });
  const url = `http://127.0.0.1:${server.address().port}/`;
  return {browser, url, close: async () => { await browser.close(); server.close(); }};
}

// Console errors and uncaught exceptions of every page of the context.
export function watchErrors(context) {
  const errors = [];
  context.on('page', (page) => {
    page.on('console', (message) => {
      if (message.type() === 'error') errors.push(message.text());
    });
    page.on('pageerror', (error) => errors.push(error.message));
  });
  return errors;
}

// The warnings a page logs (the store's lines about what it recovered from).
export function watchWarnings(page) {
  const warnings = [];
  page.on('console', (message) => {
    if (message.type() === 'warning') warnings.push(message.text());
  });
  return warnings;
}

export async function open(page, url) {
  await page.goto(url);
  await waitFirstFrame(page);
}

export async function waitFirstFrame(page) {
  await page.waitForFunction(
    () => window.Module && Module.boxfallStats && Module.boxfallStats.firstFrame > 0 &&
          typeof Module.boxfallState === 'function', null, {timeout: 30000});
}

export function state(page) {
  return page.evaluate(() => Module.boxfallState());
}

// Waits until `test(state)` holds, polling the game between frames.
export async function waitState(page, test, what, timeout = 15000) {
  const end = Date.now() + timeout;
  let last;
  while (Date.now() < end) {
    last = await state(page);
    if (test(last)) return last;
    await page.waitForTimeout(50);
  }
  throw new Error(`timed out waiting for ${what}; last state: ${JSON.stringify(last)}`);
}

// A point of the 720 x 1280 game canvas in page pixels.
export async function pagePoint(page, x, y) {
  const box = await page.locator('#game').boundingBox();
  return {x: box.x + x * box.width / 720, y: box.y + y * box.height / 1280};
}

// Raw touches through the browser's protocol: several fingers at once. A start lists every
// finger down; an end lists the finger that lifts.
export async function touches(page) {
  const session = await page.context().newCDPSession(page);
  const points = new Map();
  const point = (id) => ({...points.get(id), id});
  return {
    async down(id, x, y) {
      points.set(id, await pagePoint(page, x, y));
      await session.send('Input.dispatchTouchEvent',
                         {type: 'touchStart', touchPoints: [...points.keys()].map(point)});
    },
    async move(id, x, y) {
      points.set(id, await pagePoint(page, x, y));
      await session.send('Input.dispatchTouchEvent',
                         {type: 'touchMove', touchPoints: [...points.keys()].map(point)});
    },
    async up(id) {
      const lifted = point(id);
      points.delete(id);
      await session.send('Input.dispatchTouchEvent', {type: 'touchEnd', touchPoints: [lifted]});
    },
    async tap(id, x, y) {
      await this.down(id, x, y);
      await this.up(id);
    },
  };
}

// The settled board: the falling piece's cells emptied.
export function settled(s) {
  const rows = s.board.map((row) => row.split(''));
  for (const [x, y] of s.current) rows[18 - y][x] = '.';
  return rows.map((row) => row.join(''));
}
