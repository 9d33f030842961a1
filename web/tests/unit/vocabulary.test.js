// The page's fixed vocabulary written out as literal data, and the few pure rules whose
// other cases would pass a changed constant unnoticed.
import { describe, expect, it } from 'vitest';
import { normalizarNivel } from '../../src/lib/riskModel.js';
import { formularioActivoVacio } from '../../src/screens/activos/logic.js';
import { categoriasActivo, tiposActivo } from '../../src/screens/activos/options.js';
import { nivelesCriticidad } from '../../src/lib/vocabulary.js';
import { iconoPorNombre, reglasIconoActivo } from '../../src/screens/common/activoIcons.js';
import { contarAmenazas } from '../../src/screens/amenazas/logic.js';
import {
  AMENAZA_PERSONALIZADA,
  amenazasDigitales,
  amenazasFisicas,
  opcionesFrecuencia,
  tiposAmenaza,
} from '../../src/screens/amenazas/options.js';
import { conIdNumerico } from '../../src/screens/common/activoPicker.js';
import { modoMatriz } from '../../src/screens/analisis/logic.js';
import {
  cargarControlesAplicados,
  estadosControl,
  guardarNivel,
  leerNivel,
  nivelesControl,
  nivelGuardado,
} from '../../src/screens/controles/logic.js';

describe('option lists', () => {
  it('hold exactly these values in this order', () => {
    expect(categoriasActivo).toEqual([
      'HW-(Hardware)',
      'SW-(Software)',
      'D-(Datos/ Informacion)',
      'AUX-(Equipamiento Auxiliar)',
      'L-(Instalaciones)',
      'COM-(Redes de Comunicaciones)',
    ]);
    expect(tiposActivo).toEqual(['Físico', 'Digital']);
    expect(nivelesCriticidad).toEqual(['Crítico', 'Alto', 'Medio', 'Bajo']);
    expect(tiposAmenaza).toEqual(['Natural', 'Técnica', 'Humana', 'Accidental']);
    expect(opcionesFrecuencia).toEqual([
      { value: 'Crítico', label: 'Crítico ≥ 1 vez al mes' },
      { value: 'Alto', label: 'Alto 1 vez cada 2-6 meses' },
      { value: 'Medio', label: 'Medio 1 vez al año' },
      { value: 'Bajo', label: 'Bajo Cada 2-5 años' },
    ]);
    expect(AMENAZA_PERSONALIZADA).toBe('Personalizada...');
    expect(amenazasDigitales).toEqual([
      'Malware / Ransomware',
      'Phishing',
      'Ataques DDoS',
      'Pérdida de datos',
      'Intercepción de datos',
      'Ataques MITM (Man-In-The-Middle)',
      'Saturación de ancho de banda',
      'Personalizada...',
    ]);
    expect(amenazasFisicas).toEqual([
      'Incendios',
      'Robo o vandalismo',
      'Daños por agua o desastres naturales',
      'Intercepción de datos',
      'Ataques MITM (Man-In-The-Middle)',
      'Saturación de ancho de banda',
      'Personalizada...',
    ]);
    expect(nivelesControl).toEqual([
      { value: 5, label: '5%' },
      { value: 10, label: '10%' },
      { value: 15, label: '15%' },
      { value: 20, label: '20%' },
    ]);
    expect(estadosControl).toEqual(['Pendiente', 'Implementado', 'Verificado']);
  });

  it('the new-asset form starts empty with the status "Activo"', () => {
    expect(formularioActivoVacio).toEqual({
      name: '',
      type: '',
      category: '',
      owner: '',
      criticality: '',
      status: 'Activo',
    });
  });
});

