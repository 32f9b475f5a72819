// The browser page under test: a static server of the test's own on the
// loopback, Debian's chromium in headless mode with a profile of its own,
// and helpers that play the user and read what the page shows.

import {spawnSync} from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import {createRequire} from 'node:module';
import os from 'node:os';
import path from 'node:path';

const require = createRequire(process.env.VECTORIUM_WEB_MODULES + '/');
const puppeteer = require('puppeteer-core');

export const PAGE_DIR = process.env.VECTORIUM_WEB_DIR;
export const CHROMIUM = process.env.VECTORIUM_CHROMIUM || '/usr/bin/chromium';

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript',
  '.css': 'text/css',
  '.png': 'image/png',
  '.webmanifest': 'application/manifest+json'
};

// Serves dir on 127.0.0.1 at a free port; resolves to {url, close}.
export function serve(dir) {
  const server = http.createServer((req, res) => {
    const name = decodeURIComponent(new URL(req.url, 'http://x').pathname);
    const file = path.join(dir, name === '/' ? 'index.html' : name);
    if (!file.startsWith(dir) || !fs.existsSync(file) || fs.statSync(file).isDirectory()) {
      res.writeHead(404).end();
      return;
    }
    res.writeHead(200, {'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream'});
    fs.createReadStream(file).pipe(res);
  });
  return new Promise(
      (resolve) => server.listen(
          0, '127.0.0.1', () => resolve({
                            url: `http://127.0.0.1:${server.address().port}/`,
                            close: () => new Promise((done) => {
                              server.close(done);
                              server.closeAllConnections();  // the browser's kept ones
                            }),
                          })));
}

export function tempDir(prefix) { return fs.mkdtempSync(path.join(os.tmpdir(), prefix)); }

// A chromium of the test's own: an empty profile, nothing fetched from the
// network behind the test's back; extra switches where given.
export async function launch(profile = tempDir('vectorium-chromium-'), extra = []) {
  const args = [
    '--headless', '--disable-gpu', '--disable-quic', '--no-first-run',
    '--disable-background-networking', '--disable-component-update', '--disable-sync',
    `--user-data-dir=${profile}`, ...extra
  ];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch(
      {executablePath: CHROMIUM, headless: true, args, ignoreDefaultArgs: ['--enable-automation']});
  return {browser, profile};
}

// Opens the page, waits for the program's first screen. Downloads go to
// downloads when given; the page is seen through viewport (puppeteer's)
// from its first load.
export async function open(browser, url, downloads, viewport = {
  width: 1024,
  height: 900
}) {
  const page = await browser.newPage();
  page.errors = [];
  page.requests = [];  // every address the page asks for
  page.on('request', (r) => page.requests.push(r.url()));
  page.on('pageerror', (e) => page.errors.push(String(e)));
  page.on('console', (m) => page.errors.push('console: ' + m.text()));
  // The page asks before a reload loses a result: the user says go on.
  page.dialogs = [];
  page.on('dialog', (d) => {
    page.dialogs.push(d.type());
    d.accept();
  });
  await page.setViewport(viewport);
  if (downloads) {
    const cdp = await page.createCDPSession();
    await cdp.send('Browser.setDownloadBehavior', {behavior: 'allow', downloadPath: downloads});
  }
  await page.goto(url);
  await waitFor(
      page,
      () => typeof Vectorium !== 'undefined' && Vectorium.cells() !== null &&
          Vectorium.waitingForKey());
  return page;
}

// fn with the page open, then the page closed, whatever fn did.
export async function withPage(browser, url, fn, downloads) {
  const page = await open(browser, url, downloads);
  try {
    return await fn(page);
  } finally {
    await page.close();
  }
}

// Until fn holds in the page; when it never does, the error says what was
// waited for, what the page said and what its screen shows.
export async function waitFor(page, fn, arg, timeout = 30000) {
  try {
    await page.waitForFunction(fn, {timeout, polling: 50}, arg);
  } catch (e) {
    const rows = await screenText(page).catch(() => null);
    const said = (page.errors || []).join('\n') || '(nothing)';
    throw new Error(`waited ${timeout} ms in vain for ${fn}${
        arg === undefined ? '' : ` (${arg})`}: ${e.message}\nthe page said: ${said}\nits screen:\n${
        rows ? rows.join('\n') : '(graphics)'}`);
  }
}

// The screen's 25 rows of text, as the program's CP866 decodes.
export async function screenText(page) {
  const cells = await page.evaluate(() => Vectorium.cells());
  if (!cells) return null;
  const decoder = new TextDecoder('ibm866');
  const rows = [];
  for (let r = 0; r < 25; ++r) {
    const bytes = [];
    for (let c = 0; c < 80; ++c) bytes.push(cells[(r * 80 + c) * 2]);
    rows.push(decoder.decode(new Uint8Array(bytes)));
  }
  return rows;
}

// Until the screen shows text somewhere.
export async function waitForText(page, text, timeout = 30000) {
  const deadline = Date.now() + timeout;
  for (;;) {
    const rows = await screenText(page);
    if (rows && rows.some((row) => row.includes(text))) return rows;
    if (Date.now() > deadline)
      throw new Error(
          `the screen never showed "${text}"; it shows:\n${rows ? rows.join('\n') : '(graphics)'}`);
    await new Promise((r) => setTimeout(r, 50));
  }
}

// Presses keys one by one, each once the program waits for a key again.
export async function press(page, ...keys) {
  for (const key of keys) {
    await waitFor(page, () => Vectorium.waitingForKey());
    await page.keyboard.press(key);
  }
  await waitFor(page, () => Vectorium.waitingForKey());
}

// Types text through the keyboard, character by character, as a layout
// would send it.
export async function type(page, text) {
  for (const ch of text) {
    await waitFor(page, () => Vectorium.waitingForKey());
    await page.keyboard.sendCharacter(ch);
  }
  await waitFor(page, () => Vectorium.waitingForKey());
}

// Waits for a file to come whole into dir.
export async function downloaded(dir, name, timeout = 20000) {
  const file = path.join(dir, name);
  const deadline = Date.now() + timeout;
  while (!fs.existsSync(file)) {
    if (Date.now() > deadline) throw new Error(`${name} was not downloaded into ${dir}`);
    await new Promise((r) => setTimeout(r, 50));
  }
  return fs.readFileSync(file);
}

export function have(program) {
  return spawnSync('sh', ['-c', `command -v ${program}`]).status === 0;
}
