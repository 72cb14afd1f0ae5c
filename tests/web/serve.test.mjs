// The page's server on its own (no browser): a request that names no file is answered 400, one
// outside the folder 403, and the server goes on serving after either.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import net from 'node:net';
import os from 'node:os';
import path from 'node:path';
import { serve } from '../../scripts/serve_web.mjs';

// One raw request line, sent as it stands (a client library would mend the address first); the
// status of the answer.
function statusOf(port, target) {
  return new Promise((resolve, reject) => {
    const socket = net.connect(port, '127.0.0.1', () => {
      socket.write(`GET ${target} HTTP/1.1\r\nHost: page\r\nConnection: close\r\n\r\n`);
    });
    socket.setTimeout(5000, () => socket.destroy(new Error(`no answer to ${target}`)));
    let answer = '';
    socket.on('data', (chunk) => { answer += chunk; });
    socket.on('end', () => resolve(Number(answer.split(' ')[1])));
    socket.on('error', reject);
  });
}

test('bad requests are answered 400 and the page is still served', async () => {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'boxfall-serve-'));
  fs.writeFileSync(path.join(folder, 'index.html'), '<p>page</p>');
  fs.mkdirSync(path.join(folder, 'sub'));
  const server = await serve(folder);
  const port = server.address().port;
  try {
    const cases = [
      ['/', 200],
      ['/index.html', 200],
      ['/missing.js', 404],
      ['/sub/', 404],  // a folder without its own index.html
      ['/%', 400],
      ['/%E0%A4%A', 400],
      ['/%00', 400],
      ['/index.html%00.png', 400],
      ['/..%2f..%2fetc%2fpasswd', 403],
    ];
    for (const [target, status] of cases)
      assert.equal(await statusOf(port, target), status, target);
    assert.equal(await statusOf(port, '/'), 200, 'still serving after the bad requests');
  } finally {
    server.close();
    fs.rmSync(folder, {recursive: true, force: true});
  }
});
