// The browser host's page side: draws the screens the program hands over,
// turns the page's keys into the BIOS keys it reads, and keeps its folder
// in the browser's storage. The program's side is src/platform/web/.
'use strict';

const FOLDER = '/data';
const RESULTS = 'kvtfio.dat';
const PRINTER = 'lpt1.prn';
const TEXT_W = 720, TEXT_H = 400, GRAPHICS_W = 640, GRAPHICS_H = 480;
const LOCK = 'vectorium-results';

const $ = (id) => document.getElementById(id);

function showError(text) {
  const box = $('error');
  box.textContent = text;
  box.hidden = false;
}

function setStorageLine(text) { $('storage').textContent = text; }

// ---- Drawing -------------------------------------------------------------

// The adapter's blink: 70 frames a second, the cursor toggling every 8,
// blinking characters every 16, both shown in the first half.
function blinkPhase(ms) {
  const frame = Math.floor(ms * 70 / 1000);
  return {characters: Math.floor(frame / 16) % 2 === 0, cursor: Math.floor(frame / 8) % 2 === 0};
}

function msUntilBlinkChange(ms, characters, cursor) {
  if (!characters && !cursor) return -1;
  const frame = Math.floor(ms * 70 / 1000);
  const period = cursor ? 8 : 16;
  const next = (Math.floor(frame / period) + 1) * period;
  return Math.ceil(next * 1000 / 70) - ms;
}

