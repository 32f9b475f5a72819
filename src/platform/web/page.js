// The browser host's page side: puts the picture the program draws on the
// canvas, turns the page's keys into the BIOS keys it reads, and keeps its folder
// in the browser's storage. The program's side is src/platform/web/.
'use strict';

const FOLDER = '/data';
const RESULTS = 'kvtfio.dat';
const PRINTER = 'lpt1.prn';
const LOCK = 'vectorium-results';

const $ = (id) => document.getElementById(id);

// What the page's other files (touch keys, typed text, the live region, the
// storage's warnings) are told: each a list of functions called in turn.
const Hooks = {
  screen: [],  // (cells or null for graphics, cursor {col, row, shown})
  saved: [],   // a save changed the results file in the folder, and it was kept
};

function showError(text, note = false) {
  const box = $('error');
  box.textContent = text;
  box.className = note ? 'note' : '';
  box.hidden = false;
}

function setStorageLine(text) { $('storage').textContent = text; }

// ---- Drawing -------------------------------------------------------------

// The program draws the picture itself (page_picture.cpp), as the window
// does: the canvas's device pixels, each the colour of the PC pixel it lies
// in and only those on an edge mixed. The page copies the rectangles that
// changed onto the canvas, and wakes the program's picture for the blinks.
const Picture = {
  canvas: $('picture'),
  // Drawn straight to what the screen shows: a few cells changed cost the
  // browser less than a new frame of the whole canvas would.
  context: $('picture').getContext('2d', {alpha: false, desynchronized: true}),
  width: 0,   // the canvas's device pixels
  height: 0,
  ready: false,  // the program's picture is there to draw
  blinkStart: performance.now(),
  blinkTimer: 0,
  frames: 0,  // pictures that changed, for the tests and the benchmark

  // Milliseconds into the blink.
  now() { return performance.now() - this.blinkStart; },

  // The canvas as the browser lays it out, in device pixels: its bitmap is
  // that size, so the browser scales nothing.
  resized(width, height) {
    if (width === this.width && height === this.height) return;
    this.width = this.canvas.width = width;  // the program's picture is drawn whole for it
    this.height = this.canvas.height = height;
    this.draw();
  },

  // Whether the picture is drawn at the size the browser lays the canvas out
  // at: a new size is taken at the browser's next frame, not at once.
  settled() {
    const r = this.canvas.getBoundingClientRect(), near = (a, b) => Math.abs(a - b) < 0.05;
    return this.ready && this.frames > 0 && near(r.width, this.laidOut.width) &&
        near(r.height, this.laidOut.height);
  },
  laidOut: {width: 0, height: 0},  // the canvas's CSS size when it was last sized

  // Measured by hand where the browser cannot say the device pixels.
  fit() {
    const r = this.canvas.getBoundingClientRect(), dpr = window.devicePixelRatio || 1;
    this.resized(Math.round(r.width * dpr), Math.round(r.height * dpr));
  },

  draw() {
    if (!this.ready || !this.width || !this.height) return;
    const ms = this.now();
    const count = Module._vectorium_frame(this.width, this.height, ms);
    if (count) {
      const pixels = new Uint8ClampedArray(
          HEAPU8.buffer, Module._vectorium_frame_pixels(), this.width * this.height * 4);
      const image = new ImageData(pixels, this.width, this.height);
      const rects = new Int32Array(HEAPU8.buffer, Module._vectorium_frame_rects(), count * 4);
      for (let i = 0; i < rects.length; i += 4)
        this.context.putImageData(image, 0, 0, rects[i], rects[i + 1], rects[i + 2], rects[i + 3]);
      if (!this.frames) this.firstFrameAt = performance.now();  // since the page began loading
      ++this.frames;
    }
    this.scheduleBlink(ms);
  },

  // Woken only when a blink that shows flips; not at all while the tab is
  // hidden (drawn when it shows again).
  scheduleBlink(ms) {
    clearTimeout(this.blinkTimer);
    if (document.hidden) return;
    const wait = Module._vectorium_ms_until_blink(ms);
    if (wait >= 0) this.blinkTimer = setTimeout(() => this.draw(), Math.max(1, wait));
  },

  // x, y, width and height of the PC's picture on the canvas, in device
  // pixels; null before the first picture.
  box() {
    if (!this.ready || !this.width) return null;
    return new Int32Array(HEAPU8.buffer, Module._vectorium_frame_box(), 4);
  },

  // The screen's cell (col and row from 1) under a point of the page, or
  // null off the picture.
  cellAt(clientX, clientY) {
    const box = this.box();
    if (!box) return null;
    const r = this.canvas.getBoundingClientRect();
    const x = (clientX - r.left) * this.width / r.width - box[0];
    const y = (clientY - r.top) * this.height / r.height - box[1];
    if (x < 0 || y < 0 || x >= box[2] || y >= box[3]) return null;
    return {col: Math.floor(x * 80 / box[2]) + 1, row: Math.floor(y * 25 / box[3]) + 1};
  },

  // VGA colour n as CSS, for the print view's chart.
  colour(n) {
    return '#' + Module._vectorium_vga_colour(n & 15).toString(16).padStart(6, '0');
  },
};

