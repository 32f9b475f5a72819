// The browser page beside the native program, in one run: the bundle's size
// (as served and gzip-compressed), the time from the page's start to its
// first full frame, and the time from a key to its screen, for the page in
// headless chromium and for the native program in tmux, both moving along
// the main menu and both waited on the same way (until the screen shows the
// move); and the CPU the page takes while the program waits on the main menu,
// on a blinking notice and on a field with its cursor (all of chromium's
// processes), beside a bare canvas blinking as often and the window's on the
// same screens (window_bench's BM_IdleProgram, run from here). With
// VECTORIUM_WEB_BEFORE naming another build of the page, its bundle and idle
// CPU too, to compare. Run by make bench after make web.

import {execFileSync} from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';

import * as b from '../tests/web/browser.mjs';
import {NativeRun} from '../tests/web/native_run.mjs';

const KEYS = 70;  // ten times round the seven items
const IDLE_MS = 10000;

// Bytes as served and gzip-compressed: all of the page's files, the program
// (vectorium.js) and the page's own scripts.
function bundle(dir = b.PAGE_DIR) {
  const size = () => ({raw: 0, gzip: 0});
  const all = size(), program = size(), scripts = size();
  for (const entry of fs.readdirSync(dir, {recursive: true, withFileTypes: true})) {
    if (!entry.isFile()) continue;
    const bytes = fs.readFileSync(path.join(entry.parentPath || entry.path, entry.name));
    const parts = [all];
    if (entry.name === 'vectorium.js')
      parts.push(program);
    else if (entry.name.endsWith('.js'))
      parts.push(scripts);
    for (const part of parts) {
      part.raw += bytes.length;
      part.gzip += zlib.gzipSync(bytes, {level: 9}).length;
    }
  }
  return {all, program, scripts};
}

function bundleLine(what, size) {
  const bytes = (s) => `${s.raw} bytes (${s.gzip} gzip-compressed)`;
  return `web_bench: ${what}: all files ${bytes(size.all)}, the program ${
      bytes(size.program)}, the page's scripts ${bytes(size.scripts)}`;
}

async function pageFigures() {
  const server = await b.serve(b.PAGE_DIR);
  const {browser} = await b.launch();
  const page = await b.open(browser, server.url);
  const firstFrame = await page.evaluate(() => Vectorium.firstFrameMs());
  const start = performance.now();
  for (let i = 0; i < KEYS; ++i) {
    const frames = await page.evaluate(() => Vectorium.frames());
    await page.keyboard.press('ArrowRight');
    await b.waitFor(page, (n) => Vectorium.frames() > n && Vectorium.waitingForKey(), frames);
  }
  const perKey = (performance.now() - start) / KEYS;
  await browser.close();
  await server.close();
  return {firstFrame, perKey};
}

// The scheduler's CPU time in ms of a process and all its descendants, every
// thread of each.
function treeCpuMs(root) {
  const children = new Map();
  for (const pid of fs.readdirSync('/proc').filter((n) => /^\d+$/.test(n))) {
    try {
      const stat = fs.readFileSync(`/proc/${pid}/stat`, 'latin1');
      const ppid = Number(stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1]);
      if (!children.has(ppid)) children.set(ppid, []);
      children.get(ppid).push(Number(pid));
    } catch (e) {
      // gone meanwhile
    }
  }
  let ns = 0;
  for (const todo = [root]; todo.length;) {
    const pid = todo.pop();
    todo.push(...(children.get(pid) || []));
    try {
      for (const task of fs.readdirSync(`/proc/${pid}/task`))
        ns +=
            Number(fs.readFileSync(`/proc/${pid}/task/${task}/schedstat`, 'latin1').split(' ')[0]);
    } catch (e) {
      // gone meanwhile
    }
  }
  return ns / 1e6;
}

// What chromium takes at the least for a blink at the PC's rates: one blank
// tab with a canvas of the page's size, desynchronized as the page's, that
// shows a rectangle the size of the notice's text (or of a cursor) in turn
// with another every 16 (or 8) frames of 70 Hz, the cheapest way found to
// change a few pixels periodically (a compositor animation of an overlay's
// opacity ticks at the display's rate and costs three times as much).
const BARE_BLINK = (period, w, h) => `<canvas id="c" width="1024" height="768"></canvas><script>
const x = document.getElementById('c').getContext('2d', {alpha: false, desynchronized: true});
x.fillStyle = '#0000aa'; x.fillRect(0, 0, 1024, 768);
const on = x.getImageData(0, 0, ${w}, ${h}), off = x.createImageData(${w}, ${h});
let n = 0;
const tick = () => {
  x.putImageData(++n % 2 ? off : on, 250, 400);
  setTimeout(tick, ${period} * 1000 / 70);
};
tick();
</script>`;

