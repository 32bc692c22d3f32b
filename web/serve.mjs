// Serves the built page on 127.0.0.1 only, with the types a browser needs to stream the
// module (application/wasm). Used by `make serve-web` and by the web tests.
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
};

// Resolves with the listening server; only files directly in `site` are served.
export function serve(site, port = 0) {
  const root = resolve(site);
  const server = createServer(async (req, res) => {
    const path = decodeURIComponent(new URL(req.url, 'http://x').pathname);
    const file = normalize(join(root, path === '/' ? 'index.html' : path));
    const type = types[extname(file)];
    if (!file.startsWith(root + sep) || !type || (req.method !== 'GET' && req.method !== 'HEAD')) {
      res.writeHead(404).end();
      return;
    }
    try {
      const body = await readFile(file);
      res.writeHead(200, { 'Content-Type': type, 'Content-Length': body.length, 'Cache-Control': 'no-cache' });
      res.end(req.method === 'HEAD' ? undefined : body);
    } catch {
      res.writeHead(404).end();
    }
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
