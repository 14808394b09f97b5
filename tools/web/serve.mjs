// Serves a folder, for trying the browser program and for its test: on the
// loopback address unless a HOST is given (0.0.0.0: every address of this
// machine, for a classroom's network). Usage: node serve.mjs FOLDER [PORT]
// [HOST]  (PORT 0: any free one)
import { createServer } from 'node:http';
import { readFile } from 'node:fs/promises';
import { extname, join, normalize, resolve, sep } from 'node:path';
import { networkInterfaces } from 'node:os';
import { pathToFileURL } from 'node:url';

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.png': 'image/png',
  '.webmanifest': 'application/manifest+json',
  '.css': 'text/css; charset=utf-8',
};

// Starts serving; resolves to the server once it listens, rejects with the
// listening error (a port in use: code EADDRINUSE).
export function serveFolder(folder, port, host = '127.0.0.1') {
  const root = resolve(folder);
  const server = createServer(async (request, response) => {
    let path;
    try {
      path = decodeURIComponent(new URL(request.url, 'http://localhost').pathname);
    } catch {
      response.writeHead(400).end();
      return;
    }
    if (path.endsWith('/')) path += 'index.html';
    const file = normalize(join(root, path));
    // Nothing outside the folder is served.
    if (file !== root && !file.startsWith(root + sep)) {
      response.writeHead(403).end();
      return;
    }
    try {
      const body = await readFile(file);
      response.writeHead(200, {
        'Content-Type': TYPES[extname(file)] || 'application/octet-stream',
        'Content-Length': body.length,
        'Cache-Control': 'no-cache',
      });
      response.end(request.method === 'HEAD' ? undefined : body);
    } catch {
      response.writeHead(404, { 'Content-Type': 'text/plain; charset=utf-8' }).end('Not found\n');
    }
  });
  return new Promise((resolvePromise, reject) => {
    server.once('error', reject);
    server.listen(port, host, () => {
      server.off('error', reject);
      resolvePromise(server);
    });
  });
}

function addressesOfThisMachine() {
  const found = Object.values(networkInterfaces()).flat().filter(a => a.family === 'IPv4').map(a => a.address);
  return found.length > 0 ? found : ['127.0.0.1'];
}

if (import.meta.url === pathToFileURL(process.argv[1]).href) {
  const [folder, portText = '8000', host = '127.0.0.1'] = process.argv.slice(2);
  const port = Number(portText);
  if (!folder || !Number.isInteger(port) || port < 0 || port > 65535) {
    console.error('usage: node serve.mjs FOLDER [PORT] [HOST]');
    process.exit(2);
  }
  try {
    const server = await serveFolder(folder, port, host);
    const everywhere = host === '0.0.0.0' || host === '::';
    const hosts = everywhere ? addressesOfThisMachine() : [host.includes(':') ? `[${host}]` : host];
    const listening = server.address().port;
    console.log(`Sarvelina is at ${hosts.map(name => `http://${name}:${listening}/`).join('  ')}  (Ctrl+C stops the server)`);
    if (!['127.0.0.1', 'localhost', '::1'].includes(host)) {
      console.log('Anyone on that network can open the page (each browser keeps its own stored files).');
    }
  } catch (error) {
    if (error.code === 'EADDRINUSE') {
      console.error(`Port ${port} is already in use: choose another with PORT=, e.g. make serve PORT=8001`);
    } else {
      console.error(`Cannot serve on port ${port}: ${error.message}`);
    }
    process.exit(1);
  }
}
