// The program in a browser page, in Debian's headless chromium: served by the
// test on the loopback and opened from file://, held against the native
// program playing the same keys.

import assert from 'node:assert/strict';
import {execFileSync} from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import {after, before, describe, test} from 'node:test';

import * as b from './browser.mjs';
import {NativeRun} from './native_run.mjs';

const PROGRAM = process.env.VECTORIUM_PROGRAM;
const REFERENCE = process.env.VECTORIUM_REFERENCE_PICTURE;
const INTERPRETATION = process.env.VECTORIUM_INTERPRETATION;
const NAME = 'Иванов Иван';

let server, chromium;
before(async () => {
  assert.ok(
      fs.existsSync(path.join(b.PAGE_DIR, 'vectorium.js')), `no page in ${b.PAGE_DIR}: make web`);
  server = await b.serve(b.PAGE_DIR);
  chromium = await b.launch();
});
after(async () => {
  await chromium.browser.close();
  await server.close();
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
async function sameAsNative(page, native, scratch, timeout = 20000) {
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
    await new Promise((r) => setTimeout(r, 100));
  }
}

// A key as a Russian layout sends it: the letter, whatever the key's code.
async function typeRussian(page, text) {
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
const RESULT_STEPS = [
  {page: ['Enter'], tmux: ['Enter']},                       // Тестирование
  {page: ['ArrowDown', 'Enter'], tmux: ['Down', 'Enter']},  // Бланк
  {page: ['Enter'], tmux: ['Enter']},                       // today's date
  {text: NAME}, {page: ['Enter'], tmux: ['Enter']},         // the sex bar
  {page: ['Enter'], tmux: ['Enter']},                       // Мужской: the answer sheet
  {page: ['Space'], tmux: ['Space']},                       // question 1 on B
  {page: ['Escape'], tmux: ['Escape']},                     // back to the main menu
];

// A results file of these records, laid out as the program writes it.
function resultsFile(records) {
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
async function bothTake(page, native, step, scratch) {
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
async function beside(browser) {
  const scratch = b.tempDir('vectorium-web-');
  const downloads = path.join(scratch, 'downloads');
  const nativeFolder = path.join(scratch, 'native');
  fs.mkdirSync(downloads);
  fs.mkdirSync(nativeFolder);
  const native = new NativeRun(PROGRAM, nativeFolder, INTERPRETATION);
  const page = await b.open(browser, server.url, downloads);
  return {scratch, downloads, nativeFolder, native, page};
}

const key = (pageKey, tmuxKey = pageKey) => ({page: [pageKey], tmux: [tmuxKey]});

describe('the page beside the native program', () => {
  test(
      'main screen, the chart, Запись and Чтение\'s list match the native capture; the ' +
          'downloaded results file is the native one; a reload keeps the person',
      async () => {
        const {scratch, downloads, nativeFolder, native, page} = await beside(chromium.browser);
        try {
          await sameAsNative(page, native, scratch);  // the main screen

          for (const step of RESULT_STEPS) await bothTake(page, native, step, scratch);
          // График, drawn in graphics mode, then a key back.
          await b.press(page, 'ArrowRight', 'ArrowRight', 'ArrowRight', 'Enter');
          native.keys('Right', 'Right', 'Right', 'Enter');
          assert.match(await sameAsNative(page, native, scratch), /\.png$/);
          await b.press(page, 'Escape');
          native.keys('Escape');
          await sameAsNative(page, native, scratch);
          // Запись, on Да.
          await b.press(page, 'ArrowRight', 'ArrowRight', 'Enter');
          native.keys('Right', 'Right', 'Enter');
          await sameAsNative(page, native, scratch);
          await b.press(page, 'Enter');
          native.keys('Enter');
          await sameAsNative(page, native, scratch);

          await page.click('#save-file');
          const saved = await b.downloaded(downloads, 'kvtfio.dat').catch(async (e) => {
            throw new Error(
                e.message + '; the page says: ' + await page.$eval('#error', (x) => x.textContent) +
                '; folder: ' + await page.evaluate(() => FS.readdir('/data').join(' ')));
          });
          assert.deepEqual(saved, fs.readFileSync(path.join(nativeFolder, 'kvtfio.dat')));

          // Чтение after a reload: the person is there.
          await page.reload();
          await b.waitFor(
              page, () => typeof Vectorium !== 'undefined' && Vectorium.waitingForKey());
          // The page starts again on the menu's first item; the native program
          // has its bar on Запись.
          await b.press(page, 'ArrowRight', 'ArrowRight', 'Enter');
          native.keys('Left', 'Left', 'Left', 'Enter');
          await b.waitForText(page, NAME);
          await sameAsNative(page, native, scratch);
          native.close();

          // Печать, Печатать все, for the person read back: the print view holds
          // the name and the five scores; the printer stream is downloaded.
          // The dialog is counted, not opened: the PDF below is the test's print.
          await page.evaluate(() => {
            window.print = () => {
              window.printed = (window.printed || 0) + 1;
            };
          });
          await b.press(page, 'Enter');
          await b.press(page, 'ArrowRight', 'ArrowRight', 'Enter');
          await b.waitForText(page, 'Печатать все');
          await b.press(page, 'ArrowDown', 'ArrowDown', 'Enter');
          await b.waitForText(page, 'Переверните лист');
          await b.press(page, 'Enter');  // the sheet turned: the chart on the screen
          await b.press(page, 'Enter');  // printed
          await b.waitFor(page, () => document.querySelector('#print-view img') !== null);
          assert.ok(await page.evaluate(() => window.printed) >= 1, 'no print dialog');
          const pdf = path.join(scratch, 'report.pdf');
          await page.pdf({path: pdf, format: 'A4'});
          const printed = execFileSync('pdftotext', ['-layout', pdf, '-'], {encoding: 'utf8'});
          assert.match(printed, new RegExp(NAME));
          for (const [scale, score] of [
                   ['Природа', 5], ['Техника', 5], ['Человек', 4], ['Знаковая система', 2],
                   ['Художест. образ', 4]])
            assert.match(printed, new RegExp(scale.replace('.', '\\.') + '\\s+' + score + '\\b'));
          await page.click('#save-printer');
          const stream = await b.downloaded(downloads, 'lpt1.prn');
          assert.ok(
              stream.includes(Buffer.from('\x1bL\x80\x02', 'latin1')),
              'no chart in the printer stream');
          assert.deepEqual(page.errors.filter((e) => !e.startsWith('console:')), []);
        } finally {
          native.close();
          await page.close();
        }
      });

  test(
      'a whole survey typed in a Russian layout, screen for screen as the native program, ' +
          'saves the native program\'s record',
      async () => {
        const own = await b.launch();  // storage of its own: the results file starts empty
        const {scratch, downloads, nativeFolder, native, page} = await beside(own.browser);
        try {
          await sameAsNative(page, native, scratch);
          const steps = [
            key('Enter'), key('Enter'), key('Enter'),  // Тестирование, Опрос, the date
            {text: 'Петрова Анна'}, key('Enter'), key('ArrowRight', 'Right'), key('Enter')
          ];
          for (const answer of 'ABABABABABABABABABAB') {
            if (answer === 'B') steps.push(key('ArrowDown', 'Down'));
            steps.push(key('Enter'));
          }
          for (const step of steps)
            await bothTake(page, native, step, scratch);  // the last: the chart
          await bothTake(page, native, key('Escape'), scratch);
          await bothTake(
              page, native, {page: ['ArrowLeft', 'ArrowLeft'], tmux: ['Left', 'Left']}, scratch);
          await bothTake(page, native, key('Enter'), scratch);  // Запись
          await bothTake(page, native, key('Enter'), scratch);  // Да
          await page.click('#save-file');
          const saved = await b.downloaded(downloads, 'kvtfio.dat');
          assert.deepEqual(saved, fs.readFileSync(path.join(nativeFolder, 'kvtfio.dat')));
        } finally {
          native.close();
          await page.close();
          await own.browser.close();
        }
      });
});

describe('the page from file://', () => {
  test(
      'shows the main screen, takes keys, and refuses a damaged results file with the ' +
          'program\'s message, keeping its own',
      async () => {
        const scratch = b.tempDir('vectorium-web-');
        const page =
            await b.open(chromium.browser, 'file://' + path.join(b.PAGE_DIR, 'index.html'));
        try {
          await b.waitForText(page, 'Тестирование');
          await b.press(page, 'ArrowRight');
          await b.press(page, 'ArrowLeft');
          const damaged = path.join(scratch, 'kvtfio.dat');
          fs.writeFileSync(damaged, Buffer.from([5, 1, 2, 3]));
          const input = await page.$('#file-input');
          await input.uploadFile(damaged);
          await b.waitFor(page, () => !document.getElementById('error').hidden);
          const message = await page.$eval('#error', (e) => e.textContent);
          assert.match(message, /Файл kvtfio\.dat повреждён !/);
          const kept = await page.evaluate(() => {
            try {
              return FS.readFile('/data/kvtfio.dat').length;
            } catch (e) {
              return 0;
            }
          });
          assert.equal(kept, 0);
          // The program goes on: Чтение with no file returns to the menu.
          await b.press(page, 'ArrowRight', 'ArrowRight', 'Enter');
          await b.waitForText(page, 'Тестирование');
          // Esc on the main menu ends the program; the page says so.
          await b.waitFor(page, () => Vectorium.waitingForKey());
          await page.keyboard.press('Escape');
          await b.waitFor(page, () => !Vectorium.running);
          assert.match(await page.$eval('#error', (e) => e.textContent), /закончена/);
        } finally {
          await page.close();
        }
      });
});

describe('two tabs on the same storage', () => {
  test('the second is told so and runs nothing until the first is closed', async () => {
    const first = await b.open(chromium.browser, server.url);
    const second = await chromium.browser.newPage();
    try {
      await second.goto(server.url);
      await b.waitFor(second, () => !document.getElementById('error').hidden);
      assert.match(
          await second.$eval('#error', (e) => e.textContent), /другой вкладке/);
      assert.equal(await second.evaluate(() => Vectorium.running), false);
      await first.close();
      await b.waitFor(second, () => Vectorium.running && Vectorium.waitingForKey());
      await b.waitForText(second, 'Тестирование');
    } finally {
      if (!first.isClosed()) await first.close();
      await second.close();
    }
  });
});

describe('a result not yet written', () => {
  test('is offered back after a reload, as in a folder', async () => {
    const page = await b.open(chromium.browser, 'file://' + path.join(b.PAGE_DIR, 'index.html'));
    try {
      for (const step of RESULT_STEPS) {
        if (step.text)
          await typeRussian(page, 'Петрова Анна');
        else
          await b.press(page, ...step.page);
      }
      await page.reload();
      await b.waitFor(page, () => typeof Vectorium !== 'undefined' && Vectorium.waitingForKey());
      await b.waitForText(page, 'Найден несохранённый результат:');
      await b.waitForText(page, 'Петрова Анна');
      await b.press(page, 'Enter');  // Восстановить
      await b.waitForText(page, 'Тестирование');
    } finally {
      await page.close();
    }
  });
});

describe('the page itself', () => {
  test('says in Russian that a browser without WebAssembly cannot run it', async () => {
    const page = await chromium.browser.newPage();
    try {
      await page.evaluateOnNewDocument(() => {
        delete window.WebAssembly;
      });
      await page.goto(server.url);
      await b.waitFor(page, () => !document.getElementById('error').hidden);
      assert.match(await page.$eval('#error', (e) => e.textContent), /не умеет WebAssembly/);
    } finally {
      await page.close();
    }
  });

  test(
      'shows the picture at 4:3, a whole-number step of the PC\'s pixels, and says where ' +
          'the results are kept',
      async () => {
        const page = await b.open(chromium.browser, server.url);
        try {
          for (const [width, height] of [[1366, 768], [800, 700], [1920, 1200], [1300, 1100]]) {
            await page.setViewport({width, height});
            await b.waitFor(page, (w) => window.innerWidth === w, width);
            const fit = await page.evaluate(() => {
              Picture.fit();
              const c = document.getElementById('picture'), r = c.getBoundingClientRect();
              const area = document.getElementById('screen').getBoundingClientRect();
              return {
                w: r.width,
                h: r.height,
                bw: c.width,
                bh: c.height,
                aw: area.width,
                ah: area.height
              };
            });
            assert.ok(
                Math.abs(fit.w * 3 - fit.h * 4) <= 4, `${width}x${height}: ${JSON.stringify(fit)}`);
            // It fills the area's width or height, or is a whole-number size of
            // the chart within 5% of doing so.
            const fills = Math.abs(fit.w - fit.aw) <= 1 || Math.abs(fit.h - fit.ah) <= 1;
            const whole = fit.w % 640 === 0 && fit.w * 3 === fit.h * 4 &&
                fit.w >= 0.95 * Math.min(fit.aw, fit.ah * 4 / 3);
            assert.ok(fills || whole, `${width}x${height}: ${JSON.stringify(fit)}`);
            if (width === 1300) assert.deepEqual([fit.w, fit.h], [1280, 960]);
            assert.equal(fit.bw % 720, 0);
            assert.equal(fit.bh % 400, 0);
            assert.ok(
                fit.bw <= fit.w + 1 && fit.bh <= fit.h + 1, 'the whole-number step overshoots');
          }
          assert.match(
              await page.$eval('#storage', (e) => e.textContent),
              /хранятся в этом браузере.*Очистка данных браузера удалит их/);
        } finally {
          await page.close();
        }
      });

  test('gives Esc and F1 from its buttons, for a touch screen', async () => {
    const page = await b.open(chromium.browser, server.url);
    try {
      for (const button of ['Escape', 'F1']) {
        await b.press(page, 'Enter');  // Тестирование's list over a cleared screen
        await b.waitForText(page, 'Бланк');
        await page.click(`button[data-key="${button}"]`);
        await b.waitForText(page, 'ВЕКТОРИУМ ОПРОСНИК');
      }
    } finally {
      await page.close();
    }
  });

  test(
      'blinks at the PC\'s rates: the cursor every 8 frames of 70 a second, characters every 16',
      async () => {
        const page = await b.open(chromium.browser, server.url);
        try {
          // [ms, characters shown, cursor shown, ms to the next change of the cursor]
          const cases = [
            [0, true, true, 115], [114, true, true, 1], [115, true, false, 114],
            [228, true, false, 1], [229, false, true, 114], [458, true, true, 114]
          ];
          for (const [ms, characters, cursor, next] of cases) {
            const seen =
                await page.evaluate((t) => [blinkPhase(t), msUntilBlinkChange(t, true, true)], ms);
            assert.deepEqual(seen, [{characters, cursor}, next], `at ${ms} ms`);
          }
          assert.equal(await page.evaluate(() => msUntilBlinkChange(100, false, false)), -1);
        } finally {
          await page.close();
        }
      });

  test('writes every save through to the file on disk it works with', async () => {
    const own = await b.launch();
    const page = await b.open(own.browser, server.url);
    try {
      // A file of the origin's own file system stands for the one the picker gives.
      await page.evaluate(async () => {
        const root = await navigator.storage.getDirectory();
        Storage.disk = await root.getFileHandle('kvtfio.dat', {create: true});
        Storage.describe();
      });
      assert.match(
          await page.$eval('#storage', (e) => e.textContent),
          /в файл на диске «kvtfio\.dat»/);
      for (const step of RESULT_STEPS) {
        if (step.text)
          await typeRussian(page, step.text);
        else
          await b.press(page, ...step.page);
      }
      await b.press(page, 'ArrowLeft', 'ArrowLeft', 'Enter');  // Запись
      await b.press(page, 'Enter');
      const [disk, own_] = await page.evaluate(async () => {
        const root = await navigator.storage.getDirectory();
        const file = await (await root.getFileHandle('kvtfio.dat')).getFile();
        return [
          Array.from(new Uint8Array(await file.arrayBuffer())),
          Array.from(FS.readFile('/data/kvtfio.dat'))
        ];
      });
      assert.ok(disk.length > 0);
      assert.deepEqual(disk, own_);
    } finally {
      await page.close();
      await own.browser.close();
    }
  });

  test('takes a results file from disk in place of its own only after a question', async () => {
    const own = await b.launch();
    const scratch = b.tempDir('vectorium-web-');
    const page = await b.open(own.browser, server.url);
    const stored = () => page.evaluate(() => Array.from(FS.readFile('/data/kvtfio.dat')));
    const open = async (name, bytes) => {
      const file = path.join(scratch, name);
      fs.writeFileSync(file, bytes);
      await (await page.$('#file-input')).uploadFile(file);
    };
    try {
      const first =
          resultsFile([{name: 'Петрова Анна', sex: 2, date: [1, 9, 24], scores: [2, 3, 8, 1, 6]}]);
      const second =
          resultsFile([{name: 'Сидоров Петр', sex: 1, date: [2, 9, 24], scores: [5, 5, 4, 2, 4]}]);
      await open('first.dat', first);  // nothing to lose: taken at once
      await b.waitFor(page, () => {
        try {
          return FS.readFile('/data/kvtfio.dat').length > 0;
        } catch (e) {
          return false;
        }
      });
      assert.deepEqual(Buffer.from(await stored()), first);

      await open('second.dat', second);
      await b.waitFor(page, () => !document.getElementById('question').hidden);
      assert.match(await page.$eval('#question-text', (e) => e.textContent), /second\.dat/);
      await page.click('#question-no');
      assert.deepEqual(Buffer.from(await stored()), first);

      await open('second.dat', second);
      await b.waitFor(page, () => !document.getElementById('question').hidden);
      await page.click('#question-yes');
      await b.waitFor(page, () => document.getElementById('question').hidden);
      assert.deepEqual(Buffer.from(await stored()), second);
      // The program reads it: Чтение lists the person.
      await b.press(page, 'ArrowRight', 'ArrowRight', 'Enter');
      await b.waitForText(page, 'Сидоров Петр');
    } finally {
      await page.close();
      await own.browser.close();
    }
  });
});
