// Thirty pupils at once against vectorium-class: each takes a whole test on a
// page of one chromium with a code of its own, and the counsellor's results
// file holds each result once, byte for byte the native program's.

import assert from 'node:assert/strict';
import {after, before, describe, test} from 'node:test';

import * as b from './browser.mjs';
import * as c from './class_steps.mjs';

const PUPILS = 30;
let chromium;
before(async () => {
  chromium = await b.launch();
});
after(async () => {
  await chromium.browser.close();
});

describe('a class of thirty', () => {
  test('thirty pages at once: every result once, as the native program saves it', async () => {
    const scratch = b.tempDir('vectorium-class-');
    const server = await c.startClass(scratch, {pupils: PUPILS});
    try {
      const natives =
          Promise.all(Array.from({length: PUPILS}, (_, n) => c.nativeRecord(scratch, n)));
      const pages = await Promise.all(server.codes.map(async (code, n) => {
        const page = await c.enterCode(chromium.browser, server.url, code);
        await c.takeTest(page, n);
        await c.save(page);
        await c.waitUntilSent(page);
        return page;
      }));
      const expected = (await natives).sort();
      assert.deepEqual(c.resultsIn(scratch).sort(), expected);
      // Чтение lists what this browser saved under this code, no one else's.
      for (const n of [0, 1]) {
        await b.press(pages[n], 'ArrowLeft', 'ArrowLeft', 'ArrowLeft', 'Enter');
        const list = (await b.waitForText(pages[n], c.nameOf(n))).join('\n');
        assert.doesNotMatch(list, new RegExp(c.nameOf(1 - n)));
        assert.doesNotMatch(list, /Ученик (0[3-9]|[12]\d|30)/);
      }
      for (const page of pages) {
        assert.deepEqual(page.errors.filter((e) => !e.startsWith('console:')), []);
        await page.close();
      }
    } finally {
      await server.stop();
    }
  });
});