{
  const observer = new ResizeObserver((entries) => {
    const entry = entries[entries.length - 1];
    Picture.laidOut = {width: entry.contentRect.width, height: entry.contentRect.height};
    const size = entry.devicePixelContentBoxSize && entry.devicePixelContentBoxSize[0];
    if (size)
      Picture.resized(size.inlineSize, size.blockSize);
    else
      Picture.fit();
  });
  try {
    observer.observe(Picture.canvas, {box: 'device-pixel-content-box'});
  } catch (e) {
    observer.observe(Picture.canvas);  // a browser that cannot say the device pixels
  }
}
document.addEventListener('visibilitychange', () => Picture.draw());
// A canvas the browser cleared to give its memory back is drawn whole again.
Picture.canvas.addEventListener('contextrestored', () => {
  if (Picture.ready) Module._vectorium_frame_lost();
  Picture.draw();
});

// ---- Keys ----------------------------------------------------------------

// The keys that type no text, by KeyboardEvent.key whatever the layout, as
// BIOS scan << 8 | character. Tab is left to the browser, to move between
// the screen and the buttons: the program gives it no meaning.
const NAMED_KEYS = {
  ArrowUp: 72 << 8,
  ArrowDown: 80 << 8,
  ArrowLeft: 75 << 8,
  ArrowRight: 77 << 8,
  PageUp: 73 << 8,
  PageDown: 81 << 8,
  Home: 71 << 8,
  End: 79 << 8,
  Delete: 83 << 8,
  Enter: 0x1C << 8 | 13,
  Escape: 0x01 << 8 | 27,
  Backspace: 0x0E << 8 | 8,
  ' ': 0x39 << 8 | 32,
};
for (let n = 1; n <= 10; ++n) NAMED_KEYS['F' + n] = (58 + n) << 8;

const Keys = {
  waiting: [],
  wake: null,  // the program's key wait, while it waits

  push(code) {
    this.waiting.push(code);
    if (this.wake) {
      const wake = this.wake;
      this.wake = null;
      wake();
    }
  },

  // The BIOS key of a KeyboardEvent, undefined for one that is the
  // browser's: with Ctrl, Alt or Meta, or a character CP866 lacks.
  codeOf(event) {
    // AltGr, which some layouts type characters with, comes as Ctrl+Alt.
    const altGr = event.getModifierState && event.getModifierState('AltGraph');
    if ((event.ctrlKey || event.altKey || event.metaKey) && !altGr) return undefined;
    if (event.key in NAMED_KEYS) return NAMED_KEYS[event.key];
    const chars = [...event.key];
    if (chars.length !== 1) return undefined;
    const code = Module._vectorium_key_for_character(chars[0].codePointAt(0));
    return code < 0 ? undefined : code;
  },
};

// Keys go to the program while the screen (or its text input) has the
// focus, or nothing has; on a button they are the button's.
function keysGoToProgram() {
  const focus = document.activeElement;
  return !focus || focus === document.body || focus === $('screen') || focus === $('typed');
}

