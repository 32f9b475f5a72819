// What the browser tests share: the page and a chromium of the test's own for
// a test file, keys as a Russian layout sends them, the steps of a result,
// a results file laid out as the program writes it, and the native program
// played beside the page, screen for screen.

import assert from 'node:assert/strict';
import {execFileSync} from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import {after, before} from 'node:test';

import * as b from './browser.mjs';
import {NativeRun} from './native_run.mjs';

const PROGRAM = process.env.VECTORIUM_PROGRAM;
const REFERENCE = process.env.VECTORIUM_REFERENCE_PICTURE;
const INTERPRETATION = process.env.VECTORIUM_INTERPRETATION;
// The person the result of RESULT_STEPS is for.
export const NAME = 'Иванов Иван';

// The server and the browser of a test file, there while its tests run.
export const shared = {
  server: null,
  chromium: null
};
before(async () => {
  assert.ok(
      fs.existsSync(path.join(b.PAGE_DIR, 'vectorium.js')), `no page in ${b.PAGE_DIR}: make web`);
  shared.server = await b.serve(b.PAGE_DIR);
  shared.chromium = await b.launch();
});
after(async () => {
  await shared.chromium.browser.close();
  await shared.server.close();
});

// The picture of a native capture as the window host draws it.
function nativePicture(capture, scratch) {
  const out = path.join(scratch, 'reference.rgb');
  execFileSync(REFERENCE, [capture, out]);
  const bytes = fs.readFileSync(out);
  const header = bytes.indexOf(10);
  return {size: bytes.subarray(0, header).toString(), rgb: bytes.subarray(header + 1)};
}

function differences(want, seen) {
  if (want.size !== seen.size) return `the picture is ${seen.size}, not ${want.size}`;
  let count = 0, first = -1;
  for (let i = 0; i < want.rgb.length; i += 3)
    if (want.rgb[i] !== seen.rgb[i] || want.rgb[i + 1] !== seen.rgb[i + 1] ||
        want.rgb[i + 2] !== seen.rgb[i + 2]) {
      if (first < 0) first = i / 3;
      ++count;
    }
  return count ? `${count} pixels differ, the first at pixel ${first}` : '';
}

async function pagePicture(page) {
  const [w, h, data] = (await page.evaluate(() => Vectorium.picture())).split(' ');
  return {size: `${w} ${h}`, rgb: Buffer.from(data, 'base64')};
}

// Until the page shows, pixel for pixel, the native program's newest screen.
export async function sameAsNative(page, native, scratch, timeout = 20000) {
  const deadline = Date.now() + timeout;
  let problem = 'the native program captured nothing';
  for (;;) {
    const capture = native.newest();
    if (capture) {
      try {
        problem = differences(nativePicture(capture, scratch), await pagePicture(page));
      } catch (e) {
        problem = String(e);  // a capture still being written
      }
      if (!problem) return capture;
    }
    if (Date.now() > deadline) assert.fail(`the page differs from ${capture}: ${problem}`);
    await new Promise((r) => setTimeout(r, 20));
  }
}

// A key as a Russian layout sends it: the letter, whatever the key's code.
export async function typeRussian(page, text) {
  const cdp = await page.createCDPSession();
  for (const ch of text) {
    await b.waitFor(page, () => Vectorium.waitingForKey());
    const event = {key: ch, text: ch, unmodifiedText: ch, code: ch === ' ' ? 'Space' : 'KeyQ'};
    await cdp.send('Input.dispatchKeyEvent', {type: 'keyDown', ...event});
    await cdp.send('Input.dispatchKeyEvent', {type: 'keyUp', ...event});
  }
  await cdp.detach();
  await b.waitFor(page, () => Vectorium.waitingForKey());
}

// The steps of a result made on the answer sheet: the first answer B, the
// rest A, then Запись. Each step is a key list for the page and for tmux.
export const RESULT_STEPS = [
  {page: ['Enter'], tmux: ['Enter']},                       // Тестирование
  {page: ['ArrowDown', 'Enter'], tmux: ['Down', 'Enter']},  // Бланк
  {page: ['Enter'], tmux: ['Enter']},                       // today's date
  {text: NAME}, {page: ['Enter'], tmux: ['Enter']},         // the sex bar
  {page: ['Enter'], tmux: ['Enter']},                       // Мужской: the answer sheet
  {page: ['Space'], tmux: ['Space']},                       // question 1 on B
  {page: ['Escape'], tmux: ['Escape']},                     // back to the main menu
];

// RESULT_STEPS on the page alone, for a person of that name.
export async function takeResult(page, name = NAME) {
  for (const step of RESULT_STEPS) {
    if (step.text)
      await typeRussian(page, name);
    else
      await b.press(page, ...step.page);
  }
}

// A results file of these records, laid out as the program writes it.
export function resultsFile(records) {
  const cp866 = (text) => {
    const out = [];
    for (const ch of text) {
      const c = ch.codePointAt(0);
      if (c < 0x80)
        out.push(c);
      else if (c >= 0x410 && c <= 0x43F)
        out.push(c - 0x410 + 0x80);  // А-п
      else if (c >= 0x440 && c <= 0x44F)
        out.push(c - 0x440 + 0xE0);  // р-я
      else
        throw new Error('no CP866 code here for ' + ch);
    }
    return out;
  };
  const bytes = [5];
  for (const scale of ['Природа', 'Техника', 'Человек', 'Знаковая система', 'Художест. образ'])
    bytes.push(...cp866(scale), 0);
  bytes.push(8);
  for (const r of records) bytes.push(...cp866(r.name), 0, r.sex, ...r.date, ...r.scores);
  bytes.push(records.length & 0xFF, records.length >> 8);
  return Buffer.from(bytes);
}

// One step on the page and on the native program, then the same screen on both.
export async function bothTake(page, native, step, scratch) {
  if (step.text) {
    await typeRussian(page, step.text);
    native.text(step.text);
  } else {
    await b.press(page, ...step.page);
    native.keys(...step.tmux);
  }
  return sameAsNative(page, native, scratch);
}

// The native program in a folder of its own and the page, side by side,
// the page's downloads in a folder of the test's.
export async function beside(browser) {
  const scratch = b.tempDir('vectorium-web-');
  const downloads = path.join(scratch, 'downloads');
  const nativeFolder = path.join(scratch, 'native');
  fs.mkdirSync(downloads);
  fs.mkdirSync(nativeFolder);
  const native = new NativeRun(PROGRAM, nativeFolder, INTERPRETATION);
  const page = await b.open(browser, shared.server.url, downloads);
  return {scratch, downloads, nativeFolder, native, page};
}

export const key = (pageKey, tmuxKey = pageKey) => ({page: [pageKey], tmux: [tmuxKey]});
