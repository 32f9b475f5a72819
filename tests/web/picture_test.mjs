// The page's picture is the window's: drawn by the same code at the canvas's
// device pixels, at 1366x768 and at 125 % display scaling as the window would
// show the same cells on an output of that size (every attribute, the blinks
// and the cursor's shapes), the chart pixel for pixel where a whole size of
// it comes within 5 % of filling the screen area, and while the program
// waits only the cells that blink drawn again.

import assert from 'node:assert/strict';
import {execFileSync} from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import {after, before, describe, test} from 'node:test';

import * as b from './browser.mjs';
import {RESULT_STEPS, typeRussian} from './page_steps.mjs';
import {pngPixels} from './png_pixels.mjs';

const REFERENCE = process.env.VECTORIUM_REFERENCE_PICTURE;
const VGA = new Set([
  0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA, 0x555555,
  0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF
]);
const SCALES = [1, 1.25];

// A chromium for each display scaling, as the desktop sets it.
const browsers = {};
let server, scratch;
before(async () => {
  scratch = b.tempDir('vectorium-picture-');
  server = await b.serve(b.PAGE_DIR);
  for (const scale of SCALES)
    browsers[scale] =
        await b.launch(b.tempDir('vectorium-chromium-'), [`--force-device-scale-factor=${scale}`]);
});
after(async () => {
  for (const own of Object.values(browsers)) await own.browser.close();
  await server.close();
});

// The page at a window of width x height CSS pixels, the desktop's own scaling.
async function openAt(scale, width, height) {
  const page = await b.open(browsers[scale].browser, server.url);
  await resize(page, width, height);
  return page;
}

async function resize(page, width, height) {
  await page.setViewport({width, height, deviceScaleFactor: 0});  // 0: the browser's own
  const sizes = () => [innerWidth, innerHeight, Picture.width, Picture.height, Picture.settled()];
  const settled = async () => {
    const [iw, ih, , , drawn] = await page.evaluate(sizes);
    const near = (a, b) => Math.abs(a - b) <= 1;  // at 125 % a size may round either way
    return near(iw, width) && near(ih, height) && drawn;
  };
  for (const deadline = Date.now() + 20000; !(await settled());) {
    if (Date.now() > deadline)
      throw new Error(
          `the page never came to ${width}x${height} with its canvas drawn at that size: ` +
          `[innerWidth, innerHeight, the picture's width, height, settled] are ` +
          JSON.stringify(await page.evaluate(sizes)));
    await new Promise((r) => setTimeout(r, 50));
  }
}

// The canvas as it is on the screen, in device pixels: {width, height, rgb,
// box}, box where the picture lies on it.
async function canvasOnScreen(page) {
  const at = await page.evaluate(() => {
    const r = Picture.canvas.getBoundingClientRect();
    return {
      left: r.left,
      top: r.top,
      width: Picture.width,
      height: Picture.height,
      box: Array.from(new Int32Array(HEAPU8.buffer, Module._vectorium_frame_box(), 4))
    };
  });
  assert.deepEqual([at.left, at.top], [0, 0], 'the canvas is not at the top left');
  const cdp = await page.createCDPSession();
  const shot = await cdp.send('Page.captureScreenshot', {format: 'png'});
  await cdp.detach();
  const whole = pngPixels(Buffer.from(shot.data, 'base64'));
  const rgb = Buffer.alloc(at.width * at.height * 3);
  for (let y = 0; y < at.height; ++y)
    whole.rgb.copy(rgb, y * at.width * 3, y * whole.width * 3, (y * whole.width + at.width) * 3);
  const [x, y, w, h] = at.box;
  return {width: at.width, height: at.height, rgb, box: {x, y, w, h}};
}

// The window's picture of a text screen (cells and cursor) on an output of
// width x height, ms into the blink.
function windowPicture(screen, width, height, ms) {
  const input = path.join(scratch, 'screen'), out = path.join(scratch, 'reference.rgb');
  fs.writeFileSync(input, Buffer.from(screen));
  execFileSync(REFERENCE, [input, out, String(width), String(height), String(ms)]);
  const bytes = fs.readFileSync(out);
  return bytes.subarray(bytes.indexOf(10) + 1);
}

