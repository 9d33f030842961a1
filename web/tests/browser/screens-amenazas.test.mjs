import { describe, it } from 'node:test';
import assert from 'node:assert/strict';
import {
  cuentaRegistrada,
  descargarLibro,
  entrar,
  esperar,
  filasHoja,
  filasTabla,
  guardarActivo,
  invoke,
  irA,
  leerContadores,
  sesionDeArchivo,
  verDetalle,
} from './harness.mjs';

const s = sesionDeArchivo();

const contadores = (page) => leerContadores(page, ['Total Amenazas', 'Críticas', 'Emergentes', 'Mitigadas']);

const opciones = (select) => select.locator('option').allInnerTexts();

async function lineasDetalle(page) {
  return (await page.locator('div.space-y-2 > p').allInnerTexts()).map((t) => t.trim());
}

const digitales = [
  'Seleccione una Amenaza',
  'Malware / Ransomware',
  'Phishing',
  'Ataques DDoS',
  'Pérdida de datos',
  'Intercepción de datos',
  'Ataques MITM (Man-In-The-Middle)',
  'Saturación de ancho de banda',
  'Personalizada...',
];
const fisicas = [
  'Seleccione una Amenaza',
  'Incendios',
  'Robo o vandalismo',
  'Daños por agua o desastres naturales',
  'Intercepción de datos',
  'Ataques MITM (Man-In-The-Middle)',
  'Saturación de ancho de banda',
  'Personalizada...',
];

