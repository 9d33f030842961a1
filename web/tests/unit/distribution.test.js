import { describe, expect, it } from 'vitest';
import { distribucionRiesgos } from '../../src/screens/home/distribution.js';

describe('distribucionRiesgos', () => {
  it.each([
    ['1,1,1,0', { critico: 1, alto: 1, medio: 1, bajo: 0 }, 3, [33, 33, 33, 0]],
    ['1,7: halves go up', { critico: 1, alto: 7, medio: 0, bajo: 0 }, 8, [13, 88, 0, 0]],
    ['29,171: just under a half', { critico: 29, alto: 171, medio: 0, bajo: 0 }, 200, [14, 86, 0, 0]],
    ['total 0', { critico: 0, alto: 0, medio: 0, bajo: 0 }, 0, [0, 0, 0, 0]],
    ['missing keys', { alto: 2 }, 2, [0, 100, 0, 0]],
    ['missing object', undefined, 0, [0, 0, 0, 0]],
  ])('%s', (_, riesgos, total, porcentajes) => {
    const d = distribucionRiesgos(riesgos);
    expect(d.total).toBe(total);
    expect(d.filas.map((f) => f.porcentaje)).toEqual(porcentajes);
  });

  it('keeps the row order, names and colours', () => {
    const d = distribucionRiesgos({ critico: 4, alto: 3, medio: 2, bajo: 1 });
    expect(d.filas.map((f) => [f.name, f.value, f.color])).toEqual([
      ['Crítico', 4, '#ef4444'],
      ['Alto', 3, '#f97316'],
      ['Medio', 2, '#3b82f6'],
      ['Bajo', 1, '#10b981'],
    ]);
  });
});
