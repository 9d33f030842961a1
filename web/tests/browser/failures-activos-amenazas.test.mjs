// What the asset and threat screens show when the host refuses a command: the account's
// session taken by another login ("Acceso denegado"), or a database fault planted beside the host.
import { describe, it, before } from 'node:test';
import assert from 'node:assert/strict';
import {
  cuentaRegistrada,
  dialogoTras,
  entrar,
  esperar,
  filasTabla,
  guardarActivo,
  guardarAmenaza,
  irA,
  lineaConsola,
  loginAparte,
  pintado,
  rechazo,
  salir,
  sesionDeArchivo,
  sql,
  triggerQueFalla,
  verDetalle,
} from './harness.mjs';

const s = sesionDeArchivo();
let cuenta;
let otra;
let idCorreo;

// The fault of a case: `sesion` lets another account log in; otherwise a trigger refusing
// `[operacion, tabla]` with the text `mensaje`. Each returns the step that takes it away.
async function plantar(caso) {
  if (caso.sesion) {
    await loginAparte(s.host, otra);
    return () => loginAparte(s.host, cuenta);
  }
  const [operacion, tabla] = caso.trigger;
  return triggerQueFalla(s.host, 'falla_prueba', operacion, tabla, caso.mensaje);
}

// Runs `accion` with the case's fault in place and checks the alert and the console line.
async function conFalla(caso, accion) {
  const d = s.dialogos.length;
  const c = s.consola.length;
  const n = (await s.comandos()).length;
  const quitar = await plantar(caso);
  try {
    await accion();
    await lineaConsola(s, caso.consola, c);
    if (caso.alerta !== undefined) {
      const alertas = () =>
        s.dialogos
          .slice(d)
          .filter((x) => x.type === 'alert')
          .map((x) => x.message);
      await esperar(() => alertas().length > 0).catch(() => {});
      assert.deepEqual(alertas(), [caso.alerta], caso.caso);
    }
  } finally {
    await quitar();
  }
  return (await s.comandos()).slice(n);
}

