/*
 * Holds the help text of the tool and of each command, and prints one on request. Each HelpText
 * gives the Russian text first and the English second, and printHelp passes the pair to
 * printHelpText. The texts are plain literals: option names, limits, default names and exit codes
 * are typed out in them and follow no constant, so a change in a command has to be carried into
 * both languages by hand. Other sources use these objects, and a const at namespace scope is
 * private to its source unless declared extern first, which makes the include of usage_texts.h
 * necessary here.
 */
#include "cli/results/usage_texts.h"

#include <cstdio>

#include "cli/results/tool_messages.h"

// Printed by runResultsTool for -h or --help before the command word. The commands named here have
// to agree with kCommands and with the list in the message for a missing command. The default
// ./kvtfio.dat is written out, while the code builds its default from kResultsFileName.
// Neighbouring literals are joined by the compiler, so each line needs its own \n, and the comma
// after the last Russian line is what separates the languages: without it the English text would
// run on inside the first member.
const HelpText kToolHelp = {
    "Использование: vectorium-results [--file ФАЙЛ] КОМАНДА [КЛЮЧИ]\n"
    "Файл результатов тестирования (kvtfio.dat): проверка, список, выгрузка в таблицу,\n"
    "отчёт, сбор записей из других файлов, удаление записей, восстановление\n"
    "повреждённого файла. Можно запускать, пока программа открыта.\n"
    "\n"
    "Команды:\n"
    "  check              проверить файл целиком\n"
    "  list               список записей (--json, --grep ТЕКСТ)\n"
    "  export             выгрузить записи в CSV или XLSX (--csv OUT, --xlsx OUT)\n"
    "  report OUT.pdf     отчёт для печати: лист на каждого и сводка по группе\n"
    "  merge ФАЙЛ...      добавить записи других файлов, каких в файле ещё нет\n"
    "  erase              удалить записи по номеру или по имени\n"
    "  repair OUT         записать в OUT все записи повреждённого файла, что читаются целиком\n"
    "\n"
    "Параметры:\n"
    "  -f, --file ФАЙЛ    файл результатов (по умолчанию ./kvtfio.dat)\n"
    "  -h, --help         эта справка; КОМАНДА --help — справка по команде\n"
    "\n"
    "Код выхода: 0 — успех; 1 — файл повреждён, запись не найдена или ничего\n"
    "не записано; 2 — неверный вызов.\n"
    "Подробнее: man vectorium-results\n",

    "Usage: vectorium-results [--file FILE] COMMAND [OPTIONS]\n"
    "The results file of tested persons (kvtfio.dat): check, list, export to a\n"
    "spreadsheet, report, gather the records of other files, erase records, repair\n"
    "a damaged file. Safe to run while the program is open.\n"
    "\n"
    "Commands:\n"
    "  check              check the whole file\n"
    "  list               the records (--json, --grep TEXT)\n"
    "  export             the records as CSV or XLSX (--csv OUT, --xlsx OUT)\n"
    "  report OUT.pdf     a report to print: a page per person and a group summary\n"
    "  merge FILE...      add the records of other files that the file lacks\n"
    "  erase              erase records by number or by name\n"
    "  repair OUT         write to OUT every record of a damaged file that reads whole\n"
    "\n"
    "Options:\n"
    "  -f, --file FILE    the results file (./kvtfio.dat unless told)\n"
    "  -h, --help         this help; COMMAND --help for the command's\n"
    "\n"
    "Exit status: 0 done; 1 the file is damaged, a record was not found or nothing\n"
    "was written; 2 a wrong call.\n"
    "More: man vectorium-results\n",
};

