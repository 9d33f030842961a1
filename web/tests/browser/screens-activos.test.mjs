import { describe, it } from 'node:test';
import assert from 'node:assert/strict';
import {
  cuentaRegistrada,
  descargarLibro,
  entrar,
  esperar,
  fechaHoyUTC,
  filasHoja,
  filasTabla,
  guardarAmenaza,
  invoke,
  irA,
  leerContadores,
  salir,
  sesionDeArchivo,
  verDetalle,
} from './harness.mjs';

const s = sesionDeArchivo();

const contadores = (page) =>
  leerContadores(page, ['Total Activos', 'Críticos', 'Activos Digitales', 'Activos Físicos']);

async function llenarActivo(page, a) {
  await page.getByRole('button', { name: 'Nuevo Activo' }).click();
  const modal = page.locator('form', { has: page.getByRole('button', { name: 'Guardar', exact: true }) });
  await modal.getByPlaceholder('Nombre').fill(a.name);
  await modal.locator('select').nth(0).selectOption(a.type);
  await modal.locator('select').nth(1).selectOption(a.category);
  await modal.getByPlaceholder('Propietario').fill(a.owner);
  await modal.locator('select').nth(2).selectOption(a.criticality);
  await modal.getByRole('button', { name: 'Guardar', exact: true }).click();
}

async function nuevoActivo(page, a) {
  await llenarActivo(page, a);
  await page.getByRole('heading', { name: 'Nuevo Activo' }).waitFor({ state: 'detached' });
}

const hoy = fechaHoyUTC();
const servidor = {
  name: 'Servidor central',
  type: 'Digital',
  category: 'SW-(Software)',
  owner: 'TI',
  criticality: 'Crítico',
};
const usuarios = {
  name: 'Usuarios del servidor',
  type: 'Físico',
  category: 'D-(Datos/ Informacion)',
  owner: 'RRHH',
  criticality: 'Alto',
};
const impresora = {
  name: 'Impresora',
  type: 'Físico',
  category: 'HW-(Hardware)',
  owner: 'Oficina',
  criticality: 'Bajo',
};
const fila = (a) => [a.name, a.type, a.category, a.owner, a.criticality, hoy, 'Ver Detalle'];