describe('refused commands', () => {
  before(async () => {
    const a = await cuentaRegistrada(s.page, 'fallos');
    cuenta = a.c;
    otra = (await cuentaRegistrada(s.page, 'intrusa')).c;
    const u = await loginAparte(s.host, cuenta);
    idCorreo = await guardarActivo(s.page, u.id, {
      name: 'Servidor de correo',
      type: 'Digital',
      category: 'SW-(Software)',
      owner: 'Mesa de ayuda',
      criticality: 'Alto',
    });
    await guardarAmenaza(s.page, idCorreo, {
      name: 'Spam masivo',
      type: 'Humana',
      severity: 'Medio',
      frecuencia: 'Bajo',
    });
    await entrar(s.page, cuenta);
    // Confirmations are accepted so that the deletions reach the host.
    s.responderDialogos((x) => x.accept());
  });

  it('Home: both summary calls refused: the cards at 0, the spread at zeros, pending work still loading', async () => {
    const { page } = s;
    await page.getByText('Tareas pendientes y alertas importantes').waitFor();
    const desde = s.consola.length;
    await conFalla({ sesion: true, consola: 'Error al obtener resumen: Acceso denegado' }, async () => {
      await irA(page, 'Activos');
      await irA(page, 'Home');
      await lineaConsola(s, 'Error cargando resumen: Acceso denegado', desde);
    });
    await page.getByText('Total Activos', { exact: true }).waitFor();
    const cards = page.locator('div.rounded-xl.border:has(div.h-1)');
    assert.deepEqual(await cards.evaluateAll((els) => els.map((e) => e.querySelectorAll('p')[1].textContent)), [
      '0',
      '0',
      '0',
      '0',
    ]);
    assert.equal((await page.getByText('Total', { exact: true }).locator('..').innerText()).split('\n')[0], '0');
    assert.ok(await page.getByText('Cargando datos...', { exact: true }).isVisible());
  });

  const formActivo = (page) =>
    page.locator('form', { has: page.getByRole('button', { name: 'Guardar', exact: true }) });

  describe('asset screen refusals', () => {
    const filaCorreo = [
      'Servidor de correo',
      'Digital',
      'SW-(Software)',
      'Mesa de ayuda',
      'Alto',
      '2025-01-01',
      'Ver Detalle',
    ];

    it('a refused load of the screen leaves the table empty and writes the error', async () => {
      const { page } = s;
      await conFalla({ sesion: true, consola: 'Acceso denegado' }, async () => {
        await irA(page, 'Activos');
        await page.getByText('Inventario de Activos').waitFor();
      });
      assert.deepEqual(await filasTabla(page), []);
      await irA(page, 'Home');
      await irA(page, 'Activos');
      await page.locator('tbody tr').first().waitFor();
    });

    const casos = [
      {
        caso: 'crear_activo refused by the database: the error text follows the fixed words',
        trigger: ['INSERT', 'activos'],
        mensaje: 'Disco lleno (prueba)',
        alerta: 'Error al guardar activo: Disco lleno (prueba)',
        consola: 'Error al guardar activo: Disco lleno (prueba)',
        async accion(page) {
          await page.getByRole('button', { name: 'Nuevo Activo' }).click();
          const f = formActivo(page);
          await f.getByPlaceholder('Nombre').fill('Cortafuegos');
          await f.locator('select').nth(0).selectOption('Digital');
          await f.locator('select').nth(1).selectOption('COM-(Redes de Comunicaciones)');
          await f.getByPlaceholder('Propietario').fill('Redes');
          await f.locator('select').nth(2).selectOption('Crítico');
          await f.getByRole('button', { name: 'Guardar', exact: true }).click();
        },
        async despues(page, enviados) {
          // The modal stays open with the entries; nothing is added and nothing reloaded.
          const f = formActivo(page);
          assert.equal(await f.getByPlaceholder('Nombre').inputValue(), 'Cortafuegos');
          assert.equal(await f.locator('select').nth(1).inputValue(), 'COM-(Redes de Comunicaciones)');
          assert.deepEqual(
            enviados.map((x) => x.command),
            ['crear_activo'],
          );
        },
      },
      {
        caso: 'editar_activo refused: fixed alert, error in the console, still editing',
        sesion: true,
        alerta: 'Error al guardar cambios',
        consola: 'Error al guardar cambios: Acceso denegado',
        async accion(page) {
          await verDetalle(page, 'Servidor de correo');
          await page.getByRole('button', { name: 'Editar' }).click();
          await page.getByPlaceholder('Propietario').fill('Otro dueño');
          await page.getByRole('button', { name: 'Guardar Cambios' }).click();
        },
        async despues(page) {
          assert.ok(await page.getByRole('button', { name: 'Guardar Cambios' }).isVisible());
          assert.equal(await page.getByPlaceholder('Propietario').inputValue(), 'Otro dueño');
        },
      },
      {
        caso: 'eliminar_activo refused: the error text follows the fixed words',
        sesion: true,
        alerta: 'Error al eliminar activo: Acceso denegado',
        consola: 'Error al eliminar activo: Acceso denegado',
        async accion(page) {
          await verDetalle(page, 'Servidor de correo');
          await page.getByRole('button', { name: 'Eliminar' }).click();
        },
        async despues(page) {
          assert.ok(await page.getByRole('button', { name: 'Editar' }).isVisible(), 'back in view mode');
        },
      },
      {
        caso: 'eliminar_activo refused by the database with another text than the foreign key',
        trigger: ['DELETE', 'activos'],
        mensaje: 'Bloqueado por auditoría',
        alerta: 'Error al eliminar activo: Bloqueado por auditoría',
        consola: 'Error al eliminar activo: Bloqueado por auditoría',
        async accion(page) {
          await verDetalle(page, 'Servidor de correo');
          await page.getByRole('button', { name: 'Eliminar' }).click();
        },
        async despues(page) {
          assert.ok(await page.getByRole('button', { name: 'Editar' }).isVisible(), 'back in view mode');
        },
      },
    ];

    for (const caso of casos) {
      it(caso.caso, async () => {
        const { page } = s;
        const enviados = await conFalla(caso, () => caso.accion(page));
        await caso.despues(page, enviados);
        await page.getByRole('button', { name: '×' }).click();
        assert.deepEqual(await filasTabla(page), [filaCorreo]);
      });
    }
  });

  describe('threat screen refusals', () => {
    const formAmenaza = (page) => page.locator('form', { has: page.getByRole('button', { name: 'Guardar Amenaza' }) });
    const filaSpam = ['Spam masivo', 'Humana', 'Servidor de correo', 'Medio', 'Bajo', 'Ver Detalle'];

    it("one asset's unreadable threats leave out that asset only, without a message", async () => {
      const { page } = s;
      const u = await loginAparte(s.host, cuenta);
      const idMuerto = await guardarActivo(s.page, u.id, { name: 'Archivo muerto', type: 'Físico' });
      await guardarAmenaza(s.page, idMuerto, {
        name: 'Polilla',
        type: 'Natural',
        severity: 'Bajo',
        frecuencia: 'Bajo',
      });
      // A value the host cannot read back as text makes that asset's query fail.
      sql(s.host, `UPDATE threats SET severity = X'FF' WHERE asset_id = ${idMuerto};`);
      assert.ok(await rechazo(page, 'obtener_amenazas_por_activo', { assetId: idMuerto }));
      // The root view's list, which this screen goes by, is loaded at login.
      await salir(page);
      await entrar(page, cuenta);
      const [c, d] = [s.consola.length, s.dialogos.length];
      await irA(page, 'Amenazas');
      await page.getByRole('cell', { name: 'Spam masivo', exact: true }).waitFor();
      assert.deepEqual(await filasTabla(page), [filaSpam]);
      assert.deepEqual(
        s.consola.slice(c).filter((l) => /error|invalid/i.test(l)),
        [],
      );
      assert.deepEqual(s.dialogos.slice(d), []);
    });

    it("a refused load of the modal's assets offers no asset", async () => {
      const { page } = s;
      await irA(page, 'Amenazas');
      await page.locator('tbody tr').first().waitFor();
      await conFalla({ sesion: true, consola: 'Acceso denegado' }, async () => {
        await page.getByRole('button', { name: 'Nueva Amenaza' }).click();
      });
      assert.deepEqual(await formAmenaza(page).locator('select').first().locator('option').allInnerTexts(), [
        'Seleccione un Activo',
      ]);
      await page.getByRole('button', { name: 'Cancelar' }).click();
    });

    it('a submission without a valid asset alerts and sends nothing', async () => {
      const { page, comandos, dialogos } = s;
      await page.getByRole('button', { name: 'Nueva Amenaza' }).click();
      const f = formAmenaza(page);
      await f
        .locator('select')
        .first()
        .locator('option', { hasText: 'Servidor de correo' })
        .waitFor({ state: 'attached' });
      // Past the form's own checks, the screen's guard still refuses an empty asset.
      await f.evaluate((form) => {
        form.noValidate = true;
      });
      const n = (await comandos()).length;
      const d = dialogos.length;
      await f.getByRole('button', { name: 'Guardar Amenaza' }).click();
      assert.deepEqual(await dialogoTras(s, d), { type: 'alert', message: 'Seleccione un activo válido' });
      assert.deepEqual((await comandos()).slice(n), []);
      await page.getByRole('button', { name: 'Cancelar' }).click();
    });

    const casos = [
      {
        caso: 'crear_amenaza refused: fixed alert, error in the console, entries kept',
        trigger: ['INSERT', 'threats'],
        mensaje: 'Sin espacio (prueba)',
        alerta: 'Error al guardar amenaza',
        consola: 'Error al guardar amenaza: Sin espacio (prueba)',
        async accion(page) {
          await page.getByRole('button', { name: 'Nueva Amenaza' }).click();
          const f = formAmenaza(page);
          const sel = f.locator('select');
          await sel.nth(0).locator('option', { hasText: 'Servidor de correo' }).waitFor({ state: 'attached' });
          await sel.nth(0).selectOption(String(idCorreo));
          await sel.nth(1).selectOption('Phishing');
          await f.getByPlaceholder('Descripción (opcional)').fill('Enlaces falsos');
          await sel.nth(2).selectOption('Técnica');
          await sel.nth(3).selectOption('Crítico');
          await sel.nth(4).selectOption('Alto');
          await f.getByRole('button', { name: 'Guardar Amenaza' }).click();
        },
        async despues(page) {
          const f = formAmenaza(page);
          assert.equal(await f.locator('select').nth(1).inputValue(), 'Phishing');
          assert.equal(await f.getByPlaceholder('Descripción (opcional)').inputValue(), 'Enlaces falsos');
          await page.getByRole('button', { name: 'Cancelar' }).click();
        },
      },
      {
        caso: 'editar_amenaza refused: fixed alert, error in the console, still editing',
        sesion: true,
        alerta: 'Error al guardar cambios',
        consola: 'Error al guardar cambios: Acceso denegado',
        async accion(page) {
          await verDetalle(page, 'Spam masivo');
          await page.getByRole('button', { name: 'Editar' }).click();
          await page.getByPlaceholder('Descripción (opcional)').fill('Cambio sin guardar');
          await page.getByRole('button', { name: 'Guardar Cambios' }).click();
        },
        async despues(page) {
          assert.ok(await page.getByRole('button', { name: 'Guardar Cambios' }).isVisible());
          await page.getByRole('button', { name: '×' }).click();
        },
      },
      {
        caso: 'eliminar_amenaza refused: fixed alert, error in the console, threat kept',
        sesion: true,
        alerta: 'Error al eliminar la amenaza',
        consola: 'Error al eliminar amenaza: Acceso denegado',
        async accion(page) {
          await verDetalle(page, 'Spam masivo');
          await page.getByRole('button', { name: 'Eliminar' }).click();
        },
        async despues(page) {
          assert.ok(await page.getByRole('heading', { name: 'Detalle de Amenaza' }).isVisible());
          await page.getByRole('button', { name: '×' }).click();
        },
      },
    ];

    for (const caso of casos) {
      it(caso.caso, async () => {
        const { page } = s;
        await conFalla(caso, () => caso.accion(page));
        await caso.despues(page);
        assert.deepEqual(await filasTabla(page), [filaSpam]);
      });
    }

    it("a refused reload after a creation keeps the root view's list: the new threat stays, named by its asset", async () => {
      const { page } = s;
      // Only the reload that follows the creation is refused.
      let creada = false;
      await page.route('**/invoke', (route) => {
        const { cmd } = JSON.parse(route.request().postData() ?? '{}');
        if (cmd === 'crear_amenaza') creada = true;
        if (!creada || cmd !== 'get_activos_by_user') return route.continue();
        return route.fulfill({ contentType: 'application/json', body: JSON.stringify({ err: 'Acceso denegado' }) });
      });
      const desde = s.consola.length;
      try {
        await page.getByRole('button', { name: 'Nueva Amenaza' }).click();
        const sel = formAmenaza(page).locator('select');
        await sel.nth(0).locator('option', { hasText: 'Servidor de correo' }).waitFor({ state: 'attached' });
        await sel.nth(0).selectOption(String(idCorreo));
        await sel.nth(1).selectOption('Ataques DDoS');
        await sel.nth(2).selectOption('Técnica');
        await sel.nth(3).selectOption('Crítico');
        await sel.nth(4).selectOption('Alto');
        await formAmenaza(page).getByRole('button', { name: 'Guardar Amenaza' }).click();
        await lineaConsola(s, 'Error al recargar activos: Acceso denegado', desde);
        await pintado(page);
      } finally {
        await page.unroute('**/invoke');
      }
      assert.deepEqual(
        await filasTabla(page),
        [filaSpam, ['Ataques DDoS', 'Técnica', 'Servidor de correo', 'Crítico', 'Alto', 'Ver Detalle']],
        'the threats stay on show, named by their asset',
      );
    });
  });
});
