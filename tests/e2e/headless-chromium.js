// What the scripts that ask headless Chromium share: Debian's chromium
// started through puppeteer-core with a fresh profile and nothing that
// reaches for the network by itself, and the count of checks they print as
// "N passed, N failed", exiting 1 when a check failed.
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const { execFileSync } = require('child_process');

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

// Runs the script's checks; an error thrown counts as one failed check.
function runChecks(main) {
  main()
    .catch((error) => {
      failed += 1;
      console.error(`FAIL: ${error.stack || error}`);
    })
    .finally(() => {
      console.log(`${passed} passed, ${failed} failed`);
      process.exit(failed ? 1 : 0);
    });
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

// Calls use(browser) with a browser of its own profile (a folder named from
// profilePrefix), closed and removed however use ends.
async function withChromium(puppeteer, profilePrefix, use) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), profilePrefix));
  const args = ['--headless', '--disable-gpu', '--no-first-run', '--disable-background-networking',
                '--disable-component-update', '--disable-sync', `--user-data-dir=${profile}`];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  try {
    const browser = await puppeteer.launch({ executablePath: chromiumPath(), headless: true, args, timeout: 60000 });
    try {
      return await use(browser);
    } finally {
      await browser.close();
    }
  } finally {
    fs.rmSync(profile, { recursive: true, force: true });
  }
}

// The file:// URL of a file in a folder on disk.
const fileUrlIn = (folder) => (name) => 'file://' + path.join(path.resolve(folder), name);

module.exports = { check, runChecks, withChromium, fileUrlIn };
