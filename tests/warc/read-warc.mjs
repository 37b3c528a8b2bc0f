// Reads a web archive written by zevo-cache warc with warcio, a reader of
// other makers, and checks it against the cache it was made from:
//   node read-warc.mjs NODE_MODULES WARC CACHE_DIR LISTING_JSON STDERR_FILE
// NODE_MODULES holds warcio; LISTING_JSON is what `zevo-cache list
// --index-only --format json` printed for CACHE_DIR (the store's order);
// STDERR_FILE is what the export printed on standard error (the documents
// it left out). Every check that fails is printed on stderr and makes the
// exit status 1. On stdout goes a description of each record, without
// what differs from run to run (record ids, the time of the export), for
// the caller to compare with what the manifest implies.
import { createRequire } from "node:module";
import crypto from "node:crypto";
import fs from "node:fs";
import path from "node:path";
import { pathToFileURL } from "node:url";
import zlib from "node:zlib";

const [modulesDir, warcPath, cacheDir, listingPath, stderrPath] = process.argv.slice(2);
const require = createRequire(path.join(path.resolve(modulesDir), "read-warc.cjs"));
const { WARCParser } = require("warcio");
// warcio's own base 32 encoder, a module of the newer kind.
const { default: base32Encode } = await import(pathToFileURL(require.resolve("base32-encode")));

let failures = 0;
function fail(message) {
  console.error(`FAIL: ${message}`);
  failures++;
}

const sha1 = (bytes) => "sha1:" + base32Encode(crypto.createHash("sha1").update(bytes).digest(), "RFC4648");
const latin1 = (bytes) => Buffer.from(bytes).toString("latin1");
// Long file names, shortened for the description.
const shortName = (name) => (name.length > 40 ? name.slice(0, 12) + "..." : name);
const utcText = (seconds) => new Date(seconds * 1000).toISOString().replace(/\.\d{3}Z$/, "Z");

// Two readings: the raw blocks, then the HTTP heads and payloads.
async function readRecords(parseHttp) {
  const parser = new WARCParser(fs.createReadStream(warcPath), { parseHttp, keepHeadersCase: true });
  const records = [];
  for await (const record of parser) {
    const offset = parser.offset;
    const bytes = await record.readFully(false);
    records.push({ record, offset, bytes: Buffer.from(bytes) });
  }
  return records;
}

const raw = await readRecords(false);
const parsed = await readRecords(true);
if (raw.length !== parsed.length) fail(`${raw.length} records read raw, ${parsed.length} with HTTP`);

// Each record is a gzip member of its own: the member that begins at a
// record's offset ends where the next record's begins, and holds that
// record whole and nothing else.
const file = fs.readFileSync(warcPath);
raw.forEach(({ record, offset, bytes }, i) => {
  const end = i + 1 < raw.length ? raw[i + 1].offset : file.length;
  let member;
  try {
    member = zlib.gunzipSync(file.subarray(offset, end));
  } catch (error) {
    fail(`record ${i}: no gzip member of its own at ${offset}: ${error.message}`);
    return;
  }
  const headEnd = member.indexOf("\r\n\r\n");
  const length = Number(record.warcHeaders.headers.get("Content-Length"));
  if (!member.subarray(0, 10).equals(Buffer.from("WARC/1.1\r\n"))) fail(`record ${i}: not WARC/1.1`);
  if (headEnd < 0 || member.length !== headEnd + 4 + length + 4) {
    fail(`record ${i}: its member holds ${member.length} bytes, not one record`);
  } else if (!member.subarray(headEnd + 4, headEnd + 4 + length).equals(bytes)) {
    fail(`record ${i}: the block read differs from the member's`);
  } else if (!member.subarray(member.length - 4).equals(Buffer.from("\r\n\r\n"))) {
    fail(`record ${i}: not closed by two line ends`);
  }
});

const listing = fs
  .readFileSync(listingPath, "latin1")
  .split("\n")
  .filter((line) => line)
  .map((line) => JSON.parse(line));
const leftOut = new Set(
  fs
    .readFileSync(stderrPath, "latin1")
    .split(/\r?\n/)
    .filter((line) => line.startsWith("zevo-cache: left out"))
    .map((line) => line.replace(/^.*\(([^()]*)\)$/, "$1")),
);
const exported = listing.filter((entry) => !leftOut.has(entry.file));
if (exported.length + leftOut.size !== listing.length) fail("a document left out is not in the listing");