// The page's CPU per second of waiting, in ms: on the main menu, on
// График's notice with no result, whose text blinks, and on Тестирование's
// name field with its cursor; and first the same browser's with one blank
// tab, what chromium takes by itself, and with the bare blinks above.
async function pageIdle(dir) {
  const server = await b.serve(dir);
  const {browser} = await b.launch();
  const pid = browser.process().pid;
  const idle = async () => {
    await new Promise((r) => setTimeout(r, 500));  // the screen settles
    const before = treeCpuMs(pid);
    await new Promise((r) => setTimeout(r, IDLE_MS));
    return (treeCpuMs(pid) - before) / (IDLE_MS / 1000);
  };
  const blankTab = await browser.newPage();
  await blankTab.setViewport({width: 1024, height: 900});
  const blank = await idle();
  await blankTab.setContent(BARE_BLINK(16, 330, 20));
  const bareNotice = await idle();
  await blankTab.setContent(BARE_BLINK(8, 13, 3));
  const bareCursor = await idle();
  await blankTab.close();
  const page = await b.open(browser, server.url);
  const mainMenu = await idle();
  await b.press(page, 'ArrowRight', 'ArrowRight', 'ArrowRight', 'Enter');
  await b.waitForText(page, 'Информация не введена !');
  const notice = await idle();
  await b.press(page, 'Enter', 'ArrowLeft', 'ArrowLeft', 'ArrowLeft', 'Enter');
  await b.press(page, 'ArrowDown', 'Enter', 'Enter');  // Тестирование, Бланк, the date
  await b.waitFor(page, () => {
    const s = Vectorium.textScreen();
    return s && s[4002] <= s[4003];
  });
  const cursor = await idle();
  await browser.close();
  await server.close();
  return {blank, bareNotice, bareCursor, mainMenu, notice, cursor};
}

// The window's and its X server's, from window_bench on a private Xvfb.
function windowIdle() {
  const bench = process.env.VECTORIUM_WINDOW_BENCH;
  if (!bench) return null;
  const out = execFileSync(
      bench, ['--benchmark_filter=BM_IdleProgram/screen:[013]/', '--benchmark_format=json'],
      {encoding: 'utf8', stdio: ['ignore', 'pipe', 'inherit']});
  const figures = {};
  for (const row of JSON.parse(out).benchmarks)
    figures[{0: 'mainMenu', 1: 'notice', 3: 'cursor'}[row.name.match(/screen:(\d)/)[1]]] = {
      program: row.cpu_ms_per_s,
      server: row.x_server_cpu_ms_per_s
    };
  return figures;
}

async function nativePerKey() {
  const folder = b.tempDir('vectorium-bench-');
  const native =
      new NativeRun(process.env.VECTORIUM_PROGRAM, folder, process.env.VECTORIUM_INTERPRETATION);
  try {
    while (!native.newest()) await new Promise((r) => setTimeout(r, 20));  // the main screen
    const start = performance.now();
    for (let i = 0; i < KEYS; ++i) {
      const before = native.newest();
      native.keys('Right');
      while (native.newest() === before) await new Promise((r) => setImmediate(r));
    }
    return (performance.now() - start) / KEYS;
  } finally {
    native.close();
  }
}

const size = bundle();
const page = await pageFigures();
const native = await nativePerKey();
const idle = await pageIdle(b.PAGE_DIR);
const windowCpu = windowIdle();
const before = process.env.VECTORIUM_WEB_BEFORE;
const sizeBefore = before && bundle(before);
const idleBefore = before && await pageIdle(before);
const ms = (n) => n.toFixed(2) + ' ms';
console.log(bundleLine('bundle', size));
if (before) console.log(bundleLine(`bundle before (${before})`, sizeBefore));
console.log(
    `web_bench: first full frame ${page.firstFrame.toFixed(0)} ms after the page began loading`);
console.log(
    `web_bench: per key: page ${page.perKey.toFixed(2)} ms, native in tmux ${
        native.toFixed(2)} ms, ` +
    `ratio ${(page.perKey / native).toFixed(2)}`);
console.log(
    `web_bench: CPU per second of chromium with a blank tab: ${ms(idle.blank)}` +
    (before ? `, in the run before ${ms(idleBefore.blank)}` : ''));
const bare = {
  notice: idle.bareNotice,
  cursor: idle.bareCursor
};
for (const [screen, name] of [
         ['mainMenu', 'main menu'], ['notice', 'blinking notice'], ['cursor', 'name\'s cursor']]) {
  let line = `web_bench: CPU per second waiting on the ${name}: page ${ms(idle[screen])}`;
  if (bare[screen]) line += `, a bare canvas blinking as often ${ms(bare[screen])}`;
  if (windowCpu)
    line += `, window ${ms(windowCpu[screen].program)} and its X server ${
        ms(windowCpu[screen].server)}`;
  if (before) line += `, page before ${ms(idleBefore[screen])}`;
  console.log(line);
}