function rgbAt(image, x, y) {
  const i = (y * image.width + x) * 3;
  return image.rgb[i] << 16 | image.rgb[i + 1] << 8 | image.rgb[i + 2];
}

// The share of the picture's pixels that are none of the 16 VGA colours:
// mixed across an edge.
function mixedShare(image) {
  const {x, y, w, h} = image.box;
  let mixed = 0;
  for (let row = y; row < y + h; ++row)
    for (let col = x; col < x + w; ++col)
      if (!VGA.has(rgbAt(image, col, row))) ++mixed;
  return mixed / (w * h);
}

function firstDifference(seen, want, width) {
  for (let i = 0; i < want.length; i += 3)
    if (seen[i] !== want[i] || seen[i + 1] !== want[i + 1] || seen[i + 2] !== want[i + 2]) {
      const p = i / 3;
      return `pixel ${p % width},${Math.floor(p / width)} is ` +
          seen.readUIntBE(i, 3).toString(16) + ', not ' + want.readUIntBE(i, 3).toString(16);
    }
  return '';
}

// Until fn holds in the page; else says what was awaited and what the page
// shows.
async function waitUntil(page, fn, what) {
  await b.waitFor(page, fn).catch(async (e) => {
    const rows = await b.screenText(page);
    throw new Error(
        `waited for ${what}: ${e.message}; the screen shows ` +
        (rows ? '\n' + rows.join('\n') : 'graphics'));
  });
}

// The page's clock stopped ms into the blink and the picture drawn for it.
async function drawAt(page, ms) {
  await page.evaluate((t) => {
    Picture.now = () => t;
    Picture.draw();
  }, ms);
}

async function textScreen(page) {
  const screen = await page.evaluate(() => Vectorium.textScreen());
  assert.ok(screen, 'the page shows no text screen');
  return screen;
}

