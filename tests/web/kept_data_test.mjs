// Data that stays: the page asks the browser to keep its storage and says
// what it got, warns after each save where the browser's copy is the only
// one (in red in a private window), asks before a reload loses a test or a
// result, downloads after the program has ended, opens a dropped file as
// its button does, names a refused file as the file it is, and prints the
// last report with Ctrl+P.

import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import {describe, test} from 'node:test';

import * as b from './browser.mjs';
import {resultsFile, shared, takeResult} from './page_steps.mjs';

async function saveResult(page) {
  await b.press(page, 'ArrowLeft', 'ArrowLeft', 'Enter');  // Запись
  await b.press(page, 'Enter');                            // Да
}

const folderFile = (page) => page.evaluate(() => Array.from(FS.readFile('/data/kvtfio.dat')));

describe('the browser\'s storage', () => {
  // [what the browser answers, the words of the page's line, the reminder
  // after a save (null: none), in red]
  const cases = [
    ['keeps it', {persist: true, quota: 50e9}, /обещал хранить/, null, false],
    [
      'may clear it', {persist: false, quota: 50e9}, /может удалить их/,
      /единственная/, false
    ],
    [
      'is a private window\'s', {persist: false, quota: 120e6}, /частное окно/,
      /только в частное окно/, true
    ],
  ];
  for (const [name, answers, line, reminder, red] of cases) {
    test(`is asked to be kept, and the page says what it got when it ${name}`, async () => {
      const own = await b.launch();
      const scratch = b.tempDir('vectorium-kept-');
      // A private context of the browser's own, answering as the case says.
      const context = await own.browser.createBrowserContext();
      const page = await context.newPage();
      try {
        await page.evaluateOnNewDocument((a) => {
          window.persistAsked = 0;
          navigator.storage.persist = async () => {
            ++window.persistAsked;
            return a.persist;
          };
          navigator.storage.persisted = async () => false;
          navigator.storage.estimate = async () => ({quota: a.quota, usage: 0});
        }, answers);
        page.on('dialog', (d) => d.accept());
        const cdp = await page.createCDPSession();
        await cdp.send(
            'Browser.setDownloadBehavior',
            {behavior: 'allow', downloadPath: scratch, browserContextId: context.id});
        await page.goto(shared.server.url);
        await b.waitFor(page, () => typeof Vectorium !== 'undefined' && Vectorium.waitingForKey());
        await b.waitFor(page, () => document.getElementById('storage-standing') !== null);
        assert.equal(await page.evaluate(() => window.persistAsked), 1);
        const standing = await page.$eval('#storage-standing', (e) => [e.textContent, e.className]);
        assert.match(standing[0], line);
        assert.equal(standing[1] === 'warning', red);
        await takeResult(page);
        await saveResult(page);
        const kept = await page.$eval('#kept', (e) => [e.hidden, e.textContent, e.className]);
        if (!reminder) {
          assert.equal(kept[0], true, kept[1]);
          return;
        }
        assert.equal(kept[0], false, 'no reminder after the save');
        assert.match(kept[1], reminder);
        assert.equal(kept[2] === 'warning', red);
        await page.click('#kept-download');
        assert.deepEqual(
            Array.from(await b.downloaded(scratch, 'kvtfio.dat')), await folderFile(page));
      } finally {
        await context.close();
        await own.browser.close();
      }
    });
  }
});