// The limits are typed as digits, so they must follow the checks if those change. By the rule
// given here scores 8, 5, 4, 3, 0 make 20 and pass, while 8, 5, 4, 3, 1 make 21 and are reported.
// Two kinds of fault are listed together: a broken layout makes readResultRows refuse the file for
// other commands, whereas an odd field is only shown as stored; sexText, for instance, gives a sex
// of 3 as the number 3. The quoted OK line stays Russian in the English text because it quotes the
// tool's output.
const HelpText kCheckHelp = {
    "Использование: vectorium-results [--file ФАЙЛ] check\n"
    "Читает файл целиком и одной строкой говорит, что в нём не так: размер\n"
    "заголовка, счётчик записей против самих записей, запись, что выходит за\n"
    "конец, имя без конца, лишние байты после счётчика, первая запись, какой\n"
    "программа не пишет, с её номером и смещением (пустое имя, имя длиннее 57\n"
    "знаков или с управляющим знаком, день или месяц 0, пол не м и не ж, балл\n"
    "больше 8, сумма баллов не 20). Такую запись прочие команды показывают\n"
    "как есть.\n"
    "Исправный файл: \"OK: N записей\".\n"
    "Код выхода: 0 — файл исправен, 1 — повреждён или не читается.\n",

    "Usage: vectorium-results [--file FILE] check\n"
    "Reads the whole file and says in one line what is wrong with it: the header's\n"
    "size, the record count against the records, a record running past the end, a\n"
    "name without its end, bytes after the count, the first record the program\n"
    "does not write, with its number and offset (an empty name, a name longer than\n"
    "57 characters or holding a control character, a day or month of 0, a sex\n"
    "other than m or f, a score over 8, scores whose sum is not 20). The other\n"
    "commands show such a record as it is stored.\n"
    "A sound file: \"OK: N записей\".\n"
    "Exit status: 0 the file is sound, 1 damaged or unreadable.\n",
};

// The English text keeps м/ж and the scale names in Russian because that is how they are printed:
// sexText returns those letters, and the scale names are converted from one CP866 table whatever
// the language. The year rule matters to anyone choosing a span: a stored 69 means 1969 but 68
// means 2068, so neighbouring two-digit years can lie 99 years apart. With tied scores leadingText
// joins the names by a comma and a space, which is why the last column may hold several scales.
const HelpText kListHelp = {
    "Использование: vectorium-results [--file ФАЙЛ] list [--json] [--grep ТЕКСТ]\n"
    "               [--since ДАТА] [--until ДАТА]\n"
    "По строке на запись: номер, дата, фамилия и имя, пол (м/ж), пять баллов\n"
    "(Природа, Техника, Человек, Знаковая система, Художест. образ), ведущая\n"
    "шкала (или несколько при равных баллах).\n"
    "\n"
    "  -j, --json         те же записи в строках JSON, по объекту на строку\n"
    "  -g, --grep ТЕКСТ   только записи, в имени которых есть ТЕКСТ; большие и\n"
    "                     малые буквы не различаются, ё равно е, латинские буквы,\n"
    "                     похожие на русские (o, c, H...), равны им, как в программе\n"
    "  -s, --since ДАТА   только записи с этого дня (ДД.ММ.ГГГГ или ГГГГ-ММ-ДД)\n"
    "  -u, --until ДАТА   только записи по этот день включительно\n"
    "\n"
    "Годы в файле двузначные: 69..99 — это 1969..1999, 00..68 — 2000..2068.\n",

    "Usage: vectorium-results [--file FILE] list [--json] [--grep TEXT]\n"
    "               [--since DATE] [--until DATE]\n"
    "A line per record: number, date, name, sex (м/ж), the five scores\n"
    "(Природа, Техника, Человек, Знаковая система, Художест. образ), the leading\n"
    "scale (or several when tied).\n"
    "\n"
    "  -j, --json         the same records as JSON, an object per line\n"
    "  -g, --grep TEXT    only records whose name holds TEXT; letter case does not\n"
    "                     matter, ё is е, and Latin letters that look like Russian\n"
    "                     ones (o, c, H...) are those, as in the program\n"
    "  -s, --since DATE   only records from that day on (DD.MM.YYYY or YYYY-MM-DD)\n"
    "  -u, --until DATE   only records up to and including that day\n"
    "\n"
    "The file keeps two-digit years: 69..99 are 1969..1999, 00..68 2000..2068.\n",
};

