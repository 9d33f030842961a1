import { describe, it } from 'node:test';
import assert from 'node:assert/strict';
import {
  abrirLogin,
  cuentaRegistrada,
  enviarLogin,
  guardarActivo,
  guardarAmenaza,
  invoke,
  salir,
  sesionDeArchivo,
} from './harness.mjs';

const s = sesionDeArchivo();

// The card whose title is `titulo`: [value, change line].
async function tarjeta(page, titulo) {
  const card = page.locator('div.rounded-xl', { has: page.getByText(titulo, { exact: true }) }).last();
  const [, valor, cambio] = await card.locator('p').allInnerTexts();
  return [valor.trim(), cambio.trim()];
}

async function fila(page, nombre) {
  const row = page.locator('div.justify-between', { has: page.getByText(nombre, { exact: true }) }).last();
  const [valor, porcentaje] = (await row.locator('div.text-right > div').allInnerTexts()).map((t) => t.trim());
  return [valor, porcentaje];
}

async function pendiente(page, texto) {
  const row = page.locator('div.cursor-pointer', { has: page.getByText(texto, { exact: true }) });
  return (await row.locator('span.text-lg').innerText()).trim();
}

describe('Home dashboard', () => {
  it('logged out: zeros, no command', async () => {
    const { page, comandos } = s;
    assert.ok(await page.getByText('Inicia sesión para ver el resumen.').isVisible());
    assert.ok(await page.getByText('Cargando datos...').isVisible());
    for (const n of ['Crítico', 'Alto', 'Medio', 'Bajo']) {
      assert.deepEqual(await fila(page, n), ['0', '0%']);
    }
    assert.deepEqual(await comandos(), []);
  });

  it("shows the account's figures after login", async () => {
    const { page, consola, comandos } = s;
    const { c, u } = await cuentaRegistrada(page, 'home');
    const activo = (name) => guardarActivo(page, u.id, { name });
    const a1 = await activo('Servidor A');
    const a2 = await activo('Servidor B');
    await activo('Portátil C');
    const amenaza = (name, severity, assetId) => guardarAmenaza(page, assetId, { name, severity });
    const t1 = await amenaza('Fuga 1', 'Crítico', a1);
    await amenaza('Fuga 2', 'Alto', a1);
    await amenaza('Fuga 3', 'Alto', a2);
    await amenaza('Fuga 4', 'Alto', a2);
    await amenaza('Fuga 5', 'Alto', a2);
    await amenaza('Fuga 6', 'Alto', a2);
    await amenaza('Fuga 7', 'Alto', a2);
    await amenaza('Fuga 8', 'Alto', a2);
    // Not one of the level words as stored: counted among threats only.
    await amenaza('Fuga 9', 'alto', a2);
    await invoke(page, 'aplicar_control', { controlId: 1, threatId: t1.id, assetId: a1 });

    // Another account's data stays out of this one's figures.
    const { c: otra, u: o } = await cuentaRegistrada(page, 'otra');
    await guardarActivo(page, o.id, { name: 'Ajeno' });

    const antes = (await comandos()).length;
    await abrirLogin(page);
    await enviarLogin(page, c.email, c.password);
    await page.getByText('Tareas pendientes y alertas importantes').waitFor();
    await page.getByText('Total Activos', { exact: true }).waitFor();

    // The summary has no change figures, so every change line reads 0.
    assert.deepEqual(await tarjeta(page, 'Total Activos'), ['3', '0']);
    assert.deepEqual(await tarjeta(page, 'Amenazas Activas'), ['9', '0']);
    assert.deepEqual(await tarjeta(page, 'Riesgos Críticos'), ['1', '0']);
    assert.deepEqual(await tarjeta(page, 'Controles Activos'), ['1', '0']);

    // 1 and 7 of 8: 12.5 and 87.5 both go up.
    assert.deepEqual(await fila(page, 'Crítico'), ['1', '13%']);
    assert.deepEqual(await fila(page, 'Alto'), ['7', '88%']);
    assert.deepEqual(await fila(page, 'Medio'), ['0', '0%']);
    assert.deepEqual(await fila(page, 'Bajo'), ['0', '0%']);
    assert.equal((await page.getByText('Total', { exact: true }).locator('..').innerText()).split('\n')[0], '8');

    assert.equal(await pendiente(page, 'riesgos críticos'), '1');
    assert.equal(await pendiente(page, 'controles Pendientes'), '1');
    assert.equal(await pendiente(page, 'activos sin controles'), '2');

    const resumen = (await comandos()).slice(antes).filter((x) => x.command === 'obtener_resumen_dashboard');
    assert.equal(resumen.length, 2, 'HomeDashboard and DashboardStats each ask once');
    for (const r of resumen) assert.deepEqual(r.args, { userId: u.id });
    assert.ok(consola.some((l) => l.startsWith('✅ Resumen recibido:')));
    assert.ok(consola.some((l) => l.startsWith('Resumen recibido:')));
    for (const clave of [c.password, otra.password]) {
      assert.deepEqual(
        consola.filter((l) => l.includes(clave)),
        [],
      );
    }

    // Logging out on Home brings the logged-out view back.
    await salir(page);
    await page.getByText('Inicia sesión para ver el resumen.').waitFor();
    assert.ok(await page.getByText('Cargando datos...').isVisible());
    assert.deepEqual(await fila(page, 'Crítico'), ['0', '0%']);
  });
  it('refused calls: the cards fall to 0 while the spread keeps its own reply', async () => {
    const { page, consola } = s;
    const { c, u } = await cuentaRegistrada(page, 'rechazo');
    const a = await guardarActivo(page, u.id, { name: 'Servidor R' });
    await guardarAmenaza(page, a, { name: 'Fuga R', severity: 'Crítico' });

    // The first summary call and every asset load are refused.
    let resumenes = 0;
    await page.route('**/invoke', async (route) => {
      const { cmd } = JSON.parse(route.request().postData() ?? '{}');
      const negar = cmd === 'get_activos_by_user' || (cmd === 'obtener_resumen_dashboard' && ++resumenes === 1);
      if (!negar) return route.continue();
      return route.fulfill({ contentType: 'application/json', body: JSON.stringify({ err: 'Acceso denegado' }) });
    });
    const desde = consola.length;
    await abrirLogin(page);
    await enviarLogin(page, c.email, c.password);
    await page.getByText('Total Activos', { exact: true }).waitFor();
    await page.getByText('Tareas pendientes y alertas importantes').waitFor();
    const lineas = consola.slice(desde);
    assert.ok(lineas.includes('Error al cargar activos: Acceso denegado'));
    // The cards' own call goes first, so it is the refused one.
    assert.ok(lineas.includes('Error cargando resumen: Acceso denegado'));
    assert.ok(!lineas.some((l) => l.startsWith('Error al obtener resumen:')));
    assert.deepEqual(await tarjeta(page, 'Total Activos'), ['0', '0']);
    assert.deepEqual(await tarjeta(page, 'Riesgos Críticos'), ['0', '0']);
    assert.deepEqual(await fila(page, 'Crítico'), ['1', '100%']);
    assert.equal(await pendiente(page, 'riesgos críticos'), '1');

    // A refused login stays in the modal with the fixed text.
    await salir(page);
    await page.unroute('**/invoke');
    await page.route('**/invoke', (route) =>
      route.fulfill({ contentType: 'application/json', body: JSON.stringify({ err: 'roto' }) }),
    );
    await abrirLogin(page);
    await enviarLogin(page, c.email, c.password);
    await page.getByText('Error al iniciar sesión', { exact: true }).waitFor();
    assert.ok(consola.includes('Error al iniciar sesión: roto'));
    assert.equal(await page.getByPlaceholder('Ingresa tu email').inputValue(), c.email);
    await page.getByRole('button', { name: '×', exact: true }).click();
    await page.unroute('**/invoke');
  });
});
