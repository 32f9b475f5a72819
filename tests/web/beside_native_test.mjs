// The page beside the native program playing the same keys: the main screen,
// a test on the answer sheet, the chart, Запись and, after a reload, Чтение's
// list pixel for pixel as the native capture; the results file it downloads
// is the native one; the print view and the printer stream.

import assert from 'node:assert/strict';
import {execFileSync} from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import {describe, test} from 'node:test';

import * as b from './browser.mjs';
import {beside, bothTake, key, NAME, RESULT_STEPS, sameAsNative, shared} from './page_steps.mjs';

describe('the page beside the native program', () => {
  test(
      'main screen, the chart, Запись and Чтение\'s list match the native capture; the ' +
          'downloaded results file is the native one; a reload keeps the person',
      async () => {
        const {scratch, downloads, nativeFolder, native, page} =
            await beside(shared.chromium.browser);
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
          // Saved, the result leaves no recovery file to be offered again.
          assert.deepEqual(
              await page.evaluate(() => FS.readdir('/data').filter((n) => n.includes('unsaved'))),
              []);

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

          // Печать, Печатать все, for the person read back: one sheet of the
          // whole report in the print dialog, which Chromium prints to a PDF
          // that holds the person, the five scores and the leading scale's
          // interpretation. The dialogs are counted with what they would
          // print, not opened.
          await page.evaluate(() => {
            window.sheets = [];
            window.print = () =>
                window.sheets.push(document.getElementById('print-view').textContent);
          });
          await b.press(page, 'Enter');
          // From the menu's bar on Чтение; after a print it stays on Печать.
          const printAll = async (...toPrint) => {
            await b.press(page, ...toPrint, 'Enter');
            await b.waitForText(page, 'Печатать все');
            await b.press(page, 'ArrowDown', 'ArrowDown', 'Enter');
          };
          await printAll('ArrowRight', 'ArrowRight');
          await b.waitFor(page, () => window.sheets.length === 1);
          assert.ok(await page.evaluate(() => document.querySelector('#print-view svg') !== null));
          const pdf = path.join(scratch, 'report.pdf');
          await page.pdf({path: pdf, format: 'A4'});
          const printed = execFileSync('pdftotext', ['-layout', pdf, '-'], {encoding: 'utf8'});
          assert.match(printed, new RegExp(NAME));
          for (const [scale, score] of [
                   ['Природа', 5], ['Техника', 5], ['Человек', 4], ['Знаковая система', 2],
                   ['Художест. образ', 4]])
            assert.match(printed, new RegExp(scale.replace('.', '\\.') + '\\s+' + score + '\\b'));
          assert.match(printed, /ЧЕЛОВЕК - ПРИРОДА/);
          assert.match(printed, /Фамилия, имя, отчество[\s\S]*Как читать результат/);
          await b.waitFor(page, () => Vectorium.waitingForKey());  // the hint gone

          // Set to the printer stream: the ESC/P bytes, a sheet for each side of
          // the sheet turn, the text and then the chart dot for dot, and the
          // stream downloaded.
          await page.click('#printer-stream');
          await printAll();
          await b.waitForText(page, 'Переверните лист');
          await b.waitFor(page, () => window.sheets.length === 2);
          assert.match(
              await page.evaluate(() => window.sheets[1]),
              /ФИО: Иванов Иван.*ЧЕЛОВЕК - ПРИРОДА/s);
          await b.press(page, 'Enter');  // the sheet turned: the chart on the screen
          await b.press(page, 'Enter');  // printed
          await b.waitFor(page, () => window.sheets.length === 3);
          assert.ok(await page.evaluate(() => document.querySelector('#print-view img') !== null));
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
});