describe('glyph rules of the asset names', () => {
  const filas = [
    [['pc', 'computador', 'desktop', 'equipo'], 'text-blue-400'],
    [['celular', 'phone', 'móvil', 'smartphone'], 'text-green-400'],
    [['procesador', 'cpu', 'micro'], 'text-purple-400'],
    [['servidor', 'server'], 'text-gray-400'],
    [['red', 'network', 'router'], 'text-orange-400'],
    [['batería', 'energia', 'power'], 'text-lime-400'],
    [['carpeta', 'folder', 'archivo'], 'text-yellow-400'],
    [['base de datos', 'database', 'sql'], 'text-pink-400'],
    [['documento', 'file', 'text'], 'text-teal-400'],
    [['nube', 'cloud', 'saas'], 'text-sky-400'],
    [['web', 'internet', 'online', 'página'], 'text-indigo-400'],
    [['app', 'aplicación', 'software'], 'text-cyan-400'],
    [['seguridad', 'security', 'protección'], 'text-red-400'],
    [['usuario seguro', 'user', 'auth', 'autenticación'], 'text-emerald-400'],
    [['usuarios', 'empleados', 'equipo humano'], 'text-purple-300'],
    [['clave', 'contraseña', 'password', 'key'], 'text-amber-400'],
    [['lock', 'cerrar', 'bloquear', 'encriptar'], 'text-gray-300'],
    [['ley', 'legal', 'compliance', 'norma'], 'text-yellow-500'],
    [['auditoría', 'inspección', 'política'], 'text-blue-500'],
    [['bug', 'vulnerabilidad', 'fallo'], 'text-rose-400'],
    [['incendio', 'fuego'], 'text-red-500'],
    [['cámara', 'video', 'vigilancia'], 'text-gray-200'],
    [['oficina', 'empresa', 'edificio'], 'text-slate-400'],
  ];

  it('are these 23 rows, each glyph drawn "w-6 h-6" in its colour', () => {
    expect(reglasIconoActivo.map((r) => [r.keywords, r.icon.props.className])).toEqual(
      filas.map(([k, color]) => [k, `w-6 h-6 ${color}`]),
    );
  });

  it('one glyph a row, except that row 19 reuses the document of row 9', () => {
    const tipos = reglasIconoActivo.map((r) => r.icon.type);
    expect(tipos[18]).toBe(tipos[8]);
    expect(new Set(tipos).size).toBe(22);
  });

  // A name of one keyword gets its row's colour unless an earlier row's keyword lies inside it.
  it.each([
    ['Celular', 'text-green-400'],
    ['Micro', 'text-purple-400'],
    ['Power', 'text-lime-400'],
    ['Carpeta', 'text-yellow-400'],
    ['SQL', 'text-pink-400'],
    ['Nube', 'text-sky-400'],
    ['Página', 'text-indigo-400'],
    ['Clave', 'text-amber-400'],
    ['Lock', 'text-gray-300'],
    ['Ley', 'text-yellow-500'],
    ['Bug', 'text-rose-400'],
    ['Fuego', 'text-red-500'],
    ['Video', 'text-gray-200'],
    ['Edificio', 'text-slate-400'],
    ['Auth', 'text-emerald-400'],
    ['Empleados', 'text-purple-300'],
  ])('%s', (nombre, color) => {
    expect(iconoPorNombre(nombre).props.className).toBe(`w-6 h-6 ${color}`);
  });
});

describe('rules a changed constant would pass', () => {
  it('"Emergentes" counts exactly "Alto", with every figure distinct', () => {
    const lista = [
      { severity: 'Alto', assetId: 1 },
      { severity: 'Alto', assetId: 1 },
      { severity: 'Alto', assetId: 2 },
      { severity: 'alto', assetId: 2 },
      { severity: 'Alto ', assetId: 2 },
      { severity: 'Crítico', assetId: 2 },
      { severity: 'Medio', assetId: 3 },
      { severity: 'Critico', assetId: 4 },
    ];
    expect(contarAmenazas(lista)).toEqual({ total: 8, criticas: 1, emergentes: 3, mitigadas: 4 });
  });

  it.each([
    ['alto', 'Alto'],
    ['bajo', 'Bajo'],
    ['baja', 'Bajo'],
    ['medio', 'Medio'],
    ['critico', 'Crítico'],
  ])('normalizarNivel(%j) = %j', (valor, nivel) => {
    expect(normalizarNivel(valor)).toBe(nivel);
  });

  it('the analysis screens hold asset and threat ids as numbers, the other fields as they came', () => {
    expect(conIdNumerico({ id: '7', name: 'Nodo', type_: 'Digital' })).toEqual({
      id: 7,
      name: 'Nodo',
      type_: 'Digital',
    });
  });

  it('a threat without severity or frequency (null) puts the matrix in manual mode', () => {
    expect(modoMatriz({ severity: null, frecuencia: 'Alto' })).toBe('manual');
    expect(modoMatriz({ severity: 'Alto', frecuencia: null })).toBe('manual');
  });

  it('the control level lives under "nivelReduccion"; a missing one gives 5', () => {
    const datos = {};
    const almacen = { getItem: (k) => datos[k] ?? null, setItem: (k, v) => (datos[k] = v) };
    guardarNivel(15, almacen);
    expect(datos).toEqual({ nivelReduccion: '15' });
    expect(leerNivel({ getItem: (k) => (k === 'nivelReduccion' ? '10' : null) })).toBe(10);
    expect(nivelGuardado(undefined)).toBe(5);
  });

  it("the asset's applied controls are asked threat by threat with obtener_controles_aplicados", async () => {
    const enviados = [];
    await cargarControlesAplicados([{ id: '3' }, { id: 8 }], (c, a) => {
      enviados.push([c, a]);
      return Promise.resolve([]);
    });
    expect(enviados).toEqual([
      ['obtener_controles_aplicados', { threatId: 3 }],
      ['obtener_controles_aplicados', { threatId: 8 }],
    ]);
  });
});
