// The asset forms date their records with the UTC calendar date. The test process runs in UTC,
// where the local date is the same, so this file moves the process to zones far from UTC and
// stops the clock where the local calendar already shows another day.
import { isMainThread } from 'node:worker_threads';
import { afterAll, afterEach, beforeAll, describe, expect, it, vi } from 'vitest';
import { fechaHoy } from '../../src/screens/activos/options.js';

const zonaInicial = process.env.TZ;

// A worker thread (the mutation run's pool) cannot move the process's zone; `npm run test:unit`
// runs each file in a process of its own, where it can.
const zonaMovible = isMainThread;

const localDe = (d) =>
  [d.getFullYear(), d.getMonth() + 1, d.getDate()].map((n) => String(n).padStart(2, '0')).join('-');

describe.skipIf(!zonaMovible).each([
  // At +14 it is already the next day.
  { zona: 'Pacific/Kiritimati', instante: '2025-03-31T23:30:00Z', utc: '2025-03-31', local: '2025-04-01' },
  // At −11 it is still the day before, here across a year's end.
  { zona: 'Pacific/Pago_Pago', instante: '2025-01-01T05:00:00Z', utc: '2025-01-01', local: '2024-12-31' },
])('fechaHoy in $zona', ({ zona, instante, utc, local }) => {
  beforeAll(() => {
    // Node takes a new TZ at once for every later Date.
    process.env.TZ = zona;
  });
  afterEach(() => vi.useRealTimers());
  afterAll(() => {
    if (zonaInicial === undefined) delete process.env.TZ;
    else process.env.TZ = zonaInicial;
  });

  it(`is the UTC date ${utc}, not the local ${local}`, () => {
    vi.useFakeTimers();
    vi.setSystemTime(new Date(instante));
    expect(localDe(new Date()), 'the process runs in the far zone').toBe(local);
    expect(fechaHoy(), 'the date sent as lastUpdate is the UTC calendar date').toBe(utc);
  });
});