describe('the picture at the canvas\'s device pixels', () => {
  for (const scale of SCALES)
    test(
        `at 1366x768 and ${scale * 100} % scaling the main screen is the window's picture of ` +
            'it, mixed only across edges, and a point of the page names the cell under it',
        async (t) => {
          const page = await openAt(scale, 1366, 768);
          try {
            await b.waitForText(page, 'Тестирование');
            await drawAt(page, 0);
            const seen = await canvasOnScreen(page);
            assert.equal(seen.width, Math.round(1366 * scale));
            const want = windowPicture(await textScreen(page), seen.width, seen.height, 0);
            assert.equal(firstDifference(seen.rgb, want, seen.width), '');
            const share = mixedShare(seen);
            const windowShare = mixedShare({...seen, rgb: want});
            t.diagnostic(
                `${seen.box.w}x${seen.box.h} picture on ${seen.width}x${seen.height}: ` +
                `${(share * 100).toFixed(2)} % of its pixels mixed, the window's ` +
                `${(windowShare * 100).toFixed(2)} %`);
            assert.ok(share > 0 && share <= windowShare);
            // A point of the page, as a tap gives it, names the cell drawn under it.
            const cells = await page.evaluate((box) => {
              const dpr = devicePixelRatio, at = (x, y) => Picture.cellAt(x / dpr, y / dpr);
              const centre = (col, row) =>
                  at(box.x + (col - 0.5) * box.w / 80, box.y + (row - 0.5) * box.h / 25);
              return [centre(1, 1), centre(80, 25), centre(41, 13), at(box.x - 2, box.y + 5)];
            }, seen.box);
            assert.deepEqual(
                cells, [{col: 1, row: 1}, {col: 80, row: 25}, {col: 41, row: 13}, null]);
          } finally {
            await page.close();
          }
        });

  test(
      'every attribute, blinking characters in either phase and the cursor in each shape ' +
          'are the window\'s picture of the same cells',
      async () => {
        // All 256 attributes eight times over, under all 256 characters.
        const cells = [];
        for (let k = 0; k < 2000; ++k) cells.push((k * 37 + 11) & 0xFF, k & 0xFF);
        // [first scan line, last, ms into the blink]
        const cursors = [
          [13, 14, 0], [0, 15, 0], [8, 15, 0],  // both blinks shown
          [13, 14, 115],                        // the cursor blinked off
          [0, 15, 229],                         // the characters off, the cursor on
          [14, 0, 343]                          // hidden, characters off
        ];
        for (const scale of SCALES) {
          const page = await openAt(scale, 1000, 700);
          try {
            for (const [start, end, ms] of cursors) {
              await page.evaluate((c, s, e) => {
                const at = Module._malloc(c.length);
                HEAPU8.set(c, at);
                Module._vectorium_put_text(at, 33, 12, s, e);  // a cell of attribute 0xAC
                Module._free(at);
              }, cells, start, end);
              await drawAt(page, ms);
              const seen = await canvasOnScreen(page);
              const screen = [...cells, 33, 12, start, end];
              assert.deepEqual(await textScreen(page), screen);
              const want = windowPicture(screen, seen.width, seen.height, ms);
              assert.equal(
                  firstDifference(seen.rgb, want, seen.width), '',
                  `at ${scale * 100} %, the cursor on lines ${start}-${end}, ${ms} ms`);
            }
          } finally {
            await page.close();
          }
        }
      });

  test(
      'the chart is pixel for pixel twice its size where that comes within 5 % of filling ' +
          'the screen area, at 100 % and 125 % scaling',
      async () => {
        for (const scale of SCALES) {
          const page = await openAt(scale, 1024, 900);
          try {
            for (const step of RESULT_STEPS) {
              if (step.text)
                await typeRussian(page, step.text);
              else
                await b.press(page, ...step.page);
            }
            await b.press(page, 'ArrowRight', 'ArrowRight', 'ArrowRight', 'Enter');  // График
            await waitUntil(page, () => Vectorium.cells() === null, 'the chart');
            const [w, h, data] = (await page.evaluate(() => Vectorium.picture())).split(' ');
            assert.deepEqual([w, h], ['640', '480']);
            const chart = {width: 640, rgb: Buffer.from(data, 'base64')};
            // An area 3 % wider and higher than 1280x960 device pixels.
            const buttons = await page.evaluate(
                () => innerHeight - Picture.canvas.getBoundingClientRect().height);
            await resize(page, Math.round(1320 / scale), Math.round(990 / scale + buttons));
            const seen = await canvasOnScreen(page);
            assert.deepEqual([seen.box.w, seen.box.h], [1280, 960]);
            let wrong = '';
            for (let y = 0; y < 960 && !wrong; ++y)
              for (let x = 0; x < 1280 && !wrong; ++x)
                if (rgbAt(seen, seen.box.x + x, seen.box.y + y) !== rgbAt(chart, x >> 1, y >> 1))
                  wrong = `at ${scale * 100} %, pixel ${x},${y} of the picture`;
            assert.equal(wrong, '');
            assert.equal(mixedShare(seen), 0);
          } finally {
            await page.close();
          }
        }
      });
});

// What the page puts on its canvas over ms milliseconds of waiting, as
// [x, y, width, height] in device pixels; and `painted`, how many times
// chromium painted the page's document again meanwhile (a canvas's puts
// reach the screen without that, a blinking caret or an animation does not).
async function drawnWhileWaiting(page, ms) {
  await new Promise((r) => setTimeout(r, 300));  // the page's own lines for a new screen
  await page.evaluate(() => {
    window.drawn = [];
    const context = Picture.context;
    if (context.counted) return;
    const put = context.putImageData.bind(context);
    context.putImageData = (image, dx, dy, x, y, w, h) => {
      window.drawn.push([x, y, w, h]);
      put(image, dx, dy, x, y, w, h);
    };
    context.counted = true;
  });
  await page.tracing.start({categories: ['devtools.timeline']});
  await new Promise((r) => setTimeout(r, ms));
  const trace = JSON.parse(Buffer.from(await page.tracing.stop()).toString('utf8'));
  const drawn = await page.evaluate(() => window.drawn);
  const painted = trace.traceEvents.filter((e) => e.name === 'PrePaint').length;
  return Object.defineProperty(drawn, 'painted', {value: painted});  // not compared as an item
}

