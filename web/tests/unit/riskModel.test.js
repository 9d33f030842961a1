import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import {
  calcularPorcentajeRiesgo,
  calcularRiesgoCualitativo,
  calcularRiesgoMatriz,
  calcularRiesgoResidual,
  claseBadge,
  estiloNivel,
  generarMatrizRiesgo,
  normalizarNivel,
  nivelANumero,
  pesosNivel,
  pesosRiesgo,
} from '../../src/lib/riskModel.js';

let log;
beforeEach(() => {
  log = vi.spyOn(console, 'log').mockImplementation(() => {});
});
afterEach(() => log.mockRestore());

const amenaza = (frecuencia, severity, name = 'x') => ({ name, frecuencia, severity });

describe('weight tables', () => {
  it('holds the fixed weights', () => {
    expect(pesosNivel).toEqual({ Crítico: 4, Critico: 4, Alto: 3, Medio: 2, Bajo: 1 });
    expect(pesosRiesgo).toEqual({ Crítico: 1, Alto: 0.75, Medio: 0.5, Bajo: 0.25 });
  });
});

describe('calcularRiesgoCualitativo', () => {
  it.each([
    ['Alto', 'Alto', 'Alto'],
    ['Crítico', 'Alto', 'Crítico'],
    ['Alto', 'Crítico', 'Crítico'],
    ['Medio', 'Medio', 'Medio'],
    ['Critico', 'Bajo', 'Medio'],
    ['alto', 'Alto', 'Bajo'],
    ['Alto ', 'Alto', 'Bajo'],
    ['Alta', 'Alto', 'Bajo'],
    ['', 'Crítico', 'Medio'],
    [undefined, undefined, 'Bajo'],
    [null, 'Crítico', 'Medio'],
    ['Crítico', 'Crítico', 'Crítico'],
    ['Medio', 'Alto', 'Medio'],
    ['Medio', 'Crítico', 'Alto'],
  ])('%j × %j → %s', (a, b, nivel) => {
    expect(calcularRiesgoCualitativo(a, b)).toBe(nivel);
  });
});

describe('calcularRiesgoMatriz', () => {
  it.each([
    [1, 1, 1, 'Bajo'],
    [3, 1, 3, 'Bajo'],
    [2, 2, 4, 'Medio'],
    [3, 2, 6, 'Medio'],
    [2, 4, 8, 'Alto'],
    [3, 3, 9, 'Alto'],
    [4, 3, 12, 'Crítico'],
    [4, 4, 16, 'Crítico'],
  ])('%i × %i', (impacto, probabilidad, riesgo, nivel) => {
    expect(calcularRiesgoMatriz(impacto, probabilidad)).toEqual({ riesgo, nivel });
  });
});

describe('generarMatrizRiesgo', () => {
  it('is always the fixed 4×4 table, probability 4 on top', () => {
    const m = generarMatrizRiesgo();
    expect(m.map((fila) => fila.map((c) => c.riesgo))).toEqual([
      [4, 8, 12, 16],
      [3, 6, 9, 12],
      [2, 4, 6, 8],
      [1, 2, 3, 4],
    ]);
    expect(m.map((fila) => fila.map((c) => c.nivel))).toEqual([
      ['Medio', 'Alto', 'Crítico', 'Crítico'],
      ['Bajo', 'Medio', 'Alto', 'Crítico'],
      ['Bajo', 'Medio', 'Medio', 'Alto'],
      ['Bajo', 'Bajo', 'Bajo', 'Medio'],
    ]);
    for (const [i, fila] of m.entries()) {
      for (const [j, c] of fila.entries()) {
        expect(c.probabilidad).toBe(4 - i);
        expect(c.impacto).toBe(j + 1);
        expect(c.color).toEqual(estiloNivel(c.nivel));
      }
    }
  });
});

describe('calcularPorcentajeRiesgo', () => {
  it.each([
    ['empty list', [], 0],
    ['not a list', 'Alto', 0],
    ['absent', undefined, 0],
    ['one critical', [amenaza('Crítico', 'Crítico')], 100],
    ['one low', [amenaza('Bajo', 'Bajo')], 25],
    ['values absent', [{ name: 'x' }], 25],
    ['Alto/Alto and Medio/Bajo', [amenaza('Alto', 'Alto'), amenaza('Medio', 'Bajo')], 50],
    ['three levels', [amenaza('Crítico', 'Crítico'), amenaza('Medio', 'Medio'), amenaza('Bajo', 'Bajo')], 58],
    ['stored words are not normalised', [amenaza('Alto', 'alto')], 25],
  ])('%s → %i', (_, lista, esperado) => {
    expect(calcularPorcentajeRiesgo(lista)).toBe(esperado);
  });

  it('writes one diagnostic line per threat', () => {
    calcularPorcentajeRiesgo([
      amenaza('Alto', 'Alto', 'Phishing'),
      { frecuencia: 'Medio', severity: 'Bajo' },
      { name: 'Sin datos' },
    ]);
    expect(log.mock.calls.map((c) => c.join(' '))).toEqual([
      'Amenaza: Phishing | Frecuencia: Alto | Severidad: Alto | Nivel calculado: Alto | Peso: 0.75',
      'Amenaza: - | Frecuencia: Medio | Severidad: Bajo | Nivel calculado: Bajo | Peso: 0.25',
      'Amenaza: Sin datos | Frecuencia: Bajo | Severidad: Bajo | Nivel calculado: Bajo | Peso: 0.25',
    ]);
  });
});

