// Serves the browser build's page folder over HTTP: `node scripts/serve_web.mjs FOLDER
// [--host ADDRESS] [--port N]`, or serve() from a test. Files only, from inside FOLDER.
import http from 'node:http';
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.webmanifest': 'application/manifest+json',
  '.png': 'image/png',
  '.json': 'application/json',
};

// The file a request names inside `root` (a folder stands for its index.html), or the status
// that answers it: 400 for an address that names no file (bad percent escapes, a NUL byte), 403
// for one outside `root`.
function fileOf(root, address) {
  let name;
  try {
    name = decodeURIComponent(new URL(address, 'http://page').pathname);
  } catch {
    return {status: 400};
  }
  if (name.includes('\0')) return {status: 400};
  const file = path.normalize(path.join(root, name));
  if (file !== root && !file.startsWith(root + path.sep)) return {status: 403};
  let isFolder = false;
  try {
    isFolder = fs.statSync(file).isDirectory();
  } catch {
    // missing: the read answers 404
  }
  return {file: isFolder ? path.join(file, 'index.html') : file};
}

export function serve(folder, host = '127.0.0.1', port = 0) {
  const root = path.resolve(folder);
  const server = http.createServer((request, response) => {
    const {file, status} = fileOf(root, request.url);
    if (status) {
      response.writeHead(status, {'Content-Type': 'text/plain'}).end(status === 400 ? 'bad request' : 'forbidden');
      return;
    }
    fs.readFile(file, (error, body) => {
      if (error) {
        response.writeHead(404, {'Content-Type': 'text/plain'}).end('not found');
        return;
      }
      // The service worker decides what stays cached; the browser's own cache must not.
      response.writeHead(200, {
        'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream',
        'Cache-Control': 'no-cache',
      });
      response.end(body);
    });
  });
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, host, () => resolve(server));
  });
}

if (process.argv[1] && path.resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
  const args = process.argv.slice(2);
  const option = (name, fallback) => {
    const at = args.indexOf(name);
    return at >= 0 && at + 1 < args.length ? args.splice(at, 2)[1] : fallback;
  };
  const host = option('--host', '127.0.0.1');
  const port = Number(option('--port', '8080'));
  const folder = args[0];
  if (!folder || !Number.isInteger(port) || port < 0 || port > 65535 || args.length !== 1) {
    console.error('usage: node scripts/serve_web.mjs FOLDER [--host ADDRESS] [--port N]');
    process.exit(2);
  }
  if (!fs.existsSync(path.join(folder, 'index.html'))) {
    console.error(`serve_web: ${folder} has no index.html; build the web preset first`);
    process.exit(1);
  }
  serve(folder, host, port).then((server) => {
    const address = server.address();
    const shown = address.family === 'IPv6' ? `[${address.address}]` : address.address;
    console.log(`Boxfall is served at http://${shown}:${address.port}/  (Ctrl+C stops it)`);
  }, (error) => {
    console.error(`serve_web: cannot listen on ${host}:${port}: ${error.message}`);
    process.exit(1);
  });
}
