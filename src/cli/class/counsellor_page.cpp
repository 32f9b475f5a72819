/*
 * Holds the counsellor's page, script and style as fixed texts, and builds the JSON table the
 * script draws. The script fetches "state" again and again and makes all rows anew from each
 * answer. Its show function and sessionTableJson agree on the key names and the state words, so a
 * change to one needs the other. The session keeps no name or scores of its own: they are decoded
 * from a done code's record each time the table is built.
 */
#include "cli/class/counsellor_page.h"

#include <ctime>

#include "cli/results/result_rows.h"
#include "model/results_file_format.h"
#include "platform/text/cp866.h"
#include "platform/text/json_string.h"

// The links and the script's requests are relative. They resolve under the page's own address,
// which main prints with the secret and a closing slash; without that slash the browser would drop
// the secret from them.
const std::string& counsellorHtml() {
  static const std::string html = R"(<!DOCTYPE html>
<html lang="ru">
<head>
<meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1">
<title>Векториум: тестирование класса</title>
<link rel="stylesheet" href="counsellor.css">
<link rel="icon" href="data:,">
</head>
<body>
<h1 id="title">Тестирование класса</h1>
<p id="summary" role="status" aria-live="polite"></p>
<nav>
  <a id="report" href="report.pdf" download>Отчёт по классу (PDF)</a>
  <a id="results" href="results" download>Файл результатов</a>
  <button type="button" id="end">Закончить тестирование</button>
</nav>
<p id="note"></p>
<table>
  <thead><tr><th>№</th><th>Код</th><th>Состояние</th><th>Фамилия, имя</th><th>Время</th>
  <th>П</th><th>Т</th><th>Ч</th><th>З</th><th>Х</th><th>Ведущая шкала</th></tr></thead>
  <tbody id="codes"></tbody>
</table>
<p class="small">П — Природа, Т — Техника, Ч — Человек, З — Знаковая система, Х — Художест. образ.
Адрес этой страницы — ключ к результатам класса: не пересылайте его.</p>
<script src="counsellor.js"></script>
</body>
</html>
)";
  return html;
}

// The next poll is set only once the last has ended, well or badly, so slow answers do not pile up
// and a lost connection is tried again. Names and titles go in through textContent, so markup in
// them stays text. The five score cells match the five letters in the page's table head.
const std::string& counsellorScript() {
  static const std::string script = R"(// The counsellor's table, asked for anew every two seconds.
'use strict';
const STATES = {waiting: 'ждёт', underway: 'идёт тестирование', done: 'готово'};
const $ = (id) => document.getElementById(id);

function cell(row, text, className) {
  const td = document.createElement('td');
  td.textContent = text;
  if (className) td.className = className;
  row.appendChild(td);
}

function show(state) {
  $('title').textContent = state.title || 'Тестирование класса';
  const done = state.codes.filter((c) => c.state === 'done').length;
  const underway = state.codes.filter((c) => c.state === 'underway').length;
  $('summary').textContent = (state.ended ? 'Тестирование закончено. ' : '') +
      'Готово: ' + done + ' из ' + state.codes.length + ', идёт: ' + underway + '.';
  $('end').disabled = state.ended;
  const rows = state.codes.map((c) => {
    const row = document.createElement('tr');
    row.className = c.state;
    cell(row, String(c.number));
    cell(row, c.code, 'code');
    cell(row, state.ended && c.state !== 'done' ? 'не действует' : STATES[c.state]);
    cell(row, c.name || '');
    cell(row, c.time || '');
    for (let s = 0; s < 5; ++s) cell(row, c.scores ? String(c.scores[s]) : '', 'score');
    cell(row, c.leading || '');
    return row;
  });
  $('codes').replaceChildren(...rows);
}

async function poll() {
  try {
    const response = await fetch('state', {cache: 'no-store'});
    if (!response.ok) throw new Error((await response.json()).message);
    show(await response.json());
    $('note').textContent = '';
  } catch (e) {
    $('note').textContent = 'Нет связи с vectorium-class: ' + e.message;
  }
  setTimeout(poll, 2000);
}

$('end').addEventListener('click', async () => {
  if (!confirm('Закончить тестирование? Неиспользованные коды перестанут действовать.')) return;
  const response = await fetch('end', {method: 'POST'});
  $('note').textContent = (await response.json()).message;
});
poll();
)";
  return script;
}

