import { describe, expect, it } from 'vitest';
import { calcularRiesgoResidual } from '../../src/lib/riskModel.js';
import {
  CLAVE_NIVEL,
  cargarControlesAplicados,
  controlesDisponibles,
  guardarNivel,
  leerNivel,
  lineaResidual,
  nivelElegido,
  nivelGuardado,
  prepararAmenazaControl,
  unirControlesAplicados,
} from '../../src/screens/controles/logic.js';

function almacen(inicial = {}) {
  const datos = { ...inicial };
  return {
    datos,
    getItem: (k) => (k in datos ? datos[k] : null),
    setItem: (k, v) => {
      datos[k] = v;
    },
  };
}

describe('control level', () => {
  it.each([
    [null, 5],
    ['', 5],
    ['15', 15],
    ['20', 20],
    ['0', 0],
    ['abc', NaN],
  ])('stored %j reads as %d', (texto, nivel) => {
    expect(nivelGuardado(texto)).toBe(nivel);
  });

  it.each([
    [10, 10],
    [0, 5],
    [NaN, 5],
  ])('chosen %j becomes %i', (valor, nivel) => {
    expect(nivelElegido(valor)).toBe(nivel);
  });

  it('round-trips through local storage as decimal text', () => {
    const a = almacen();
    expect(leerNivel(a)).toBe(5);
    guardarNivel(20, a);
    expect(a.datos[CLAVE_NIVEL]).toBe('20');
    expect(leerNivel(a)).toBe(20);
  });
});

describe('threats of the controls screen', () => {
  it.each([
    [
      { id: '3', severity: '', frecuencia: undefined },
      { id: 3, severity: 'Medio', frecuencia: 'Baja' },
    ],
    [
      { id: 4, severity: 'Alto', frecuencia: 'Bajo' },
      { id: 4, severity: 'Alto', frecuencia: 'Bajo' },
    ],
  ])('%j', (t, esperado) => {
    expect(prepararAmenazaControl(t)).toEqual(esperado);
  });

  it('a threat without severity weighs as Medio in the residual', () => {
    const t = prepararAmenazaControl({ id: 1 });
    expect(calcularRiesgoResidual([t], 0, 5).base).toBe(25);
  });
});

describe('applied controls', () => {
  it('keeps each id once, first position, last record', () => {
    const r = unirControlesAplicados([
      [
        { id: 1, status: 'Pendiente' },
        { id: 2, status: 'Pendiente' },
      ],
      [],
      [
        { id: 1, status: 'Verificado' },
        { id: 3, status: 'Implementado' },
      ],
      null,
    ]);
    expect(r).toEqual([
      { id: 1, status: 'Verificado' },
      { id: 2, status: 'Pendiente' },
      { id: 3, status: 'Implementado' },
    ]);
  });

  it('queries one threat after another', async () => {
    const eventos = [];
    const invoke = async (cmd, args) => {
      eventos.push(`envio ${args.threatId}`);
      await new Promise((r) => setTimeout(r, 1));
      eventos.push(`respuesta ${args.threatId}`);
      return [{ id: args.threatId * 10 }];
    };
    const r = await cargarControlesAplicados([{ id: 1 }, { id: '2' }], invoke);
    expect(eventos).toEqual(['envio 1', 'respuesta 1', 'envio 2', 'respuesta 2']);
    expect(r.map((c) => c.id)).toEqual([10, 20]);
  });

  it('a failed query rejects the whole load', async () => {
    const invoke = async (cmd, args) => {
      if (args.threatId === 2) throw 'fallo';
      return [];
    };
    await expect(cargarControlesAplicados([{ id: 1 }, { id: 2 }], invoke)).rejects.toBe('fallo');
  });

  it('offers only suggested controls not yet applied', () => {
    const sugeridos = [{ id: 1 }, { id: 2 }, { id: 3 }];
    expect(controlesDisponibles(sugeridos, [{ id: 9, control_id: 2 }]).map((c) => c.id)).toEqual([1, 3]);
    expect(controlesDisponibles(sugeridos, [])).toEqual(sugeridos);
    expect(controlesDisponibles([], [{ control_id: 1 }])).toEqual([]);
  });
});

describe('residual line', () => {
  it.each([
    [
      [
        ['Alto', 'Alto'],
        ['Medio', 'Medio'],
        ['Bajo', 'Bajo'],
      ],
      2,
      10,
      '30% (Base: 50% – 2 controles aplicados, nivel 10%)',
    ],
    [
      [
        ['Alto', 'Alto'],
        ['Medio', 'Medio'],
        ['Bajo', 'Bajo'],
      ],
      3,
      20,
      '0% (Base: 50% – 3 controles aplicados, nivel 20%)',
    ],
    [[], 1, 5, '0% (Base: 0% – 1 controles aplicados, nivel 5%)'],
    // A stored 0 is shown as held, while the reduction uses 5.
    [[['Crítico', 'Crítico']], 2, 0, '90% (Base: 100% – 2 controles aplicados, nivel 0%)'],
  ])('%j with %i controls at %i', (pares, n, nivel, linea) => {
    const amenazas = pares.map(([severity, frecuencia]) => ({ severity, frecuencia }));
    expect(lineaResidual(calcularRiesgoResidual(amenazas, n, nivel), n, nivel)).toBe(linea);
  });
});
