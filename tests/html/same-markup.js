// Parses a cached page and its saved copy with an HTML5 parser (npm parse5)
// and checks that the copy holds nothing the cached page did not: no element,
// no attribute, no other value of an attribute that carries no link, no other
// script or style text, and no more javascript: URLs. Its elements are the
// cached page's, less the tags the rewriting drops (base, and embed, bgsound
// and sound without a saved target).
//   node same-markup.js CACHED SAVED [CACHED SAVED]...
// Prints "N passed, N failed" and exits 1 when a check failed.
'use strict';
const fs = require('fs');
const parse5 = require('parse5');
const { check, runChecks } = require('../e2e/headless-chromium.js');

const linkAttributes = new Set(['action', 'background', 'code', 'codebase', 'href', 'lowsrc', 'src', 'usemap', 'vrml']);
const droppedTags = new Set(['base', 'embed', 'bgsound', 'sound']);

// The page read as bytes of its 8-bit code page, as the browser reads it.
function parsePage(file) {
  return parse5.parse(fs.readFileSync(file).toString('latin1'));
}

function textOf(node) {
  return (node.childNodes || []).map((child) => (child.nodeName === '#text' ? child.value : textOf(child))).join('');
}

// What a page is made of, each as a count of texts that name a piece.
function inventory(document) {
  const elements = new Map();
  const links = new Map();
  let scriptUrls = 0;
  const add = (map, key) => map.set(key, (map.get(key) || 0) + 1);
  const visit = (node) => {
    if (node.tagName) {
      const plain = [];
      for (const attribute of node.attrs) {
        if (linkAttributes.has(attribute.name)) {
          add(links, `${node.tagName} ${attribute.name}`);
          // A base's own counts not: it is never left in a copy.
          if (node.tagName !== 'base' && /^[\s\x00-\x1f]*javascript:/i.test(attribute.value)) scriptUrls += 1;
        } else {
          plain.push(`${attribute.name}=${JSON.stringify(attribute.value)}`);
        }
      }
      plain.sort();
      const raw = ['script', 'style'].includes(node.tagName) ? ` ${JSON.stringify(textOf(node))}` : '';
      add(elements, `<${node.tagName} ${plain.join(' ')}>${raw}`);
    }
    for (const child of node.childNodes || []) visit(child);
    if (node.content) visit(node.content);
  };
  visit(document);
  return { elements, links, scriptUrls };
}

// Each piece of `part` at most as often as in `whole`.
function within(part, whole, what, skip = () => false) {
  for (const [key, count] of part) {
    if (skip(key)) continue;
    check(count <= (whole.get(key) || 0), `${what} ${key} (${count} against ${whole.get(key) || 0})`);
  }
}

async function main() {
  const files = process.argv.slice(2);
  check(files.length >= 2, 'a cached page and its copy are given');
  for (let i = 0; i + 1 < files.length; i += 2) {
    const [cachedFile, savedFile] = [files[i], files[i + 1]];
    const cached = inventory(parsePage(cachedFile));
    const saved = inventory(parsePage(savedFile));
    const name = savedFile.split('/').pop();
    within(saved.elements, cached.elements, `${name}: the copy has an element the cached page lacks:`);
    within(saved.links, cached.links, `${name}: the copy has a link attribute the cached page lacks:`);
    const dropped = (key) => droppedTags.has(key.slice(1).split(' ')[0]);
    within(cached.elements, saved.elements, `${name}: the copy lost an element:`, dropped);
    check(saved.scriptUrls <= cached.scriptUrls, `${name}: javascript: URLs ${saved.scriptUrls} against ${cached.scriptUrls}`);
  }
}

runChecks(main);