describe('calcularRiesgoResidual', () => {
  const base58 = [amenaza('Crítico', 'Crítico'), amenaza('Medio', 'Medio'), amenaza('Bajo', 'Bajo')];
  const base100 = [amenaza('Crítico', 'Crítico')];
  const controles = (n) => Array.from({ length: n }, (_, i) => ({ id: i, status: 'Pendiente' }));

  it.each([
    ['3 controls at 15', base58, controles(3), 15, { base: 58, residual: 13, reduccion: 45 }],
    ['5 controls at 15', base58, controles(5), 15, { base: 58, residual: 0, reduccion: 58 }],
    ['6 controls at 20', base100, controles(6), 20, { base: 100, residual: 0, reduccion: 100 }],
    ['no control', base58, [], 15, { base: 58, residual: 58, reduccion: 0 }],
    ['controls absent', base58, undefined, 15, { base: 58, residual: 58, reduccion: 0 }],
    ['level 0 taken as 5', base58, controles(2), 0, { base: 58, residual: 48, reduccion: 10 }],
    ['level not a number', base58, controles(2), 'x', { base: 58, residual: 48, reduccion: 10 }],
    ['level as text', base58, controles(2), '15', { base: 58, residual: 28, reduccion: 30 }],
    ['count as a number', base58, 3, 15, { base: 58, residual: 13, reduccion: 45 }],
    ['no threats', [], controles(2), 5, { base: 0, residual: 0, reduccion: 0 }],
    ['fractional level', base100, controles(1), 2.5, { base: 100, residual: 98, reduccion: 2 }],
  ])('%s', (_, amenazas, aplicados, nivel, esperado) => {
    expect(calcularRiesgoResidual(amenazas, aplicados, nivel)).toEqual(esperado);
  });
});

describe('normalizarNivel', () => {
  it.each([
    [undefined, ''],
    [null, ''],
    ['', ''],
    ['  MEDIA  ', 'Medio'],
    ['media', 'Medio'],
    ['medio', 'Medio'],
    ['critica', 'Crítico'],
    ['crítico', 'Crítico'],
    ['CRÍTICO', 'Crítico'],
    ['critico', 'Crítico'],
    ['alta', 'Alto'],
    ['Alto', 'Alto'],
    ['baja', 'Bajo'],
    [' bajo', 'Bajo'],
    ['crítica', 'crítica'],
    ['Severo ', 'Severo '],
  ])('%j → %j', (valor, esperado) => {
    expect(normalizarNivel(valor)).toBe(esperado);
  });

  it('an empty result then weighs as low', () => {
    expect(calcularRiesgoCualitativo(normalizarNivel(''), 'Crítico')).toBe('Medio');
    expect(calcularRiesgoCualitativo(normalizarNivel('crítica'), 'Alto')).toBe('Bajo');
  });
});

describe('nivelANumero', () => {
  it.each([
    ['bajo', 1],
    ['Baja', 1],
    ['medio', 2],
    ['MEDIA', 2],
    ['alto', 3],
    ['alta', 3],
    ['ALTA', 3],
    ['CRÍTICO', 4],
    ['Crítico', 4],
    ['critico', 4],
    ['critica', 4],
    ['Crítico ', 1],
    ['crítica', 1],
    [undefined, 1],
    [null, 1],
    ['', 1],
  ])('%j → %i', (valor, esperado) => {
    expect(nivelANumero(valor)).toBe(esperado);
  });
});

describe('estiloNivel', () => {
  it.each([
    ['Crítico', 'bg-red-600', 'text-white'],
    ['Critico', 'bg-red-600', 'text-white'],
    ['Alto', 'bg-orange-500', 'text-white'],
    ['Medio', 'bg-amber-500', 'text-zinc-900'],
    ['Bajo', 'bg-green-500', 'text-white'],
    ['alto', 'bg-zinc-500', 'text-white'],
    ['', 'bg-zinc-500', 'text-white'],
    [undefined, 'bg-zinc-500', 'text-white'],
  ])('%j', (nivel, bg, text) => {
    expect(estiloNivel(nivel)).toEqual({ bg, text });
  });
});

describe('claseBadge', () => {
  it.each([
    ['Crítico', 'bg-red-100 text-red-800 border-red-200'],
    ['Critico', 'bg-gray-100 text-gray-800 border-gray-200'],
    ['Alto', 'bg-yellow-100 text-yellow-800 border-yellow-200'],
    ['Medio', 'bg-blue-100 text-blue-800 border-blue-200'],
    ['Bajo', 'bg-gray-100 text-gray-800 border-gray-200'],
    ['', 'bg-gray-100 text-gray-800 border-gray-200'],
    [undefined, 'bg-gray-100 text-gray-800 border-gray-200'],
  ])('%j', (nivel, clases) => {
    expect(claseBadge(nivel)).toBe(clases);
  });
});
