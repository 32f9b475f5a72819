// The page's keys and its reader's side: every key the program reads gives
// the codes the window host gives (and the design's table), text that comes
// without key events types its CP866 characters, Tab walks the buttons and
// comes back, the live region holds the screen's lines and the chart's
// scores, and axe-core finds nothing serious on the page's screens.

import assert from 'node:assert/strict';
import {execFileSync} from 'node:child_process';
import {createRequire} from 'node:module';
import {describe, test} from 'node:test';

import * as b from './browser.mjs';
import {shared, takeResult} from './page_steps.mjs';

const require = createRequire(process.env.VECTORIUM_WEB_MODULES + '/');

// The BIOS codes (scan << 8 | character) of the design's key table, by the
// name a browser gives the key; null for a key the program gets nothing
// from. Shift changes none of them.
const DESIGN_KEYS = {
  ArrowUp: 72 << 8,
  ArrowDown: 80 << 8,
  ArrowLeft: 75 << 8,
  ArrowRight: 77 << 8,
  Home: 71 << 8,
  End: 79 << 8,
  PageUp: 73 << 8,
  PageDown: 81 << 8,
  Insert: null,
  Delete: 83 << 8,
  Enter: 0x1C0D,
  Escape: 0x011B,
  Backspace: 0x0E08,
  Space: 0x3920,
  F1: 59 << 8,
  F2: 60 << 8,
  F3: 61 << 8,
  F4: 62 << 8,
  F5: 63 << 8,
  F6: 64 << 8,
  F7: 65 << 8,
  F8: 66 << 8,
  F9: 67 << 8,
  F10: 68 << 8,
  F11: null,
  F12: null,
};
// What CDP needs besides the name: the key's code and Windows key code.
const VIRTUAL = {
  ArrowUp: 38,
  ArrowDown: 40,
  ArrowLeft: 37,
  ArrowRight: 39,
  Home: 36,
  End: 35,
  PageUp: 33,
  PageDown: 34,
  Insert: 45,
  Delete: 46,
  Enter: 13,
  Escape: 27,
  Backspace: 8,
  Space: 32,
};

// The window host's codes, as the native helper prints them.
function windowKeys() {
  const out = execFileSync(process.env.VECTORIUM_REFERENCE_KEYS, {encoding: 'utf8'});
  const keys = {};
  for (const line of out.trim().split('\n')) {
    const [name, shift, scan, ch] = line.split(' ');
    keys[`${name} ${shift}`] = scan === '-' ? null : Number(scan) << 8 | Number(ch);
  }
  return keys;
}

// The codes the page hands the program, recorded in place of being acted on.
async function recordKeys(page) {
  await page.evaluate(() => {
    window.pushed = [];
    Keys.push = (code) => window.pushed.push(code);
  });
}

async function pressed(page, cdp, name, shift) {
  await page.evaluate(() => {
    window.pushed = [];
  });
  const key = name === 'Space' ? ' ' : name;
  const vk = VIRTUAL[name] || (/^F\d+$/.test(name) ? 111 + Number(name.slice(1)) : 0);
  const event = {
    key,
    code: name === 'Space' ? 'Space' : name,
    windowsVirtualKeyCode: vk,
    modifiers: shift ? 8 : 0,
  };
  if (name === 'Enter') event.text = '\r';
  if (name === 'Space') event.text = ' ';
  await cdp.send('Input.dispatchKeyEvent', {type: event.text ? 'keyDown' : 'rawKeyDown', ...event});
  await cdp.send('Input.dispatchKeyEvent', {type: 'keyUp', ...event});
  return page.evaluate(() => window.pushed.slice());
}

async function axeReport(page) {
  await page.addScriptTag({path: require.resolve('axe-core/axe.min.js')});
  const result = await page.evaluate(() => axe.run(document));
  return result.violations.filter((v) => v.impact === 'serious' || v.impact === 'critical')
      .map((v) => `${v.id}: ${v.help} (${v.nodes.map((n) => n.target.join(' ')).join(', ')})`);
}

