import { describe, it } from 'node:test';
import assert from 'node:assert/strict';
import {
  cuentaRegistrada,
  entrar,
  esperar,
  guardarActivo,
  guardarAmenaza,
  irA,
  salir,
  sesionDeArchivo,
} from './harness.mjs';

const s = sesionDeArchivo();

const tarjetas = (page) => page.locator('button.border-2');

async function nombresTarjetas(page) {
  return (await tarjetas(page).locator('span.font-semibold:not(.rounded-full)').allInnerTexts()).map((t) => t.trim());
}

async function seleccionada(page) {
  return (
    await page.locator('button.border-2.border-blue-500 span.font-semibold:not(.rounded-full)').innerText()
  ).trim();
}

async function campo(page, etiqueta) {
  const c = page.locator('div', { has: page.getByText(etiqueta, { exact: true }) }).last();
  return (await c.locator('div').last().innerText()).trim();
}

// Each threat card of the list: [name, level].
async function amenazas(page) {
  const cards = page.locator('div.cursor-pointer.rounded-lg');
  const out = [];
  for (let i = 0; i < (await cards.count()); i += 1) {
    const card = cards.nth(i);
    out.push([
      (await card.locator('p.font-semibold').innerText()).trim(),
      (await card.locator('span.rounded-full').innerText()).trim(),
    ]);
  }
  return out;
}

// The ringed matrix cell's tooltip, the product line and its badge.
async function matriz(page) {
  const celdas = page.locator('div.ring-4');
  assert.equal(await celdas.count(), 1);
  const caja = page.locator('p', { hasText: /^Frecuencia \d × Severidad \d = \d+$/ });
  return {
    celda: await celdas.getAttribute('title'),
    linea: (await caja.innerText()).trim(),
    nivel: (await caja.locator('xpath=following-sibling::span').innerText()).trim(),
  };
}

