// Text that comes without key events — an on-screen keyboard, an input
// method, dictation, a paste — goes to the program as typed characters,
// through the same CP866 table as the keys; a character CP866 lacks is
// dropped. It arrives in a text input of the page's own, which has the
// focus while the program waits for a line (its cursor is shown), so that
// a touch screen opens its keyboard.
'use strict';

const TypedText = {
  input: $('typed'),
  editing: false,  // the program shows its cursor: a line is being typed

  composed: [],  // the keys sent for the composition going on

  // The keys that type text: each character CP866 has.
  codes(text) {
    const out = [];
    for (const ch of text || '') {
      if (ch === '\n' || ch === '\r')
        out.push(NAMED_KEYS.Enter);
      else if (ch === ' ')
        out.push(NAMED_KEYS[' ']);
      else {
        const code = Module._vectorium_key_for_character(ch.codePointAt(0));
        if (code >= 0) out.push(code);
      }
    }
    return out;
  },

  send(text) {
    if (!Vectorium.running) return;
    for (const code of this.codes(text)) Keys.push(code);
  },

  // A composition as it goes (an on-screen keyboard's word, an input
  // method's): what was sent for it and is no longer in it taken back with
  // Backspace, what is new sent, so the program's line shows what the
  // keyboard shows.
  compose(text) {
    if (!Vectorium.running) return;
    const now = this.codes(text);
    let same = 0;
    while (same < now.length && same < this.composed.length && now[same] === this.composed[same])
      ++same;
    for (let i = same; i < this.composed.length; ++i) Keys.push(NAMED_KEYS.Backspace);
    for (const code of now.slice(same)) Keys.push(code);
    this.composed = now;
  },

  // The composition's last word, and the input emptied for the next.
  endComposition(text) {
    this.compose(text);
    this.composed = [];
    this.input.value = '';
  },

  // What an input event's type asks of the program: text, a key, or
  // nothing here (a composition is followed by its input events).
  beforeInput(event) {
    const type = event.inputType;
    if (type === 'insertCompositionText' || !event.cancelable) return;
    let key = null, text = null;
    if (type === 'insertLineBreak' || type === 'insertParagraph')
      key = 'Enter';
    else if (type === 'deleteContentBackward')
      key = 'Backspace';
    else if (type === 'deleteContentForward')
      key = 'Delete';
    else if (type.startsWith('insert'))
      text = event.data !== null ? event.data :
          event.dataTransfer     ? event.dataTransfer.getData('text/plain') :
                                   '';
    else
      return;
    event.preventDefault();
    if (key && Vectorium.running) Keys.push(NAMED_KEYS[key]);
    if (text) this.send(text);
  },

  // Whatever the input still holds once no composition is going on (a
  // browser whose input events cannot be cancelled) is sent and cleared.
  flush() {
    const value = this.input.value;
    this.input.value = '';
    this.send(value);
  },

  // The focus follows the program: to the input while it waits for a line,
  // back to the screen after; never taken from the page's buttons.
  screenChanged(cells, cursor) {
    const editing = !!(cells && cursor && cursor.shown);
    const focus = document.activeElement;
    const onScreen = !focus || focus === document.body || focus === $('screen');
    if (editing) this.place(cursor);
    if (editing && onScreen) this.input.focus({preventScroll: true});
    if (!editing && focus === this.input) $('screen').focus({preventScroll: true});
    this.editing = editing;
  },

  // Over the cursor's cell, so an input method shows its window there.
  place(cursor) {
    const cell = ScreenCells.clientRect(cursor.col - 1, cursor.row - 1);
    if (!cell) return;
    const s = $('screen').getBoundingClientRect();
    this.input.style.left = cell.left - s.left + 'px';
    this.input.style.top = cell.top - s.top + 'px';
  },
};

TypedText.input.addEventListener('beforeinput', (e) => TypedText.beforeInput(e));
TypedText.input.addEventListener('input', (e) => {
  if (e.isComposing)
    TypedText.compose(TypedText.input.value);
  else
    TypedText.flush();
});
TypedText.input.addEventListener(
    'compositionend',
    (e) => TypedText.endComposition(e.data !== null ? e.data : TypedText.input.value));
// Pasted onto the screen itself, not into the input.
$('screen').addEventListener('paste', (e) => {
  if (e.target === TypedText.input) return;
  e.preventDefault();
  TypedText.send(e.clipboardData.getData('text/plain'));
});
// A tap on the screen while a line is typed opens the keyboard again.
$('screen').addEventListener('click', () => {
  if (TypedText.editing) TypedText.input.focus({preventScroll: true});
});
Hooks.screen.push((cells, cursor) => TypedText.screenChanged(cells, cursor));