document.addEventListener('keydown', (event) => {
  if (!Vectorium.running || event.isComposing || !keysGoToProgram()) return;
  const code = Keys.codeOf(event);
  if (code === undefined) return;
  event.preventDefault();
  Keys.push(code);
});

for (const button of document.querySelectorAll('button[data-key]')) {
  button.addEventListener('click', () => {
    if (Vectorium.running) Keys.push(NAMED_KEYS[button.dataset.key]);
  });
}

$('full-screen').addEventListener('click', () => {
  if (document.fullscreenElement)
    document.exitFullscreen();
  else if ($('page').requestFullscreen)
    $('page').requestFullscreen();  // with the buttons: a touch screen still has Esc and F1
});
// The keys go on to the program after a click on any button or the box,
// never to the button again.
for (const button of document.querySelectorAll('nav button, nav input'))
  button.addEventListener('click', () => $('screen').focus());

// A turn for the browser's own work (its key events) between two polls.
function browserTurn() {
  return new Promise((resolve) => {
    const channel = new MessageChannel();
    channel.port1.onmessage = () => resolve();
    channel.port2.postMessage(0);
  });
}

// ---- ResultsFolder -------------------------------------------------------------

const ResultsFolder = {
  folder: FOLDER,     // where it is mounted, named for its database
  persistent: false,  // the folder is in IndexedDB
  kept: '',           // what the folder held at the last sync
  disk: null,         // a file on disk every save writes through to
  diskKept: null,     // the results file's bytes as last written there
  failed: false,
  opening: false,  // the results file is being replaced by one taken in

  path(name) { return this.folder + '/' + name; },

  read(name) {
    try {
      return FS.readFile(this.path(name));
    } catch (e) {
      return null;
    }
  },

  // The results file replaced whole, never left half written.
  replaceResults(bytes) {
    const temp = this.path('.' + RESULTS + '.opening');
    FS.writeFile(temp, bytes);
    FS.rename(temp, this.path(RESULTS));
  },

  // What the folder holds now: names, sizes and times of change.
  state() {
    const parts = [];
    for (const name of FS.readdir(this.folder)) {
      if (name === '.' || name === '..') continue;
      const st = FS.stat(this.path(name));
      parts.push(name + ':' + st.size + ':' + st.mtime.getTime());
    }
    return parts.sort().join('|');
  },

  sync(populate) {
    return new Promise(
        (resolve, reject) => FS.syncfs(populate, (err) => err ? reject(err) : resolve()));
  },

  // Everything written since the last time goes to IndexedDB (and the
  // results file to the file on disk) before the program goes on.
  async keep() {
    const now = this.state();
    if (now === this.kept) return;
    if (this.persistent) {
      try {
        await this.sync(false);
        if (this.failed) {
          $('error').hidden = true;
          this.describe();
        }
        this.failed = false;
      } catch (e) {
        // Tried again at the next key wait, and said until it goes through.
        this.failed = true;
        showError(
            'Не удалось записать в хранилище браузера: ' + e +
            '. Сохраните файл результатов на диск кнопкой «Сохранить файл результатов…».');
        if (this.disk) await this.writeThrough();
        return;
      }
    }
    const results = (state) => state.split('|').find((e) => e.startsWith(RESULTS + ':'));
    const saved = results(now) !== results(this.kept) && this.kept !== '' && !this.opening;
    this.kept = now;
    if (this.disk) await this.writeThrough();
    if (saved)
      for (const f of Hooks.saved) f();
  },

  async writeThrough() {
    const bytes = this.read(RESULTS);
    if (!bytes || (this.diskKept && equalBytes(bytes, this.diskKept))) return;
    try {
      const stream = await this.disk.createWritable();  // replaces the file only on close
      await stream.write(bytes);
      await stream.close();
      this.diskKept = bytes;
    } catch (e) {
      showError(
          'Файл на диске «' + this.disk.name + '» не записан: ' + e +
          '. Результаты сохранены в браузере.');
    }
  },

  describe() {
    if (this.disk)
      setStorageLine(
          'Результаты записываются в файл на диске «' + this.disk.name +
          '» и в хранилище этого браузера.');
    else if (this.persistent)
      setStorageLine(
          'Результаты хранятся в этом браузере (на этом компьютере). Очистка данных ' +
          'браузера удалит их: сохраняйте копию кнопкой «Сохранить файл результатов…».');
    else
      setStorageLine(
          'Хранилище браузера недоступно: результаты живут только до закрытия ' +
          'страницы. Сохраните их кнопкой «Сохранить файл результатов…».');
  },
};

