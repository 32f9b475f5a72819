// What vectorium-class refuses, each with its status and a message in
// Russian, writing nothing: wrong and spent codes, bodies that are no record
// or too large, paths outside the page's files, the counsellor's page
// without its secret, and a guesser of codes slowed down.

import assert from 'node:assert/strict';
import {execFileSync} from 'node:child_process';
import fs from 'node:fs';
import net from 'node:net';
import path from 'node:path';
import {after, before, describe, test} from 'node:test';

import * as b from './browser.mjs';
import * as c from './class_steps.mjs';

let scratch, server;
before(async () => {
  scratch = b.tempDir('vectorium-class-');
  server = await c.startClass(scratch, {pupils: 3});
});
after(async () => {
  await server.stop();
});

// One request as raw bytes, so paths go out exactly as written; resolves to
// {status, headers, body}.
function raw(request) {
  return new Promise((resolve, reject) => {
    const socket = net.connect(server.port, '127.0.0.1', () => socket.write(request));
    const chunks = [];
    socket.on('data', (d) => chunks.push(d));
    socket.on('error', reject);
    socket.on('close', () => {
      const text = Buffer.concat(chunks).toString('utf8');
      const [head, ...rest] = text.split('\r\n\r\n');
      const lines = head.split('\r\n');
      const headers = {};
      for (const line of lines.slice(1)) {
        const colon = line.indexOf(':');
        headers[line.slice(0, colon).toLowerCase()] = line.slice(colon + 1).trim();
      }
      resolve({status: Number(lines[0].split(' ')[1]), headers, body: rest.join('\r\n\r\n')});
    });
  });
}

function request(method, target, {body = Buffer.alloc(0), headers = {}} = {}) {
  const head = [`${method} ${target} HTTP/1.1`, 'Host: 127.0.0.1', 'Connection: close'];
  for (const [k, v] of Object.entries(headers)) head.push(`${k}: ${v}`);
  if (!('Content-Length' in headers)) head.push(`Content-Length: ${body.length}`);
  return raw(Buffer.concat([Buffer.from(head.join('\r\n') + '\r\n\r\n'), body]));
}

const secret = () => new URL(server.counsellor).pathname.split('/')[2];
// A record as the program saves it: the name, its NUL, sex, date, five scores.
const record = (name, scores = [4, 4, 4, 4, 4]) =>
    Buffer.concat([Buffer.from(name, 'latin1'), Buffer.from([0, 1, 4, 1, 27, ...scores])]);
const result = (code, body) =>
    request('POST', '/api/result', {body, headers: {'X-Vectorium-Code': code}});