const Picture = {
  font: null,                                // 256 glyphs of 16 rows
  colours: null,                             // 16 pixels as the canvas stores them
  source: document.createElement('canvas'),  // the PC's own pixels
  text: null,                                // the cells shown: {memory, col, row, start, end}
  graphics: false,
  phase: {characters: true, cursor: true},
  blinkStart: performance.now(),
  blinkTimer: 0,
  frames: 0,  // pictures drawn, for the tests and the benchmark

  takeFont(font, palette) {
    this.font = font;
    this.colours = new Uint32Array(16);
    const bytes = new Uint8Array(this.colours.buffer);
    this.css = [];
    for (let c = 0; c < 16; ++c)
      this.css.push(
          '#' + [0, 1, 2].map((k) => palette[c * 3 + k].toString(16).padStart(2, '0')).join(''));
    for (let c = 0; c < 16; ++c)
      bytes.set([palette[c * 3], palette[c * 3 + 1], palette[c * 3 + 2], 255], c * 4);
  },

  visiblePhase() {
    const t = this.text;
    let blinking = false;
    for (let i = 1; i < 4000 && !blinking; i += 2) blinking = (t.memory[i] & 0x80) !== 0;
    const cursorShown = t.start <= t.end;
    const phase = blinkPhase(performance.now() - this.blinkStart);
    return {
      characters: blinking ? phase.characters : true,
      cursor: cursorShown ? phase.cursor : false,
      blinking,
      cursorShown
    };
  },

  showText(memory, col, row, start, end) {
    const t = this.text;
    const same = !this.graphics && t && t.col === col && t.row === row && t.start === start &&
        t.end === end && t.memory.every((b, i) => b === memory[i]);
    if (same) return;
    this.graphics = false;
    this.text = {memory: memory.slice(), col, row, start, end};
    this.drawText();
  },

  // A glyph row's nine pixels, the leftmost in bit 8: the line-drawing codes
  // carry their eighth column on into the ninth.
  glyphRow(ch, line) {
    let bits = this.font[ch * 16 + line] << 1;
    if (ch >= 0xC0 && ch <= 0xDF && (bits & 2)) bits |= 1;
    return bits;
  },

  // The text screen's pixels with the blinks as phase says.
  textImage(phase) {
    const t = this.text;
    const image = new ImageData(TEXT_W, TEXT_H);
    const out = new Uint32Array(image.data.buffer);
    for (let row = 0; row < 25; ++row) {
      for (let col = 0; col < 80; ++col) {
        const ch = t.memory[(row * 80 + col) * 2], attr = t.memory[(row * 80 + col) * 2 + 1];
        const fg = this.colours[attr & 15], bg = this.colours[(attr >> 4) & 7];
        const glyphShown = !(attr & 0x80) || phase.characters;
        const cursorHere = phase.cursor && t.col === col + 1 && t.row === row + 1;
        for (let line = 0; line < 16; ++line) {
          const cursorLine = cursorHere && line >= t.start && line <= t.end;
          const bits = cursorLine ? 0x1FF : glyphShown ? this.glyphRow(ch, line) : 0;
          let p = (row * 16 + line) * TEXT_W + col * 9;
          for (let x = 0; x < 9; ++x) out[p++] = bits & (0x100 >> x) ? fg : bg;
        }
      }
    }
    return image;
  },

  drawText() {
    this.phase = this.visiblePhase();
    this.put(this.textImage(this.phase));
    this.scheduleBlink(this.phase);
  },

  // A frame only when a blink that shows flips.
  scheduleBlink(phase) {
    clearTimeout(this.blinkTimer);
    const ms =
        msUntilBlinkChange(performance.now() - this.blinkStart, phase.blinking, phase.cursorShown);
    if (ms < 0 || this.graphics) return;
    this.blinkTimer = setTimeout(() => {
      const now = this.visiblePhase();
      if (now.characters !== this.phase.characters || now.cursor !== this.phase.cursor)
        this.drawText();
      else
        this.scheduleBlink(now);
    }, Math.max(1, ms));
  },

  showGraphics(pixels, background) {
    clearTimeout(this.blinkTimer);
    this.graphics = true;
    this.text = null;
    const image = new ImageData(GRAPHICS_W, GRAPHICS_H);
    const out = new Uint32Array(image.data.buffer);
    const back = this.colours[background & 15];
    for (let i = 0; i < pixels.length; ++i)
      out[i] = pixels[i] ? this.colours[pixels[i] & 15] : back;
    this.put(image);
  },

  put(image) {
    const s = this.source;
    if (s.width !== image.width || s.height !== image.height) {
      s.width = image.width;
      s.height = image.height;
    }
    s.getContext('2d').putImageData(image, 0, 0);
    if (!this.frames) this.firstFrameAt = performance.now();  // since the page began loading
    ++this.frames;
    this.fit();
  },

  // The picture at the monitor's 4:3, as large as the screen area allows:
  // a whole-number nearest-neighbour step, then the browser's linear
  // scaling for the rest, so every PC pixel stays a sharp block.
  fit() {
    const area = $('screen'), canvas = $('picture'), s = this.source;
    if (!s.width) return;
    const dpr = window.devicePixelRatio || 1;
    const areaW = area.clientWidth * dpr, areaH = area.clientHeight * dpr;
    let w = Math.max(1, Math.min(areaW, areaH * 4 / 3)), h = w * 3 / 4;
    // A whole-number size of the chart within 5% of that is taken instead,
    // so the chart stays pixel for pixel, as in the window.
    const k = Math.round(w / GRAPHICS_W);
    if (k >= 1 && k * GRAPHICS_W <= areaW && k * GRAPHICS_H <= areaH &&
        k * GRAPHICS_W >= w * 0.95) {
      w = k * GRAPHICS_W;
      h = k * GRAPHICS_H;
    }
    const kx = Math.max(1, Math.floor(w / s.width)), ky = Math.max(1, Math.floor(h / s.height));
    if (canvas.width !== s.width * kx || canvas.height !== s.height * ky) {
      canvas.width = s.width * kx;
      canvas.height = s.height * ky;
    }
    const ctx = canvas.getContext('2d');
    ctx.imageSmoothingEnabled = false;
    ctx.drawImage(s, 0, 0, canvas.width, canvas.height);
    canvas.style.width = (w / dpr) + 'px';
    canvas.style.height = (h / dpr) + 'px';
  },
};

// ---- Keys ----------------------------------------------------------------

// The keys that type no text, by KeyboardEvent.key whatever the layout, as
// BIOS scan << 8 | character.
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
  Tab: 0x0F << 8 | 9,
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