describe('Amenazas screen', () => {
  let u;
  let idServidor;
  let idBodega;

  it('records a catalogue-named threat and a custom one through the form', async () => {
    const { page, comandos } = s;
    const cuenta = await cuentaRegistrada(page, 'amenazas');
    const { c } = cuenta;
    u = cuenta.u;
    const activo = (name, type) => guardarActivo(page, u.id, { name, type, category: 'HW-(Hardware)' });
    idServidor = await activo('Servidor web', 'Digital');
    idBodega = await activo('Bodega', 'Físico');
    await entrar(page, c);
    await irA(page, 'Amenazas');
    await page.getByText('Lista de Amenazas').waitFor();
    assert.deepEqual(await contadores(page), {
      'Total Amenazas': '0',
      Críticas: '0',
      Emergentes: '0',
      Mitigadas: '0',
    });

    await page.getByRole('button', { name: 'Nueva Amenaza' }).click();
    const form = page.locator('form', { has: page.getByRole('button', { name: 'Guardar Amenaza' }) });
    const sel = form.locator('select');
    await sel.nth(0).locator('option', { hasText: 'Bodega' }).waitFor({ state: 'attached' });
    assert.deepEqual(await opciones(sel.nth(0)), ['Seleccione un Activo', 'Servidor web (Digital)', 'Bodega (Físico)']);
    assert.ok(await sel.nth(1).isDisabled());
    assert.deepEqual(await opciones(sel.nth(2)), ['Tipo de Amenaza', 'Natural', 'Técnica', 'Humana', 'Accidental']);
    assert.deepEqual(await opciones(sel.nth(3)), ['Severidad', 'Crítico', 'Alto', 'Medio', 'Bajo']);
    assert.deepEqual(await opciones(sel.nth(4)), [
      'frecuencia',
      'Crítico ≥ 1 vez al mes',
      'Alto 1 vez cada 2-6 meses',
      'Medio 1 vez al año',
      'Bajo Cada 2-5 años',
    ]);
    await sel.nth(0).selectOption(String(idServidor));
    assert.deepEqual(await opciones(sel.nth(1)), digitales);
    await sel.nth(1).selectOption('Phishing');
    await form.getByPlaceholder('Descripción (opcional)').fill('Correos falsos');
    await sel.nth(2).selectOption('Humana');
    await sel.nth(3).selectOption('Crítico');
    await sel.nth(4).selectOption('Alto');
    let antes = (await comandos()).length;
    await form.getByRole('button', { name: 'Guardar Amenaza' }).click();
    await page.getByRole('heading', { name: 'Nueva Amenaza' }).waitFor({ state: 'detached' });
    const crear1 = (await comandos()).slice(antes).find((x) => x.command === 'crear_amenaza');
    assert.deepEqual(crear1.args, {
      name: 'Phishing',
      description: 'Correos falsos',
      type: 'Humana',
      severity: 'Crítico',
      frecuencia: 'Alto',
      assetId: idServidor,
    });

    await page.getByRole('button', { name: 'Nueva Amenaza' }).click();
    await sel.nth(0).locator('option', { hasText: 'Bodega' }).waitFor({ state: 'attached' });
    await sel.nth(0).selectOption(String(idBodega));
    assert.deepEqual(await opciones(sel.nth(1)), fisicas);
    await sel.nth(1).selectOption('Personalizada...');
    await form.getByPlaceholder('Escriba su amenaza personalizada').fill('Inundación del sótano');
    await sel.nth(2).selectOption('Natural');
    await sel.nth(3).selectOption('Alto');
    await sel.nth(4).selectOption('Bajo');
    antes = (await comandos()).length;
    await form.getByRole('button', { name: 'Guardar Amenaza' }).click();
    await page.getByRole('heading', { name: 'Nueva Amenaza' }).waitFor({ state: 'detached' });
    const crear2 = (await comandos()).slice(antes).find((x) => x.command === 'crear_amenaza');
    assert.deepEqual(crear2.args, {
      name: 'Inundación del sótano',
      description: null,
      type: 'Natural',
      severity: 'Alto',
      frecuencia: 'Bajo',
      assetId: idBodega,
    });

    // After the root view's reload, the list is loaded again asset by asset.
    await esperar(async () => (await filasTabla(page)).length === 2);
    assert.deepEqual(await filasTabla(page), [
      ['Phishing', 'Humana', 'Servidor web', 'Crítico', 'Alto', 'Ver Detalle'],
      ['Inundación del sótano', 'Natural', 'Bodega', 'Alto', 'Bajo', 'Ver Detalle'],
    ]);
    assert.deepEqual(await contadores(page), {
      'Total Amenazas': '2',
      Críticas: '1',
      Emergentes: '1',
      Mitigadas: '2',
    });

    // The catalogue name brought the catalogue threat's control links; the custom name none.
    const [phishing] = await invoke(page, 'obtener_amenazas_por_activo', { assetId: idServidor });
    const [custom] = await invoke(page, 'obtener_amenazas_por_activo', { assetId: idBodega });
    assert.ok((await invoke(page, 'obtener_controles_por_amenaza', { threatId: phishing.id })).length > 0);
    assert.deepEqual(await invoke(page, 'obtener_controles_por_amenaza', { threatId: custom.id }), []);
    assert.deepEqual(custom.description, null);
  });

  it('searches and exports the shown rows to amenazas.xlsx', async () => {
    const { page } = s;
    await page.getByPlaceholder('Buscar amenazas...').fill('PHISH');
    assert.deepEqual(
      (await filasTabla(page)).map((r) => r[0]),
      ['Phishing'],
    );
    assert.equal((await contadores(page))['Total Amenazas'], '2');
    await page.getByPlaceholder('Buscar amenazas...').fill('');

    const { nombre, libro } = await descargarLibro(page, page.getByRole('button', { name: 'Exportar' }));
    assert.equal(nombre, 'amenazas.xlsx');
    assert.deepEqual(libro.SheetNames, ['Amenazas']);
    const { filas: hoja, soloTexto } = filasHoja(libro.Sheets.Amenazas);
    assert.deepEqual(hoja, [
      ['Nombre', 'Descripción', 'Tipo', 'Severidad', 'frecuencia', 'Activo Asociado'],
      ['Phishing', 'Correos falsos', 'Humana', 'Crítico', 'Alto', 'Servidor web'],
      ['Inundación del sótano', 'No especificada', 'Natural', 'Alto', 'Bajo', 'Bodega'],
    ]);
    assert.ok(soloTexto);
  });

  it('edits a threat through the detail modal', async () => {
    const { page, comandos } = s;
    await verDetalle(page, 'Inundación del sótano');
    await page.getByRole('heading', { name: 'Detalle de Amenaza' }).waitFor();
    assert.deepEqual(await lineasDetalle(page), [
      'Activo: Bodega',
      'Amenaza: Inundación del sótano',
      'Descripción: Sin descripción',
      'Tipo: Natural',
      'Severidad: Alto',
      'frecuencia: Bajo',
    ]);
    await page.getByRole('button', { name: 'Editar' }).click();
    assert.ok(await page.getByText('Activo: Bodega', { exact: true }).isVisible());
    assert.ok(await page.getByText('Amenaza: Inundación del sótano', { exact: true }).isVisible());
    await page.getByPlaceholder('Descripción (opcional)').fill('Agua en planta baja');
    await page.locator('form select').nth(1).selectOption('Medio');
    const antes = (await comandos()).length;
    await page.getByRole('button', { name: 'Guardar Cambios' }).click();
    await page.getByRole('heading', { name: 'Detalle de Amenaza' }).waitFor({ state: 'detached' });
    const [guardada] = await invoke(page, 'obtener_amenazas_por_activo', { assetId: idBodega });
    const editar = (await comandos()).slice(antes).find((x) => x.command === 'editar_amenaza');
    assert.deepEqual(editar.args, {
      id: guardada.id,
      name: 'Inundación del sótano',
      description: 'Agua en planta baja',
      type: 'Natural',
      severity: 'Medio',
      frecuencia: 'Bajo',
      assetId: idBodega,
    });
    assert.deepEqual([guardada.description, guardada.severity], ['Agua en planta baja', 'Medio']);
    assert.deepEqual((await filasTabla(page))[1], [
      'Inundación del sótano',
      'Natural',
      'Bodega',
      'Medio',
      'Bajo',
      'Ver Detalle',
    ]);
    assert.equal((await contadores(page)).Emergentes, '0');
  });

  it('a linked catalogue-named threat cannot be deleted; a custom one can', async () => {
    const { page, consola, dialogos, responderDialogos } = s;
    responderDialogos((d) => d.accept());
    try {
      await verDetalle(page, 'Phishing');
      const n = dialogos.length;
      await page.getByRole('button', { name: 'Eliminar' }).click();
      await esperar(() => dialogos.length === n + 2);
      assert.deepEqual(dialogos.slice(n), [
        { type: 'confirm', message: '¿Seguro que deseas eliminar esta amenaza?' },
        { type: 'alert', message: 'Error al eliminar la amenaza' },
      ]);
      assert.ok(
        consola.some((l) => l.startsWith('Error al eliminar amenaza:') && l.includes('FOREIGN KEY constraint failed')),
      );
      assert.ok(await page.getByRole('heading', { name: 'Detalle de Amenaza' }).isVisible());
      await page.getByRole('button', { name: '×' }).click();
      assert.equal((await filasTabla(page)).length, 2);

      await verDetalle(page, 'Inundación del sótano');
      const m = dialogos.length;
      await page.getByRole('button', { name: 'Eliminar' }).click();
      await page.getByRole('heading', { name: 'Detalle de Amenaza' }).waitFor({ state: 'detached' });
      // No success message after the confirmation.
      assert.deepEqual(
        dialogos.slice(m).map((d) => d.type),
        ['confirm'],
      );
    } finally {
      responderDialogos((d) => d.dismiss());
    }
    assert.deepEqual(
      (await filasTabla(page)).map((r) => r[0]),
      ['Phishing'],
    );
    assert.deepEqual(await invoke(page, 'obtener_amenazas_por_activo', { assetId: idBodega }), []);
    assert.equal((await invoke(page, 'obtener_amenazas_por_activo', { assetId: idServidor })).length, 1);
  });
});
