// Results on their way to vectorium-class survive a killed server and a
// reloaded page: each arrives in the results file exactly once.

import assert from 'node:assert/strict';
import {after, before, describe, test} from 'node:test';

import * as b from './browser.mjs';
import * as c from './class_steps.mjs';

let chromium;
before(async () => {
  chromium = await b.launch();
});
after(async () => {
  await chromium.browser.close();
});

describe('results on their way', () => {
  test(
      'kill -9 of the server between the last answer and Запись, then a restart: ' +
          'every result arrives once',
      async () => {
        const scratch = b.tempDir('vectorium-class-');
        let server = await c.startClass(scratch, {pupils: 4});
        const pages = await Promise.all(server.codes.map(async (code, n) => {
          const page = await c.enterCode(chromium.browser, server.url, code);
          await c.takeTest(page, n);
          return page;
        }));
        await server.stop('SIGKILL');
        try {
          await Promise.all(pages.map((page) => c.save(page)));
          // Saved in the browsers, waiting there for the server.
          for (const page of pages) await b.waitFor(page, () => ClassMode.unsent());
          assert.deepEqual(c.resultsIn(scratch), []);
          server = await c.startClass(scratch, {pupils: 4, port: server.port});
          await Promise.all(pages.map((page) => c.waitUntilSent(page)));
          const held = c.resultsIn(scratch);
          assert.equal(held.length, 4);
          assert.equal(new Set(held).size, 4);
        } finally {
          await server.stop();
          for (const page of pages) await page.close();
        }
      });

  test('a reload between Запись and the server\'s answer: the result arrives once', async () => {
    const scratch = b.tempDir('vectorium-class-');
    const server = await c.startClass(scratch, {pupils: 1});
    const page = await c.enterCode(chromium.browser, server.url, server.codes[0]);
    try {
      await c.takeTest(page, 0);
      // The answer held back from the page once the server has given it.
      const cdp = await page.createCDPSession();
      await cdp.send(
          'Fetch.enable', {patterns: [{urlPattern: '*/api/result', requestStage: 'Response'}]});
      const answered = new Promise((resolve) => cdp.once('Fetch.requestPaused', resolve));
      await c.save(page);
      const paused = await answered;
      assert.equal(paused.responseStatusCode, 200);
      assert.equal(c.resultsIn(scratch).length, 1);
      // Sent again after the reload: let through.
      cdp.on(
          'Fetch.requestPaused',
          (e) => cdp.send('Fetch.continueRequest', {requestId: e.requestId}));
      await page.reload();
      // After the reload the page sends again what it never heard was taken.
      await b.waitFor(page, () => typeof ClassMode !== 'undefined');
      await c.waitUntilSent(page);
      assert.deepEqual(await page.evaluate(() => ClassMode.outbox()), []);
      assert.equal(c.resultsIn(scratch).length, 1);
    } finally {
      await server.stop();
      await page.close();
    }
  });
});
