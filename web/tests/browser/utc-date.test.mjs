// The date that the asset forms show and send is the UTC calendar date, also in a window whose
// time zone is far from UTC and whose clock stands where the local calendar shows another day.
import { describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { cuentaRegistrada, entornoDeArchivo, entrar, irA, verDetalle } from './harness.mjs';

const entorno = entornoDeArchivo();

const zonas = [
  // At +14 it is already the next day.
  { zona: 'Pacific/Kiritimati', instante: '2025-03-31T23:30:00Z', utc: '2025-03-31', local: '2025-04-01' },
  // At −11 it is still the day before, here across a year's end.
  { zona: 'Pacific/Pago_Pago', instante: '2025-01-01T05:00:00Z', utc: '2025-01-01', local: '2024-12-31' },
];

describe("today's date is the UTC date", () => {
  for (const z of zonas) {
    it(`${z.zona}: the new-asset form and the edit send ${z.utc}, not the local ${z.local}`, async () => {
      const s = await entorno.sesion(undefined, { zona: z.zona, instante: z.instante });
      const { page } = s;
      const fechaLocal = await page.evaluate(() => {
        const d = new Date();
        return [d.getFullYear(), d.getMonth() + 1, d.getDate()].map((n) => String(n).padStart(2, '0')).join('-');
      });
      assert.equal(fechaLocal, z.local, 'the window runs in the far zone with its clock stopped');
      const { c } = await cuentaRegistrada(page, 'zona');
      await entrar(page, c);
      await irA(page, 'Activos');
      await page.getByText('Inventario de Activos').waitFor();

      await page.getByRole('button', { name: 'Nuevo Activo' }).click();
      const f = page.locator('form', { has: page.getByRole('button', { name: 'Guardar', exact: true }) });
      assert.equal(
        await f.locator('input[disabled]').inputValue(),
        `Fecha de ingreso: ${z.utc}`,
        'date line of the form',
      );
      await f.getByPlaceholder('Nombre').fill('Enlace satelital');
      await f.locator('select').nth(0).selectOption('Digital');
      await f.locator('select').nth(1).selectOption('COM-(Redes de Comunicaciones)');
      await f.getByPlaceholder('Propietario').fill('Redes');
      await f.locator('select').nth(2).selectOption('Alto');
      const n = (await s.comandos()).length;
      await f.getByRole('button', { name: 'Guardar', exact: true }).click();
      await page.getByRole('heading', { name: 'Nuevo Activo' }).waitFor({ state: 'detached' });
      const creado = (await s.comandos()).slice(n).find((x) => x.command === 'crear_activo');
      assert.equal(creado?.args.lastUpdate, z.utc, 'lastUpdate of crear_activo');
      await page.getByRole('cell', { name: z.utc, exact: true }).waitFor();

      await verDetalle(page, 'Enlace satelital');
      await page.getByRole('button', { name: 'Editar' }).click();
      await page.getByPlaceholder('Propietario').fill('Operaciones');
      const m = (await s.comandos()).length;
      await page.getByRole('button', { name: 'Guardar Cambios' }).click();
      await page.getByRole('heading', { name: 'Detalle del Activo' }).waitFor({ state: 'detached' });
      const editado = (await s.comandos()).slice(m).find((x) => x.command === 'editar_activo');
      assert.equal(editado?.args.lastUpdate, z.utc, 'lastUpdate of editar_activo');
      await s.context.close();
    });
  }
});
