// Opens pages saved by `zevo-cache save` from disk in headless Chromium and
// checks what a reader of the saved folder gets: every cached image of the
// page loads (an uncached one, pointing at "missing", shows nothing), no request fails or leaves the folder, links to saved pages
// open their copies and links to uncached pages land on the missing page.
//   node check-saved-pages.js FOLDER PAGE
// Prints "N passed, N failed" and exits 1 when a check failed.
'use strict';
const fs = require('fs');
const path = require('path');
const puppeteer = require('puppeteer-core');
const { check, runChecks, withChromium, fileUrlIn } = require('./headless-chromium.js');

const [folder, pageName] = process.argv.slice(2);
const fileUrl = fileUrlIn(folder);

async function main() {
  await withChromium(puppeteer, 'zevo-chromium-', async (browser) => {
    const page = await browser.newPage();
    const failures = [];
    const outside = [];
    page.on('requestfailed', (request) => failures.push(request.url()));
    page.on('request', (request) => {
      if (!request.url().startsWith('file://') && !request.url().startsWith('data:')) outside.push(request.url());
    });
    page.on('response', (response) => {
      if (response.status() >= 400) failures.push(response.url());
    });

    await page.goto(fileUrl(pageName), { waitUntil: 'load', timeout: 30000 });
    const images = await page.$$eval('img', (all) =>
      all.map((image) => ({ src: image.getAttribute('src'), loaded: image.complete && image.naturalWidth > 0 })));
    check(images.length > 0, 'the page shows images');
    for (const image of images) {
      // An image that was never cached points at the bare name "missing",
      // which names no file, and shows nothing.
      const uncached = image.src.startsWith('missing#{');
      check(uncached ? !image.loaded : image.loaded, `image ${image.src} ${uncached ? 'shows nothing' : 'loads'}`);
      check(!/^[a-z]+:/i.test(image.src), `image ${image.src} points into the folder`);
    }
    const unexpected = failures.filter((url) => !url.endsWith('/missing'));
    check(unexpected.length === 0, `no failed request (${unexpected.join(', ')})`);

    const links = await page.$$eval('a[href]', (all) => all.map((link) => link.getAttribute('href')));
    const saved = links.filter((href) => !href.includes('#{') && !/^[a-z]+:/i.test(href));
    const missing = links.filter((href) => href.includes('#{'));
    check(saved.length > 0 && missing.length > 0, 'the page links to saved and to uncached pages');
    for (const href of saved) {
      const target = href.split('#')[0];
      check(fs.existsSync(path.join(folder, target)), `saved link ${href} names a file of the folder`);
    }
    for (const href of missing) {
      await page.goto(fileUrl(pageName), { waitUntil: 'load' });
      await Promise.all([page.waitForNavigation({ waitUntil: 'load' }), page.click(`a[href="${href}"]`)]);
      const landed = await page.evaluate(() => ({ file: location.pathname.split('/').pop(), title: document.title }));
      check(landed.file === 'missing.htm' && landed.title === 'Missing', `link ${href} lands on the missing page`);
    }
    // A saved page opens its own copy, whose images load too.
    if (saved.length) {
      await page.goto(fileUrl(saved[0].split('#')[0]), { waitUntil: 'load' });
      const broken = await page.$$eval('img', (all) => all.filter((image) => !image.naturalWidth).length);
      check(broken === 0, `the images of ${saved[0]} load`);
    }
    check(outside.length === 0, `no request leaves the folder (${outside.join(', ')})`);
  });
}

runChecks(main);