// The CSV details serve Russian spreadsheet settings, where the comma is the decimal mark and the
// semicolon separates fields, and the byte-order mark lets the reader recognise UTF-8. The
// temporary file lies beside OUT because a rename replaces a file in one step only within one file
// system. The mode rule protects personal data: if the results file has mode 0644 and an existing
// OUT has 0600, OUT stays 0600. --force lifts only the refusal to replace an existing regular
// file; the other refusals named here remain.
const HelpText kExportHelp = {
    "Использование: vectorium-results [--file ФАЙЛ] export (--csv OUT | --xlsx OUT) [--force]\n"
    "               [--since ДАТА] [--until ДАТА]\n"
    "Выгружает записи таблицей: номер, дата, фамилия и имя, пол, пять баллов,\n"
    "ведущая шкала.\n"
    "\n"
    "  -c, --csv OUT      CSV для русских таблиц: UTF-8 с меткой порядка байтов,\n"
    "                     поля через \";\", строки CRLF\n"
    "  -x, --xlsx OUT     книга XLSX: лист записей и лист сводки по шкалам с диаграммой\n"
    "  -f, --force        записать поверх существующего OUT\n"
    "  -s, --since ДАТА   только записи с этого дня (ДД.ММ.ГГГГ или ГГГГ-ММ-ДД)\n"
    "  -u, --until ДАТА   только записи по этот день включительно\n"
    "\n"
    "OUT пишется во временный файл рядом и потом переименовывается: прерванная\n"
    "выгрузка не оставляет полузаписанного файла. OUT — обычный файл или новое\n"
    "имя: устройство, канал, папку и сам файл результатов не заменяет и --force.\n"
    "Новый файл получает права файла результатов, заменённый — свои, если строже.\n",

    "Usage: vectorium-results [--file FILE] export (--csv OUT | --xlsx OUT) [--force]\n"
    "               [--since DATE] [--until DATE]\n"
    "Writes the records as a table: number, date, name, sex, the five scores, the\n"
    "leading scale.\n"
    "\n"
    "  -c, --csv OUT      CSV for Russian spreadsheets: UTF-8 with a byte-order\n"
    "                     mark, \";\" between fields, CRLF line ends\n"
    "  -x, --xlsx OUT     an XLSX workbook: a sheet of the records and a summary\n"
    "                     sheet of the scales with a chart\n"
    "  -f, --force        write over an existing OUT\n"
    "  -s, --since DATE   only records from that day on (DD.MM.YYYY or YYYY-MM-DD)\n"
    "  -u, --until DATE   only records up to and including that day\n"
    "\n"
    "OUT is written to a temporary file beside it and then renamed: an export cut\n"
    "short leaves nothing half written. OUT is a regular file or a new name: a\n"
    "device, a pipe, a folder or the results file itself is never replaced, not\n"
    "even with --force. A new file takes the results file's mode, a replaced one\n"
    "keeps its own where that is stricter.\n",
};

// The exit codes follow the stage at which runReport stops. An argument that is no number is a
// wrong call and gives 2, while a proper number beyond the end, such as 11 in a file of 10
// records, gives 1, because that is known only after reading. Numbers combine with the filters: 2
// 5 --grep Иван takes those two records only where the name matches. A missing default
// interpretation file still gives a report and 0; one named with --text gives 1. Since ties count
// on each scale, three persons with one tied on two scales make four leads.
const HelpText kReportHelp = {
    "Использование: vectorium-results [--file ФАЙЛ] report OUT.pdf [НОМЕР...] [--grep ТЕКСТ]\n"
    "               [--since ДАТА] [--until ДАТА] [--paper a4|letter] [--text ФАЙЛ] [--force]\n"
    "Пишет один PDF для печати: по листу на каждого выбранного (имя, дата, пол,\n"
    "баллы по пяти шкалам, график, толкование ведущей шкалы, при равных баллах —\n"
    "всех ведущих), в порядке файла, и лист сводки по группе: сколько человек,\n"
    "сколько мужчин и женщин, средний балл и разброс по каждой шкале, сколько\n"
    "человек ведут по каждой шкале (при равных баллах человек учтён по каждой\n"
    "из них, и лист это говорит), график средних.\n"
    "\n"
    "  НОМЕР...           только записи с этими номерами (как в list)\n"
    "  -g, --grep ТЕКСТ   только записи, в имени которых есть ТЕКСТ\n"
    "  -s, --since ДАТА   только записи с этого дня (ДД.ММ.ГГГГ или ГГГГ-ММ-ДД)\n"
    "  -u, --until ДАТА   только записи по этот день включительно\n"
    "  -p, --paper РАЗМЕР лист a4 (по умолчанию) или letter\n"
    "  -t, --text ФАЙЛ    файл толкований (по умолчанию kvttolk.dat рядом с файлом\n"
    "                     результатов, иначе тот, что установлен с программой)\n"
    "  -f, --force        записать поверх существующего OUT.pdf\n"
    "\n"
    "OUT.pdf пишется во временный файл рядом и потом переименовывается.\n"
    "Код выхода: 0 — записан; 1 — ни одна запись не подходит, записи с таким\n"
    "номером нет, файл повреждён или PDF не записан; 2 — неверный вызов.\n",

    "Usage: vectorium-results [--file FILE] report OUT.pdf [NUMBER...] [--grep TEXT]\n"
    "               [--since DATE] [--until DATE] [--paper a4|letter] [--text FILE] [--force]\n"
    "Writes one PDF to print: a page for each chosen person (name, date, sex, the\n"
    "scores on the five scales, the chart, the interpretation of the leading scale,\n"
    "of every leading one when tied), in file order, and a summary page of the\n"
    "group: how many persons, how many men and women, the mean and spread of each\n"
    "scale, how many lead on each scale (a tied person counts for each, and the\n"
    "page says so), a chart of the means.\n"
    "\n"
    "  NUMBER...          only the records with these numbers (as in list)\n"
    "  -g, --grep TEXT    only records whose name holds TEXT\n"
    "  -s, --since DATE   only records from that day on (DD.MM.YYYY or YYYY-MM-DD)\n"
    "  -u, --until DATE   only records up to and including that day\n"
    "  -p, --paper SIZE   the sheet: a4 (unless told) or letter\n"
    "  -t, --text FILE    the interpretation file (kvttolk.dat beside the results\n"
    "                     file unless told, else the one installed with the program)\n"
    "  -f, --force        write over an existing OUT.pdf\n"
    "\n"
    "OUT.pdf is written to a temporary file beside it and then renamed.\n"
    "Exit status: 0 written; 1 no record fits, no record has that number, the file\n"
    "is damaged or the PDF could not be written; 2 a wrong call.\n",
};

