// Opens a page saved by `zevo-cache save` from disk in headless Chromium and
// follows each of its links to a saved page: every one opens as a page (its
// type text/html, its elements there), also those whose URL ended in an
// extension that names no page (search.cgi, linked twice).
//   node check-page-extension.js FOLDER PAGE
// Prints "N passed, N failed" and exits 1 when a check failed.
'use strict';
const puppeteer = require('puppeteer-core');
const { check, runChecks, withChromium, fileUrlIn } = require('./headless-chromium.js');

const [folder, pageName] = process.argv.slice(2);
const fileUrl = fileUrlIn(folder);

async function main() {
  await withChromium(puppeteer, 'zevo-chromium-', async (browser) => {
    const page = await browser.newPage();
    await page.goto(fileUrl(pageName), { waitUntil: 'load', timeout: 30000 });
    const links = await page.$$eval('a[href]', (all) => all.map((link) => link.getAttribute('href')));
    let shownFound = 0;
    check(links.length >= 2, `the page has its links (${links.join(', ')})`);
    for (const href of links) {
      await page.goto(fileUrl(pageName), { waitUntil: 'load' });
      // A file the browser does not show is downloaded, and no navigation
      // ends: the wait gives up then.
      const navigated = await Promise.all([
        page.waitForNavigation({ waitUntil: 'load', timeout: 5000 }).then(() => true, () => false),
        page.click(`a[href="${href}"]`),
      ]).then(([done]) => done);
      const landed = await page.evaluate(() => ({
        file: decodeURIComponent(location.pathname.split('/').pop()),
        type: document.contentType,
        found: document.getElementById('found') !== null,
      }));
      check(navigated && landed.file === href.split('#')[0], `link ${href} opens its file (${landed.file})`);
      check(landed.type === 'text/html', `link ${href} opens as a page (${landed.type})`);
      if (landed.found) shownFound += 1;
    }
    // The search page's own element, not its markup shown as text.
    check(shownFound === 2, `both links to the search page show its element (${shownFound})`);
  });
}

runChecks(main);