function equalBytes(a, b) {
  if (a.length !== b.length) return false;
  for (let i = 0; i < a.length; ++i)
    if (a[i] !== b[i]) return false;
  return true;
}

function download(bytes, name) {
  const url = URL.createObjectURL(new Blob([bytes], {type: 'application/octet-stream'}));
  const a = document.createElement('a');
  a.href = url;
  a.download = name;
  document.body.appendChild(a);
  a.click();
  a.remove();
  setTimeout(() => URL.revokeObjectURL(url), 10000);
}

// The page's question, answered with one of its two buttons.
function ask(text, yes, no = 'Отмена') {
  return new Promise((resolve) => {
    $('question-text').textContent = text;
    $('question-yes').textContent = yes;
    $('question-no').textContent = no;
    $('question').hidden = false;
    $('question-yes').focus();
    const done = (answer) => {
      $('question').hidden = true;
      $('question-yes').onclick = $('question-no').onclick = null;
      $('screen').focus();
      resolve(answer);
    };
    $('question-yes').onclick = () => done(true);
    $('question-no').onclick = () => done(false);
  });
}

// A results file from disk, checked as the program checks it, replaces the
// browser's copy only when the user says so.
async function takeResultsFile(bytes, name, offerMerge = false) {
  // Named as the file it is: the user chose it by that name.
  if (!bytes.length || !resultsFileIsSound(bytes)) {
    showError(
        (bytes.length ? 'Файл «' + name + '» — не файл результатов' : 'Файл «' + name + '» пуст') +
        ': он не открыт, копия в браузере не изменена.');
    return false;
  }
  const had = ResultsFolder.read(RESULTS);
  if (had && !equalBytes(had, bytes)) {
    if (offerMerge) {
      const how = await choose(
          'Файл «' + name + '»: добавить его записи, которых нет в браузере, к файлу результатов ' +
              'в браузере или заменить файл в браузере этим файлом?',
          ['Добавить записи', 'Заменить', 'Отмена']);
      if (how === 0) return addResultsFile(had, bytes, name);
      if (how !== 1) return false;
    }
    const replace = await ask(
        'Заменить файл результатов в браузере файлом «' + name + '»? Записи, которых нет в «' +
            name + '», пропадут.',
        'Заменить');
    if (!replace) return false;
  }
  ResultsFolder.replaceResults(bytes);
  ResultsFolder.opening = true;  // a file taken in, not a result saved
  try {
    await ResultsFolder.keep();
  } finally {
    ResultsFolder.opening = false;
  }
  $('error').hidden = true;
  return true;
}

// The page's question with buttons of its own: the number of the one pressed.
function choose(text, answers) {
  return new Promise((resolve) => {
    const box = $('question');
    const standing = [$('question-yes'), $('question-no')];
    for (const b of standing) b.hidden = true;
    $('question-text').textContent = text;
    const buttons = answers.map((answer, i) => {
      const b = document.createElement('button');
      b.type = 'button';
      b.textContent = answer;
      b.onclick = () => {
        for (const made of buttons) made.remove();
        for (const s of standing) s.hidden = false;
        box.hidden = true;
        $('screen').focus();
        resolve(i);
      };
      box.appendChild(b);
      return b;
    });
    box.hidden = false;
    buttons[0].focus();
  });
}

