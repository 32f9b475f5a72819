// The native program played with the same keys in a private tmux server, in
// a folder of its own, writing its --capture: what the page is held against.

import {execFileSync} from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';

export class NativeRun {
  constructor(program, folder, interpretation) {
    this.folder = folder;
    this.captures = path.join(folder, 'captures');
    this.socket = path.join(folder, 'tmux.sock');
    fs.copyFileSync(interpretation, path.join(folder, 'kvttolk.dat'));
    const command = `cd '${folder}' && exec '${program}' --capture '${this.captures}'`;
    this.tmux('-f', '/dev/null', 'new-session', '-d', '-x', '80', '-y', '25', command);
  }

  tmux(...args) {
    return execFileSync(
        'tmux', ['-S', this.socket, ...args],
        {env: {...process.env, LANG: 'C.UTF-8', TERM: 'xterm-256color'}, encoding: 'utf8'});
  }

  // The newest capture: a text screen's base name (without .txt) or a
  // chart's .png; null before the first.
  newest() {
    if (!fs.existsSync(this.captures)) return null;
    const names = fs.readdirSync(this.captures).filter((n) => /^\d+\.(txt|png)$/.test(n)).sort();
    if (!names.length) return null;
    const last = names[names.length - 1];
    return path.join(this.captures, last.endsWith('.txt') ? last.slice(0, -4) : last);
  }

  keys(...names) { this.tmux('send-keys', '-t', '0', ...names); }
  text(text) { this.tmux('send-keys', '-t', '0', '-l', text); }

  close() {
    try {
      this.tmux('kill-server');
    } catch (e) { /* already gone */
    }
  }
}
