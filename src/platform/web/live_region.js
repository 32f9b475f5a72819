// The screen as text for a screen reader: all its lines, kept in a visually
// hidden block the screen's element is described by, and a live region that
// says what changed — the lines that changed, or the item under the bar
// when only the bar moved — and the chart in words: the five scores and
// the leading scale.
'use strict';

const LiveRegion = {
  lines: null,  // the lines last shown, as read
  chosen: '',   // the item under the bar last said
  graphics: false,

  // A line as read: the frames' and shades' glyphs are no words.
  readable(line) { return line.replace(/[\u2500-\u259f]/g, ' ').replace(/\s+/g, ' ').trim(); },

  say(text) {
    const said = $('screen-said');
    // The same words again are still said: the region is emptied first.
    if (said.textContent === text) said.textContent = '';
    said.textContent = text;
  },

  showLines(lines) {
    const block = $('screen-lines');
    block.replaceChildren(...lines.map((line) => {
      const p = document.createElement('p');
      p.textContent = line;
      return p;
    }));
  },

  screenChanged(cells) {
    if (!cells) {
      if (!this.graphics) this.describeChart();
      this.graphics = true;
      return;
    }
    const lines = ScreenCells.lines(cells).map((l) => this.readable(l));
    const chosen = ScreenCells.chosen(ScreenCells.active(cells));
    const before = this.graphics ? null : this.lines;
    this.graphics = false;
    if (before && lines.every((l, i) => l === before[i])) {
      if (chosen && chosen !== this.chosen) this.say(chosen);
      this.chosen = chosen;
      return;
    }
    this.showLines(lines.filter((l) => l));
    const changed = lines.filter((l, i) => l && (!before || l !== before[i]));
    // A moved bar with the lines it uncovered says the item first.
    const words = chosen && chosen !== this.chosen ?
        [chosen, ...changed.filter((l) => l !== chosen)] :
        changed;
    this.say(words.join('. '));
    this.lines = lines;
    this.chosen = chosen;
  },

  // The chart's words: the scores of the result in hand, its leading scales.
  chartWords() {
    const result = JSON.parse(UTF8ToString(Module._vectorium_result_json()));
    if (!result) return 'График: нет результата.';
    const scores = result.scales.map((s) => s.name + ' ' + s.score).join(', ');
    const leading = result.scales.filter((s) => s.leading).map((s) => s.name);
    return 'График направленности' + (result.name ? ', ' + result.name : '') + ': ' + scores +
        '. Ведущ' + (leading.length > 1 ? 'ие шкалы: ' : 'ая шкала: ') + leading.join(', ') + '.';
  },

  describeChart() {
    const words = this.chartWords();
    this.showLines([words]);
    this.say(words);
    this.lines = null;
  },
};

Hooks.screen.push((cells) => LiveRegion.screenChanged(cells));