// Numbers are places in the file, not lasting marks of a record: resultRows counts them anew on
// each read. After record 2 is erased the former 3 becomes 2, so erasing 2 and then 3 in separate
// calls removes the former 2 and 4; give all the numbers in one call, or run list again in
// between. Names have two levels of matching: an exact one is asked about, while one that agrees
// only after folding needs --yes, because it may belong to another person. An erasing that is not
// confirmed ends with 1, so a script can tell it from a finished one.
const HelpText kEraseHelp = {
    "Использование: vectorium-results [--file ФАЙЛ] erase НОМЕР...\n"
    "               vectorium-results [--file ФАЙЛ] erase --name ИМЯ [--yes]\n"
    "Удаляет записи (например, при отзыве согласия на обработку персональных данных).\n"
    "\n"
    "  НОМЕР...           записи с этими номерами (как в list)\n"
    "  -n, --name ИМЯ     все записи с точно таким именем; сначала показывает их\n"
    "                     и спрашивает подтверждения. Имя, что совпадает лишь без\n"
    "                     различия букв (как в list --grep), показывается, как\n"
    "                     записано в файле, и удаляется только с --yes\n"
    "  -y, --yes          не спрашивать (без него удаляет лишь ответ «да» или «y»)\n"
    "\n"
    "Файл переписывается целиком под той же блокировкой, что у программы, через\n"
    "временный файл; остальные записи остаются байт в байт и в прежнем порядке,\n"
    "копий с удалёнными данными не остаётся. Если удалены все записи, файл удаляется.\n"
    "Если программа как раз сохраняет результат, erase дожидается её.\n"
    "Код выхода: 0 — удалено; 1 — записи не найдены, удаление не подтверждено или\n"
    "файл повреждён.\n",

    "Usage: vectorium-results [--file FILE] erase NUMBER...\n"
    "       vectorium-results [--file FILE] erase --name NAME [--yes]\n"
    "Erases records (for instance when a person withdraws consent to the\n"
    "processing of their personal data).\n"
    "\n"
    "  NUMBER...          the records with these numbers (as in list)\n"
    "  -n, --name NAME    every record of exactly this name; they are shown and\n"
    "                     asked about first. A name that matches only when letters\n"
    "                     are folded (as in list --grep) is shown as the file spells\n"
    "                     it and erased only with --yes\n"
    "  -y, --yes          do not ask (without it, only the answer \"да\" or \"y\" erases)\n"
    "\n"
    "The file is rewritten whole under the program's own lock, through a temporary\n"
    "file; the other records stay byte for byte and in order, and no copy holding\n"
    "the erased ones is left. Erasing every record removes the file. While the\n"
    "program is saving, erase waits for it. A result of the person that a running\n"
    "program holds unsaved must be dropped in that program: erase says so.\n"
    "Exit status: 0 erased; 1 no such records, the erasing not confirmed, or the\n"
    "file is damaged.\n",
};

