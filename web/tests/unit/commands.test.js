import { readFileSync } from 'node:fs';
import { describe, expect, it } from 'vitest';
import { comandosSobre } from '../../src/lib/commands.js';

// The back end's command table, kept by hand beside its own tests: each command in registration
// order with its argument keys in decoding order, which is also the order the page sends them in.
const fixture = readFileSync(new URL('../../../tests/commands/fixtures/command_table.tsv', import.meta.url), 'utf8');

// Each function (the command's name in camel case), the command it sends and its keys in order.
const tabla = fixture
  .split('\n')
  .filter((linea) => linea && !linea.startsWith('#'))
  .map((linea) => {
    const [comando, argumentos] = linea.split('\t');
    const nombre = comando.replace(/_([a-z])/g, (_, letra) => letra.toUpperCase());
    return [nombre, comando, argumentos.split(' ').map((a) => a.split(':')[0])];
  });

describe('command layer', () => {
  it('names each of the eighteen commands once', () => {
    expect(new Set(tabla.map(([, comando]) => comando)).size).toBe(18);
  });

  it.each(tabla)('%s sends %s with its keys in order, values untouched', async (nombre, comando, claves) => {
    const enviados = [];
    const comandos = comandosSobre((c, a) => {
      enviados.push([c, JSON.stringify(a)]);
      return Promise.resolve('respuesta');
    });
    // Given in reverse order, with values of every kind, and a key the command does not take.
    const valores = [' texto ', 0, null, 'Crítico', 7, '', -1, 'x'];
    const args = { otra: 'no se envía' };
    for (let i = claves.length - 1; i >= 0; i -= 1) args[claves[i]] = valores[i];
    await expect(comandos[nombre](args)).resolves.toBe('respuesta');
    const esperado = {};
    claves.forEach((k, i) => {
      esperado[k] = valores[i];
    });
    expect(enviados).toEqual([[comando, JSON.stringify(esperado)]]);
  });

  it('ends the session through the shell, with no command and no login', async () => {
    const enviados = [];
    const comandos = comandosSobre((c, a) => {
      enviados.push([c, a]);
      return Promise.resolve(null);
    });
    await expect(comandos.endSession()).resolves.toBeNull();
    expect(enviados).toEqual([['plugin:session|end', {}]]);
  });

  it('passes a rejection on as it came', async () => {
    const comandos = comandosSobre(() => Promise.reject('Acceso denegado'));
    await expect(comandos.getActivosByUser({ userId: 1 })).rejects.toBe('Acceso denegado');
  });
});