describe('what the class server refuses', () => {
  test('each refusal with its status and a Russian message; nothing written', async () => {
    const [live, toSpend] = server.codes;
    const saved = await result(toSpend, record('Spent'));
    assert.equal(saved.status, 200, saved.body);
    const before = fs.readFileSync(path.join(scratch, 'kvtfio.dat'));
    const sessionBefore = fs.readFileSync(path.join(scratch, 'kvtfio.dat.class'));

    const cases = [
      [
        'a wrong code', () => request('POST', '/api/code', {body: Buffer.from('AAAAA-AAAAA')}), 403,
        /Такого кода нет/
      ],
      [
        'a result under a wrong code', () => result('KKKKK-KKKKK', record('X')), 403,
        /Такого кода нет/
      ],
      [
        'a spent code', () => request('POST', '/api/code', {body: Buffer.from(toSpend)}), 409,
        /уже использован/
      ],
      [
        'another result under a spent code', () => result(toSpend, record('Other')), 409,
        /уже использован/
      ],
      [
        'a body that is no record', () => result(live, Buffer.from('hello')), 400,
        /не запись результата/
      ],
      [
        'a record with a score past the highest', () => result(live, record('Y', [9, 4, 4, 4, 4])),
        400, /не запись результата/
      ],
      [
        'a body said to be large, refused unread',
        () =>
            raw(`POST /api/result HTTP/1.1\r\nHost: x\r\nX-Vectorium-Code: ${live}\r\n` +
                'Content-Length: 100000\r\nConnection: close\r\n\r\n'),
        413, /слишком большой/
      ],
      [
        'a large body sent in chunks',
        () =>
            raw(`POST /api/result HTTP/1.1\r\nHost: x\r\nX-Vectorium-Code: ${live}\r\n` +
                'Transfer-Encoding: chunked\r\nConnection: close\r\n\r\n' +
                '400\r\n' +
                'x'.repeat(1024) + '\r\n0\r\n\r\n'),
        413, /слишком большой/
      ],
      ['/../', () => request('GET', '/../kvtfio.dat'), 400, /Неверный адрес/],
      ['/%2e%2e/', () => request('GET', '/%2e%2e/kvtfio.dat'), 400, /Неверный адрес/],
      [
        '%2F inside a name', () => request('GET', '/..%2Fkvtfio.dat'), 400,
        /Неверный адрес/
      ],
      [
        'an encoded NUL', () => request('GET', '/page.js%00.html'), 400,
        /Неверный адрес/
      ],
      ['a code by GET', () => request('GET', '/api/code'), 405, /только как POST/],
      ['a page file by PUT', () => request('PUT', '/'), 405, /не принимается/],
      [
        'the end of testing by GET', () => request('GET', `/counsellor/${secret()}/end`), 405,
        /только как POST/
      ],
      [
        'the counsellor\'s table by POST', () => request('POST', `/counsellor/${secret()}/state`),
        405, /только как GET/
      ],
      ['a file beside the page', () => request('GET', '/kvtfio.dat'), 404, /нет/],
      ['the folder listed', () => request('GET', '/web/'), 404, /нет/],
      [
        'the counsellor\'s page without its secret', () => request('GET', '/counsellor/'), 403,
        /Неверный адрес страницы консультанта/
      ],
      [
        'the counsellor\'s page with a wrong secret',
        () => request(
            'GET',
            '/counsellor/' +
                'f'.repeat(32) + '/state'),
        403, /Неверный адрес страницы консультанта/
      ],
    ];
    for (const [what, send, status, said] of cases) {
      const answer = await send();
      assert.equal(answer.status, status, `${what}: ${answer.body}`);
      assert.match(answer.body, said, what);
      assert.equal(answer.headers['x-content-type-options'], 'nosniff', what);
      assert.equal(answer.headers['referrer-policy'], 'no-referrer', what);
      assert.match(answer.headers['content-security-policy'], /default-src 'self'/, what);
    }
    assert.deepEqual(fs.readFileSync(path.join(scratch, 'kvtfio.dat')), before);
    assert.deepEqual(fs.readFileSync(path.join(scratch, 'kvtfio.dat.class')), sessionBefore);
    assert.doesNotMatch(server.said(), /Spent|Other/, 'a name in the log');

    // What the refusals stand beside: the page and the counsellor's own.
    assert.equal((await request('GET', '/')).status, 200);
    const state = await request('GET', `/counsellor/${secret()}/state`);
    assert.equal(state.status, 200);
    assert.match(state.body, /"name":"Spent"/);
  });

  test(
      'the counsellor\'s page: its table, the class report, the results file, the end',
      async () => {
        const base = `/counsellor/${secret()}/`;
        const page = await request('GET', base);
        assert.equal(page.status, 200);
        assert.match(page.body, /Отчёт по классу/);
        const report = await request('GET', base + 'report.pdf');
        assert.equal(report.status, 200, report.body);
        assert.equal(report.headers['content-type'], 'application/pdf');
        const pdf = path.join(scratch, 'report.pdf');
        const answer = await fetch(server.url.replace(/\/$/, '') + base + 'report.pdf');
        fs.writeFileSync(pdf, Buffer.from(await answer.arrayBuffer()));
        assert.match(execFileSync('pdftotext', [pdf, '-'], {encoding: 'utf8'}), /Spent/);
        const file = await fetch(server.url.replace(/\/$/, '') + base + 'results');
        assert.deepEqual(
            Buffer.from(await file.arrayBuffer()),
            fs.readFileSync(path.join(scratch, 'kvtfio.dat')));

        const ended = await request('POST', base + 'end');
        assert.equal(ended.status, 200, ended.body);
        const state = JSON.parse((await request('GET', base + 'state')).body);
        assert.equal(state.ended, true);
        const late = await request('POST', '/api/code', {body: Buffer.from(server.codes[0])});
        assert.equal(late.status, 410, late.body);
        assert.match(late.body, /закончено/);
      });

  test('the codes as a sheet of slips: the title, the address and each code', async () => {
    const folder = b.tempDir('vectorium-class-');
    const sheet = path.join(folder, 'codes.pdf');
    const other = await c.startClass(
        folder, {pupils: 12, codes: sheet, extra: ['--title', '9 Б', '--codes', sheet]});
    try {
      const text = execFileSync('pdftotext', [sheet, '-'], {encoding: 'utf8'});
      const session = fs.readFileSync(path.join(folder, 'kvtfio.dat.class'), 'utf8');
      const codes = [...session.matchAll(/^code (\S+)/gm)].map((m) => m[1]);
      assert.equal(codes.length, 12);
      for (const code of codes) assert.ok(text.includes(code), code + ' not on the sheet');
      assert.match(text, /9\s*Б/);
      assert.ok(text.includes(other.url), 'no address on the slips');
      const pages = execFileSync('pdfinfo', [sheet], {encoding: 'utf8'});
      assert.match(pages, /Pages:\s+2/);  // ten slips a sheet
    } finally {
      await other.stop();
    }
  });

  test('wrong codes from one address are slowed down; a live code then waits too', async () => {
    const wrong = () => request('POST', '/api/code', {body: Buffer.from('CCCCC-CCCCC')});
    let answer;
    for (let i = 0; i < 40 && (answer = await wrong()).status === 403; ++i) {
    }
    assert.equal(answer.status, 429, answer.body);
    assert.match(answer.body, /Попробуйте снова через \d+ с/);
    assert.ok(Number(answer.headers['retry-after']) > 0);
    const live = await request('POST', '/api/code', {body: Buffer.from(server.codes[2])});
    assert.equal(live.status, 429, 'a guess among the waits would still be checked');
  });
});
