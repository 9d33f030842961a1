import { describe, it } from 'node:test';
import assert from 'node:assert/strict';
import {
  cuentaRegistrada,
  entrar,
  guardarActivo,
  guardarAmenaza,
  invoke,
  irA,
  salir,
  sesionDeArchivo,
} from './harness.mjs';

const s = sesionDeArchivo();

const lineaResidual = (page) => page.locator('p', { hasText: / controles aplicados, nivel \d+%\)$/ });

async function residual(page, esperada) {
  await lineaResidual(page).getByText(esperada, { exact: true }).waitFor();
  const rojo = await page.locator('div.h-4.bg-red-500').getAttribute('style');
  const azul = await page.locator('div.h-4.bg-blue-500').getAttribute('style');
  return [rojo, azul];
}

const disponibles = (page) => page.locator('li', { has: page.getByRole('button', { name: 'Aplicar' }) });
const aplicados = (page) => page.locator('li', { has: page.getByTitle('Eliminar control') });
const nombres = async (items) => (await items.locator('p.font-medium').allInnerTexts()).map((t) => t.trim());

async function elegirAmenaza(page, nombre) {
  await page.locator('div.cursor-pointer', { hasText: nombre }).click();
  await page.getByText('Controles para la amenaza: ' + nombre).waitFor();
  await page.getByText('Cargando controles...').waitFor({ state: 'detached' });
}

function desde(lista, n, comando) {
  return lista.slice(n).filter((x) => x.command === comando);
}