// The browser's results file with the records of another that it lacks
// added, by the program's own record code; says how many.
async function addResultsFile(had, bytes, name) {
  const file = Module._malloc(had.length), add = Module._malloc(bytes.length);
  const counts = Module._malloc(12);
  HEAPU8.set(had, file);
  HEAPU8.set(bytes, add);
  const merged = Module._vectorium_merged_results(file, had.length, add, bytes.length, counts);
  const [added, already, size] = HEAPU32.slice(counts >> 2, (counts >> 2) + 3);
  const out = merged ? HEAPU8.slice(merged, merged + size) : null;
  for (const p of [file, add, counts, merged]) Module._free(p);
  if (!out) {
    showError(
        'Записи «' + name + '» не добавлены: вместе с файлом в браузере их больше 65535. ' +
        'Копия в браузере не изменена.');
    return false;
  }
  ResultsFolder.replaceResults(out);
  await ResultsFolder.keep();
  showError(
      'Из «' + name + '» добавлено записей: ' + added + '; уже были в браузере: ' + already + '.',
      true);
  return true;
}

function resultsFileIsSound(bytes) {
  const ptr = Module._malloc(Math.max(1, bytes.length));
  HEAPU8.set(bytes, ptr);
  const sound = Module._vectorium_results_file_is_sound(ptr, bytes.length);
  Module._free(ptr);
  return sound !== 0;
}

$('open-file').addEventListener('click', () => $('file-input').click());
$('file-input').addEventListener('change', async () => {
  const file = $('file-input').files[0];
  $('file-input').value = '';
  if (!file || !Vectorium.running) return;
  await takeResultsFile(new Uint8Array(await file.arrayBuffer()), file.name, true);
});

// A button that downloads a file of the folder as it stands.
function downloadButton(id, name, none) {
  $(id).addEventListener('click', () => {
    const bytes = ResultsFolder.read(name);  // the program running or not
    if (bytes)
      download(bytes, name);
    else
      showError(none);
  });
}
downloadButton('save-file', RESULTS, 'Файла результатов ещё нет: он появится после первой записи.');
downloadButton('save-printer', PRINTER, 'Программа ещё ничего не печатала.');

if (window.showSaveFilePicker) {
  $('disk-file').hidden = false;
  $('disk-file').addEventListener('click', async () => {
    if (!Vectorium.running) return;
    const existing = await ask(
        'Работать с файлом результатов на диске: с уже существующим или с новым?',
        'Выбрать существующий', 'Создать новый');
    let handle;
    try {
      if (existing)
        [handle] = await window.showOpenFilePicker({multiple: false});
      else
        handle = await window.showSaveFilePicker({suggestedName: RESULTS});
    } catch (e) {
      return;  // the user closed the picker
    }
    // Asked now, while the click lasts, not at the first save.
    if (handle.requestPermission &&
        (await handle.requestPermission({mode: 'readwrite'})) !== 'granted') {
      showError(
          'Браузер не разрешил запись в «' + handle.name + '»: результаты остаются в браузере.');
      return;
    }
    const file = await handle.getFile();
    const bytes = new Uint8Array(await file.arrayBuffer());
    if (bytes.length > 0 && !(await takeResultsFile(bytes, file.name))) return;
    ResultsFolder.disk = handle;
    ResultsFolder.diskKept = bytes.length > 0 ? bytes : null;
    await ResultsFolder.writeThrough();
    ResultsFolder.describe();
  });
}

// ---- Printing ------------------------------------------------------------

