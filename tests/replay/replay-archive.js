// Opens a web archive written by `zevo-cache warc` in the replay engine of
// npm's replaywebpage, served from 127.0.0.1, in headless Chromium, and
// checks what a reader of the archive sees of one page: it replays, every
// image of it that the archive holds decodes, and an image it does not hold
// does not.
//   node replay-archive.js REPLAY_MODULES PUPPETEER_MODULES WARC LISTING_JSON URL
// LISTING_JSON is what `zevo-cache list --format json` printed for the cache
// (the URLs the archive holds, the titles of its pages). Prints "N passed, N failed" and exits 1 when
// a check failed.
'use strict';
const fs = require('fs');
const http = require('http');
const path = require('path');
const { check, runChecks, withChromium } = require('../e2e/headless-chromium.js');

const [replayModules, puppeteerModules, warcPath, listingPath, pageUrl] = process.argv.slice(2);
const puppeteer = require(path.join(path.resolve(puppeteerModules), 'puppeteer-core'));
const engine = path.join(path.resolve(replayModules), 'replaywebpage');

// The site: a page embedding the engine, the engine's user interface and its
// service worker (which serves the replay from the archive), and the archive.
const page = (source, url) => `<!doctype html>
<html><head><meta charset="utf-8"><title>replay</title><script src="ui.js"></script></head>
<body><replay-web-page source="${source}" url="${url}" embed="replayonly"
 style="display:block;width:1000px;height:700px"></replay-web-page></body></html>`;
const files = {
  '/index.html': { type: 'text/html', bytes: Buffer.from(page('archive.warc.gz', pageUrl)) },
  '/ui.js': { type: 'application/javascript', path: path.join(engine, 'ui.js') },
  '/replay/ui.js': { type: 'application/javascript', path: path.join(engine, 'ui.js') },
  '/replay/sw.js': { type: 'application/javascript', path: path.join(engine, 'sw.js') },
  '/archive.warc.gz': { type: 'application/octet-stream', path: warcPath },
};

// The engine reads the archive by ranges, after asking for its size.
function serve(request, response) {
  const file = files[new URL(request.url, 'http://127.0.0.1').pathname];
  if (!file) {
    response.writeHead(404, { 'Content-Length': 0 });
    response.end();
    return;
  }
  const bytes = file.bytes || fs.readFileSync(file.path);
  const headers = { 'Content-Type': file.type, 'Accept-Ranges': 'bytes', 'Cache-Control': 'no-store' };
  let body = bytes;
  let status = 200;
  const range = /^bytes=(\d+)-(\d*)$/.exec(request.headers.range || '');
  if (range) {
    const first = Number(range[1]);
    const last = range[2] ? Math.min(Number(range[2]), bytes.length - 1) : bytes.length - 1;
    body = bytes.subarray(first, last + 1);
    status = 206;
    headers['Content-Range'] = `bytes ${first}-${last}/${bytes.length}`;
  }
  headers['Content-Length'] = body.length;
  response.writeHead(status, headers);
  response.end(request.method === 'HEAD' ? undefined : body);
}

// The original URL in a URL the engine rewrote into its own space.
const originalUrl = (url) => {
  const at = Math.max(url.lastIndexOf('http://'), url.lastIndexOf('https://'));
  return at >= 0 ? url.slice(at) : url;
};

async function replayedFrame(browserPage, deadline) {
  while (Date.now() < deadline) {
    const frame = browserPage.frames().find((f) => /\/mp_\//.test(f.url()) && originalUrl(f.url()) === pageUrl);
    if (frame) return frame;
    await new Promise((resolve) => setTimeout(resolve, 250));
  }
  return null;
}

async function main() {
  const listing = fs.readFileSync(listingPath, 'utf8').split('\n').filter((line) => line).map((line) => JSON.parse(line));
  const cached = new Set(listing.map((entry) => entry.url));
  const listed = listing.find((entry) => entry.url === pageUrl);
  const server = http.createServer(serve);
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  const origin = `http://127.0.0.1:${server.address().port}`;
  try {
    await withChromium(puppeteer, 'zevo-replay-', async (browser) => {
      const browserPage = await browser.newPage();
      const outside = [];
      browserPage.on('request', (request) => {
        if (!request.url().startsWith(origin) && !/^(data|blob|about):/.test(request.url())) outside.push(request.url());
      });
      await browserPage.goto(`${origin}/index.html`, { waitUntil: 'load', timeout: 60000 });
      const frame = await replayedFrame(browserPage, Date.now() + 90000);
      check(frame !== null, `the page ${pageUrl} replays`);
      if (!frame) return;
      await frame.waitForFunction(() => document.readyState === 'complete', { timeout: 30000 });
      // Decoding may lag the load event a little.
      await frame.waitForFunction(
        () => Array.from(document.images).every((image) => image.complete), { timeout: 30000 });
      const title = await frame.title();
      check(listed && title === listed.title, `the replayed page is the cached one, titled "${title}"`);
      const images = await frame.$$eval('img', (all) =>
        all.map((image) => ({ src: image.src, width: image.naturalWidth })));
      const held = images.filter((image) => cached.has(originalUrl(image.src)));
      const notHeld = images.filter((image) => !cached.has(originalUrl(image.src)));
      check(held.length > 0 && notHeld.length > 0, `the page shows cached and uncached images (${images.length})`);
      for (const image of held) check(image.width > 0, `the cached image ${originalUrl(image.src)} decodes`);
      for (const image of notHeld) check(image.width === 0, `the uncached image ${originalUrl(image.src)} shows nothing`);
      check(outside.length === 0, `no request leaves 127.0.0.1 (${outside.join(', ')})`);
    });
  } finally {
    server.close();
  }
}

runChecks(main);
