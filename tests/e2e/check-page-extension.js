// Opens a page saved by `zevo-cache save` from disk in headless Chromium and
// follows each of its links to a saved page: every one opens as a page (its
// type text/html, its elements there), also those whose URL ended in an
// extension that names no page (search.cgi, linked twice).
//   node check-page-extension.js FOLDER PAGE
// Prints "N passed, N failed" and exits 1 when a check failed.
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const { execFileSync } = require('child_process');
const puppeteer = require('puppeteer-core');

const [folder, pageName] = process.argv.slice(2);
let passed = 0;
let failed = 0;
function check(condition, what) {
  if (condition) {
    passed += 1;
  } else {
    failed += 1;
    console.error(`FAIL: ${what}`);
  }
}

function chromiumPath() {
  for (const name of ['chromium', 'chromium-browser']) {
    try {
      return execFileSync('which', [name], { encoding: 'utf8' }).trim();
    } catch (error) {
      // not this name
    }
  }
  throw new Error('no chromium on PATH');
}

const fileUrl = (name) => 'file://' + path.join(path.resolve(folder), name);

async function main() {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'zevo-chromium-'));
  const args = ['--headless', '--disable-gpu', '--no-first-run', '--disable-background-networking',
                '--disable-component-update', '--disable-sync', `--user-data-dir=${profile}`];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({ executablePath: chromiumPath(), headless: true, args, timeout: 60000 });
  try {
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
  } finally {
    await browser.close();
    fs.rmSync(profile, { recursive: true, force: true });
  }
}

main()
  .catch((error) => {
    failed += 1;
    console.error(`FAIL: ${error.stack || error}`);
  })
  .finally(() => {
    console.log(`${passed} passed, ${failed} failed`);
    process.exit(failed ? 1 : 0);
  });
