// The page as an app where it is served (over http(s) or from localhost):
// its manifest and a service worker that keeps its files for use offline.
// A new version waits until no tab of the old one is open, and the page
// says so. From file:// neither is there and the page works as it does
// anywhere. And the buttons' access keys, shown in their titles.
'use strict';

const PageApp = {
  // The keys a browser gives access keys with, where it does not say. The
  // letters are none the browsers take for themselves with Alt (D, E, F).
  accessKeyLabel(button) {
    if (button.accessKeyLabel) return button.accessKeyLabel;
    const key = button.accessKey.toUpperCase();
    if (/Mac|iPhone|iPad/.test(navigator.platform)) return 'Ctrl+Option+' + key;
    if (/Firefox\//.test(navigator.userAgent)) return 'Alt+Shift+' + key;
    return 'Alt+' + key;
  },

  titleAccessKeys() {
    for (const control of document.querySelectorAll('[accesskey]')) {
      const label = control.closest('label');
      const name = (label || control).textContent.replace(/\s+/g, ' ').trim();
      (label || control).title = name + ' (' + this.accessKeyLabel(control) + ')';
    }
  },

  served() { return location.protocol === 'http:' || location.protocol === 'https:'; },

  say(text) {
    const line = $('app-line') || document.createElement('p');
    line.id = 'app-line';
    line.textContent = ' ' + text;
    $('storage').after(line);
  },

  async register() {
    const link = document.createElement('link');
    link.rel = 'manifest';
    link.href = 'manifest.webmanifest';
    document.head.appendChild(link);
    if (!('serviceWorker' in navigator) || !window.isSecureContext) return;
    let registration;
    try {
      registration = await navigator.serviceWorker.register('service_worker.js');
    } catch (e) {
      return;  // the page works on without
    }
    const waiting = (worker) => {
      if (worker && navigator.serviceWorker.controller)
        this.say(
            'Загружена новая версия страницы: она начнёт работать, когда будут закрыты все ' +
            'вкладки с этой страницей.');
    };
    if (registration.waiting) waiting(registration.waiting);
    registration.addEventListener('updatefound', () => {
      const worker = registration.installing;
      worker.addEventListener('statechange', () => {
        if (worker.state === 'installed') waiting(worker);
      });
    });
  },
};

PageApp.titleAccessKeys();
// The question's buttons are named anew for each question.
new MutationObserver(() => PageApp.titleAccessKeys())
    .observe($('question'), {subtree: true, childList: true, characterData: true});
// Not for a class: its page needs the class's server anyway, and a worker
// would answer the counsellor's page on the same server with the pupils'.
if (PageApp.served() && typeof ClassMode === 'undefined') PageApp.register();