// The device pixels of cells first to last of a row, with the pixel either
// side that an edge may mix.
async function cellsArea(page, row, first, last) {
  const [x, y, w, h] = await page.evaluate(
      () => Array.from(new Int32Array(HEAPU8.buffer, Module._vectorium_frame_box(), 4)));
  return {
    left: x + Math.floor((first - 1) * 9 * w / 720) - 1,
    right: x + Math.ceil(last * 9 * w / 720) + 1,
    top: y + Math.floor((row - 1) * 16 * h / 400) - 1,
    bottom: y + Math.ceil(row * 16 * h / 400) + 1
  };
}

function outside(rects, area) {
  return rects.filter(
      ([x, y, w, h]) => x < area.left || y < area.top || x + w > area.right || y + h > area.bottom);
}

describe('the picture while the program waits', () => {
  test(
      'draws nothing where nothing blinks, and else only the blinking notice\'s cells or the ' +
          'cursor\'s, at the PC\'s rates, with nothing else of the page painted again, and ' +
          'nothing while the tab is hidden',
      async () => {
        const own = await b.launch();  // no result of the other tests offered back
        const page = await b.open(own.browser, server.url);
        try {
          await b.waitForText(page, 'Тестирование');
          let drawn = await drawnWhileWaiting(page, 1000);
          assert.deepEqual(drawn, [], 'the main menu drawn again');
          assert.equal(drawn.painted, 0, 'the page painted again on the main menu');
          assert.equal(
              await page.evaluate(() => Module._vectorium_ms_until_blink(Picture.now())), -1,
              'a blink awaited on the main menu');

          // График with no result: a notice whose text blinks, every 229 ms.
          await b.press(page, 'ArrowRight', 'ArrowRight', 'ArrowRight', 'Enter');
          await b.waitForText(page, 'Информация не введена !');
          drawn = await drawnWhileWaiting(page, 1200);
          assert.deepEqual(outside(drawn, await cellsArea(page, 13, 27, 49)), []);
          assert.ok(drawn.length >= 4 && drawn.length <= 6, `${drawn.length} blinks in 1.2 s`);
          assert.equal(drawn.painted, 0, 'the page painted again for the notice\'s blinks');
          // Behind another tab, nothing; in front again, the blinks go on.
          const other = await own.browser.newPage();
          await other.bringToFront();
          await waitUntil(page, () => document.hidden, 'the page hidden behind another tab');
          assert.deepEqual(await drawnWhileWaiting(page, 700), [], 'drawn while hidden');
          await other.close();
          await page.bringToFront();
          assert.ok((await drawnWhileWaiting(page, 700)).length >= 2, 'no blinks once shown');

          // The name being typed: the cursor alone, every 114 ms.
          await b.press(page, 'Enter', 'ArrowLeft', 'ArrowLeft', 'ArrowLeft', 'Enter');
          await b.press(page, 'ArrowDown', 'Enter', 'Enter');  // Тестирование, Бланк, the date
          const screen = await textScreen(page);
          const [col, row, start, end] = screen.slice(4000);
          assert.ok(start <= end, 'no cursor on the name\'s field');
          drawn = await drawnWhileWaiting(page, 1200);
          assert.deepEqual(outside(drawn, await cellsArea(page, row, col, col)), []);
          assert.ok(drawn.length >= 9 && drawn.length <= 11, `${drawn.length} blinks in 1.2 s`);
          assert.equal(await page.evaluate(() => document.activeElement.id), 'typed');
          assert.equal(drawn.painted, 0, 'the page painted again while the name is typed');
        } finally {
          await page.close();
          await own.browser.close();
        }
      });
});
