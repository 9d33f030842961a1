import { describe, expect, it } from 'vitest';
import {
  categoriaMostrada,
  contarPaginas,
  indiceVisible,
  lineaTarjetaActivo,
  paginaAnterior,
  paginaDe,
  siguientePagina,
} from '../../src/screens/common/activoPicker.js';
import { coordenadasMatriz, modoMatriz } from '../../src/screens/analisis/logic.js';
import { tooltipCelda } from '../../src/screens/analisis/RiskMatrix.jsx';

describe('carousel paging', () => {
  it.each([
    [0, 1],
    [4, 1],
    [5, 2],
    [9, 3],
  ])('%i assets give %i pages', (n, paginas) => {
    expect(contarPaginas(n)).toBe(paginas);
  });

  it('wraps around at both ends', () => {
    expect(siguientePagina(2, 3)).toBe(0);
    expect(siguientePagina(0, 3)).toBe(1);
    expect(paginaAnterior(0, 3)).toBe(2);
    expect(siguientePagina(0, 1)).toBe(0);
  });

  it('slices the shown page and keeps the index inside the list', () => {
    const lista = [1, 2, 3, 4, 5, 6, 7, 8, 9];
    expect([0, 1, 2].map((i) => paginaDe(lista, i))).toEqual([[1, 2, 3, 4], [5, 6, 7, 8], [9]]);
    expect(indiceVisible(2, 1)).toBe(0);
    expect(indiceVisible(1, 3)).toBe(1);
  });
});

describe('matrix mode and coordinates', () => {
  it.each([
    [null, 'manual'],
    [{ severity: 'Crítico', frecuencia: '' }, 'manual'],
    [{ severity: undefined, frecuencia: 'Alto' }, 'manual'],
    [{ severity: 'Crítico', frecuencia: 'Medio' }, 'automatico'],
  ])('modoMatriz(%j) = %s', (amenaza, modo) => {
    expect(modoMatriz(amenaza)).toBe(modo);
  });

  it('places the selected threat by severity and frequency', () => {
    const t = { severity: 'Crítico', frecuencia: 'Medio' };
    expect(coordenadasMatriz('automatico', t, 1, 1)).toEqual({ impacto: 4, probabilidad: 2 });
    expect(coordenadasMatriz('manual', t, 1, 1)).toEqual({ impacto: 1, probabilidad: 1 });
  });

  it('tooltip text', () => {
    expect(tooltipCelda({ impacto: 4, probabilidad: 2, riesgo: 8, nivel: 'Alto' })).toBe(
      'Impacto: 4, Probabilidad: 2, Riesgo: 8 (Alto)',
    );
  });
});

describe('asset texts', () => {
  it.each([
    [{ type_: 'Digital', category: 'SW-(Software)' }, 'Digital', 'SW-(Software)'],
    [{ type_: '', category: 'SW-(Software)' }, 'SW-(Software)', 'SW-(Software)'],
    [{ type_: 'Físico', category: '' }, 'Físico', 'Físico'],
    [{}, '', undefined],
  ])('%j', (activo, linea, categoria) => {
    expect(lineaTarjetaActivo(activo)).toBe(linea);
    expect(categoriaMostrada(activo)).toBe(categoria);
  });
});