// This is the command that readResultRows points to when the layout of a file does not hold.
// Reading stops at the first bad record and does not look for sound ones beyond it: if the fourth
// of ten is bad, three are kept and the other seven are left out, even those that are whole. The
// count reported therefore deserves a look before the new file is put to use. As the damaged file
// is left as it was, what was not carried over can still be sought there.
const HelpText kRepairHelp = {
    "Использование: vectorium-results [--file ФАЙЛ] repair OUT [--force]\n"
    "Пишет в OUT исправный файл со всеми записями повреждённого, что читаются\n"
    "целиком, по порядку и с верным счётчиком, и говорит, сколько записей\n"
    "сохранено и где чтение остановилось; на первой записи, какой программа не\n"
    "пишет, чтение останавливается. Повреждённый файл не меняется. OUT — обычный\n"
    "файл или новое имя (как у export) и получает права повреждённого файла.\n"
    "\n"
    "  -f, --force        записать поверх существующего OUT\n",

    "Usage: vectorium-results [--file FILE] repair OUT [--force]\n"
    "Writes to OUT a sound file of every record of the damaged one that reads\n"
    "whole, in order and with the right count, and says how many were kept and\n"
    "where reading stopped; it stops at the first record the program does not\n"
    "write. The damaged file is not changed. OUT is a regular file or a new name\n"
    "(as for export) and takes the damaged file's mode.\n"
    "\n"
    "  -f, --force        write over an existing OUT\n",
};

// Returns success so that a caller can end with it in one statement, as runReport and
// runResultsTool do. Help that was asked for is thus exit code 0, while a wrong call goes through
// usageError, which prints only a pointer to the help on stderr and gives 2.
int printHelp(const HelpText& help) {
  printHelpText(help);
  return kExitOk;
}

// Records are compared by their stored bytes, which has two effects worth keeping in mind. Merging
// the same file a second time adds nothing, so an interrupted or repeated run does no harm; but
// one result stored under two spellings of a name counts as two records and both are kept. Exit
// code 1 does not mean that the file is unchanged: with five new records of which one is refused,
// four are added and the code is still 1. A script should therefore read the message as well as
// the code.
const HelpText kMergeHelp = {
    "Использование: vectorium-results [--file ФАЙЛ] merge ФАЙЛ... [--into ФАЙЛ]\n"
    "Добавляет в файл результатов (--into, иначе --file или ./kvtfio.dat) каждую\n"
    "запись данных файлов, какой в нём ещё нет (те же байты записи): результаты,\n"
    "собранные на других компьютерах или флешках. Запись, которую программа не\n"
    "пишет (см. check), не добавляется, и сказано, какая и почему. Файл\n"
    "дописывается под замком папки, как программа сохраняет результат: целиком\n"
    "новым файлом через временный, так что сбой оставляет прежний файл или новый.\n"
    "Данные файлы не меняются; сам файл результатов среди них не берётся.\n"
    "Говорит, сколько записей добавлено и сколько уже было.\n"
    "  --into ФАЙЛ    куда добавлять (создаётся, если его нет)\n"
    "Код выхода: 0 — добавлено всё, чего не было; 1 — ничего не записано\n"
    "или какие-то записи отвергнуты (остальные добавлены); 2 — неверный вызов.\n",

    "Usage: vectorium-results [--file FILE] merge FILE... [--into FILE]\n"
    "Adds to the results file (--into, else --file or ./kvtfio.dat) every record of\n"
    "the files given that it does not hold yet (the same record bytes): results\n"
    "gathered on other computers or USB sticks. A record the program never writes\n"
    "(see check) is not added, and which and why is said. The file is extended\n"
    "under its folder's lock as the program saves a result: replaced whole through\n"
    "a temporary file, so a crash leaves the old file or the new one. The files\n"
    "given are never changed; the results file itself is refused among them.\n"
    "Says how many records were added and how many were already there.\n"
    "  --into FILE    where to add them (made when missing)\n"
    "Exit status: 0 all that was missing added; 1 nothing written or some\n"
    "records refused (the others added); 2 a wrong call.\n",
};
