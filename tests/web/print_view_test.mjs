// The report the page prints against the native description of the same
// result, the one the native report pages are drawn from: its scores and
// leading scales, its chart's columns (each block's place and height, the
// value over the column and the scale's name under it) and its sections.

import assert from 'node:assert/strict';
import {execFileSync} from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import {describe, test} from 'node:test';

import * as b from './browser.mjs';
import {NAME, shared, takeResult} from './page_steps.mjs';

describe('the page\'s print view', () => {
  test(
      'prints a saved result as the native report describes it: scores, the chart\'s ' +
          'columns in their places and heights, the sections',
      async () => {
        const own = await b.launch();
        const scratch = b.tempDir('vectorium-print-');
        const page = await b.open(own.browser, shared.server.url);
        try {
          await takeResult(page);
          await b.press(page, 'ArrowLeft', 'ArrowLeft', 'Enter', 'Enter');  // Запись, Да
          await page.evaluate(() => {
            window.print = () => {};
          });
          // Чтение: the saved result in hand, then Печать.
          await b.press(page, 'ArrowLeft', 'ArrowLeft', 'ArrowLeft', 'Enter');
          await b.waitForText(page, NAME);
          await b.press(page, 'Enter', 'ArrowRight', 'ArrowRight', 'Enter');
          await b.waitForText(page, 'Печатать все');
          await b.press(page, 'ArrowDown', 'ArrowDown', 'Enter');
          await b.waitFor(page, () => document.querySelector('#print-view svg') !== null);

          const results = path.join(scratch, 'kvtfio.dat');
          fs.writeFileSync(
              results,
              Buffer.from(await page.evaluate(() => Array.from(FS.readFile('/data/kvtfio.dat')))));
          const native = JSON.parse(execFileSync(
              process.env.VECTORIUM_REFERENCE_REPORT,
              [results, process.env.VECTORIUM_INTERPRETATION], {encoding: 'utf8'}));

          const sheet = await page.evaluate(() => {
            const view = document.getElementById('print-view');
            const all = (selector, f) => [...view.querySelectorAll(selector)].map(f);
            const number = (e, a) => Number(e.getAttribute(a));
            return {
              name: view.querySelector('h1').textContent,
              scales:
                  all('table tr',
                      (tr) =>
                          [tr.cells[0].textContent, Number(tr.cells[1].textContent),
                           tr.className === 'leading']),
              blocks:
                  all('svg > rect',
                      (r) =>
                          [r.getAttribute('fill'), number(r, 'x'), number(r, 'y'),
                           number(r, 'width'), number(r, 'height')]),
              texts: all('svg > text', (t) => [t.textContent, number(t, 'x'), number(t, 'y')]),
              headings: all('h3', (h) => h.textContent),
              paragraphs: all('p.section', (p) => p.textContent),
            };
          });

          assert.equal(sheet.name, native.name);
          assert.deepEqual(sheet.scales, native.scales.map((s) => [s.name, s.score, s.leading]));
          // Each column's blocks where the description puts them, corners
          // inclusive, in its own fill.
          const blocks = [];
          native.chart.columns.forEach((col, i) => {
            for (const [l, t, r, bottom] of col.blocks)
              blocks.push([`url(#fill${i})`, l, t, r - l + 1, bottom - t + 1]);
          });
          assert.deepEqual(sheet.blocks, blocks);
          // Over each column its value, under the axis its scale's name, both
          // within the column's breadth.
          for (const col of native.chart.columns) {
            const left = col.blocks[0][0], right = col.blocks[0][2] + native.chart.depth;
            const top = col.blocks[col.blocks.length - 1][1];
            const value = sheet.texts.find(
                (t) => t[0] === String(Math.round(col.value * 10) / 10) && t[1] >= left &&
                    t[1] <= right && t[2] < top);
            assert.ok(
                value,
                `no value ${col.value} over the column at ${left}: ${JSON.stringify(sheet.texts)}`);
            const name = sheet.texts.find(
                (t) => t[0] === native.scales[col.scale].name && t[1] >= left && t[1] <= right &&
                    t[2] > native.chart.axisY);
            assert.ok(name, `no name under the column at ${left}`);
          }
          assert.deepEqual(sheet.headings, native.sections.flatMap((s) => s.heading));
          assert.deepEqual(sheet.paragraphs, native.sections.flatMap((s) => s.paragraphs));
          assert.ok(native.sections.length > 0, 'the native report has no sections');
        } finally {
          await page.close();
          await own.browser.close();
        }
      });
});
