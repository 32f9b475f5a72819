// The page as vectorium-class serves it to a class: loaded before page.js
// only by that server. The pupil's code opens a folder of the pupil's own in
// the browser's storage; every result saved there goes to the counsellor's
// computer, and is kept here and sent again until the server has it.
'use strict';

const ClassMode = {
  active: true,
  code: '',  // the code the server took, in its printed form
  sending: false,
  retryMs: 1000,
  OUTBOX: 'vectorium-class-outbox:',

  // The code a slip's QR code put in the address, taken out of it at once.
  codeHint() {
    const code = new URLSearchParams(location.search).get('code') || '';
    if (code) history.replaceState(null, '', location.pathname);
    return code;
  },

  status(text, error) {
    const line = document.getElementById('class-status');
    line.textContent = text;
    line.className = error ? 'error' : '';
  },

  start() {
    document.getElementById('files').hidden = true;  // the pupil's results go to the counsellor
    const line = document.createElement('p');
    line.id = 'class-status';
    line.setAttribute('role', 'status');
    line.setAttribute('aria-live', 'polite');
    document.getElementById('storage').after(line);
    setStorageLine(
        'Сохраняются имя, дата, пол и баллы теста — на компьютере консультанта, и копия в этом ' +
        'браузере до отправки. Видит их только консультант: другие ученики их не видят.');
    Hooks.saved.push(() => this.noticeSaves());
    this.send();                     // what an earlier visit left unsent
    FS.mkdir(ResultsFolder.folder);  // a folder in memory until the code opens the pupil's own
    Vectorium.running = true;
    Picture.ready = true;
    $('screen').focus();
    Module.callMain([]);
  },

  // The server's word on a typed code: '' when taken, else why not. A taken
  // code mounts its own folder.
  async tryCode(typed) {
    let answer;
    try {
      const response = await fetch('api/code', {method: 'POST', body: typed});
      answer = await response.json();
      if (!response.ok) return answer.message;
    } catch (e) {
      return 'Нет связи с компьютером консультанта. Проверьте сеть и нажмите Enter ещё раз.';
    }
    const held = await new Promise((resolve) => {
      if (!navigator.locks) return resolve(true);
      navigator.locks.request('vectorium-class:' + answer.code, {ifAvailable: true}, (lock) => {
        resolve(lock !== null);
        return lock ? new Promise(() => {}) : undefined;  // held while the page lives
      });
    });
    if (!held)
      return 'Этот код уже открыт в другой вкладке этого браузера: работайте в той вкладке.';
    this.code = answer.code;
    ResultsFolder.folder = '/class-' + this.code;
    await mountFolder();
    this.noticeSaves();  // a save an earlier visit made but did not yet hand on
    setStorageLine(
        'Сохраняются имя, дата, пол и баллы теста — на компьютере консультанта, и копия в этом ' +
        'браузере до отправки. Видит их только консультант: другие ученики их не видят.');
    return '';
  },

  // The records of a results file's bytes, each as its bytes.
  records(bytes) {
    const out = [];
    let at = 59;  // the header of the scale names
    while (at < bytes.length - 2) {
      const end = bytes.indexOf(0, at);
      if (end < 0 || end + 10 > bytes.length - 2) break;
      out.push(bytes.slice(at, end + 10));
      at = end + 10;
    }
    return out;
  },

  // The results not yet taken by the server, each under a key of its own,
  // so pages of other codes adding and taking theirs never clash.
  outbox() {
    const entries = [];
    for (let i = 0; i < localStorage.length; ++i) {
      const key = localStorage.key(i);
      if (!key.startsWith(this.OUTBOX)) continue;
      try {
        entries.push(JSON.parse(localStorage.getItem(key)));
      } catch (e) {
        localStorage.removeItem(key);
      }
    }
    return entries;
  },

  keyOf(entry) { return this.OUTBOX + entry.code + ':' + entry.record; },

  // Whether this page's result is still to be sent.
  unsent() { return this.outbox().some((e) => e.code === this.code); },

  // After each key wait: a record the program saved since goes into the
  // outbox (kept in the browser's storage), then to the server.
  noticeSaves() {
    if (!this.code) return;
    const bytes = ResultsFolder.read(RESULTS);
    if (!bytes) return;
    const seenKey = 'vectorium-class-seen:' + this.code;
    const seen = Number(localStorage.getItem(seenKey) || 0);
    const records = this.records(bytes);
    if (records.length <= seen) return;
    for (const record of records.slice(seen)) {
      const entry = {code: this.code, record: btoa(String.fromCharCode(...record))};
      localStorage.setItem(this.keyOf(entry), JSON.stringify(entry));
    }
    localStorage.setItem(seenKey, String(records.length));
    this.status('Результат отправляется консультанту…');
    this.send();
  },

  // Sends the outbox one result after another until the server has each;
  // a dropped network or a stopped server is tried again, more slowly.
  async send() {
    if (this.sending) return;
    this.sending = true;
    try {
      for (;;) {
        // Before a code is typed, what an earlier visit left; then this
        // pupil's own, whose answers this page shows.
        const entries = this.outbox().filter((e) => !this.code || e.code === this.code);
        if (!entries.length) break;
        const entry = entries[0];
        const body = Uint8Array.from(atob(entry.record), (c) => c.charCodeAt(0));
        let response, answer;
        try {
          response = await fetch('api/result', {
            method: 'POST',
            headers: {'X-Vectorium-Code': entry.code, 'Content-Type': 'application/octet-stream'},
            body
          });
          answer = await response.json();
        } catch (e) {
          this.status(
              'Нет связи с компьютером консультанта: результат сохранён здесь и ' +
                  'будет отправлен, как только связь вернётся.',
              true);
          await new Promise((r) => setTimeout(r, this.retryMs));
          this.retryMs = Math.min(10000, this.retryMs * 2);
          continue;
        }
        if (response.status === 429 || response.status >= 500) {
          this.status(answer.message, true);
          await new Promise((r) => setTimeout(r, Math.max(this.retryMs, 2000)));
          continue;
        }
        this.retryMs = 1000;
        // Taken, or refused for good (a spent code, a session ended): either
        // way no longer sent.
        localStorage.removeItem(this.keyOf(entry));
        this.status(answer.message, !response.ok);
      }
    } finally {
      this.sending = false;
    }
  },
};