describe('Analisis Riesgo screen', () => {
  it('picks an asset, reads its estimated risk, threat levels and the matrix', async () => {
    const { page, comandos } = s;
    const { c, u } = await cuentaRegistrada(page, 'analisis');
    const activo = (name, type, criticality) =>
      guardarActivo(page, u.id, { name, type, category: 'SW-(Software)', owner: 'DBA', criticality });
    const idBase = await activo('Base de datos', 'Digital', 'Alto');
    const idBodega = await activo('Bodega', 'Físico', 'Bajo');
    const idRouter = await activo('Router', 'Físico', 'Medio');
    for (const n of ['Cámara', 'Oficina central']) await activo(n, 'Físico', 'Medio');
    const amenaza = (name, severity, frecuencia) =>
      guardarAmenaza(page, idBase, { name, description: 'd-' + name, severity, frecuencia });
    await amenaza('Inyección SQL', 'Crítico', 'Medio');
    await amenaza('Fallo de disco', 'Medio', 'Bajo');
    // Stored in lower case: the list normalises it, the percentage weighs it like "Bajo".
    await guardarAmenaza(page, idRouter, { name: 'Escaneo', type: 'Humana', severity: 'alto' });

    await entrar(page, c);
    // The root view's own load after the login, before this screen's.
    await esperar(async () => (await comandos()).some((x) => x.command === 'get_activos_by_user'));
    const antes = (await comandos()).length;
    await irA(page, 'Analisis Riesgo');
    await page.getByText('Seleccionar Activo para Análisis').waitFor();
    await page.getByText('🚨 Amenazas Identificadas (2)').waitFor();

    // The first asset is chosen on its own; four cards a page, two pages.
    assert.deepEqual(await nombresTarjetas(page), ['Base de datos', 'Bodega', 'Router', 'Cámara']);
    assert.equal(await seleccionada(page), 'Base de datos');
    assert.equal(await page.locator('button.h-3.w-3').count(), 2);
    const primera = tarjetas(page).first();
    assert.deepEqual(
      (await primera.innerText())
        .split('\n')
        .map((t) => t.trim())
        .filter(Boolean),
      ['Base de datos', 'Alto', 'Digital'],
    );
    assert.match(await primera.locator('span.rounded-full').getAttribute('class'), /bg-orange-500 text-white/);

    assert.equal(await campo(page, 'Nombre'), 'Base de datos');
    assert.equal(await campo(page, 'Categoría'), 'SW-(Software)');
    assert.equal(await campo(page, 'Criticidad'), 'Alto');
    assert.equal(await campo(page, 'Propietario'), 'DBA');
    // Levels Alto (8) and Bajo (2): (0.75 + 0.25) / 2 = 50 %.
    assert.ok(await page.getByText('50%', { exact: true }).isVisible());
    assert.equal(await page.locator('div.h-4.bg-red-500').getAttribute('style'), 'width: 50%;');
    assert.deepEqual(await amenazas(page), [
      ['Inyección SQL', 'Alto'],
      ['Fallo de disco', 'Bajo'],
    ]);

    // No threat chosen: the matrix rings (1, 1).
    assert.deepEqual(await matriz(page), {
      celda: 'Impacto: 1, Probabilidad: 1, Riesgo: 1 (Bajo)',
      linea: 'Frecuencia 1 × Severidad 1 = 1',
      nivel: 'Bajo',
    });

    await page.getByText('Inyección SQL', { exact: true }).click();
    assert.match(
      await page.locator('div.cursor-pointer', { hasText: 'Inyección SQL' }).getAttribute('class'),
      /ring-2 ring-blue-500/,
    );
    assert.deepEqual(await matriz(page), {
      celda: 'Impacto: 4, Probabilidad: 2, Riesgo: 8 (Alto)',
      linea: 'Frecuencia 2 × Severidad 4 = 8',
      nivel: 'Alto',
    });

    // Another asset: its (empty) threat list, 0 %, and the matrix back at (1, 1).
    await tarjetas(page).filter({ hasText: 'Bodega' }).click();
    await page.getByText('🚨 Amenazas Identificadas (0)').waitFor();
    assert.equal(await seleccionada(page), 'Bodega');
    assert.ok(await page.getByText('0%', { exact: true }).isVisible());
    assert.equal((await matriz(page)).linea, 'Frecuencia 1 × Severidad 1 = 1');

    await tarjetas(page).filter({ hasText: 'Router' }).click();
    await page.getByText('🚨 Amenazas Identificadas (1)').waitFor();
    assert.deepEqual(await amenazas(page), [['Escaneo', 'Alto']]);
    assert.ok(await page.getByText('25%', { exact: true }).isVisible());

    // Paging wraps around.
    const [izq, der] = [
      page.locator('div.relative.px-12 > button').first(),
      page.locator('div.relative.px-12 > button').last(),
    ];
    await der.click();
    assert.deepEqual(await nombresTarjetas(page), ['Oficina central']);
    await der.click();
    assert.deepEqual(await nombresTarjetas(page), ['Base de datos', 'Bodega', 'Router', 'Cámara']);
    await izq.click();
    assert.deepEqual(await nombresTarjetas(page), ['Oficina central']);

    // The screen only reads: its own asset list, then the chosen assets' threats.
    await esperar(async () => (await comandos()).slice(antes).length >= 4);
    assert.deepEqual((await comandos()).slice(antes), [
      { command: 'get_activos_by_user', args: { userId: u.id } },
      { command: 'obtener_amenazas_por_activo', args: { assetId: idBase } },
      { command: 'obtener_amenazas_por_activo', args: { assetId: idBodega } },
      { command: 'obtener_amenazas_por_activo', args: { assetId: idRouter } },
    ]);

    await salir(page);
    await page.getByText('No se encontraron activos').waitFor();
    assert.equal(await page.getByText('🖥️ Información del Activo').count(), 0);
    assert.equal(await page.getByText('🎯 Matriz de valoracion de Riesgo (4x4)').count(), 0);
  });
});
