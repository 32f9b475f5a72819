// A whole survey typed in a Russian layout on the page, screen for screen as
// the native program shows it, saves the native program's record.

import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import {describe, test} from 'node:test';

import * as b from './browser.mjs';
import {beside, bothTake, key, sameAsNative} from './page_steps.mjs';

describe('the page beside the native program', () => {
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