document.addEventListener('keydown', (event) => {
  if (!Vectorium.running || event.isComposing) return;
  if (document.activeElement && document.activeElement.closest &&
      document.activeElement.closest('#question'))
    return;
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
// The keys go on to the program after a click on any button, never to the
// button again.
for (const button of document.querySelectorAll('nav button'))
  button.addEventListener('click', () => $('screen').focus());
window.addEventListener('resize', () => Picture.fit());
document.addEventListener('fullscreenchange', () => Picture.fit());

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
  persistent: false,  // the folder is in IndexedDB
  kept: '',           // what the folder held at the last sync
  disk: null,         // a file on disk every save writes through to
  diskKept: null,     // the results file's bytes as last written there
  failed: false,

  path(name) { return FOLDER + '/' + name; },

  read(name) {
    try {
      return FS.readFile(this.path(name));
    } catch (e) {
      return null;
    }
  },

  // What the folder holds now: names, sizes and times of change.
  state() {
    const parts = [];
    for (const name of FS.readdir(FOLDER)) {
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
    this.kept = now;
    if (this.disk) await this.writeThrough();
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
async function takeResultsFile(bytes, name) {
  if (!resultsFileIsSound(bytes)) {
    showError(
        'Файл «' + name + '» не принят: Файл kvtfio.dat повреждён ! ' +
        'Копия в браузере не изменена.');
    return false;
  }
  const had = ResultsFolder.read(RESULTS);
  if (had && !equalBytes(had, bytes)) {
    const replace = await ask(
        'Заменить файл результатов в браузере файлом «' + name + '»? Записи, которых нет в «' +
            name + '», пропадут.',
        'Заменить');
    if (!replace) return false;
  }
  const temp = ResultsFolder.path('.' + RESULTS + '.opening');
  FS.writeFile(temp, bytes);
  FS.rename(temp, ResultsFolder.path(RESULTS));
  await ResultsFolder.keep();
  $('error').hidden = true;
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
  await takeResultsFile(new Uint8Array(await file.arrayBuffer()), file.name);
});

// A button that downloads a file of the folder as it stands.
function downloadButton(id, name, none) {
  $(id).addEventListener('click', () => {
    const bytes = Vectorium.running && ResultsFolder.read(name);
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
    const hex = (n) => Picture.css[n & 15];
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
  takeFont: (font, palette) => Picture.takeFont(font, palette),
  showText: (...args) => Picture.showText(...args),
  showGraphics: (...args) => Picture.showGraphics(...args),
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
  cells() { return Picture.text ? Array.from(Picture.text.memory) : null; },
  // The picture as "W H" and RGB bytes in base64; a text screen with its
  // blinking characters shown and no cursor.
  picture() {
    const image = Picture.graphics ?
        Picture.source.getContext('2d').getImageData(0, 0, GRAPHICS_W, GRAPHICS_H) :
        Picture.textImage({characters: true, cursor: false});
    const rgb = new Uint8Array(image.width * image.height * 3);
    for (let i = 0, j = 0; i < image.data.length; i += 4) {
      rgb[j++] = image.data[i];
      rgb[j++] = image.data[i + 1];
      rgb[j++] = image.data[i + 2];
    }
    let binary = '';
    for (let i = 0; i < rgb.length; i += 0x8000)
      binary += String.fromCharCode(...rgb.subarray(i, i + 0x8000));
    return image.width + ' ' + image.height + ' ' + btoa(binary);
  },
  frames() { return Picture.frames; },
  firstFrameMs() { return Picture.firstFrameAt; },
  waitingForKey() { return Keys.wake !== null; },
};

// The folder from IndexedDB; where the browser refuses its storage (a
// private window, a policy, storage turned off), a folder in memory, and
// the page says so.
async function mountFolder() {
  FS.mkdir(FOLDER);
  try {
    if (typeof indexedDB === 'undefined' || !indexedDB) throw new Error('нет IndexedDB');
    FS.mount(IDBFS, {}, FOLDER);
    await ResultsFolder.sync(true);
    ResultsFolder.persistent = true;
  } catch (e) {
    showError(
        'Хранилище браузера недоступно (' + (e && e.message ? e.message : e) + '): результаты ' +
        'не сохранятся после закрытия страницы. Сохраняйте их кнопкой «Сохранить файл результатов…».');
  }
  FS.writeFile(ResultsFolder.path('kvttolk.dat'), FS.readFile('/program/kvttolk.dat'));
  FS.chdir(FOLDER);
  ResultsFolder.kept = '';
  ResultsFolder.describe();
}

async function startProgram() {
  await mountFolder();
  Vectorium.running = true;
  $('screen').focus();
  Module.callMain([]);
}

// One tab at a time writes the folder: another waits until it closes.
function startWhenFolderIsFree() {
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
