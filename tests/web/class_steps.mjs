// What the class tests share: vectorium-class started in a folder of the
// test's own on the loopback, a pupil's whole test on a page served by it,
// and the same test in the native program, for the record it saves.

import assert from 'node:assert/strict';
import {spawn} from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';

import * as b from './browser.mjs';
import {NativeRun} from './native_run.mjs';
import {typeRussian} from './page_steps.mjs';

const CLASS = process.env.VECTORIUM_CLASS;
const PROGRAM = process.env.VECTORIUM_PROGRAM;
const INTERPRETATION = process.env.VECTORIUM_INTERPRETATION;

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// The server on 127.0.0.1 (port 0: a free one), its results in folder;
// resolves once it said where it listens, with its codes (from --codes).
export async function startClass(
    folder, {pupils = 3, port = 0, extra = [], codes = path.join(folder, 'codes.txt')} = {}) {
  const child = spawn(
      CLASS,
      [
        '--file', path.join(folder, 'kvtfio.dat'), '--listen', `127.0.0.1:${port}`, '--pupils',
        String(pupils), '--codes', codes, ...extra
      ],
      {cwd: folder, stdio: ['ignore', 'pipe', 'pipe']});
  let said = '';
  child.stdout.on('data', (d) => said += d);
  child.stderr.on('data', (d) => said += d);
  const deadline = Date.now() + 20000;
  while (!said.includes('Ctrl+C')) {
    if (child.exitCode !== null || Date.now() > deadline)
      throw new Error(`vectorium-class did not say where it listens; it said:\n${said}`);
    await sleep(20);
  }
  const url = said.match(/http:\/\/127\.0\.0\.1:\d+\//)[0];
  const counsellor = said.match(/http:\/\/\S+\/counsellor\/[0-9a-f]+\//)[0];
  return {
    child,
    url,
    counsellor,
    port: Number(new URL(url).port),
    codes: codes.endsWith('.pdf') ? [] : fs.readFileSync(codes, 'utf8').trim().split('\n'),
    said: () => said,
    async stop(signal = 'SIGTERM') {
      if (child.exitCode !== null || child.signalCode !== null) return;
      const gone = new Promise((r) => child.once('exit', r));
      child.kill(signal);
      await gone;
    }
  };
}

// The answers of pupil n: question j on the second statement for some j,
// so the pupils' scores differ.
export function answersOf(n) {
  return Array.from({length: 20}, (_, j) => (((n * 7 + j * 3) % 5) < 2 ? 'B' : 'A'));
}
export const nameOf = (n) => 'Ученик ' + String(n + 1).padStart(2, '0');

// The keys of a whole test from the main menu, the result in hand on the
// main menu after it: Тестирование, Опрос, today's date, the name, the sex,
// the twenty answers, then the chart left.
function testSteps(n) {
  const steps = [['Enter'], ['Enter'], ['Enter'], {text: nameOf(n)}, ['Enter'], ['Enter']];
  for (const answer of answersOf(n)) {
    if (answer === 'B') steps.push(['ArrowDown']);
    steps.push(['Enter']);
  }
  steps.push(['Escape']);
  return steps;
}
const SAVE_STEPS = [['ArrowLeft', 'ArrowLeft'], ['Enter'], ['Enter']];  // Запись, Да

// A page of the class: its code typed into the code box, then the main screen.
export async function enterCode(browser, url, code) {
  const page = await b.open(browser, url);
  await b.waitForText(page, 'Наберите код');
  await typeRussian(page, code);
  await b.press(page, 'Enter');
  await b.waitForText(page, 'Тестирование');
  return page;
}

export async function takeTest(page, n) {
  for (const step of testSteps(n))
    if (step.text)
      await typeRussian(page, step.text);
    else
      await b.press(page, ...step);
}

export async function save(page) {
  for (const step of SAVE_STEPS) await b.press(page, ...step);
}

// Until the page has nothing left to send and says the counsellor has it.
export async function waitUntilSent(page, timeout = 60000) {
  await b
      .waitFor(
          page,
          () => {
            const line = document.getElementById('class-status');
            return line && !ClassMode.unsent() &&
                /у консультанта/.test(line.textContent);
          },
          undefined, timeout)
      .catch(async (e) => {
        throw new Error(
            e.message + '; the page says: ' +
            await page.evaluate(() => (document.getElementById('class-status') || {}).textContent));
      });
}

// The record the native program saves for pupil n, played in tmux in a
// folder of its own.
export async function nativeRecord(scratch, n) {
  const folder = path.join(scratch, 'native-' + n);
  fs.mkdirSync(folder);
  const native = new NativeRun(PROGRAM, folder, INTERPRETATION);
  const tmuxKey = {ArrowDown: 'Down', ArrowLeft: 'Left', Enter: 'Enter', Escape: 'Escape'};
  try {
    await sleep(500);
    for (const step of [...testSteps(n), ...SAVE_STEPS]) {
      if (step.text)
        native.text(step.text);
      else
        for (const k of step) {
          native.keys(tmuxKey[k]);
          await sleep(60);
        }
      await sleep(120);
    }
    const file = path.join(folder, 'kvtfio.dat');
    const deadline = Date.now() + 20000;
    while (!fs.existsSync(file)) {
      if (Date.now() > deadline)
        throw new Error(
            `the native program saved nothing for pupil ${n}; its screen:\n` +
            native.tmux('capture-pane', '-p', '-t', '0'));
      await sleep(50);
    }
    const records = recordsOf(fs.readFileSync(file));
    assert.equal(records.length, 1, `the native program saved ${records.length} records`);
    return records[0];
  } finally {
    native.close();
  }
}

// The records of a results file, each as its bytes in hexadecimal.
export function recordsOf(bytes) {
  const out = [];
  let at = 59;
  while (at < bytes.length - 2) {
    const end = bytes.indexOf(0, at);
    out.push(bytes.subarray(at, end + 10).toString('hex'));
    at = end + 10;
  }
  assert.equal(bytes.readUInt16LE(bytes.length - 2), out.length, 'the count is not the records\'');
  return out;
}

export function resultsIn(folder) {
  const file = path.join(folder, 'kvtfio.dat');
  return fs.existsSync(file) ? recordsOf(fs.readFileSync(file)) : [];
}
