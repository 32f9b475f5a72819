// The page in Debian's headless chromium, served by the test on the loopback
// and opened from file://: its files, its storage, its tabs, its errors and
// its buttons (its picture: picture_test.mjs).

import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import {describe, test} from 'node:test';

import * as b from './browser.mjs';
import {NAME, resultsFile, shared, takeResult} from './page_steps.mjs';

describe('the page from file://', () => {
  test(
      'shows the main screen, takes keys, and refuses a damaged results file with the ' +
          'program\'s message, keeping its own',
      async () => {
        const scratch = b.tempDir('vectorium-web-');
        const page =
            await b.open(shared.chromium.browser, 'file://' + path.join(b.PAGE_DIR, 'index.html'));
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
          assert.match(
              message, /Файл «kvtfio\.dat» — не файл результатов/);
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
    const first = await b.open(shared.chromium.browser, shared.server.url);
    const second = await shared.chromium.browser.newPage();
    try {
      await second.goto(shared.server.url);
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
    const page =
        await b.open(shared.chromium.browser, 'file://' + path.join(b.PAGE_DIR, 'index.html'));
    try {
      await takeResult(page, 'Петрова Анна');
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
    const page = await shared.chromium.browser.newPage();
    try {
      await page.evaluateOnNewDocument(() => {
        delete window.WebAssembly;
      });
      await page.goto(shared.server.url);
      await b.waitFor(page, () => !document.getElementById('error').hidden);
      assert.match(await page.$eval('#error', (e) => e.textContent), /не умеет WebAssembly/);
    } finally {
      await page.close();
    }
  });

  test('asks for nothing but its own files, over http and from file://', async () => {
    for (const url of [shared.server.url, 'file://' + path.join(b.PAGE_DIR, 'index.html')]) {
      await b.withPage(shared.chromium.browser, url, async (page) => {
        const own = new URL('.', url).href;
        const elsewhere = page.requests.filter(
            (r) => !r.startsWith(own) && !r.startsWith('data:') && !r.startsWith('blob:'));
        assert.deepEqual(elsewhere, []);
        assert.ok(page.requests.some((r) => r.endsWith('vectorium.js')));
      });
    }
  });

  test(
      'runs with its folder in memory where the browser refuses its storage, and says so',
      async () => {
        const page = await shared.chromium.browser.newPage();
        try {
          await page.evaluateOnNewDocument(() => {
            Object.defineProperty(window, 'indexedDB', {
              get() { throw new DOMException('The user denied permission.', 'SecurityError'); }
            });
          });
          await page.goto(shared.server.url);
          await b.waitFor(page, () => Vectorium.running && Vectorium.waitingForKey());
          assert.match(
              await page.$eval('#error', (e) => e.textContent),
              /Хранилище браузера недоступно/);
          assert.match(
              await page.$eval('#storage', (e) => e.textContent),
              /только до закрытия/);
          await b.waitForText(page, 'Тестирование');
        } finally {
          await page.close();
        }
      });

  test('says where the results are kept', async () => {
    await b.withPage(shared.chromium.browser, shared.server.url, async (page) => {
      assert.match(
          await page.$eval('#storage', (e) => e.textContent),
          /хранятся в этом браузере.*Очистка данных браузера удалит их/);
    });
  });

  test(
      'gives Esc and F1 from its buttons, for a touch screen, and the full screen with them',
      async () => {
        await b.withPage(shared.chromium.browser, shared.server.url, async (page) => {
          for (const button of ['Escape', 'F1']) {
            await b.press(page, 'Enter');  // Тестирование's list over a cleared screen
            await b.waitForText(page, 'Бланк');
            await page.click(`button[data-key="${button}"]`);
            await b.waitForText(page, 'ВЕКТОРИУМ ОПРОСНИК');
          }
          // Full screen with the buttons in it, and back.
          await page.click('#full-screen');
          await b.waitFor(
              page, () => document.fullscreenElement === document.getElementById('page'));
          await page.click('#full-screen');
          await b.waitFor(page, () => document.fullscreenElement === null);
        });
      });

  test('writes every save through to the file on disk it works with', async () => {
    const own = await b.launch();
    const page = await b.open(own.browser, shared.server.url);
    try {
      // A file of the origin's own file system stands for the one the picker gives.
      await page.evaluate(async () => {
        const root = await navigator.storage.getDirectory();
        ResultsFolder.disk = await root.getFileHandle('kvtfio.dat', {create: true});
        ResultsFolder.describe();
      });
      assert.match(
          await page.$eval('#storage', (e) => e.textContent),
          /в файл на диске «kvtfio\.dat»/);
      await takeResult(page);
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

  test(
      'takes a results file from disk after a question: its records added, or in place of ' +
          'its own',
      async () => {
        const own = await b.launch();
        const scratch = b.tempDir('vectorium-web-');
        const page = await b.open(own.browser, shared.server.url);
        const stored = async () =>
            Buffer.from(await page.evaluate(() => Array.from(FS.readFile('/data/kvtfio.dat'))));
        const open = async (name, bytes) => {
          const file = path.join(scratch, name);
          fs.writeFileSync(file, bytes);
          await (await page.$('#file-input')).uploadFile(file);
        };
        // The question's button of that name pressed, once the question is up.
        const answer = async (text, closes = true) => {
          await b.waitFor(page, () => !document.getElementById('question').hidden);
          await page.evaluate(
              (text) => [...document.querySelectorAll('#question button')]
                            .find((b) => !b.hidden && b.textContent === text)
                            .click(),
              text);
          if (closes) await b.waitFor(page, () => document.getElementById('question').hidden);
        };
        try {
          const anna = {name: 'Петрова Анна', sex: 2, date: [1, 9, 24], scores: [2, 3, 8, 1, 6]};
          const petr = {name: 'Сидоров Петр', sex: 1, date: [2, 9, 24], scores: [5, 5, 4, 2, 4]};
          const first = resultsFile([anna]), second = resultsFile([petr]);
          await open('first.dat', first);  // nothing to lose: taken at once
          await b.waitFor(page, () => {
            try {
              return FS.readFile('/data/kvtfio.dat').length > 0;
            } catch (e) {
              return false;
            }
          });
          assert.deepEqual(await stored(), first);

          await open('second.dat', second);
          await b.waitFor(page, () => !document.getElementById('question').hidden);
          assert.match(await page.$eval('#question-text', (e) => e.textContent), /second\.dat/);
          await answer('Отмена');
          assert.deepEqual(await stored(), first);

          // Added, and added again: the second time there is nothing new.
          for (const [addedNow, already] of [[1, 0], [0, 1]]) {
            await open('second.dat', second);
            await answer('Добавить записи');
            await b.waitFor(
                page,
                (n) => document.getElementById('error').textContent.includes(
                    'добавлено записей: ' + n[0] + '; уже были в браузере: ' + n[1]),
                [addedNow, already]);
            assert.deepEqual(await stored(), resultsFile([anna, petr]));
          }

          await open('second.dat', second);
          await answer('Заменить', false);  // and then asked whether to lose the records
          await b.waitFor(page, () => !document.getElementById('question-yes').hidden);
          await page.click('#question-yes');
          await b.waitFor(page, () => document.getElementById('question').hidden);
          assert.deepEqual(await stored(), second);
          // The program reads it: Чтение lists the person.
          await b.press(page, 'ArrowRight', 'ArrowRight', 'Enter');
          await b.waitForText(page, 'Сидоров Петр');
        } finally {
          await page.close();
          await own.browser.close();
        }
      });

  test(
      'says when the browser\'s storage fails a save and tries it again at the next key',
      async () => {
        const own = await b.launch();
        const page = await b.open(own.browser, shared.server.url);
        try {
          await takeResult(page);
          await page.evaluate(() => {
            ResultsFolder.realSync = ResultsFolder.sync;
            ResultsFolder.sync = () => Promise.reject(new Error('QuotaExceededError'));
          });
          await b.press(page, 'ArrowLeft', 'ArrowLeft', 'Enter');  // Запись
          await b.press(page, 'Enter');
          assert.match(
              await page.$eval('#error', (e) => e.textContent),
              /Не удалось записать в хранилище браузера/);
          await page.evaluate(() => {
            ResultsFolder.sync = ResultsFolder.realSync;
          });
          await b.press(page, 'ArrowRight');
          assert.equal(await page.$eval('#error', (e) => e.hidden), true);
          await page.reload();
          await b.waitFor(
              page, () => typeof Vectorium !== 'undefined' && Vectorium.waitingForKey());
          await b.press(page, 'ArrowRight', 'ArrowRight', 'Enter');  // Чтение
          await b.waitForText(page, NAME);
        } finally {
          await page.close();
          await own.browser.close();
        }
      });
});