describe('the page\'s keys', () => {
  test(
      'give every key the program reads the window host\'s codes and the design\'s, with ' +
          'Shift and without',
      async () => {
        const window = windowKeys();
        await b.withPage(shared.chromium.browser, shared.server.url, async (page) => {
          await recordKeys(page);
          await page.focus('#screen');
          const cdp = await page.createCDPSession();
          for (const [name, code] of Object.entries(DESIGN_KEYS))
            for (const shift of [0, 1]) {
              const want = code === null ? [] : [code];
              assert.deepEqual(
                  window[`${name} ${shift}`] === null ? [] : [window[`${name} ${shift}`]], want,
                  `the window host's ${shift ? 'Shift+' : ''}${name}`);
              assert.deepEqual(
                  await pressed(page, cdp, name, shift), want,
                  `the page's ${shift ? 'Shift+' : ''}${name}`);
            }
          await cdp.detach();
        });
      });

  test(
      'type text that comes without key events through the CP866 table, dropping what it ' +
          'lacks',
      async () => {
        await b.withPage(shared.chromium.browser, shared.server.url, async (page) => {
          await recordKeys(page);
          await page.focus('#typed');
          const cdp = await page.createCDPSession();
          // [text, the characters the program gets]: the window host's cases,
          // and a space, which an on-screen keyboard sends as text only.
          const cases = [
            ['Ab1', [0x41, 0x62, 0x31]], ['Иванов', [0x88, 0xA2, 0xA0, 0xAD, 0xAE, 0xA2]],
            ['ёЁ№', [0xF1, 0xF0, 0xFC]], ['а€б', [0xA0, 0xA1]], ['é', []],
            ['а б', [0xA0, 0x3920 & 0xFF, 0xA1]]
          ];
          for (const [text, chars] of cases) {
            await page.evaluate(() => {
              window.pushed = [];
            });
            await cdp.send('Input.insertText', {text});
            const codes = await page.evaluate(() => window.pushed.slice());
            assert.deepEqual(
                codes.map((c) => (c === 0x3920 ? 0x20 : c)), chars, `Input.insertText "${text}"`);
            assert.equal(await page.$eval('#typed', (e) => e.value), '', 'the input kept text');
          }
          // A keyboard's composition shows as it goes: each change typed,
          // what it takes back taken back with Backspace, and its end typed
          // once. [composition, the keys it adds]
          const BS = 0x0E08;
          const steps = [['п', [0xAF]], ['пр', [0xE0]], ['пи', [BS, 0xA8]], ['пи€', []]];
          for (const [text, keys] of steps) {
            await page.evaluate(() => {
              window.pushed = [];
            });
            await cdp.send(
                'Input.imeSetComposition',
                {text, selectionStart: text.length, selectionEnd: text.length});
            assert.deepEqual(await page.evaluate(() => window.pushed.slice()), keys, text);
          }
          await page.evaluate(() => {
            window.pushed = [];
          });
          await cdp.send('Input.insertText', {text: 'пир'});
          assert.deepEqual(await page.evaluate(() => window.pushed.slice()), [0xE0]);
          assert.equal(await page.$eval('#typed', (e) => e.value), '');
          await cdp.detach();
        });
      });

  test('Tab walks from the screen through every button and comes back; Shift+Tab too', async () => {
    await b.withPage(shared.chromium.browser, shared.server.url, async (page) => {
      const buttons = await page.$$eval(
          'nav button:not([hidden]), nav input:not([hidden])',
          (list) => list.map((e) => e.id || e.textContent));
      const focused = () => page.evaluate(() => {
        const e = document.activeElement;
        return e === document.body ? 'body' : e.id || e.textContent;
      });
      await page.focus('#screen');
      const seen = [];
      for (let i = 0; i < buttons.length + 3; ++i) {
        await page.keyboard.press('Tab');
        const now = await focused();
        if (now === 'screen') break;
        seen.push(now);
      }
      for (const button of buttons)
        assert.ok(seen.includes(button), `Tab never reached ${button}: ${seen}`);
      assert.equal(await focused(), 'screen', `Tab did not come back: ${seen}`);
      await page.keyboard.down('Shift');
      await page.keyboard.press('Tab');
      await page.keyboard.up('Shift');
      assert.notEqual(await focused(), 'screen');
      // On a button the keys are the button's, not the program's.
      await page.focus('#save-printer');
      await page.evaluate(() => {
        window.before = Vectorium.cells().join();
      });
      await page.keyboard.press('ArrowRight');
      await page.keyboard.press('Tab');
      assert.equal(await page.evaluate(() => Vectorium.cells().join() === window.before), true);
      // Every button of the page's own has an access key, shown in its
      // title, each key once; the touch keys are the program's keys.
      const keys = await page.$$eval(
          'button:not([data-touch-key])',
          (list) => list.map((e) => [e.id || e.textContent, e.accessKey, e.title]));
      for (const [id, key, title] of keys)
        assert.match(title, new RegExp(`\\((Alt|Ctrl)\\+.*${key.toUpperCase()}\\)$`), id);
      const letters = keys.map((k) => k[1]);
      assert.equal(new Set(letters).size, letters.length, `${letters}`);
    });
  });
});

