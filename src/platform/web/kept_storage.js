// Data that stays: the browser is asked to keep the page's storage for good
// and the page says what it got; where the browser may clear it, or where
// it is a private window's and goes with it, every save ends with that said
// beside the download. A reload or a closed tab asks first while a test is
// under way or a result is unsaved; a file dropped onto the page is opened
// as with the button; Ctrl+P prints the last report.
'use strict';

const KeptStorage = {
  // 'kept': the browser keeps the storage; 'may-clear': it may clear it
  // after a while; 'private': it goes when the window closes.
  standing: 'may-clear',

  // A private window or a guest session: its storage lives in memory, with
  // a quota far below a disk's (a few hundred megabytes at most), and the
  // browser refuses to keep it.
  async privateWindow(granted) {
    if (granted || !navigator.storage || !navigator.storage.estimate) return false;
    try {
      const {quota} = await navigator.storage.estimate();
      return quota !== undefined && quota < 400 * 1024 * 1024;
    } catch (e) {
      return true;
    }
  },

  async ask() {
    let granted = false;
    try {
      if (navigator.storage && navigator.storage.persist)
        granted = (await navigator.storage.persisted()) || (await navigator.storage.persist());
    } catch (e) {
      granted = false;
    }
    this.standing = granted                 ? 'kept' :
        (await this.privateWindow(granted)) ? 'private' :
                                              'may-clear';
    this.describe();
  },

  words() {
    if (this.standing === 'kept') return 'Браузер обещал хранить их, пока их не удалят.';
    if (this.standing === 'private')
      return 'Это частное окно или гостевой сеанс: всё записанное здесь пропадёт, когда окно ' +
          'закроют. Сохраняйте файл результатов после каждой записи.';
    return 'Браузер может удалить их, если страницу долго не открывать: сохраняйте копию.';
  },

  describe() {
    const line = $('storage-standing') || document.createElement('span');
    line.id = 'storage-standing';
    line.textContent = ' ' + this.words();
    line.className = this.standing === 'private' ? 'warning' : '';
    $('storage').appendChild(line);
  },

  // After a save, where the browser's copy is the only one: that said, and
  // the download beside it.
  saved() {
    if (this.standing === 'kept' || !ResultsFolder.persistent) return;
    $('kept-text').textContent = this.standing === 'private' ?
        'Результат записан только в частное окно: он пропадёт, когда окно закроют. ' +
            'Скачайте файл результатов.' :
        'Результат записан. Копия в браузере — единственная: браузер может её удалить. ' +
            'Скачайте файл результатов.';
    $('kept').className = this.standing === 'private' ? 'warning' : '';
    $('kept').hidden = false;
  },

  // What a reload or a closed tab would lose now.
  atRisk() { return Vectorium.running && Module._vectorium_result_at_risk() !== 0; },
};

$('kept-download').addEventListener('click', () => {
  const bytes = ResultsFolder.read(RESULTS);
  if (bytes) download(bytes, RESULTS);
  $('kept').hidden = true;
  $('screen').focus();
});
Hooks.saved.push(() => KeptStorage.saved());
if (ResultsFolder.describe) {
  // The standing goes on after the line page.js writes.
  const describe = ResultsFolder.describe.bind(ResultsFolder);
  ResultsFolder.describe = () => {
    describe();
    KeptStorage.describe();
  };
}
KeptStorage.ask();

window.addEventListener('beforeunload', (event) => {
  if (!KeptStorage.atRisk()) return;
  event.preventDefault();
  event.returnValue = '';  // older browsers ask only with a value set
});

// A file dropped anywhere on the page, taken as "Открыть файл результатов…"
// takes it.
document.addEventListener('dragover', (event) => {
  if (event.dataTransfer && [...event.dataTransfer.types].includes('Files')) {
    event.preventDefault();
    event.dataTransfer.dropEffect = 'copy';
  }
});
document.addEventListener('drop', async (event) => {
  const file = event.dataTransfer && event.dataTransfer.files[0];
  if (!file) return;
  event.preventDefault();
  if (!Vectorium.running) return;
  await takeResultsFile(new Uint8Array(await file.arrayBuffer()), file.name);
});

// Ctrl+P: the print view holds the last report printed; without one, the
// page says how to print.
document.addEventListener('keydown', (event) => {
  if (!(event.ctrlKey || event.metaKey) || event.altKey) return;
  if (event.code !== 'KeyP' && event.key.toLowerCase() !== 'p') return;  // in any layout
  event.preventDefault();
  if ($('print-view').childElementCount)
    window.print();
  else
    showError(
        'Отчёта для печати ещё нет. Выберите в программе «Печать» для результата в руках: ' +
        'страница покажет окно печати с листом отчёта.');
}, true);
