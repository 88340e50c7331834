// Serves the web build on this machine's network and prints the addresses a phone on the same
// network can open. Each file is sent in the compressed form the browser accepts (brotli, gzip),
// made beside it by web/build.sh. Node's own modules only.
//   node web/serve.mjs [SITE] [PORT]    (default build-web/site, $PORT or 8080)
import http from 'node:http';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';

const site = path.resolve(process.argv[2] || 'build-web/site');
const port = Number(process.argv[3] || process.env.PORT || 8080);
const types = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8', '.wasm': 'application/wasm',
  '.data': 'application/octet-stream', '.png': 'image/png', '.svg': 'image/svg+xml',
  '.json': 'application/json', '.css': 'text/css', '.txt': 'text/plain; charset=utf-8',
};

// The file a request names inside the site, or null for one outside it or missing.
export function resolveInSite(root, urlPath) {
  let rel;
  try {
    rel = decodeURIComponent(urlPath.split('?')[0].split('#')[0]);
  } catch {
    return null;
  }
  if (rel.endsWith('/')) rel += 'index.html';
  const file = path.resolve(root, '.' + path.posix.normalize('/' + rel));
  if (file !== root && !file.startsWith(root + path.sep)) return null;
  try {
    return fs.statSync(file).isFile() ? file : null;
  } catch {
    return null;
  }
}

export function startServer(root, listenPort, host = '0.0.0.0') {
  const server = http.createServer((req, res) => {
    const file = req.method === 'GET' || req.method === 'HEAD' ? resolveInSite(root, req.url) : null;
    if (!file) {
      res.writeHead(404, {'Content-Type': 'text/plain'});
      res.end('not found\n');
      return;
    }
    const accepts = String(req.headers['accept-encoding'] || '');
    let sent = file, encoding = null;
    for (const [name, ext] of [['br', '.br'], ['gzip', '.gz']]) {
      if (new RegExp(`\\b${name}\\b`).test(accepts) && fs.existsSync(file + ext)) {
        sent = file + ext;
        encoding = name;
        break;
      }
    }
    const headers = {
      'Content-Type': types[path.extname(file)] || 'application/octet-stream',
      'Content-Length': fs.statSync(sent).size,
      'Cache-Control': 'no-cache',
      'Vary': 'Accept-Encoding',
    };
    if (encoding) headers['Content-Encoding'] = encoding;
    res.writeHead(200, headers);
    if (req.method === 'HEAD') return res.end();
    fs.createReadStream(sent).pipe(res);
  });
  return new Promise((resolve) => server.listen(listenPort, host, () => resolve(server)));
}

// This machine's addresses on its networks (not the loopback).
export function networkAddresses() {
  const out = [];
  for (const list of Object.values(os.networkInterfaces()))
    for (const a of list || []) if (a.family === 'IPv4' && !a.internal) out.push(a.address);
  return out;
}

if (import.meta.url === `file://${process.argv[1]}`) {
  if (!fs.existsSync(path.join(site, 'index.html'))) {
    console.error(`no web build in ${site}: run bash web/build.sh first`);
    process.exit(1);
  }
  await startServer(site, port);
  console.log(`serving ${site}`);
  console.log(`on this machine: http://localhost:${port}/`);
  for (const a of networkAddresses()) console.log(`on a phone on the same network: http://${a}:${port}/`);
  console.log('(Ctrl-C stops)');
}
