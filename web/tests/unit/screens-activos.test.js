import { describe, expect, it, vi } from 'vitest';
import * as XLSX from 'xlsx';
import { FaDesktop, FaFileAlt, FaMobileAlt, FaNetworkWired, FaServer, FaShieldAlt, FaUsers } from 'react-icons/fa';
import { categoriasActivo, fechaHoy } from '../../src/screens/activos/options.js';
import { iconoPorNombre, reglasIconoActivo } from '../../src/screens/common/activoIcons.js';
import {
  activoCreado,
  camposActivoCompletos,
  contarActivos,
  filasExportActivos,
} from '../../src/screens/activos/logic.js';
import { filtrarPorNombre } from '../../src/lib/nameFilter.js';
import { libroDeFilas } from '../../src/lib/workbook.js';

const activo = (over) => ({
  id: 1,
  name: 'Servidor central',
  type_: 'Digital',
  category: 'HW-(Hardware)',
  owner: 'TI',
  criticality: 'Crítico',
  status: 'Activo',
  last_update: '2025-01-02',
  user_id: 7,
  ...over,
});

describe('iconoPorNombre', () => {
  it.each([
    ['Equipo humano de soporte', FaDesktop, 'text-blue-400'],
    ['Credenciales VPN', FaNetworkWired, 'text-orange-400'],
    ['Aplicación móvil', FaMobileAlt, 'text-green-400'],
    ['Política de seguridad', FaShieldAlt, 'text-red-400'],
    ['Servidor Web', FaServer, 'text-gray-400'],
    ['Auditoría anual', FaFileAlt, 'text-blue-500'],
    ['Usuarios internos', FaUsers, 'text-purple-300'],
    ['UPS de energía', FaDesktop, 'text-red-400'],
    ['Impresora', FaDesktop, 'text-red-400'],
    ['', FaDesktop, 'text-blue-400'],
    [undefined, FaDesktop, 'text-blue-400'],
  ])('%s', (name, Icono, color) => {
    const el = iconoPorNombre(name);
    expect(el.type).toBe(Icono);
    expect(el.props.className).toBe(`w-6 h-6 ${color}`);
  });

  it('has 23 rules with lower-case keywords', () => {
    expect(reglasIconoActivo).toHaveLength(23);
    for (const r of reglasIconoActivo) for (const k of r.keywords) expect(k).toBe(k.toLowerCase());
  });
});

describe('fechaHoy', () => {
  it('is the UTC calendar date', () => {
    vi.useFakeTimers();
    vi.setSystemTime(new Date('2025-03-31T23:30:00-05:00'));
    expect(fechaHoy()).toBe('2025-04-01');
    vi.useRealTimers();
  });
});

describe('asset list helpers', () => {
  const lista = [
    activo({ id: 1, name: 'Servidor central' }),
    activo({ id: 2, name: 'Usuarios del servidor', type_: 'Físico', criticality: 'crítico' }),
    activo({ id: 3, name: 'Portátil', type_: 'Digital', criticality: 'Alto' }),
  ];

  it.each([
    ['SER', [1, 2]],
    ['', [1, 2, 3]],
    ['xyz', []],
    ['portátil', [3]],
  ])('search %j', (texto, ids) => {
    expect(filtrarPorNombre(lista, texto).map((a) => a.id)).toEqual(ids);
  });

  it('counts exact words only', () => {
    expect(contarActivos(lista)).toEqual({ total: 3, criticos: 1, digitales: 2, fisicos: 1 });
    expect(contarActivos([])).toEqual({ total: 0, criticos: 0, digitales: 0, fisicos: 0 });
  });

  it('builds the created record from the form', () => {
    const form = {
      name: 'A',
      type: 'Digital',
      category: categoriasActivo[2],
      owner: 'B',
      criticality: 'Bajo',
      status: 'Activo',
    };
    expect(camposActivoCompletos(form)).toBe(true);
    expect(camposActivoCompletos({ ...form, owner: '' })).toBe(false);
    expect(activoCreado(9, form, '2025-01-01')).toEqual({
      id: 9,
      ...form,
      type_: 'Digital',
      last_update: '2025-01-01',
    });
  });
});

describe('asset export', () => {
  it('maps rows in header order', () => {
    const [fila] = filasExportActivos([activo()]);
    expect(Object.keys(fila)).toEqual([
      'Nombre',
      'Tipo',
      'Categoría',
      'Propietario',
      'Criticidad',
      'Última Actualización',
      'Estado',
    ]);
    expect(Object.values(fila)).toEqual([
      'Servidor central',
      'Digital',
      'HW-(Hardware)',
      'TI',
      'Crítico',
      '2025-01-02',
      'Activo',
    ]);
  });

  it('writes a header row then text cells', () => {
    const libro = libroDeFilas(filasExportActivos([activo(), activo({ name: 'B' })]), 'Activos');
    expect(libro.SheetNames).toEqual(['Activos']);
    const hoja = libro.Sheets.Activos;
    expect(hoja.A1.v).toBe('Nombre');
    expect(hoja.A3).toEqual(expect.objectContaining({ t: 's', v: 'B' }));
    expect(XLSX.utils.sheet_to_json(hoja, { header: 1 })).toHaveLength(3);
  });

  it('leaves the sheet without cells when no row is shown', () => {
    const hoja = libroDeFilas(filasExportActivos([]), 'Activos').Sheets.Activos;
    expect(Object.keys(hoja).filter((k) => !k.startsWith('!'))).toEqual([]);
  });
});
