// Serves the built page on 127.0.0.1 only, with the types a browser needs to stream the
// module (application/wasm). The module and its script go out precompressed where the
// browser takes it and the site has the file (.br for brotli, .gz for gzip), with the
// matching Content-Encoding. Used by `make serve-web` and by the web tests.
//
//   node web/serve.mjs SITE_DIR [PORT]     PORT 0 picks a free one
import { createServer } from 'node:http';
import { readFile } from 'node:fs/promises';
import { extname, join, normalize, resolve, sep } from 'node:path';
import { fileURLToPath } from 'node:url';

const types = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.webmanifest': 'application/manifest+json',
  '.png': 'image/png',
};
const compressible = new Set(['.js', '.wasm']);
const encodings = [['br', '.br'], ['gzip', '.gz']];  // the smaller first

// Whether an Accept-Encoding header takes `coding` (a q of 0 refuses it).
export function accepts(header, coding) {
  for (const part of String(header || '').split(',')) {
    const [name, ...params] = part.trim().split(';').map((s) => s.trim());
    if (name.toLowerCase() !== coding) continue;
    const q = params.find((p) => p.startsWith('q='));
    return !q || Number(q.slice(2)) > 0;
  }
  return false;
}

// Resolves with the listening server; files under `site` are served, a folder's
// address by its index.html.
export function serve(site, port = 0) {
  const root = resolve(site);
  const server = createServer(async (req, res) => {
    let path;
    try {
      path = decodeURIComponent(new URL(req.url, 'http://x').pathname);
    } catch {
      res.writeHead(400).end();
      return;
    }
    const file = normalize(join(root, path.endsWith('/') ? path + 'index.html' : path));
    const type = types[extname(file)];
    if (!file.startsWith(root + sep) || !type || (req.method !== 'GET' && req.method !== 'HEAD')) {
      res.writeHead(404).end();
      return;
    }
    const headers = { 'Content-Type': type, 'Cache-Control': 'no-cache' };
    let body = null;
    if (compressible.has(extname(file))) {
      headers.Vary = 'Accept-Encoding';
      for (const [coding, suffix] of encodings) {
        if (!accepts(req.headers['accept-encoding'], coding)) continue;
        body = await readFile(file + suffix).catch(() => null);
        if (body) {
          headers['Content-Encoding'] = coding;
          break;
        }
      }
    }
    try {
      body = body || (await readFile(file));
    } catch {
      res.writeHead(404).end();
      return;
    }
    headers['Content-Length'] = body.length;
    res.writeHead(200, headers);
    res.end(req.method === 'HEAD' ? undefined : body);
  });
  return new Promise((ok, fail) => {
    server.once('error', fail);
    server.listen(port, '127.0.0.1', () => ok(server));
  });
}

if (process.argv[1] && resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
  const [site, port = '8000'] = process.argv.slice(2);
  if (!site) {
    console.error('usage: node web/serve.mjs SITE_DIR [PORT]');
    process.exit(2);
  }
  const server = await serve(site, Number(port));
  console.log(`Quorix at http://127.0.0.1:${server.address().port}/ (Ctrl+C stops it)`);
}