// A job as a sheet for the browser's print dialog: what the program printed
// (its text, its chart dot for dot) under the person, the date and the
// scores. "Печатать все" prints two jobs, one either side of the sheet turn:
// two sheets, each in a dialog of its own.
const Report = {
  chartImage(bytes, columns) {
    const bands = Math.floor(bytes.length / columns);
    const canvas = document.createElement('canvas');
    canvas.width = columns;
    canvas.height = bands * 8;
    const ctx = canvas.getContext('2d');
    const image = ctx.createImageData(canvas.width, canvas.height);
    const out = new Uint32Array(image.data.buffer);
    out.fill(0xFFFFFFFF);
    for (let band = 0; band < bands; ++band)
      for (let x = 0; x < columns; ++x)
        for (let k = 0; k < 8; ++k)
          if (bytes[band * columns + x] & (0x80 >> k))
            out[(band * 8 + k) * columns + x] = 0xFF000000;
    ctx.putImageData(image, 0, 0);
    return canvas.toDataURL('image/png');
  },

  svg(tag, attrs, parent) {
    const e = document.createElementNS('http://www.w3.org/2000/svg', tag);
    for (const [k, v] of Object.entries(attrs)) e.setAttribute(k, v);
    if (parent) parent.appendChild(e);
    return e;
  },

  // The chart as the screen draws it, as vectors on white: its lines, its
  // blocks in their fill patterns with their faces, the tick numbers, each
  // column's value above it and the scales' names under the axis.
  chart(c, scales) {
    const top = 40, bottom = c.axisY + 36, ink = '#262626';
    const root = this.svg('svg', {viewBox: `0 ${top} ${c.width} ${bottom - top}`});
    const defs = this.svg('defs', {}, root);
    const hex = (n) => Picture.colour(n);
    for (const l of c.lines)
      this.svg(
          'line', {
            x1: l[0] + .5,
            y1: l[1] + .5,
            x2: Math.min(l[2], c.width - 1) + .5,
            y2: l[3] + .5,
            stroke: ink,
            'stroke-width': 1
          },
          root);
    c.columns.forEach((col, i) => {
      const pattern = this.svg(
          'pattern', {id: 'fill' + i, width: 8, height: 8, patternUnits: 'userSpaceOnUse'}, defs);
      col.fill.forEach((row, y) => {
        for (let x = 0; x < 8; ++x)
          if (row & (0x80 >> x))
            this.svg('rect', {x, y, width: 1, height: 1, fill: hex(col.colour)}, pattern);
      });
      for (const [l, t, r0, b0] of col.blocks) {
        const r = r0 + 1, b = b0 + 1, d = c.depth;
        this.svg(
            'rect', {
              x: l,
              y: t,
              width: r - l,
              height: b - t,
              fill: `url(#fill${i})`,
              stroke: ink,
              'stroke-width': 1
            },
            root);
        this.svg(
            'path', {
              d: `M${l},${t} L${l + d},${t - d} L${r + d},${t - d} L${r},${t} ` +
                  `M${r + d},${t - d} L${r + d},${b - d} L${r},${b}`,
              fill: 'none',
              stroke: ink,
              'stroke-width': 1
            },
            root);
      }
      const base = col.blocks[0], last = col.blocks[col.blocks.length - 1];
      const centre = (base[0] + base[2] + 1 + c.depth) / 2;
      const value = this.svg(
          'text', {
            x: centre,
            y: last[1] - c.depth - 4,
            'text-anchor': 'middle',
            'font-size': 14,
            'font-weight': 'bold',
            fill: ink
          },
          root);
      value.textContent = String(Math.round(col.value * 10) / 10);
      const name = this.svg(
          'text', {x: centre, y: c.axisY + 20, 'text-anchor': 'middle', 'font-size': 12, fill: ink},
          root);
      name.textContent = scales[col.scale] ? scales[col.scale].name : '';
    });
    for (const label of c.labels.filter((l) => l.tick)) {
      const t = this.svg(
          'text',
          {x: label.x + 8, y: label.y + 8, 'text-anchor': 'end', 'font-size': 11, fill: ink}, root);
      t.textContent = label.text;
    }
    return root;
  },

  // The report of a print, one sheet, as the report page lays it out.
  showWhole(r) {
    const sheet = this.sheet();
    const add = (tag, text, parent = sheet) => this.element(tag, text, parent);
    add('p', 'Фамилия, имя, отчество').className = 'label';
    add('h1', r.name || 'Без имени');
    add('p', 'Дата тестирования: ' + r.date + (r.sex ? ' · пол: ' + r.sex : '')).className = 'when';
    const table = add('table');
    for (const s of r.scales) {
      const row = add('tr', undefined, table);
      if (s.leading) row.className = 'leading';
      add('td', s.name, row);
      add('td', String(s.score), row).className = 'score';
    }
    if (r.part !== 'text') {
      add('h2', r.chartTitle);
      sheet.appendChild(this.chart(r.chart, r.scales));
    }
    // How to read the result, in the words of the page printer's report.
    const guide = add('div');
    guide.className = 'guide';
    add('h4', 'Как читать результат', guide);
    (r.scaleKinds || []).forEach((kind, i) => {
      const line = add('p', undefined, guide);
      add('b', r.scales[i] ? r.scales[i].name : '', line);
      line.append(' — ' + kind);
    });
    for (const note of r.readingNotes || []) add('p', note, guide).className = 'note';
    if (r.part !== 'chart' && r.sections.length === 0 && r.textMissing)
      add('p', 'Толкование не напечатано: ' + r.textMissing + '.').className = 'section';
    if (r.part !== 'chart')
      for (const section of r.sections) {
        for (const line of section.heading) add('h3', line);
        for (const p of section.paragraphs) add('p', p).className = 'section';
      }
    add('footer', r.version);
    setTimeout(() => window.print(), 0);
  },

  // A new element of the sheet, with its text if given.
  element(tag, text, parent) {
    const e = document.createElement(tag);
    if (text !== undefined) e.textContent = text;
    parent.appendChild(e);
    return e;
  },

  // The print view emptied for a new sheet.
  sheet() {
    const view = $('print-view');
    view.replaceChildren();
    const sheet = document.createElement('article');
    sheet.className = 'report';
    view.appendChild(sheet);
    return sheet;
  },

  show(job) {
    const report = {
      name: job.name,
      date: job.date,
      scales: job.scales,
      text: job.text.trim(),
      chart: job.image.length ? {
        url: this.chartImage(job.image, job.columns),
        columns: job.columns,
        rows: Math.floor(job.image.length / job.columns) * 8
      } :
                                null
    };
    const two = (n) => String(n).padStart(2, '0');
    const sheet = this.sheet();
    const add = (tag, text, parent = sheet) => this.element(tag, text, parent);
    add('h1', report.name || 'Без имени');
    if (report.date.day)  // a result read back from the file comes without its date
      add('p',
          'Дата тестирования: ' + two(report.date.day) + '.' + two(report.date.month) + '.' +
              two(report.date.year % 100))
          .className = 'when';
    const table = add('table');
    const head = add('tr', undefined, table);
    add('th', 'Шкала', head);
    add('th', 'Баллы', head);
    for (const scale of report.scales) {
      const row = add('tr', undefined, table);
      add('td', scale.name, row);
      add('td', String(scale.score), row).className = 'score';
    }
    if (report.chart) {
      // As the printer's dots: 120 a inch across, 72 down.
      const img = add('img');
      img.src = report.chart.url;
      img.alt = 'График';
      img.style.width = report.chart.columns / 120 + 'in';
      img.style.height = report.chart.rows / 72 + 'in';
    }
    if (report.text) add('pre', report.text);
    setTimeout(() => window.print(), 0);  // after the program's key wait has begun
  },
};