describe('Activos screen', () => {
  let u;

  it('logged out: zero counters, empty table, no command; saving ends at the login alert', async () => {
    const { page, comandos, dialogos } = s;
    await irA(page, 'Activos');
    await page.getByText('Inventario de Activos').waitFor();
    assert.deepEqual(await contadores(page), {
      'Total Activos': '0',
      Críticos: '0',
      'Activos Digitales': '0',
      'Activos Físicos': '0',
    });
    assert.deepEqual(await filasTabla(page), []);
    await llenarActivo(page, servidor);
    await esperar(() => dialogos.length === 1);
    assert.equal(dialogos[0].message, 'No hay usuario logueado. Por favor, inicia sesión.');
    assert.deepEqual(await comandos(), []);
    await page.getByRole('button', { name: '×' }).click();
  });

  it('creates assets through the form, searches, exports the shown rows', async () => {
    const { page, comandos } = s;
    const cuenta = await cuentaRegistrada(page, 'activos');
    u = cuenta.u;
    await entrar(page, cuenta.c);
    await irA(page, 'Activos');
    await page.getByText('Inventario de Activos').waitFor();

    const antes = (await comandos()).length;
    await page.getByRole('button', { name: 'Nuevo Activo' }).click();
    assert.equal(await page.locator('input[disabled]').inputValue(), 'Fecha de ingreso: ' + hoy);
    await page.getByRole('button', { name: '×' }).click();
    await nuevoActivo(page, servidor);
    await page.locator('tbody tr').first().waitFor();
    const enviados = (await comandos()).slice(antes);
    const crear = enviados.find((x) => x.command === 'crear_activo');
    assert.deepEqual(crear.args, { ...servidor, status: 'Activo', lastUpdate: hoy, userId: u.id });
    // The root view reloads its list after a creation.
    assert.ok(enviados.slice(enviados.indexOf(crear)).some((x) => x.command === 'get_activos_by_user'));

    await nuevoActivo(page, usuarios);
    await nuevoActivo(page, impresora);
    assert.deepEqual(await filasTabla(page), [fila(servidor), fila(usuarios), fila(impresora)]);
    const badge = page.locator('tbody tr', { hasText: 'Servidor central' }).locator('span.rounded-full');
    assert.match(await badge.getAttribute('class'), /bg-red-100 text-red-800 border-red-200/);
    const esperados = { 'Total Activos': '3', Críticos: '1', 'Activos Digitales': '1', 'Activos Físicos': '2' };
    assert.deepEqual(await contadores(page), esperados);

    // The back end holds them as sent.
    const guardados = await invoke(page, 'get_activos_by_user', { userId: u.id });
    assert.deepEqual(
      guardados.map((a) => [a.name, a.type_, a.category, a.owner, a.criticality, a.status, a.last_update]),
      [servidor, usuarios, impresora].map((a) => [a.name, a.type, a.category, a.owner, a.criticality, 'Activo', hoy]),
    );

    await page.getByPlaceholder('Buscar activos...').fill('SER');
    assert.deepEqual(
      (await filasTabla(page)).map((r) => r[0]),
      ['Servidor central', 'Usuarios del servidor'],
    );
    assert.deepEqual(await contadores(page), esperados, 'counters ignore the search');

    // The spreadsheet libraries are a script of their own, fetched at the first export only.
    const librerias = () =>
      page.evaluate(
        () => performance.getEntriesByType('resource').filter((e) => e.name.includes('/assets/workbook-')).length,
      );
    assert.equal(await librerias(), 0, 'fetched before any export');
    const { nombre, libro } = await descargarLibro(page, page.getByRole('button', { name: 'Exportar' }));
    assert.equal(await librerias(), 1);
    assert.equal(nombre, 'activos.xlsx');
    assert.deepEqual(libro.SheetNames, ['Activos']);
    const { filas: hoja, soloTexto } = filasHoja(libro.Sheets.Activos);
    assert.deepEqual(hoja, [
      ['Nombre', 'Tipo', 'Categoría', 'Propietario', 'Criticidad', 'Última Actualización', 'Estado'],
      ['Servidor central', 'Digital', 'SW-(Software)', 'TI', 'Crítico', hoy, 'Activo'],
      ['Usuarios del servidor', 'Físico', 'D-(Datos/ Informacion)', 'RRHH', 'Alto', hoy, 'Activo'],
    ]);
    assert.ok(soloTexto);

    // Nothing shown: a sheet without cells, not even the header row.
    await page.getByPlaceholder('Buscar activos...').fill('zzz');
    const vacio = await descargarLibro(page, page.getByRole('button', { name: 'Exportar' }));
    assert.deepEqual(vacio.libro.SheetNames, ['Activos']);
    assert.deepEqual(filasHoja(vacio.libro.Sheets.Activos).filas, []);
    assert.equal(await librerias(), 1, 'fetched again');
    await page.getByPlaceholder('Buscar activos...').fill('');
  });

  it('edits an asset through the detail modal', async () => {
    const { page, comandos } = s;
    await verDetalle(page, 'Impresora');
    await page.getByRole('heading', { name: 'Detalle del Activo' }).waitFor();
    const lineas = (await page.locator('div.space-y-2 > p').allInnerTexts()).map((t) => t.trim());
    assert.deepEqual(lineas, [
      'Nombre: Impresora',
      'Tipo: Físico',
      'Categoría: HW-(Hardware)',
      'Propietario: Oficina',
      'Criticidad: Bajo',
      'Última Actualización: ' + hoy,
      'Estado: Activo',
    ]);
    await page.getByRole('button', { name: 'Editar' }).click();
    await page.getByPlaceholder('Propietario').fill('Soporte');
    await page.locator('form select').nth(2).selectOption('Medio');
    const antes = (await comandos()).length;
    await page.getByRole('button', { name: 'Guardar Cambios' }).click();
    await page.getByRole('heading', { name: 'Detalle del Activo' }).waitFor({ state: 'detached' });
    const editar = (await comandos()).slice(antes).find((x) => x.command === 'editar_activo');
    const id = (await invoke(page, 'get_activos_by_user', { userId: u.id })).find((a) => a.name === 'Impresora').id;
    assert.deepEqual(editar.args, {
      id,
      name: 'Impresora',
      type: 'Físico',
      category: 'HW-(Hardware)',
      owner: 'Soporte',
      criticality: 'Medio',
      status: 'Activo',
      lastUpdate: hoy,
    });
    assert.deepEqual((await filasTabla(page))[2], fila({ ...impresora, owner: 'Soporte', criticality: 'Medio' }));
    const guardado = (await invoke(page, 'get_activos_by_user', { userId: u.id })).find((a) => a.id === id);
    assert.equal(guardado.owner, 'Soporte');
    assert.equal(guardado.criticality, 'Medio');
  });

  it('refuses to delete an asset with a threat, deletes one without', async () => {
    const { page, comandos, consola, dialogos, responderDialogos } = s;
    const activos = await invoke(page, 'get_activos_by_user', { userId: u.id });
    const idServidor = activos.find((a) => a.name === 'Servidor central').id;
    await guardarAmenaza(page, idServidor, {
      name: 'Acceso indebido',
      type: 'Humana',
      severity: 'Alto',
      frecuencia: 'Medio',
    });

    // Declining the confirmation sends nothing.
    const antes = (await comandos()).length;
    await verDetalle(page, 'Servidor central');
    await page.getByRole('button', { name: 'Eliminar' }).click();
    assert.equal(dialogos.at(-1).type, 'confirm');
    assert.equal(dialogos.at(-1).message, '¿Estás seguro de que deseas eliminar este activo?');
    assert.deepEqual((await comandos()).slice(antes), []);

    responderDialogos((d) => d.accept());
    try {
      await page.getByRole('button', { name: 'Eliminar' }).click();
      await esperar(() => dialogos.at(-1).type === 'alert');
      assert.equal(
        dialogos.at(-1).message,
        '⚠️ No se puede eliminar este activo porque tiene amenazas asociadas.\nPor favor, elimina las amenazas primero.',
      );
      assert.ok(
        consola.some((l) => l.startsWith('Error al eliminar activo:') && l.includes('FOREIGN KEY constraint failed')),
      );
      // The modal stays in view mode and the asset stays.
      assert.ok(await page.getByRole('button', { name: 'Editar' }).isVisible());
      await page.getByRole('button', { name: '×' }).click();
      assert.equal((await filasTabla(page)).length, 3);

      await verDetalle(page, 'Impresora');
      await page.getByRole('button', { name: 'Eliminar' }).click();
      await page.getByRole('heading', { name: 'Detalle del Activo' }).waitFor({ state: 'detached' });
      assert.equal(dialogos.at(-1).message, 'Activo eliminado correctamente.');
    } finally {
      responderDialogos((d) => d.dismiss());
    }
    assert.deepEqual(
      (await filasTabla(page)).map((r) => r[0]),
      ['Servidor central', 'Usuarios del servidor'],
    );
    const quedan = await invoke(page, 'get_activos_by_user', { userId: u.id });
    assert.deepEqual(
      quedan.map((a) => a.name),
      ['Servidor central', 'Usuarios del servidor'],
    );
  });

  it("a rename here leaves the root view's list as it was: the threat screen keeps the old name", async () => {
    const { page } = s;
    await verDetalle(page, 'Servidor central');
    await page.getByRole('button', { name: 'Editar' }).click();
    await page.getByPlaceholder('Nombre').fill('Servidor principal');
    await page.getByRole('button', { name: 'Guardar Cambios' }).click();
    await page.getByRole('cell', { name: 'Servidor principal', exact: true }).waitFor();
    await irA(page, 'Amenazas');
    try {
      const fila = page.locator('tbody tr', { hasText: 'Acceso indebido' });
      await fila.waitFor();
      assert.equal(
        (await fila.locator('td').nth(2).innerText()).trim(),
        'Servidor central',
        "the threat screen names the asset as the root view's list last held it",
      );
    } finally {
      await irA(page, 'Activos');
    }
  });

  it('logging out on the screen empties its table and counters', async () => {
    const { page } = s;
    await page.locator('tbody tr').first().waitFor();
    await salir(page);
    await page.locator('nav').getByText('Iniciar sesión', { exact: true }).waitFor();
    await esperar(async () => (await page.locator('tbody tr').count()) === 0).catch(() => {
      throw new Error("the table still shows the account's assets after logging out");
    });
    assert.deepEqual(await contadores(page), {
      'Total Activos': '0',
      Críticos: '0',
      'Activos Digitales': '0',
      'Activos Físicos': '0',
    });
  });
});
