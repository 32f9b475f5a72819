// Where the program drew what can be chosen, read from the screen's cells
// alone: a list box (a frame whose rows lie on its fill's background but
// for the bar's row) and a menu bar (items set off by two spaces on one
// row, the chosen one in a colour of its own). The touch screen's taps and
// the live region both ask here.
'use strict';

const ScreenCells = {
  decoder: new TextDecoder('ibm866'),
  CORNERS: [0xDA, 0xC9],      // ┌ ╔
  TOP_RIGHT: [0xBF, 0xBB],    // ┐ ╗
  BOTTOM_LEFT: [0xC0, 0xC8],  // └ ╚
  HORIZONTAL: [0xC4, 0xCD],   // ─ ═
  VERTICAL: [0xB3, 0xBA],     // │ ║

  // The PC font's pictures for the control codes, which a decoder leaves
  // as controls.
  CONTROLS: ' ☺☻♥♦♣♠•◘○◙♂♀♪♫☼►◄↕‼¶§▬↨↑↓→←∟↔▲▼',

  ch(cells, row, col) { return cells[(row * 80 + col) * 2]; },
  attr(cells, row, col) { return cells[(row * 80 + col) * 2 + 1]; },

  // The text of a row's columns [from, to), as Unicode.
  text(cells, row, from = 0, to = 80) {
    const bytes = new Uint8Array(to - from);
    for (let c = from; c < to; ++c) bytes[c - from] = this.ch(cells, row, c);
    return this.decoder.decode(bytes).replace(
        /[\x00-\x1f\x7f]/g, (c) => (c === '\x7f' ? '⌂' : this.CONTROLS[c.charCodeAt(0)]));
  },

  lines(cells) {
    const rows = [];
    for (let r = 0; r < 25; ++r) rows.push(this.text(cells, r));
    return rows;
  },

  // The frames on the screen, each {top, left, bottom, right} of its corners.
  frames(cells) {
    const found = [];
    for (let top = 0; top < 24; ++top) {
      for (let left = 0; left < 79; ++left) {
        const kind = this.CORNERS.indexOf(this.ch(cells, top, left));
        if (kind < 0) continue;
        let right = left + 1;
        while (right < 80 && this.ch(cells, top, right) === this.HORIZONTAL[kind]) ++right;
        if (right >= 80 || this.ch(cells, top, right) !== this.TOP_RIGHT[kind]) continue;
        let bottom = top + 1;
        while (bottom < 25 && this.ch(cells, bottom, left) === this.VERTICAL[kind]) ++bottom;
        if (bottom >= 25 || this.ch(cells, bottom, left) !== this.BOTTOM_LEFT[kind]) continue;
        found.push({top, left, bottom, right});
      }
    }
    return found;
  },

  // A frame that holds a list: inside the fill column either side, its
  // rows on the fill's background (the items' text in one colour, the rest
  // fill) but one, the bar, filled whole in a colour of its own.
  list(cells, f) {
    const first = f.left + 2, last = f.right - 2;
    if (last < first || f.bottom - f.top < 2) return null;
    const fillBack = this.attr(cells, f.top + 1, f.left + 1) >> 4;
    let bar = -1;
    for (let r = f.top + 1; r < f.bottom; ++r) {
      const a = this.attr(cells, r, first);
      let whole = true, onFill = true;
      for (let c = first; c <= last; ++c) {
        const here = this.attr(cells, r, c);
        whole = whole && here === a;
        onFill = onFill && here >> 4 === fillBack;
      }
      if (onFill) continue;
      if (!whole || bar >= 0) return null;
      bar = r;
    }
    if (bar < 0) return null;
    return {
      kind: 'list',
      top: f.top + 1,
      bottom: f.bottom - 1,
      left: f.left + 1,
      right: f.right - 1,
      bar,
      item: (r) => this.text(cells, r, first, last + 1).trim(),
    };
  },

  // A menu bar on row r: the chosen item in a colour of its own, set in
  // spaces, beside the other items in theirs, items two spaces or more
  // apart; at least two items. The others' colour is the row's commoner one
  // (the bar is one item, they are the rest, and the prompt before them).
  bar(cells, r) {
    const runs = [], count = new Map();
    for (let c = 0; c < 80;) {
      let e = c;
      const a = this.attr(cells, r, c);
      while (e < 80 && this.attr(cells, r, e) === a) ++e;
      runs.push({from: c, to: e, attr: a, text: this.text(cells, r, c, e)});
      count.set(a, (count.get(a) || 0) + e - c);
      c = e;
    }
    const frame = (c) => this.VERTICAL.includes(this.ch(cells, r, c));
    const worded = (run) =>
        run && /\S/.test(run.text) && !this.VERTICAL.includes(run.text.charCodeAt(0));
    for (let i = 0; i < runs.length; ++i) {
      const run = runs[i];
      if (!/^ +\S+(?: \S+)* +$/.test(run.text)) continue;
      const sides = [runs[i - 1], runs[i + 1]].filter(worded);
      if (!sides.length || (sides.length === 2 && sides[0].attr !== sides[1].attr)) continue;
      const other = sides[0].attr;
      if (count.get(other) <= count.get(run.attr)) continue;
      let from = run.from, to = run.to;
      while (from > 0 && this.attr(cells, r, from - 1) === other && !frame(from - 1)) --from;
      while (to < 80 && this.attr(cells, r, to) === other && !frame(to)) ++to;
      const items = [];
      const line = this.text(cells, r, from, to);
      for (const m of line.matchAll(/\S+(?: \S+)*/g))
        items.push({from: from + m.index, to: from + m.index + m[0].length, text: m[0]});
      const chosen = items.findIndex((it) => it.from >= run.from && it.to <= run.to);
      if (items.length < 2 || chosen < 0) continue;
      return {kind: 'bar', row: r, items, chosen};
    }
    return null;
  },

  // The item of a bar at column col, if the column is on it or within two
  // cells of it.
  barItemAt(bar, col) {
    let best = -1, distance = 3;
    bar.items.forEach((it, i) => {
      const d = col < it.from ? it.from - col : col >= it.to ? col - it.to + 1 : 0;
      if (d < distance) {
        distance = d;
        best = i;
      }
    });
    return best;
  },

  // What the keys move now: a list box if there is one (the newest, drawn
  // over the rest, is the lowest on the screen), else a menu bar, one below
  // the top row before the top row's, which stays under every dialog.
  active(cells) {
    if (!cells) return null;
    const lists = this.frames(cells).map((f) => this.list(cells, f)).filter((l) => l);
    if (lists.length) return lists.reduce((a, b) => (b.top > a.top ? b : a));
    let top = null;
    for (let r = 24; r >= 0; --r) {
      const b = this.bar(cells, r);
      if (b && r > 0) return b;
      if (b) top = b;
    }
    return top;
  },

  // Where cell (col, row), from 0, of the program's picture lies on the
  // page, in CSS pixels; null before the first picture.
  clientRect(col, row) {
    const box = Picture.box();
    if (!box) return null;
    const r = Picture.canvas.getBoundingClientRect();
    const [x, y, w, h] = box;
    const sx = r.width / Picture.width, sy = r.height / Picture.height;
    return {
      left: r.left + (x + col * w / 80) * sx,
      top: r.top + (y + row * h / 25) * sy,
      width: w / 80 * sx,
      height: h / 25 * sy,
    };
  },

  // The text under the bar of what the keys move now.
  chosen(widget) {
    if (!widget) return '';
    return widget.kind === 'list' ? widget.item(widget.bar) : widget.items[widget.chosen].text;
  },
};
