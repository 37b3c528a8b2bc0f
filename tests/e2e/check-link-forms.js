// Opens pages saved by `zevo-cache save` from the Save As fixture cache in
// headless Chromium and checks the forms of links old pages use, as the
// browser reads the saved copies: references in values (&amp;, &eacute;),
// names that hold "&", single-quoted, unquoted and blank-padded values, a
// base of another scheme and a base longer than 4096 bytes lead to the saved
// files; javascript:, data:, mailto:, news: and about: links stay as written
// and a data: image still shows.
//   node check-link-forms.js FOLDER
// Prints "N passed, N failed" and exits 1 when a check failed.
'use strict';
const fs = require('fs');
const path = require('path');
const { fileURLToPath, pathToFileURL } = require('url');
const puppeteer = require('puppeteer-core');
const { check, runChecks, withChromium } = require('./headless-chromium.js');

const [folder] = process.argv.slice(2);

// The saved file a URL the browser resolved names, or null.
function savedFile(url) {
  if (!url.startsWith('file:')) return null;
  const file = fileURLToPath(url.split('#')[0]);
  return path.dirname(file) === path.resolve(folder) && fs.existsSync(file) ? path.basename(file) : null;
}

// Each page with the files its links, in order, lead to. The browser asks
// for "caf\u00e9.html" in UTF-8, the name the tool writes on Linux.
const leadsTo = {
  'refs.html': ['list.htm', 'caf\u00e9.html', 'x&copy.htm', 'page.htm', 'list (1).htm'],
  'quotes.html': ['page.htm', 'page.htm', 'page.htm'],
  'badbase.html': ['page.htm', 'page.htm'],
  'longbase.html': ['sub.htm'],
};
const asWritten = ['javascript:alert(1)', 'mailto:x@y.test', 'news:comp.infosystems', 'about:blank',
                   ' JavaScript:void(0)'];

async function main() {
  await withChromium(puppeteer, 'zevo-chromium-', async (browser) => {
    const page = await browser.newPage();
    const outside = [];
    page.on('request', (request) => {
      if (!request.url().startsWith('file://') && !request.url().startsWith('data:')) outside.push(request.url());
    });
    const open = (name) => page.goto(pathToFileURL(path.join(path.resolve(folder), name)).href, { waitUntil: 'load' });
    for (const [name, files] of Object.entries(leadsTo)) {
      await open(name);
      const hrefs = await page.$$eval('a', (all) => all.map((link) => link.href));
      check(hrefs.length === files.length, `${name} has ${files.length} links (${hrefs.length})`);
      hrefs.forEach((href, i) => {
        if (files[i]) check(savedFile(href) === files[i], `${name}: link ${href} opens ${files[i]}`);
      });
    }
    await open('quotes.html');
    const images = await page.$$eval('img', (all) => all.map((image) => image.src));
    for (const src of images) check(savedFile(src) === 'logo.gif', `quotes.html: image ${src} is the saved logo.gif`);

    await open('schemes.html');
    const written = await page.$$eval('a', (all) => all.map((link) => link.getAttribute('href')));
    check(JSON.stringify(written) === JSON.stringify(asWritten), `schemes.html links stay as written (${written})`);
    const dataImage = await page.$eval('img', (image) => ({ src: image.src, width: image.naturalWidth }));
    check(dataImage.src.startsWith('data:image/gif') && dataImage.width === 1, 'the data: image still shows');
    check((await page.$$('embed[src^="data:"]')).length === 1, 'the data: embed stays');
    check(outside.length === 0, `no request leaves the folder (${outside.join(', ')})`);
  });
}

runChecks(main);
