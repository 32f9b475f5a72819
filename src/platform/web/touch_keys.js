// A touch screen's hands: a row of the keys the program reads, shown once
// the device can be touched, and taps on the screen that choose a menu
// item or a list's row as the keys would (the arrows to it, then Enter).
'use strict';

const TouchKeys = {
  shown: false,

  show() {
    if (this.shown) return;
    this.shown = true;
    document.documentElement.classList.add('touch');
    $('touch-keys').hidden = false;
  },

  press(name) {
    if (Vectorium.running) Keys.push(NAMED_KEYS[name]);
  },

  // The keys that choose what lies under the cell (row, col), 0-based, of
  // the text screen; none where nothing to choose is.
  keysFor(cells, row, col) {
    const widget = ScreenCells.active(cells);
    if (!widget) return [];
    const repeat = (name, n) => Array(Math.abs(n)).fill(name);
    if (widget.kind === 'list') {
      if (row < widget.top || row > widget.bottom || col < widget.left || col > widget.right)
        return [];
      const d = row - widget.bar;
      return [...repeat(d > 0 ? 'ArrowDown' : 'ArrowUp', d), 'Enter'];
    }
    if (row !== widget.row) return [];
    const item = ScreenCells.barItemAt(widget, col);
    if (item < 0) return [];
    const d = item - widget.chosen;
    return [...repeat(d > 0 ? 'ArrowRight' : 'ArrowLeft', d), 'Enter'];
  },

  // A tap (or a click) on the picture: on the chart, which waits for any
  // key, Enter; on the text screen, what lies under it.
  tap(event) {
    if (!Vectorium.running) return;
    const cell = Picture.cellAt(event.clientX, event.clientY);
    if (!cell) return;
    const cells = Vectorium.cells();
    const keys = cells ? this.keysFor(cells, cell.row - 1, cell.col - 1) : ['Enter'];
    for (const name of keys) Keys.push(NAMED_KEYS[name]);
  },
};

for (const button of document.querySelectorAll('[data-touch-key]')) {
  // Pressed at the touch, and the focus left where it is (on the text
  // input, whose keyboard stays open).
  button.addEventListener('touchstart', (e) => {
    e.preventDefault();
    TouchKeys.press(button.dataset.touchKey);
  }, {passive: false});
  button.addEventListener('mousedown', (e) => e.preventDefault());
  button.addEventListener('click', () => TouchKeys.press(button.dataset.touchKey));
}
$('picture').addEventListener('click', (e) => TouchKeys.tap(e));

if (navigator.maxTouchPoints > 0 || window.matchMedia('(pointer: coarse)').matches)
  TouchKeys.show();
window.addEventListener('touchstart', () => TouchKeys.show(), {passive: true, once: true});
