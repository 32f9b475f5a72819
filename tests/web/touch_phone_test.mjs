// The page on a touch-emulated phone: a whole survey taken by taps on the
// menu bar and the lists, the on-screen keys and the page's text input
// alone, no key event at all; screen for screen as the native program given
// the same keys, and the results file it saves the native one.

import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import {describe, test} from 'node:test';

import * as b from './browser.mjs';
import {NativeRun} from './native_run.mjs';
import {sameAsNative, shared} from './page_steps.mjs';

const PHONE = {
  width: 390,
  height: 844,
  hasTouch: true,
  isMobile: true,
  deviceScaleFactor: 2
};

// The keys the page hands the program, as tmux names them for the native one.
const TMUX = {
  [0x1C0D]: 'Enter',
  [0x011B]: 'Escape',
  [72 << 8]: 'Up',
  [80 << 8]: 'Down',
  [75 << 8]: 'Left',
  [77 << 8]: 'Right',
  [0x0E08]: 'BSpace',
  [59 << 8]: 'F1',
  [0x3920]: 'Space'
};

// The page and the native program, each key the page hands its program
// handed to the native one too.
class Pair {
  constructor(page, native, scratch) { Object.assign(this, {page, native, scratch}); }

  async start() {
    await this.page.evaluate(() => {
      window.handed = [];
      window.keyEvents = 0;
      document.addEventListener('keydown', () => ++window.keyEvents, true);
      const push = Keys.push.bind(Keys);
      Keys.push = (code) => {
        window.handed.push(code);
        push(code);
      };
    });
  }

  // After a tap: the program has taken every key, the native one gets them,
  // and both show the same screen.
  async settle(what) {
    await b.waitFor(this.page, () => Keys.waiting.length === 0 && Vectorium.waitingForKey());
    const codes = await this.page.evaluate(() => window.handed.splice(0));
    if (!codes.length) {
      const seen = await this.page.evaluate(() => {
        const cells = Vectorium.cells();
        return cells &&
            JSON.stringify({frames: ScreenCells.frames(cells), active: ScreenCells.active(cells)});
      });
      assert.fail(
          `${what} handed the program no key; the page saw ${seen} on\n` +
          (await b.screenText(this.page)).join('\n'));
    }
    const decoder = new TextDecoder('ibm866');
    for (const code of codes) {
      if (TMUX[code])
        this.native.keys(TMUX[code]);
      else
        this.native.text(decoder.decode(new Uint8Array([code & 0xFF])));
    }
    await sameAsNative(this.page, this.native, this.scratch);
    return codes;
  }

  // Taps the middle of the n-th place the screen shows text.
  async tapText(text) {
    const rows = await b.screenText(this.page);
    const row = rows.findIndex((r) => r.includes(text));
    assert.ok(row >= 0, `no "${text}" on the screen:\n${rows.join('\n')}`);
    const col = Math.floor(rows[row].indexOf(text) + text.length / 2);
    const cell = await this.page.evaluate((c, r) => ScreenCells.clientRect(c, r), col, row);
    await this.page.touchscreen.tap(cell.left + cell.width / 2, cell.top + cell.height / 2);
    return this.settle(`a tap on "${text}"`);
  }

  async tapKey(name) {
    await this.page.tap(`[data-touch-key="${name}"]`);
    return this.settle(`the on-screen ${name}`);
  }

  async tapPicture() {
    await this.page.tap('#picture');
    return this.settle('a tap on the picture');
  }
}

