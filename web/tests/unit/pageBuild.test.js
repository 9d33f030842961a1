// The page build's helper: the ASCII-only script means the same as the one it was made from.
import { describe, expect, it } from 'vitest';
import { parseAst } from 'rollup/parseAst';
import { asciiOnly } from '../../../tools/page-build/ascii-script.js';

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
