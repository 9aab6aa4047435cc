// A static server for the page on this machine only, as a static host serves it: the right
// types (a wasm file must say application/wasm to compile while it downloads), gzip for whoever
// asks for it, and revalidation rather than blind caching, so a new build is seen at once.
//   node web/serve.mjs [FOLDER] [--port N]     (default build/web, port 8000; 0 picks one)
// Tests import serve() and read `requests` to see what a page fetched.
import { createServer } from 'node:http';
import { readdir, readFile, stat } from 'node:fs/promises';
import { extname, join, resolve, sep } from 'node:path';
import { promisify } from 'node:util';
import { gzip as gzipAsync } from 'node:zlib';
import { fileURLToPath } from 'node:url';

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.webmanifest': 'application/manifest+json',
  '.json': 'application/json',
  '.png': 'image/png',
  '.svg': 'image/svg+xml',
  '.txt': 'text/plain; charset=utf-8',
};
// Already compressed: gzip would only cost time.
const STORED = new Set(['.png']);
const gzip = promisify(gzipAsync);
// Compressed bodies by file and version, for every server of this process: as a static host
// keeps them, so no visitor waits while a file is compressed (the wasm takes a good tenth of a
// second, which would hold up every answer behind it).
const compressed = new Map();

async function compress(file, tag) {
  const key = `${file}\n${tag}`;
  if (!compressed.has(key)) compressed.set(key, gzip(await readFile(file), { level: 9 }));
  return compressed.get(key);
}

function version(info) {
  return `"${info.size.toString(16)}-${Math.floor(info.mtimeMs).toString(16)}"`;
}

/// Compresses every file of `folder` (not below it) that is served compressed, ahead.
async function compressAhead(folder) {
  let names = [];
  try {
    names = await readdir(folder);
  } catch {
    return;
  }
  await Promise.all(names.filter((name) => !STORED.has(extname(name))).map(async (name) => {
    const file = join(folder, name);
    const info = await stat(file);
    if (info.isFile()) await compress(file, version(info));
  }));
}

/// Serves `root` (and each folder of `mounts`, { '/prefix/': folder }) on 127.0.0.1. Resolves
/// to { url, requests, close }: `requests` lists every request as { path, status, bytes }, bytes
/// being what went over the wire.
export function serve({ root, port = 0, mounts = {} }) {
  const folders = [['/', resolve(root)], ...Object.entries(mounts).map(([p, f]) => [p, resolve(f)])];
  const requests = [];

  async function answer(request, response) {
    const url = new URL(request.url, 'http://localhost');
    let path;
    try {
      path = decodeURIComponent(url.pathname);
    } catch {
      return [400, {}, 'bad address'];
    }
    const [prefix, folder] = folders.filter(([p]) => path.startsWith(p)).sort((a, b) => b[0].length - a[0].length)[0];
    let file = resolve(join(folder, path.slice(prefix.length)));
    // Nothing outside the folder, whatever the address says.
    if (file !== folder && !file.startsWith(folder + sep)) return [404, {}, 'not found'];
    let info;
    try {
      info = await stat(file);
      if (info.isDirectory()) {
        file = join(file, 'index.html');
        info = await stat(file);
      }
    } catch {
      return [404, {}, 'not found'];
    }
    if (!info.isFile()) return [404, {}, 'not found'];
    const tag = version(info);
    const headers = {
      'Content-Type': TYPES[extname(file)] || 'application/octet-stream',
      'Cache-Control': 'no-cache',
      ETag: tag,
      Vary: 'Accept-Encoding',
    };
    if (request.headers['if-none-match'] === tag) return [304, headers, null];
    const zipped = /\bgzip\b/.test(request.headers['accept-encoding'] || '') && !STORED.has(extname(file));
    let body;
    if (zipped) {
      body = await compress(file, tag);
      headers['Content-Encoding'] = 'gzip';
    } else {
      body = await readFile(file);
    }
    return [200, headers, body];
  }

  const server = createServer((request, response) => {
    answer(request, response).then(([status, headers, body]) => {
      const bytes = body ? body.length : 0;
      requests.push({ path: new URL(request.url, 'http://localhost').pathname, status, bytes });
      response.writeHead(status, { ...headers, ...(body ? { 'Content-Length': bytes } : {}) });
      response.end(request.method === 'HEAD' ? undefined : body);
    }, (error) => {
      response.writeHead(500);
      response.end(String(error));
    });
  });
  return compressAhead(folders[0][1]).then(() => new Promise((done, failed) => {
    server.once('error', failed);
    server.listen(port, '127.0.0.1', () => {
      done({
        url: `http://127.0.0.1:${server.address().port}/`,
        requests,
        close: () => new Promise((closed) => server.close(closed)),
      });
    });
  }));
}

if (process.argv[1] && resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
  const args = process.argv.slice(2);
  const portAt = args.indexOf('--port');
  const port = portAt >= 0 ? Number(args.splice(portAt, 2)[1]) : 8000;
  const root = args[0] || 'build/web';
  const { url } = await serve({ root, port });
  console.log(`Spin Brawl is served at ${url} (Ctrl+C stops it)`);
}