describe('the page on a phone', () => {
  test(
      'lays its keys out 44 px high or more with the picture as large as the screen allows, ' +
          'standing and lying',
      async () => {
        const own = await b.launch();
        const page = await b.open(own.browser, shared.server.url, undefined, PHONE);
        try {
          for (const [width, height] of [[390, 844], [844, 390]]) {
            await page.setViewport({...PHONE, width, height});
            await b.waitFor(page, (w) => window.innerWidth === w, width);
            await b.waitFor(page, () => Picture.settled());
            const seen = await page.evaluate(() => {
              const box = (e) => e.getBoundingClientRect().toJSON();
              const first = ScreenCells.clientRect(0, 0), last = ScreenCells.clientRect(79, 24);
              const right = last.left + last.width, bottom = last.top + last.height;
              return {
                // The program's picture as drawn on the canvas.
                picture: {
                  left: first.left,
                  top: first.top,
                  right,
                  bottom,
                  width: right - first.left,
                  height: bottom - first.top
                },
                keys: [...document.querySelectorAll('[data-touch-key]')].map(box),
              };
            });
            const shown = `${width}x${height}: ${JSON.stringify(seen)}`;
            for (const k of seen.keys) {
              assert.ok(k.height >= 44 && k.width >= 44, shown);
              assert.ok(k.right <= width && k.bottom <= height, shown);
              const p = seen.picture;
              assert.ok(k.bottom <= p.top || k.top >= p.bottom || k.left >= p.right, shown);
            }
            // Standing, the picture takes the whole width; lying, at least
            // three quarters of the height.
            if (width < height)
              assert.ok(seen.picture.width >= width - 1, shown);
            else
              assert.ok(seen.picture.height >= height * 0.75, shown);
          }
        } finally {
          await page.close();
          await own.browser.close();
        }
      });

  test(
      'takes a whole survey by taps, the on-screen keys and its text input alone, and ' +
          'saves the native program\'s results file',
      async () => {
        const own = await b.launch();
        const scratch = b.tempDir('vectorium-phone-');
        const downloads = path.join(scratch, 'downloads');
        const nativeFolder = path.join(scratch, 'native');
        fs.mkdirSync(downloads);
        fs.mkdirSync(nativeFolder);
        const native = new NativeRun(
            process.env.VECTORIUM_PROGRAM, nativeFolder, process.env.VECTORIUM_INTERPRETATION);
        const page = await b.open(own.browser, shared.server.url, downloads, PHONE);
        const pair = new Pair(page, native, scratch);
        try {
          await pair.start();
          await sameAsNative(page, native, scratch);
          assert.deepEqual(await pair.tapText('Тестирование'), [0x1C0D]);
          assert.deepEqual(await pair.tapText('Опрос'), [0x1C0D]);
          // The date's line: the page's input has the focus, for the keyboard.
          assert.equal(await page.evaluate(() => document.activeElement.id), 'typed');
          await pair.tapKey('Enter');
          assert.equal(await page.evaluate(() => document.activeElement.id), 'typed');
          const cdp = await page.createCDPSession();
          await cdp.send('Input.insertText', {text: 'Петрова Анна'});
          await cdp.detach();
          await pair.settle('the name typed');
          await pair.tapKey('Enter');
          assert.deepEqual(await pair.tapText('Женский'), [77 << 8, 0x1C0D]);
          for (const answer of 'ABABABABABABABABABAB') {
            const rows = await b.screenText(page);
            // The two statements of the question, in the list's rows.
            const top = rows.findIndex((r) => /\d\. ╔/.test(r));
            const row = rows[top + (answer === 'A' ? 1 : 2)];
            const inner = row.slice(row.indexOf('║', 2) + 1);
            const statement = inner.slice(0, inner.indexOf('║')).trim();
            // The bar stands on the first statement: the second is one down.
            assert.deepEqual(
                await pair.tapText(statement), answer === 'A' ? [0x1C0D] : [80 << 8, 0x1C0D]);
          }
          await b.waitFor(page, () => Vectorium.cells() === null);  // the chart
          await pair.tapPicture();
          await pair.tapText('Запись');
          await b.waitForText(page, 'Да');
          await pair.tapText(' Да ');
          await page.tap('#save-file');
          const saved = await b.downloaded(downloads, 'kvtfio.dat');
          assert.deepEqual(saved, fs.readFileSync(path.join(nativeFolder, 'kvtfio.dat')));
          assert.equal(await page.evaluate(() => window.keyEvents), 0, 'key events came');
        } finally {
          native.close();
          await page.close();
          await own.browser.close();
        }
      });
});