// The script gives a row its state word as class: tr.done and tr.underway depend on those words,
// and a waiting row stays plain.
const std::string& counsellorStyle() {
  static const std::string style = R"(body { font-family: sans-serif; margin: 1.5em; color: #222; }
table { border-collapse: collapse; margin-top: 1em; }
th, td { border: 1px solid #bbb; padding: .25em .6em; text-align: left; }
td.score { text-align: right; }
td.code { font-family: monospace; font-size: 1.1em; }
tr.done { background: #e6f4e6; }
tr.underway { background: #fff7d6; }
nav a, nav button { margin-right: 1em; font-size: 1em; }
.small { color: #555; font-size: .9em; }
)";
  return style;
}

namespace {

// The page knows three words, not the session file's four: a pending result is not yet known to be
// in the results file, so it still shows as underway.
const char* stateName(CodeState state) {
  switch (state) {
    case CodeState::Waiting:
      return "waiting";
    case CodeState::UnderWay:
    case CodeState::Pending:
      return "underway";
    case CodeState::Done:
      return "done";
  }
  return "waiting";
}

// The record of a done code as a row, through the results file's own reader.
void addResult(std::string& json, const PupilCode& code) {
  // The reader takes a whole results file, not a bare record, so one is put together in memory:
  // header, this record, then a count of 1.
  std::vector<uint8_t> file = resultsFileHeader();
  file.insert(file.end(), code.record.begin(), code.record.end());
  appendRecordCount(file, 1);
  auto layout = checkResultsFile(file);
  // A record the reader refuses adds no keys; the row still says done, and the script leaves its
  // other cells empty.
  if (!layout) return;
  ResultRow row = resultRows(file, *layout)[0];
  // "%H:%M" needs six bytes with the closing zero, such as "09:05". If the local time cannot be
  // had, the text stays empty.
  char time[8] = "";
  std::time_t at = static_cast<std::time_t>(code.doneAt);
  std::tm local{};
  if (localtime_r(&at, &local)) std::strftime(time, sizeof time, "%H:%M", &local);
  // The name is CP866 in the record, while the JSON is UTF-8. The first key begins with a comma
  // because the caller has already written others into the object.
  json += ",\"name\":" + jsonString(cp866ToUtf8(row.name)) + ",\"time\":" + jsonString(time) +
          ",\"scores\":[";
  for (int s = 0; s < kScaleCount; ++s)
    json += (s ? "," : "") + std::to_string(row.scores[static_cast<size_t>(s)]);
  json += "],\"leading\":" + jsonString(leadingText(row));
}

}  // namespace

std::string sessionTableJson(ClassRoom& room) {
  // Held until the return, as s refers to the live session and not to a copy.
  std::lock_guard lock(room.mutex);
  const ClassSession& s = room.session;
  std::string json = "{\"title\":" + jsonString(s.title) +
                     ",\"ended\":" + (s.ended ? "true" : "false") + ",\"codes\":[";
  for (size_t i = 0; i < s.codes.size(); ++i) {
    const PupilCode& code = s.codes[i];
    json += (i ? ",{" : "{");
    // This number is the code's place in the session, counted from 1; PupilCode::number, the place
    // in the results file, is another thing.
    json += "\"number\":" + std::to_string(i + 1) + ",\"code\":" + jsonString(code.code) +
            ",\"state\":" + jsonString(stateName(code.state));
    if (code.state == CodeState::Done) addResult(json, code);
    json += "}";
  }
  return json + "]}\n";
}
