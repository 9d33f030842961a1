// The page build's helpers: deferred packages run at first use, and the ASCII-only script means
// the same as the one it was made from.
import { createHash } from 'node:crypto';
import { describe, expect, it } from 'vitest';
import { parseAst } from 'rollup/parseAst';
import { loaderModule, rewriteImports } from '../../../tools/page-build/defer-packages.js';
import { asciiOnly } from '../../../tools/page-build/ascii-script.js';

const exportsOf = { xlsx: ['utils', 'write'], 'file-saver': ['saveAs'] };

// Rewrites `source`, then runs it with stand-in loaders that count how often each package ran.
function runRewritten(source) {
  const code = rewriteImports(source, parseAst(source), exportsOf, (m) => {
    throw new Error(m);
  });
  const body = code.replace(/^import __deferred_\w+ from "[^"]*";\n/gm, '');
  const runs = { xlsx: 0, 'file-saver': 0 };
  const loader = (pkg, value) => () => {
    runs[pkg] += 1;
    return value;
  };
  const xlsx = { utils: { sheet: (rows) => `sheet:${rows}` }, write: (s) => `book(${s})` };
  const fileSaver = {
    saveAs(blob) {
      return `saved ${blob} as ${this === undefined ? 'a plain call' : 'a method'}`;
    },
  };
  const exports = new Function('__deferred_xlsx', '__deferred_file_saver', `${body}\nreturn { exportar };`)(
    loader('xlsx', xlsx),
    loader('file-saver', fileSaver),
  );
  return { exports, runs };
}

describe('deferred packages', () => {
  it.each([
    [
      'a namespace import',
      "import * as XLSX from 'xlsx';\nfunction exportar(f) { return XLSX.write(XLSX.utils.sheet(f)); }",
      'book(sheet:a)',
    ],
    [
      'a named import, called plainly',
      "import { saveAs } from 'file-saver';\nfunction exportar(f) { return saveAs(f); }",
      'saved a as a plain call',
    ],
    [
      'a shorthand property',
      "import { saveAs } from 'file-saver';\nfunction exportar(f) { return ({ saveAs }).saveAs(f); }",
      'saved a as a method',
    ],
  ])('runs a package only at its first use, through %s', (_, source, expected) => {
    const { exports, runs } = runRewritten(source);
    expect(runs, 'nothing runs while the module loads').toEqual({ xlsx: 0, 'file-saver': 0 });
    expect(exports.exportar('a')).toBe(expected);
    expect(exports.exportar('a')).toBe(expected);
  });

  // Runs a loader module against a stand-in page whose head runs an inserted script as it is
  // appended, as the web view does, unless the policy (`allowed`) refuses its hash.
  function loadWith(bundled, allowed = () => true) {
    const module = loaderModule(bundled);
    const inserted = [];
    const document = {
      currentScript: null,
      createElement: (tag) => ({ tag, textContent: '', remove() {} }),
      head: {
        append(script) {
          inserted.push(script.textContent);
          if (!allowed(sha256(script.textContent))) return;
          document.currentScript = script;
          new Function('document', script.textContent)(document);
          document.currentScript = null;
        },
      },
    };
    const load = new Function('document', module.replace('export default function load', 'return function load'));
    return { module, inserted, make: () => load(document) };
  }
  const sha256 = (text) => `'sha256-${createHash('sha256').update(text, 'utf8').digest('base64')}'`;

  it("runs the package's own code once, at the loader's first call, as the script its marker names", () => {
    const runs = [];
    globalThis.runs = runs;
    const { module, inserted, make } = loadWith('var __deferredNamespace = (runs.push(1), { write: () => "ok" });');
    const load = make();
    expect(runs).toEqual([]);
    expect(load().write()).toBe('ok');
    expect(load()).toBe(load());
    expect(runs).toEqual([1]);
    expect(inserted).toHaveLength(1);
    expect(module.match(/corvantis-inserted-script ('sha256-[A-Za-z0-9+/=]{44}')/)[1]).toBe(sha256(inserted[0]));
    expect(module, 'the code waits as text, not as code of the module').not.toMatch(/^var __deferredNamespace/m);
    delete globalThis.runs;
  });

  it('says so when the page refuses the inserted script', () => {
    const { make } = loadWith('var __deferredNamespace = {};', () => false);
    expect(() => make()()).toThrow('the page refused a deferred package');
  });

  it('leaves a module that imports no deferred package alone', () => {
    const source = "import { x } from 'react';\nexport const y = x;";
    expect(rewriteImports(source, parseAst(source), exportsOf, () => {})).toBeNull();
  });

  it.each([
    [
      'a shadowing local name',
      "import * as XLSX from 'xlsx';\nfunction f(XLSX) { return XLSX; }",
      /declared locally: XLSX/,
    ],
    [
      'a member not in the list',
      "import * as XLSX from 'xlsx';\nexport const r = () => XLSX.read;",
      /only through its listed members/,
    ],
    [
      'the namespace passed on whole',
      "import * as XLSX from 'xlsx';\nexport const r = () => f(XLSX);",
      /only through its listed members/,
    ],
    [
      'a named import not in the list',
      "import { read } from 'xlsx';\nexport const r = () => read;",
      /"read" of the deferred package "xlsx" is not in its list/,
    ],
    ['a re-export', "export { utils } from 'xlsx';", /re-exporting/],
    ['an export of the import', "import { saveAs } from 'file-saver';\nexport { saveAs };", /exported again/],
  ])('refuses %s', (_, source, message) => {
    expect(() =>
      rewriteImports(source, parseAst(source), exportsOf, (m) => {
        throw new Error(m);
      }),
    ).toThrow(message);
  });
});

describe('ASCII-only script', () => {
  const fail = (m) => {
    throw new Error(m);
  };
  const parse = (code) => parseAst(code, { allowReturnOutsideFunction: true });
  it.each([
    ['a string', 'return "Gestión ✅ 😀";'],
    ['a regular expression', 'return "a€b—c".replace(/[€—]/g, "-");'],
    ['a template literal', 'const n = 2; return `⚠️ ${n} línea\nsegunda`;'],
    ['a name', 'const año = 3; return año;'],
  ])('keeps what %s means', (_, body) => {
    const ascii = asciiOnly(body, parse, fail);
    expect([...ascii].every((c) => c.charCodeAt(0) < 128)).toBe(true);
    expect(new Function(ascii)()).toBe(new Function(body)());
  });

  it('refuses a tagged template, whose raw text would change', () => {
    expect(() => asciiOnly('String.raw`año`;', parse, fail)).toThrow(/tagged template/);
  });
});
