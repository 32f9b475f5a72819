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
      const natives = Promise.all(
          Array.from({length: PUPILS}, (_, n) => c.nativeRecord(scratch, n)));
      const pages = await Promise.all(server.codes.map(async (code, n) => {
        const page = await c.enterCode(chromium.browser, server.url, code);
        await c.takeTest(page, n);
        await c.save(page);
        await c.waitUntilSent(page);
        return page;
      }));
      const expected = (await natives).sort();
      assert.deepEqual(c.resultsIn(scratch).sort(), expected);
      for (const page of pages) {
        assert.deepEqual(page.errors.filter((e) => !e.startsWith('console:')), []);
        await page.close();
      }
    } finally {
      await server.stop();
    }
  });
});
