// The browser page beside the native program, in one run: the bundle's size
// (as served and gzip-compressed), the time from the page's start to its
// first full frame, and the time from a key to its screen, for the page in
// headless chromium and for the native program in tmux, both moving along
// the main menu and both waited on the same way (until the screen shows the
// move). Run by make bench after make web.

import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';

import * as b from '../tests/web/browser.mjs';
import {NativeRun} from '../tests/web/native_run.mjs';

const KEYS = 70;  // ten times round the seven items

function bundle() {
  let raw = 0, gzip = 0;
  for (const name of fs.readdirSync(b.PAGE_DIR)) {
    const bytes = fs.readFileSync(path.join(b.PAGE_DIR, name));
    raw += bytes.length;
    gzip += zlib.gzipSync(bytes, {level: 9}).length;
  }
  return {raw, gzip};
}

async function pageFigures() {
  const server = await b.serve(b.PAGE_DIR);
  const {browser} = await b.launch();
  const page = await b.open(browser, server.url);
  const firstFrame = await page.evaluate(() => Vectorium.firstFrameMs());
  const start = performance.now();
  for (let i = 0; i < KEYS; ++i) {
    const frames = await page.evaluate(() => Vectorium.frames());
    await page.keyboard.press('ArrowRight');
    await b.waitFor(page, (n) => Vectorium.frames() > n && Vectorium.waitingForKey(), frames);
  }
  const perKey = (performance.now() - start) / KEYS;
  await browser.close();
  await server.close();
  return {firstFrame, perKey};
}

async function nativePerKey() {
  const folder = b.tempDir('vectorium-bench-');
  const native =
      new NativeRun(process.env.VECTORIUM_PROGRAM, folder, process.env.VECTORIUM_INTERPRETATION);
  try {
    while (!native.newest()) await new Promise((r) => setTimeout(r, 20));  // the main screen
    const start = performance.now();
    for (let i = 0; i < KEYS; ++i) {
      const before = native.newest();
      native.keys('Right');
      while (native.newest() === before) await new Promise((r) => setImmediate(r));
    }
    return (performance.now() - start) / KEYS;
  } finally {
    native.close();
  }
}

const size = bundle();
const page = await pageFigures();
const native = await nativePerKey();
console.log(`web_bench: bundle ${size.raw} bytes, ${size.gzip} gzip-compressed`);
console.log(
    `web_bench: first full frame ${page.firstFrame.toFixed(0)} ms after the page began loading`);
console.log(
    `web_bench: per key: page ${page.perKey.toFixed(2)} ms, native in tmux ${
        native.toFixed(2)} ms, ` +
    `ratio ${(page.perKey / native).toFixed(2)}`);