describe('Controles screen', () => {
  it('applies controls, follows their status, keeps the level and adds a custom control', async () => {
    const { page, comandos } = s;
    const { c, u } = await cuentaRegistrada(page, 'controles');
    const idActivo = await guardarActivo(page, u.id, {
      name: 'Servidor web',
      type: 'Digital',
      category: 'SW-(Software)',
      criticality: 'Crítico',
    });
    const amenaza = (name, severity, frecuencia) => guardarAmenaza(page, idActivo, { name, severity, frecuencia });
    const phishing = await amenaza('Phishing', 'Alto', 'Alto');
    const fuga = await amenaza('Fuga de datos', 'Medio', 'Medio');
    await amenaza('Corte de luz', 'Bajo', 'Bajo');
    const sugeridos = await invoke(page, 'obtener_controles_por_amenaza', { threatId: phishing.id });
    assert.ok(sugeridos.length > 1, 'the catalogue name brings suggested controls');

    await entrar(page, c);
    await irA(page, 'Controles');
    await page.getByText('Control de Riesgos').waitFor();
    // Levels Alto, Medio, Bajo: (0.75 + 0.5 + 0.25) / 3 = 50 %; no control yet, level 5.
    assert.deepEqual(await residual(page, '50% (Base: 50% – 0 controles aplicados, nivel 5%)'), [
      'width: 50%;',
      'width: 0%;',
    ]);
    assert.equal(await page.getByText('Controles para la amenaza:').count(), 0);

    await elegirAmenaza(page, 'Phishing');
    assert.deepEqual(
      await nombres(disponibles(page)),
      sugeridos.map((x) => x.name),
    );
    assert.ok(await page.getByText('No se han aplicado controles').isVisible());

    let n = (await comandos()).length;
    await disponibles(page).first().getByRole('button', { name: 'Aplicar' }).click();
    await aplicados(page).first().waitFor();
    assert.deepEqual(desde(await comandos(), n, 'aplicar_control')[0].args, {
      controlId: sugeridos[0].id,
      threatId: phishing.id,
      assetId: idActivo,
    });
    assert.deepEqual(await nombres(aplicados(page)), [sugeridos[0].name]);
    assert.ok(await aplicados(page).getByText('Estado: Pendiente', { exact: true }).isVisible());
    assert.deepEqual(
      await nombres(disponibles(page)),
      sugeridos.slice(1).map((x) => x.name),
    );
    assert.deepEqual(await residual(page, '45% (Base: 50% – 1 controles aplicados, nivel 5%)'), [
      'width: 45%;',
      'width: 5%;',
    ]);

    n = (await comandos()).length;
    await aplicados(page).first().locator('select').selectOption('Implementado');
    await aplicados(page).getByText('Estado: Implementado', { exact: true }).waitFor();
    const [aplicado] = await invoke(page, 'obtener_controles_aplicados', { threatId: phishing.id });
    assert.deepEqual(desde(await comandos(), n, 'actualizar_estado_control')[0].args, {
      id: aplicado.id,
      status: 'Implementado',
    });
    assert.equal(aplicado.status, 'Implementado');
    // Whatever its status, an applied control takes the same off the risk.
    assert.ok(await lineaResidual(page).getByText('45% (Base: 50% – 1 controles aplicados, nivel 5%)').isVisible());

    // The level is stored and outlives a reload.
    await page.getByLabel('Nivel de control%').selectOption('20');
    assert.deepEqual(await residual(page, '30% (Base: 50% – 1 controles aplicados, nivel 20%)'), [
      'width: 30%;',
      'width: 20%;',
    ]);
    assert.equal(await page.evaluate(() => localStorage.getItem('nivelReduccion')), '20');
    await page.reload();
    await page.getByText('Dashboard de Riesgos').waitFor();
    await entrar(page, c);
    await irA(page, 'Controles');
    await residual(page, '30% (Base: 50% – 1 controles aplicados, nivel 20%)');

    // A custom control joins the threat's suggestions; it needs "Aplicar" like any other.
    await elegirAmenaza(page, 'Fuga de datos');
    assert.equal(await page.getByLabel('Nivel de control%').inputValue(), '20');
    assert.ok(await page.getByText('No hay controles disponibles').isVisible());
    assert.ok(await page.getByText('No se han aplicado controles').isVisible());
    await page.getByRole('button', { name: 'Agregar control personalizado' }).click();
    assert.equal(await page.getByPlaceholder('Tipo de amenaza').inputValue(), 'Técnica');
    await page.getByPlaceholder('Nombre').fill('Cifrado de respaldos');
    await page.getByPlaceholder('Descripción').fill('Cifrar las copias');
    await page.getByPlaceholder('Tipo', { exact: true }).fill('Preventivo');
    n = (await comandos()).length;
    await page.getByRole('button', { name: 'Guardar', exact: true }).click();
    await disponibles(page).first().waitFor();
    assert.deepEqual(desde(await comandos(), n, 'agregar_control_personalizado')[0].args, {
      threatId: fuga.id,
      name: 'Cifrado de respaldos',
      description: 'Cifrar las copias',
      type: 'Preventivo',
      threatType: 'Técnica',
    });
    assert.equal(await page.getByPlaceholder('Tipo de amenaza').count(), 0, 'the form closes');
    assert.deepEqual(await nombres(disponibles(page)), ['Cifrado de respaldos']);
    assert.ok(await disponibles(page).getByText('Cifrar las copias').isVisible());

    await disponibles(page).first().getByRole('button', { name: 'Aplicar' }).click();
    await aplicados(page).first().waitFor();
    assert.ok(await page.getByText('No hay controles disponibles').isVisible());
    assert.deepEqual(await residual(page, '10% (Base: 50% – 2 controles aplicados, nivel 20%)'), [
      'width: 10%;',
      'width: 40%;',
    ]);

    // Removing the applied control offers it again.
    await aplicados(page).first().getByTitle('Eliminar control').click();
    await page.getByText('No se han aplicado controles').waitFor();
    assert.deepEqual(await nombres(disponibles(page)), ['Cifrado de respaldos']);
    await residual(page, '30% (Base: 50% – 1 controles aplicados, nivel 20%)');
    assert.deepEqual(await invoke(page, 'obtener_controles_aplicados', { threatId: fuga.id }), []);

    // Logging out clears the picker and everything under it.
    const n2 = (await comandos()).length;
    await salir(page);
    await page.getByText('No se encontraron activos').waitFor();
    assert.equal(await lineaResidual(page).count(), 0);
    assert.equal(await page.getByText('Controles para la amenaza:').count(), 0);
    assert.equal(await page.locator('div.cursor-pointer.rounded-lg').count(), 0);
    // The screen sends nothing; the only command is the frame's end of the back-end session.
    assert.deepEqual((await comandos()).slice(n2), [{ command: 'plugin:session|end', args: {} }]);
  });

  // A threat stored without severity, of frequency "Alto": this screen reads it as "Medio"
  // (Medio × Alto = 6, "Medio", 50 %), the risk-analysis screen weighs the empty text 1 (3, "Bajo", 25 %).
  const sinSeveridad = [
    { area: 'Controles', nivel: 'Medio', figura: /^50% \(Base: 50% – 0 controles aplicados, nivel \d+%\)$/ },
    { area: 'Analisis Riesgo', nivel: 'Bajo', figura: /^25%$/ },
  ];

  it('a threat without severity: "Medio" here, weighed like "Bajo" on the risk-analysis screen', async () => {
    const { page } = s;
    const { c, u } = await cuentaRegistrada(page, 'sinsev');
    const id = await guardarActivo(page, u.id, { name: 'Archivo sin nivel', type: 'Físico' });
    await guardarAmenaza(page, id, { name: 'Humedad', severity: '', frecuencia: 'Alto' });
    await entrar(page, c);
    for (const caso of sinSeveridad) {
      await irA(page, 'Home');
      await irA(page, caso.area);
      const tarjeta = page.locator('div.cursor-pointer', { hasText: 'Humedad' });
      await tarjeta.waitFor();
      const lineas = (await tarjeta.innerText())
        .split('\n')
        .map((t) => t.trim())
        .filter(Boolean);
      assert.equal(lineas.at(-1), caso.nivel, `${caso.area}: level badge of the threat`);
      await page
        .getByText(caso.figura)
        .waitFor()
        .catch(() => {
          throw new Error(`${caso.area}: the estimated risk of the asset reads ${caso.figura}`);
        });
    }
    await salir(page);
  });
});
