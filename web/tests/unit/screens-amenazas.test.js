import { describe, expect, it } from 'vitest';
import { libroDeFilas } from '../../src/lib/workbook.js';
import { amenazasDigitales, amenazasFisicas } from '../../src/screens/amenazas/options.js';
import {
  argumentosCrearAmenaza,
  argumentosEditarAmenaza,
  cargarAmenazas,
  contarAmenazas,
  copiaDeTrabajo,
  filasExportAmenazas,
  nombreActivo,
  nombresParaActivo,
} from '../../src/screens/amenazas/logic.js';

const amenaza = (over) => ({
  id: 1,
  name: 'Phishing',
  description: null,
  type_: 'Humana',
  severity: 'Alto',
  frecuencia: 'Medio',
  asset_id: 10,
  ...over,
});
const activos = [
  { id: 10, name: 'Servidor', type_: 'Digital' },
  { id: 11, name: 'Oficina', type_: 'Físico' },
];

describe('cargarAmenazas', () => {
  it('joins replies in asset order, a failure counting as empty', async () => {
    const llamadas = [];
    const invoke = (cmd, args) => {
      llamadas.push([cmd, args]);
      if (args.assetId === 11) return Promise.reject('boom');
      if (args.assetId === 12) return Promise.resolve(null);
      // The first asset answers last: order still follows the asset list.
      return new Promise((r) => setTimeout(() => r([amenaza({ id: 1 }), amenaza({ id: 2 })]), 5));
    };
    const lista = await cargarAmenazas([...activos, { id: 12 }], invoke);
    expect(llamadas).toEqual([
      ['obtener_amenazas_por_activo', { assetId: 10 }],
      ['obtener_amenazas_por_activo', { assetId: 11 }],
      ['obtener_amenazas_por_activo', { assetId: 12 }],
    ]);
    expect(lista.map((t) => [t.id, t.type, t.assetId])).toEqual([
      [1, 'Humana', 10],
      [2, 'Humana', 10],
    ]);
  });
});

describe('counters and asset names', () => {
  it('counts severities exactly and distinct assets', () => {
    const lista = [
      { severity: 'Crítico', assetId: 10 },
      { severity: 'Alto', assetId: 10 },
      { severity: 'Alto', assetId: 11 },
      { severity: 'crítico', assetId: 11 },
    ];
    expect(contarAmenazas(lista)).toEqual({ total: 4, criticas: 1, emergentes: 2, mitigadas: 2 });
    expect(contarAmenazas([])).toEqual({ total: 0, criticas: 0, emergentes: 0, mitigadas: 0 });
  });

  it.each([
    [10, 'Servidor'],
    ['11', 'Oficina'],
    [99, 'Desconocido'],
    [undefined, 'Desconocido'],
  ])('nombreActivo(%j)', (id, nombre) => {
    expect(nombreActivo(activos, id)).toBe(nombre);
  });

  it.each([
    ['10', amenazasDigitales],
    ['11', amenazasFisicas],
    ['99', []],
    ['', []],
  ])('names offered for asset %j', (id, nombres) => {
    expect(nombresParaActivo(activos, id)).toEqual(nombres);
  });
});

describe('threat export', () => {
  it('maps rows with defaults', () => {
    const filas = filasExportAmenazas(
      [
        { name: 'A', description: '', type: 'Natural', severity: 'Bajo', frecuencia: 'Alto', assetId: 10 },
        { name: 'B', description: 'd', type: 'Humana', severity: 'Alto', frecuencia: 'Bajo', assetId: 5 },
      ],
      activos,
    );
    expect(filas).toEqual([
      {
        Nombre: 'A',
        Descripción: 'No especificada',
        Tipo: 'Natural',
        Severidad: 'Bajo',
        frecuencia: 'Alto',
        'Activo Asociado': 'Servidor',
      },
      {
        Nombre: 'B',
        Descripción: 'd',
        Tipo: 'Humana',
        Severidad: 'Alto',
        frecuencia: 'Bajo',
        'Activo Asociado': 'Desconocido',
      },
    ]);
    expect(Object.keys(filas[0])).toEqual([
      'Nombre',
      'Descripción',
      'Tipo',
      'Severidad',
      'frecuencia',
      'Activo Asociado',
    ]);
  });

  it('empty export has no cells', () => {
    const hoja = libroDeFilas(filasExportAmenazas([], activos), 'Amenazas').Sheets.Amenazas;
    expect(Object.keys(hoja).filter((k) => !k.startsWith('!'))).toEqual([]);
  });
});

describe('command arguments', () => {
  const form = {
    assetId: '10',
    name: 'Phishing',
    nombrePersonalizado: 'Otra',
    description: '',
    type: 'Humana',
    severity: 'Alto',
    frecuencia: 'Bajo',
  };

  it.each([
    [{}, { name: 'Phishing', description: null }],
    [{ name: 'Personalizada...' }, { name: 'Otra', description: null }],
    [{ description: 'x' }, { name: 'Phishing', description: 'x' }],
  ])('crear_amenaza with %j', (over, esperado) => {
    expect(argumentosCrearAmenaza({ ...form, ...over })).toEqual({
      type: 'Humana',
      severity: 'Alto',
      frecuencia: 'Bajo',
      assetId: 10,
      ...esperado,
    });
  });

  it('working copy falls back to the reply keys', () => {
    expect(copiaDeTrabajo(null)).toEqual({
      id: null,
      assetId: null,
      name: '',
      description: '',
      type: '',
      severity: '',
      frecuencia: '',
    });
    const copia = copiaDeTrabajo(amenaza());
    expect([copia.assetId, copia.type]).toEqual([10, 'Humana']);
    const propia = copiaDeTrabajo({ ...amenaza(), assetId: 11, type: 'Natural' });
    expect([propia.assetId, propia.type]).toEqual([11, 'Natural']);
  });

  it('editar_amenaza sends name and asset unchanged, empty description as null', () => {
    const copia = { ...copiaDeTrabajo(amenaza()), description: '' };
    expect(argumentosEditarAmenaza(copia)).toEqual({
      id: 1,
      name: 'Phishing',
      description: null,
      type: 'Humana',
      severity: 'Alto',
      frecuencia: 'Medio',
      assetId: 10,
    });
  });
});
