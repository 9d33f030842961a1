import { describe, expect, it } from 'vitest';
import { mapaEnVuelo } from '../../src/lib/inFlight.js';
import { inicios, rangoVisible, FILAS_SIN_VENTANA } from '../../src/lib/rowWindow.js';
import { cargarAmenazas, nombreActivo, nombreEn, nombresPorId } from '../../src/screens/amenazas/logic.js';

// A task that answers after `espera(i)` ms and records how many calls were in flight.
function contador() {
  const estado = { enVuelo: 0, maximo: 0, empezadas: [] };
  estado.tarea = (espera) => async (item, i) => {
    estado.enVuelo += 1;
    estado.maximo = Math.max(estado.maximo, estado.enVuelo);
    estado.empezadas.push(i);
    await new Promise((r) => setTimeout(r, espera(i)));
    estado.enVuelo -= 1;
    return item * 10;
  };
  return estado;
}

describe('mapaEnVuelo', () => {
  it.each([
    [1, 5],
    [3, 10],
    [6, 40],
    [8, 3],
  ])('keeps item order and at most %i calls in flight over %i items', async (limite, cuantos) => {
    const c = contador();
    const items = Array.from({ length: cuantos }, (_, i) => i);
    // Later items answer first, so completion order is the reverse of item order.
    const resultado = await mapaEnVuelo(
      items,
      limite,
      c.tarea((i) => (cuantos - i) % 7),
    );
    expect(resultado).toEqual(items.map((i) => i * 10));
    expect(c.maximo).toBe(Math.min(limite, cuantos));
    expect(c.empezadas).toEqual(items);
  });

  it('resolves an empty list at once and rejects with the first failure', async () => {
    await expect(mapaEnVuelo([], 6, () => 1)).resolves.toEqual([]);
    const tarea = (item) => (item === 2 ? Promise.reject(new Error('no')) : Promise.resolve(item));
    await expect(mapaEnVuelo([1, 2, 3], 2, tarea)).rejects.toThrow('no');
    const lanza = () => {
      throw new Error('síncrono');
    };
    await expect(mapaEnVuelo([1], 2, lanza)).rejects.toThrow('síncrono');
  });
});

describe('cargarAmenazas at scale', () => {
  it('bounds the calls in flight, keeps asset order and counts a failure as no threats', async () => {
    const activos = Array.from({ length: 50 }, (_, i) => ({ id: i + 1 }));
    let enVuelo = 0;
    let maximo = 0;
    const invoke = async (cmd, { assetId }) => {
      enVuelo += 1;
      maximo = Math.max(maximo, enVuelo);
      await new Promise((r) => setTimeout(r, (50 - assetId) % 5));
      enVuelo -= 1;
      if (assetId % 10 === 0) throw 'ERR_INSUFFICIENT_RESOURCES';
      if (assetId % 7 === 0) return null;
      return [{ id: assetId * 100, type_: 'Humana', asset_id: assetId }];
    };
    const lista = await cargarAmenazas(activos, invoke, 6);
    expect(maximo).toBe(6);
    const esperados = activos.map((a) => a.id).filter((id) => id % 10 !== 0 && id % 7 !== 0);
    expect(lista.map((t) => t.assetId)).toEqual(esperados);
    expect(lista.map((t) => t.id)).toEqual(esperados.map((id) => id * 100));
    expect(lista[0]).toEqual({ id: 100, type_: 'Humana', asset_id: 1, type: 'Humana', assetId: 1 });
  });

  it('counts an invoke that throws before giving a promise as no threats', async () => {
    const invoke = (cmd, { assetId }) => {
      if (assetId === 1) throw new Error('puente');
      return Promise.resolve([{ id: 9, asset_id: assetId }]);
    };
    const lista = await cargarAmenazas([{ id: 1 }, { id: 2 }], invoke);
    expect(lista.map((t) => t.id)).toEqual([9]);
  });
});

describe('asset names by id', () => {
  const activos = [
    { id: 10, name: 'Servidor' },
    { id: '11', name: 'Oficina' },
    { id: 10, name: 'Repetido' },
    { id: 0, name: 'Cero' },
    { id: undefined, name: 'Sin id' },
    { id: 12, name: '' },
  ];
  it.each([10, '10', 11, '11', 0, null, '', undefined, NaN, 12, 99, '  11 '])(
    'names %j as the linear lookup does',
    (id) => {
      expect(nombreEn(nombresPorId(activos), id)).toBe(nombreActivo(activos, id));
    },
  );
});

describe('rangoVisible', () => {
  const base = { alturaFila: 50, altoVisible: 1000, margen: 10 };
  it.each([
    // total, body top against the visible part, rows drawn
    [FILAS_SIN_VENTANA, -5000, { desde: 0, hasta: FILAS_SIN_VENTANA }],
    [1000, 300, { desde: 0, hasta: 31 }],
    [1000, 0, { desde: 0, hasta: 31 }],
    [1000, -5000, { desde: 90, hasta: 131 }],
    [1000, -49990, { desde: 989, hasta: 1000 }],
    [1000, -900000, { desde: 989, hasta: 1000 }],
  ])('%i rows, top at %i', (total, arribaCuerpo, rango) => {
    expect(rangoVisible({ ...base, total, arribaCuerpo })).toEqual(rango);
  });
});

describe('rows of different heights', () => {
  // Rows 0-9 measured, every third one twice as high; the rest counted at the estimate.
  const alturas = new Float32Array(1000);
  for (let i = 0; i < 10; i += 1) alturas[i] = i % 3 === 0 ? 100 : 50;
  const p = inicios(1000, alturas, 60);
  it('places each row after the measured ones and counts the rest at the estimate', () => {
    expect([p[1], p[2], p[10], p[11], p[1000]]).toEqual([100, 150, 700, 760, 700 + 990 * 60]);
  });
  it.each([
    // body top against the visible part, rows drawn
    [0, { desde: 0, hasta: 26 }],
    [-640, { desde: 0, hasta: 36 }],
    [-6600, { desde: 98, hasta: 136 }],
  ])('top at %i', (arribaCuerpo, rango) => {
    expect(rangoVisible({ total: 1000, altoVisible: 1000, margen: 10, arribaCuerpo, inicio: (i) => p[i] })).toEqual(
      rango,
    );
  });
});