describe('the page\'s files', () => {
  test(
      'a reload asks first while a test is under way or a result unsaved, not on the main ' +
          'menu with nothing unsaved',
      async () => {
        const own = await b.launch();
        const page = await b.open(own.browser, shared.server.url);
        const asks = () => page.evaluate(() => KeptStorage.atRisk());
        const reload = async () => {
          await page.reload();
          await b.waitFor(
              page, () => typeof Vectorium !== 'undefined' && Vectorium.waitingForKey());
        };
        try {
          await b.press(page, 'ArrowRight', 'ArrowLeft');  // a user's keys, which a dialog needs
          assert.equal(await asks(), false, 'on the main menu');
          await reload();
          assert.deepEqual(page.dialogs, []);
          await b.press(page, 'Enter', 'Enter', 'Enter');  // Опрос: the person's name
          await b.waitForText(page, 'Ф.И.О.');
          assert.equal(await asks(), true, 'in a test');
          await reload();
          assert.deepEqual(page.dialogs, ['beforeunload']);
          await takeResult(page);
          assert.equal(await asks(), true, 'with an unsaved result');
          await saveResult(page);
          assert.equal(await asks(), false, 'saved');
          await b.press(page, 'ArrowRight');
          await reload();
          assert.deepEqual(page.dialogs, ['beforeunload']);
        } finally {
          await page.close();
          await own.browser.close();
        }
      });

  test('downloads the results file after the program has ended', async () => {
    const own = await b.launch();
    const scratch = b.tempDir('vectorium-kept-');
    const page = await b.open(own.browser, shared.server.url, scratch);
    try {
      await takeResult(page);
      await saveResult(page);
      const stored = await folderFile(page);
      await page.keyboard.press('Escape');  // the program ends
      await b.waitFor(page, () => !Vectorium.running);
      await page.click('#save-file');
      assert.deepEqual(Array.from(await b.downloaded(scratch, 'kvtfio.dat')), stored);
    } finally {
      await page.close();
      await own.browser.close();
    }
  });

  test(
      'opens a file dropped onto the page as its button does, after the same question, and ' +
          'names a refused one as the file it is',
      async () => {
        const own = await b.launch();
        const page = await b.open(own.browser, shared.server.url);
        const drop = (name, bytes) => page.evaluate((n, data) => {
          const files = new DataTransfer();
          files.items.add(new File([new Uint8Array(data)], n));
          document.getElementById('screen').dispatchEvent(
              new DragEvent('drop', {dataTransfer: files, bubbles: true, cancelable: true}));
        }, name, Array.from(bytes));
        const error = () => page.$eval('#error', (e) => (e.hidden ? '' : e.textContent));
        try {
          const first = resultsFile(
              [{name: 'Петрова Анна', sex: 2, date: [1, 9, 24], scores: [2, 3, 8, 1, 6]}]);
          const second = resultsFile(
              [{name: 'Сидоров Петр', sex: 1, date: [2, 9, 24], scores: [5, 5, 4, 2, 4]}]);
          await drop('first.dat', first);
          // Taken in and kept in the browser's storage.
          await b.waitFor(page, () => ResultsFolder.kept.includes('kvtfio.dat:'));
          assert.deepEqual(Buffer.from(await folderFile(page)), first);
          assert.equal(
              await page.$eval('#kept', (e) => e.hidden), true, 'a file taken in is no save');
          // [file, its bytes, what the page says]
          const refused = [
            [
              'notes.txt', Buffer.from('просто заметки\n'),
              /^Файл «notes\.txt» — не файл результатов/
            ],
            ['empty.dat', Buffer.alloc(0), /^Файл «empty\.dat» пуст/],
            [
              'cut.dat', second.subarray(0, second.length - 3),
              /^Файл «cut\.dat» — не файл результатов/
            ],
          ];
          for (const [name, bytes, said] of refused) {
            await drop(name, bytes);
            await b.waitFor(page, () => !document.getElementById('error').hidden);
            assert.match(await error(), said);
            assert.doesNotMatch(await error(), /kvtfio/);
            assert.deepEqual(Buffer.from(await folderFile(page)), first, name);
            await page.evaluate(() => {
              document.getElementById('error').hidden = true;
            });
          }
          await drop('second.dat', second);
          await b.waitFor(page, () => !document.getElementById('question').hidden);
          assert.match(await page.$eval('#question-text', (e) => e.textContent), /second\.dat/);
          await page.click('#question-yes');
          await b.waitFor(page, () => document.getElementById('question').hidden);
          assert.deepEqual(Buffer.from(await folderFile(page)), second);
        } finally {
          await page.close();
          await own.browser.close();
        }
      });

  test('Ctrl+P prints the last report, or says how to print when there is none', async () => {
    const own = await b.launch();
    const page = await b.open(own.browser, shared.server.url);
    try {
      await page.evaluate(() => {
        window.printed = 0;
        window.print = () => ++window.printed;
      });
      const ctrlP = async () => {
        await page.keyboard.down('Control');
        await page.keyboard.press('KeyP');
        await page.keyboard.up('Control');
      };
      await ctrlP();
      assert.match(
          await page.$eval('#error', (e) => e.textContent),
          /Отчёта для печати ещё нет.*Печать/);
      assert.equal(await page.evaluate(() => window.printed), 0);
      await takeResult(page);
      await b.press(page, 'ArrowLeft', 'ArrowLeft', 'ArrowLeft', 'Enter');  // Печать
      await b.waitForText(page, 'Печатать все');
      await b.press(page, 'ArrowDown', 'ArrowDown', 'Enter');
      await b.waitFor(page, () => window.printed === 1);
      await ctrlP();
      assert.equal(await page.evaluate(() => window.printed), 2);
      assert.ok(await page.evaluate(() => document.querySelector('#print-view svg') !== null));
    } finally {
      await page.close();
      await own.browser.close();
    }
  });
});