const idForm = /^<urn:uuid:[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}>$/;
const dateForm = /^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\dZ$/;
const ids = new Set();
let warcinfoId = "";
let lastResponse = null;
let documentIndex = 0;
const lines = [];

raw.forEach(({ record, bytes: block }, i) => {
  const headers = record.warcHeaders.headers;
  const type = record.warcType;
  const id = headers.get("WARC-Record-ID");
  const date = headers.get("WARC-Date");
  const uri = headers.get("WARC-Target-URI");
  if (record.warcHeaders.protocol !== "WARC/1.1") fail(`record ${i}: version ${record.warcHeaders.protocol}`);
  if (!idForm.test(id || "")) fail(`record ${i}: record id ${id}`);
  if (ids.has(id)) fail(`record ${i}: record id ${id} given twice`);
  ids.add(id);
  if (!dateForm.test(date || "")) fail(`record ${i}: date ${date}`);
  if (headers.get("WARC-Block-Digest") !== sha1(block)) fail(`record ${i}: block digest`);
  if (Number(headers.get("Content-Length")) !== block.length) fail(`record ${i}: content length`);
  if (i === 0) {
    if (type !== "warcinfo") fail("the first record is no warcinfo record");
    warcinfoId = id;
  } else if (headers.get("WARC-Warcinfo-ID") !== warcinfoId) {
    fail(`record ${i}: names another warcinfo record`);
  }

  if (type === "warcinfo") {
    const now = Date.now() / 1000;
    const written = Date.parse(date) / 1000;
    if (!(written > now - 86400 && written <= now + 60)) fail(`warcinfo date ${date} is not the export's`);
    lines.push("warcinfo", `  WARC-Filename: ${headers.get("WARC-Filename")}`);
    lines.push(...latin1(block).split("\r\n").filter((line) => line).map((line) => `  ${line}`));
    return;
  }

  if (type === "metadata") {
    if (!lastResponse || headers.get("WARC-Refers-To") !== lastResponse.id) fail(`record ${i}: refers elsewhere`);
    if (lastResponse && uri !== lastResponse.uri) fail(`record ${i}: another URI than its response's`);
    if (lastResponse && date !== lastResponse.date) fail(`record ${i}: another date than its response's`);
    if (headers.get("Content-Type") !== "application/warc-fields") fail(`record ${i}: type`);
    lines.push("metadata about it");
    lines.push(...block.toString("utf8").split("\r\n").filter((line) => line).map((line) => `  ${line}`));
    return;
  }

  if (type !== "response") {
    fail(`record ${i}: type ${type}`);
    return;
  }
  if (headers.get("Content-Type") !== "application/http; msgtype=response") fail(`record ${i}: type`);
  const { record: httpRecord, bytes: payload } = parsed[i];
  if (headers.get("WARC-Payload-Digest") !== sha1(payload)) fail(`record ${i}: payload digest`);
  const head = block.subarray(0, block.length - payload.length);
  if (!head.subarray(head.length - 4).equals(Buffer.from("\r\n\r\n"))) fail(`record ${i}: HTTP head not closed`);
  const httpLength = httpRecord.httpHeaders && httpRecord.httpHeaders.headers.get("Content-Length");
  if (Number(httpLength) !== payload.length) fail(`record ${i}: HTTP content length ${httpLength}`);

  const entry = exported[documentIndex++];
  lastResponse = { id, uri, date };
  lines.push(`response ${uri}`);
  if (!entry) {
    fail(`record ${i}: more responses than documents`);
    return;
  }
  const cached = fs.readFileSync(path.join(cacheDir, Buffer.from(entry.file, "latin1").toString("latin1")));
  if (!cached.equals(payload)) fail(`record ${i}: the payload is not the bytes of ${entry.file}`);
  const fileTime = utcText(Math.floor(fs.statSync(path.join(cacheDir, entry.file)).mtimeMs / 1000));
  lines.push(`  WARC-Date: ${date === fileTime && !entry.accessed && !entry.modified ? "(the file's time)" : date}`);
  const truncated = headers.get("WARC-Truncated");
  if (truncated) lines.push(`  WARC-Truncated: ${truncated}`);
  lines.push(...latin1(head).split("\r\n").filter((line) => line).map((line) => `  ${line}`));
  lines.push(`  payload: the ${payload.length} bytes of ${shortName(entry.file)}`);
});
if (documentIndex !== exported.length) fail(`${documentIndex} responses for ${exported.length} documents`);
for (const file of leftOut) lines.push(`left out: ${shortName(file)}`);

process.stdout.write(lines.join("\n") + "\n");
process.exit(failures ? 1 : 0);
