// Serves the browser page of `make web` (build-web/morphcity.html and the files beside it) over
// plain HTTP, for a browser on this machine or a phone on the same network.
//
//   node scripts/serve-web.mjs [--root build-web] [--host 127.0.0.1] [--port 8080]
//
// Only the page's own files are served, nothing else of the folder. The browser test imports
// `serve` and serves on a free loopback port.
import { createServer } from 'node:http';
import { readFile, stat } from 'node:fs/promises';
import { join, resolve } from 'node:path';
import { gzip } from 'node:zlib';
import { promisify } from 'node:util';
import { networkInterfaces } from 'node:os';
import { fileURLToPath } from 'node:url';

const gzipped = promisify(gzip);

/// The page's files and their types; "/" is the page.
export const pageFiles = {
  'morphcity.html': 'text/html; charset=utf-8',
  'morphcity.js': 'text/javascript; charset=utf-8',
  'morphcity.wasm': 'application/wasm',
  'morphcity.data': 'application/octet-stream',
};

/// Starts serving `root` on `host`:`port` (0: a free one); resolves to the listening server.
export async function serve({ root, host = '127.0.0.1', port = 8080, log = () => {} }) {
  const folder = resolve(root);
  const packed = new Map();  // name -> {mtimeMs, body} of the gzipped files
  const server = createServer(async (req, res) => {
    try {
      if (req.method !== 'GET' && req.method !== 'HEAD') {
        res.writeHead(405, { Allow: 'GET, HEAD' }).end();
        return;
      }
      let name = new URL(req.url, 'http://page').pathname.replace(/^\/+/, '');
      if (name === '') name = 'morphcity.html';
      const type = Object.hasOwn(pageFiles, name) ? pageFiles[name] : undefined;
      if (!type) {
        res.writeHead(404, { 'Content-Type': 'text/plain' }).end('not found\n');
        return;
      }
      const file = join(folder, name);
      const info = await stat(file);
      const headers = { 'Content-Type': type, 'Cache-Control': 'no-cache' };
      let body;
      if (/\bgzip\b/.test(req.headers['accept-encoding'] || '')) {
        let entry = packed.get(name);
        if (!entry || entry.mtimeMs !== info.mtimeMs) {
          entry = { mtimeMs: info.mtimeMs, body: await gzipped(await readFile(file)) };
          packed.set(name, entry);
        }
        body = entry.body;
        headers['Content-Encoding'] = 'gzip';
      } else {
        body = await readFile(file);
      }
      headers['Content-Length'] = body.length;
      res.writeHead(200, headers);
      res.end(req.method === 'HEAD' ? undefined : body);
      log(`${req.method} /${name} ${body.length}`);
    } catch (err) {
      const missing = err && err.code === 'ENOENT';
      if (!res.headersSent) res.writeHead(missing ? 404 : 500, { 'Content-Type': 'text/plain' });
      res.end(missing ? 'not built: run make web\n' : 'error\n');
    }
  });
  await new Promise((ok, fail) => {
    server.once('error', fail);
    server.listen(port, host, ok);
  });
  return server;
}

function argValue(args, name, fallback) {
  const i = args.indexOf(name);
  return i >= 0 && i + 1 < args.length ? args[i + 1] : fallback;
}

if (process.argv[1] && resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
  const args = process.argv.slice(2);
  const root = argValue(args, '--root', 'build-web');
  const host = argValue(args, '--host', '127.0.0.1');
  const port = Number(argValue(args, '--port', '8080'));
  try {
    await stat(join(root, 'morphcity.html'));
  } catch {
    console.error(`serve-web: ${join(root, 'morphcity.html')} is missing: run make web first`);
    process.exit(1);
  }
  const server = await serve({ root, host, port }).catch((err) => {
    console.error(`serve-web: cannot listen on ${host}:${port}: ${err.message}`);
    process.exit(1);
  });
  const { port: bound } = server.address();
  console.log(`serve-web: Morph City at http://${host.includes(':') ? `[${host}]` : host}:${bound}/`);
  if (host === '0.0.0.0' || host === '::') {
    for (const list of Object.values(networkInterfaces()))
      for (const a of list || [])
        if (!a.internal && a.family === 'IPv4') console.log(`serve-web: on this network: http://${a.address}:${bound}/`);
  }
  console.log('serve-web: Ctrl+C stops');
}