// ---- The program ---------------------------------------------------------

const Vectorium = {
  running: false,
  presented: null,  // the text screen the page's other files were last told of
  present() {
    Picture.draw();
    // Told only of a screen that changed: a program that polls for keys
    // presents the same screen many times, so the unchanged one costs a
    // compare of the program's bytes and no copy.
    const at = Picture.ready && Module._vectorium_text_screen();
    const now = at ? HEAPU8.subarray(at, at + 4004) : null;
    const was = this.presented;
    if (now === was || (now && was && now.every((v, i) => v === was[i]))) return;
    this.presented = now && now.slice();
    const cells = now && Array.from(now.subarray(0, 4000));
    const cursor = now && {col: now[4000], row: now[4001], shown: now[4002] <= now[4003]};
    for (const f of Hooks.screen) f(cells, cursor);
  },
  printReport: (job) => Report.show(job),
  printWholeReport: (report) => Report.showWhole(report),
  printsReports: () => !$('printer-stream').checked,
  programEnded() {
    Vectorium.running = false;
    ResultsFolder.keep();
    showError('Работа с программой закончена. Чтобы начать снова, обновите страницу.');
  },

  async nextKey(ms) {
    await ResultsFolder.keep();
    if (ms === 0 && !Keys.waiting.length) await browserTurn();
    if (!Keys.waiting.length && ms !== 0)
      await new Promise((resolve) => {
        Keys.wake = resolve;
      });
    return Keys.waiting.length ? Keys.waiting.shift() : -1;
  },

  // For the tests: the cells or pixels shown, and how many pictures so far.
  cells() {
    const screen = this.textScreen();
    return screen && screen.slice(0, 4000);
  },
  // The cells and then the cursor's column, row, first and last scan line.
  textScreen() {
    const screen = Picture.ready && Module._vectorium_text_screen();
    return screen ? Array.from(HEAPU8.subarray(screen, screen + 4004)) : null;
  },
  // The PC's picture as "W H" and RGB bytes in base64; a text screen with
  // its blinking characters shown and no cursor.
  picture() {
    const at = Module._vectorium_pc_picture();
    const [w, h] = new Int32Array(HEAPU8.buffer, at, 2);
    const rgba = HEAPU8.subarray(at + 8, at + 8 + w * h * 4);
    const rgb = new Uint8Array(w * h * 3);
    for (let i = 0, j = 0; i < rgba.length; i += 4) {
      rgb[j++] = rgba[i];
      rgb[j++] = rgba[i + 1];
      rgb[j++] = rgba[i + 2];
    }
    let binary = '';
    for (let i = 0; i < rgb.length; i += 0x8000)
      binary += String.fromCharCode(...rgb.subarray(i, i + 0x8000));
    return w + ' ' + h + ' ' + btoa(binary);
  },
  frames() { return Picture.frames; },
  firstFrameMs() { return Picture.firstFrameAt; },
  waitingForKey() { return Keys.wake !== null; },
};