describe('the page for a screen reader', () => {
  test(
      'holds the main screen\'s lines, says the bar\'s item as it moves and the chart\'s ' +
          'scores; axe-core finds nothing serious on the main screen, a list, the chart and ' +
          'the print view',
      async () => {
        const own = await b.launch();
        const page = await b.open(own.browser, shared.server.url);
        try {
          const lines = await page.$eval('#screen-lines', (e) => e.innerText);
          for (const line
                   of ['Тестирование Толкователь Чтение График Печать Запись Выход',
                       'ВЕКТОРИУМ ОПРОСНИК'])
            assert.ok(lines.includes(line), `the live region lacks "${line}":\n${lines}`);
          const said = () => page.$eval('#screen-said', (e) => e.textContent);
          assert.deepEqual(await axeReport(page), [], 'the main screen');
          await b.press(page, 'ArrowRight');
          assert.equal(await said(), 'Толкователь');
          await b.press(page, 'ArrowLeft', 'Enter');  // Тестирование's list
          await b.waitForText(page, 'Бланк');
          assert.match(await said(), /^Опрос\. Бланк/);
          await b.press(page, 'ArrowDown');
          assert.equal(await said(), 'Бланк');
          assert.deepEqual(await axeReport(page), [], 'a list');
          await b.press(page, 'Escape');
          await takeResult(page);
          await b.press(page, 'ArrowRight', 'ArrowRight', 'ArrowRight', 'Enter');
          await b.waitFor(page, () => Vectorium.cells() === null);  // График
          const chart = await said();
          for (const [scale, score] of [
                   ['Природа', 5], ['Техника', 5], ['Человек', 4], ['Знаковая система', 2],
                   ['Художест. образ', 4]])
            assert.ok(chart.includes(`${scale} ${score}`), `the chart said: ${chart}`);
          assert.match(chart, /Ведущие шкалы: Природа, Техника\./);
          assert.deepEqual(await axeReport(page), [], 'the chart');
          await b.press(page, 'Escape');
          // Печать, Печатать все: the print view as paper shows it.
          await page.evaluate(() => {
            window.print = () => {};
          });
          await b.press(page, 'ArrowRight', 'Enter');
          await b.waitForText(page, 'Печатать все');
          await b.press(page, 'ArrowDown', 'ArrowDown', 'Enter');
          await b.waitFor(page, () => document.querySelector('#print-view svg') !== null);
          await page.emulateMediaType('print');
          assert.deepEqual(await axeReport(page), [], 'the print view');
        } finally {
          await page.close();
          await own.browser.close();
        }
      });
});
