// The page as an app: served from the loopback, a valid manifest with the
// program's icons and a service worker that keeps its files, so that it
// reloads with the network gone; a new version that waits for the old one's
// tabs to close and says so; from file:// neither, and a favicon in both;
// its buttons on one row at 800x600 and smaller.

import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import {describe, test} from 'node:test';

import * as b from './browser.mjs';
import {shared} from './page_steps.mjs';

// A copy of the page of the test's own, to be served and changed.
function pageCopy() {
  const dir = b.tempDir('vectorium-app-');
  fs.cpSync(b.PAGE_DIR, dir, {recursive: true});
  return dir;
}

async function workerReady(page) {
  try {
    await b.waitFor(page, async () => {
      const r = await navigator.serviceWorker.getRegistration();
      return r && r.active && r.active.state === 'activated';
    });
  } catch (e) {
    const state = await page.evaluate(async () => {
      const r = await navigator.serviceWorker.getRegistration();
      return r ?
          JSON.stringify({installing: !!r.installing, waiting: !!r.waiting, active: !!r.active}) :
          'no registration';
    });
    throw new Error(
        `the service worker never became active: ${state}; the page said ${page.errors}`);
  }
}

const started = (page) =>
    b.waitFor(page, () => typeof Vectorium !== 'undefined' && Vectorium.waitingForKey());

describe('the page served', () => {
  test(
      'has a valid manifest with the program\'s icons and a service worker, and reloads ' +
          'with the network gone',
      async () => {
        const own = await b.launch();
        const server = await b.serve(pageCopy());
        const page = await b.open(own.browser, server.url);
        try {
          const cdp = await page.createCDPSession();
          const manifest = await cdp.send('Page.getAppManifest');
          await cdp.detach();
          assert.deepEqual(manifest.errors, []);
          const m = JSON.parse(manifest.data);
          assert.equal(m.display, 'standalone');
          assert.equal(m.name, 'Векториум');
          assert.match(m.theme_color, /^#[0-9a-f]{6}$/);
          const sizes = await page.evaluate(async (icons) => {
            const out = [];
            for (const icon of icons) {
              const bitmap = await createImageBitmap(await (await fetch(icon.src)).blob());
              out.push([icon.sizes, `${bitmap.width}x${bitmap.height}`]);
            }
            return out;
          }, m.icons);
          assert.deepEqual(sizes, [['192x192', '192x192'], ['512x512', '512x512']]);

          await workerReady(page);
          assert.equal(
              await page.evaluate(
                  async () => (await navigator.serviceWorker.getRegistration()).active.state),
              'activated');
          await server.close();
          await page.setOfflineMode(true);
          await page.reload();
          await started(page);
          await b.waitForText(page, 'Тестирование');
          assert.deepEqual(page.errors.filter((e) => !e.startsWith('console:')), []);
        } finally {
          await page.close();
          await own.browser.close();
        }
      });

  test('takes a new version only once no tab of the old one is open, and says so', async () => {
    const own = await b.launch();
    const dir = pageCopy();
    const server = await b.serve(dir);
    const cacheNames = (page) => page.evaluate(() => caches.keys());
    try {
      let page = await b.open(own.browser, server.url);
      await workerReady(page);
      await page.reload();  // now under the worker
      await started(page);
      const [old] = await cacheNames(page);
      // A new build: its worker names another version.
      const worker = path.join(dir, 'service_worker.js');
      fs.writeFileSync(
          worker,
          fs.readFileSync(worker, 'utf8')
              .replace(/const VERSION = '[^']*'/, 'const VERSION = \'next\''));
      await page.evaluate(async () => (await navigator.serviceWorker.getRegistration()).update());
      await b.waitFor(page, () => /новая версия/.test(document.body.textContent));
      assert.match(
          await page.$eval('#app-line', (e) => e.textContent),
          /когда будут закрыты все вкладки/);
      assert.deepEqual(await cacheNames(page), [old, 'vectorium-next'].sort());
      assert.equal(
          await page.evaluate(
              async () => !!(await navigator.serviceWorker.getRegistration()).waiting),
          true, 'the new version took over with the old one\'s tab open');
      await page.close();
      page = await b.open(own.browser, server.url);
      await b.waitFor(page, async () => {
        const names = await caches.keys();
        return names.length === 1 && names[0] === 'vectorium-next';
      });
      assert.equal(await page.$('#app-line'), null);
      await page.close();
    } finally {
      await server.close();
      await own.browser.close();
    }
  });
});

describe('the page anywhere', () => {
  test(
      'from file:// has no manifest and no worker, and has its favicon served or not', async () => {
        for (const url of ['file://' + path.join(b.PAGE_DIR, 'index.html'), shared.server.url]) {
          await b.withPage(shared.chromium.browser, url, async (page) => {
            const icon = await page.evaluate(() => new Promise((resolve) => {
                                               const image = new Image();
                                               image.onload = () =>
                                                   resolve(`${image.width}x${image.height}`);
                                               image.onerror = () => resolve('not loaded');
                                               image.src =
                                                   document.querySelector('link[rel=icon]').href;
                                             }));
            assert.equal(icon, '32x32', url);
            const fromFile = url.startsWith('file:');
            assert.equal(await page.$('link[rel=manifest]') !== null, !fromFile, url);
            if (fromFile)
              assert.equal(
                  await page.evaluate(
                      () => navigator.serviceWorker === undefined ||
                          !navigator.serviceWorker.controller),
                  true);
          });
        }
      });

  test('keeps its buttons to one row at 800x600 and smaller', async () => {
    await b.withPage(shared.chromium.browser, shared.server.url, async (page) => {
      for (const [width, height] of [[800, 600], [640, 480], [1024, 600], [390, 700]]) {
        await page.setViewport({width, height});
        await b.waitFor(page, (w) => window.innerWidth === w, width);
        const tops = await page.evaluate(
            () => [...document.querySelectorAll('#buttons button, #buttons label')]
                      .filter((e) => e.offsetParent !== null)
                      .map((e) => Math.round(e.getBoundingClientRect().top)));
        assert.ok(tops.length >= 6, `${width}x${height}: ${tops}`);
        assert.ok(
            Math.max(...tops) - Math.min(...tops) <= 4, `${width}x${height}: rows at ${tops}`);
      }
    });
  });
});