// The folder from IndexedDB; where the browser refuses its storage (a
// private window, a policy, storage turned off), a folder in memory, and
// the page says so.
async function mountFolder() {
  FS.mkdir(ResultsFolder.folder);
  try {
    if (typeof indexedDB === 'undefined' || !indexedDB) throw new Error('нет IndexedDB');
    FS.mount(IDBFS, {}, ResultsFolder.folder);
    await ResultsFolder.sync(true);
    ResultsFolder.persistent = true;
  } catch (e) {
    showError(
        'Хранилище браузера недоступно (' + (e && e.message ? e.message : e) + '): результаты ' +
        'не сохранятся после закрытия страницы. Сохраняйте их кнопкой «Сохранить файл результатов…».');
  }
  FS.writeFile(ResultsFolder.path('kvttolk.dat'), FS.readFile('/program/kvttolk.dat'));
  FS.chdir(ResultsFolder.folder);
  ResultsFolder.kept = '';
  ResultsFolder.describe();
}

async function startProgram() {
  await mountFolder();
  Vectorium.running = true;
  Picture.ready = true;
  $('screen').focus();
  Module.callMain([]);
}

// One tab at a time writes the folder: another waits until it closes.
function startWhenFolderIsFree() {
  if (typeof ClassMode !== 'undefined') return ClassMode.start();
  if (!navigator.locks) return startProgram();
  navigator.locks.request(LOCK, {ifAvailable: true}, (lock) => {
    if (lock) return new Promise(() => startProgram());  // held while the page lives
    showError(
        'Векториум уже открыт в другой вкладке или окне этого браузера. Здесь он ' +
        'ничего не запишет; закройте ту вкладку, и программа начнёт работу здесь.');
    navigator.locks.request(LOCK, () => {
      $('error').hidden = true;
      return new Promise(() => startProgram());
    });
    return undefined;
  });
}

var Module = {
  noInitialRun: true,
  print: (text) => console.log(text),
  printErr: (text) => console.warn(text),
  onRuntimeInitialized: startWhenFolderIsFree,
  onAbort: (what) => {
    Vectorium.running = false;
    if (typeof WebAssembly !== 'object') return;  // said below, in the user's words
    showError(
        'Программа остановилась из-за ошибки: ' + what + '. Результаты, записанные до ' +
        'этого, сохранены; обновите страницу.');
  },
};

window.addEventListener('pagehide', () => {
  if (Vectorium.running) ResultsFolder.keep();
});

if (typeof WebAssembly !== 'object')
  showError(
      'Этот браузер не умеет WebAssembly: программа в нём не работает. Откройте страницу ' +
      'в свежей версии Chrome, Edge, Firefox или Safari.');
