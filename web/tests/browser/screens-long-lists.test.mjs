// Long registers: the asset and threat tables draw only the rows near view, yet every row is
// reached by scrolling, found by the search, counted and exported, in list order.
import { describe, it } from 'node:test';
import assert from 'node:assert/strict';
import {
  cuentaRegistrada,
  descargarLibro,
  entornoDeArchivo,
  entrar,
  esperar,
  filasHoja,
  guardarActivo,
  guardarAmenaza,
  invoke,
  irA,
  leerContadores,
  verDetalle,
} from './harness.mjs';

const s = {};
const CUANTOS = 260; // past the length that is drawn whole
const nombre = (i) => `Activo ${String(i).padStart(3, '0')}`;

// Scrolls every scrolling box of the page to its end, as a user dragging to the bottom would.
function alFinal(page) {
  return page.evaluate(() => {
    for (const e of [document.scrollingElement, ...document.querySelectorAll('*')]) {
      const estilo = e === document.scrollingElement ? 'auto' : getComputedStyle(e).overflowY;
      if ((estilo === 'auto' || estilo === 'scroll') && e.scrollHeight > e.clientHeight + 1) {
        e.scrollTop = e.scrollHeight;
      }
    }
  });
}

const filasDibujadas = (page) => page.locator('tbody tr:not([data-relleno])').count();

// One page for the file, on a register of CUANTOS assets with one threat each.
entornoDeArchivo(async (e) => {
  Object.assign(s, await e.sesion());
  const { c, u } = await cuentaRegistrada(s.page, 'largo');
  s.cuenta = c;
  s.amenazas = [];
  for (let i = 1; i <= CUANTOS; i += 1) {
    const id = await guardarActivo(s.page, u.id, { name: nombre(i) });
    s.amenazas.push(await guardarAmenaza(s.page, id, { name: `Amenaza de ${nombre(i)}`, severity: 'Medio' }));
  }
  await invoke(s.page, 'login_usuario', { email: c.email, password: c.password });
  await entrar(s.page, c);
});

describe('long asset table', () => {
  it('counts, scrolls to, finds and exports every asset while drawing only some', async () => {
    const { page } = s;
    await irA(page, 'Activos');
    await page
      .locator('tbody tr', { hasText: nombre(1) })
      .first()
      .waitFor();
    assert.equal((await leerContadores(page, ['Total Activos']))['Total Activos'], String(CUANTOS));
    assert.ok((await filasDibujadas(page)) < CUANTOS);

    await alFinal(page);
    await page.locator('tbody tr', { hasText: nombre(CUANTOS) }).waitFor();
    await verDetalle(page, nombre(CUANTOS));
    await page.getByRole('heading', { name: 'Detalle del Activo' }).waitFor();
    await page.getByText('×').last().click();

    await page.getByPlaceholder('Buscar activos...').fill(nombre(CUANTOS - 1));
    await esperar(async () => (await filasDibujadas(page)) === 1);
    await page.getByPlaceholder('Buscar activos...').fill('');

    const { libro } = await descargarLibro(page, page.getByRole('button', { name: 'Exportar' }));
    const { filas } = filasHoja(libro.Sheets.Activos);
    assert.equal(filas.length, CUANTOS + 1);
    assert.deepEqual(
      filas.slice(1).map((f) => f[0]),
      Array.from({ length: CUANTOS }, (_, i) => nombre(i + 1)),
    );
  });
});

describe('long asset table, a click while a scroll is still being measured', () => {
  it('opens the detail and the table keeps working', async () => {
    const { page } = s;
    const errores = [];
    const anotar = (error) => errores.push(error.message);
    page.on('pageerror', anotar);
    // The table measures a scroll in the next animation frame and hands React the new place; a
    // click in that same frame renders first, with that place still waiting.
    await page.evaluate(
      () =>
        new Promise((listo) => {
          const caja = document.querySelector('main');
          document.addEventListener(
            'scroll',
            () =>
              requestAnimationFrame(() => {
                const fila = [...document.querySelectorAll('tbody tr:not([data-relleno])')].at(-45);
                [...fila.querySelectorAll('button')].find((b) => b.textContent === 'Ver Detalle').click();
                listo();
              }),
            { capture: true, once: true },
          );
          caja.scrollTop = caja.scrollHeight / 2;
        }),
    );
    await page.getByRole('heading', { name: 'Detalle del Activo' }).waitFor();
    await page.getByText('×').last().click();
    page.off('pageerror', anotar);
    assert.deepEqual(errores, []);
    await alFinal(page);
    await page.locator('tbody tr', { hasText: nombre(CUANTOS) }).waitFor();
  });
});

describe('long threat table', () => {
  it('gathers every threat in asset order and names each asset', async () => {
    const { page } = s;
    await irA(page, 'Amenazas');
    await esperar(
      async () => (await leerContadores(page, ['Total Amenazas']))['Total Amenazas'] === String(CUANTOS),
      20000,
    );
    assert.ok((await filasDibujadas(page)) < CUANTOS);
    await alFinal(page);
    const ultima = page.locator('tbody tr', { hasText: `Amenaza de ${nombre(CUANTOS)}` });
    await ultima.waitFor();
    assert.deepEqual(
      (await ultima.locator('td').allInnerTexts()).slice(0, 3).map((t) => t.trim()),
      [`Amenaza de ${nombre(CUANTOS)}`, 'Técnica', nombre(CUANTOS)],
    );

    const { libro } = await descargarLibro(page, page.getByRole('button', { name: 'Exportar' }));
    const { filas } = filasHoja(libro.Sheets.Amenazas);
    assert.equal(filas.length, CUANTOS + 1);
    assert.deepEqual(
      filas.slice(1).map((f) => [f[0], f[5]]),
      Array.from({ length: CUANTOS }, (_, i) => [`Amenaza de ${nombre(i + 1)}`, nombre(i + 1)]),
    );
  });
});

// Where the list scrolls, sampled after each step once the drawn rows are in place: the scroll
// height, and whether anything in the table still changes over `cuadros` frames after that.
function muestra(page, y, cuadros = 0) {
  return page.evaluate(
    ([y, cuadros]) =>
      new Promise((listo) => {
        const main = document.querySelector('main');
        main.scrollTop = y;
        const cuerpo = document.querySelector('main tbody');
        let cambios = 0;
        const obs = new MutationObserver((m) => {
          cambios += m.length;
        });
        let quietos = 0;
        let antes = '';
        let contar = -1;
        const paso = () => {
          const ahora = `${main.scrollTop} ${main.scrollHeight} ${cuerpo.children.length} ${cuerpo.firstElementChild?.style.height}`;
          quietos = ahora === antes ? quietos + 1 : 0;
          antes = ahora;
          if (contar < 0 && quietos >= 3) {
            contar = 0;
            obs.observe(cuerpo, { childList: true, subtree: true, attributes: true, characterData: true });
          }
          if (contar >= 0 && contar++ >= cuadros) {
            obs.disconnect();
            listo({ alto: main.scrollHeight, arriba: main.scrollTop, cambios });
            return;
          }
          requestAnimationFrame(paso);
        };
        requestAnimationFrame(paso);
      }),
    [y, cuadros],
  );
}

describe('long threat table with rows of different heights', () => {
  it('keeps its scroll height while scrolling and redraws nothing while idle', async () => {
    const { page } = s;
    // The first half of the threats get names that wrap onto several lines.
    for (const [i, t] of s.amenazas.entries()) {
      if (i >= s.amenazas.length / 2) continue;
      await invoke(page, 'editar_amenaza', {
        id: t.id,
        name: `${t.name}: suplantación de identidad en el portal de proveedores, pagos electrónicos, facturación y nómina de la sede principal y de las sucursales regionales`,
        description: null,
        type: t.type_,
        severity: t.severity,
        frecuencia: t.frecuencia,
        assetId: t.asset_id,
      });
    }
    await irA(page, 'Home');
    await irA(page, 'Amenazas');
    await page.locator('tbody tr', { hasText: 'sucursales regionales' }).first().waitFor();
    assert.equal(await page.evaluate(() => getComputedStyle(document.querySelector('main')).overflowAnchor), 'none');
    // Rows drawn once keep their height: after one pass over the whole list, scrolling anywhere
    // leaves the scroll height as it is.
    let alto = (await muestra(page, 0)).alto;
    for (let y = 0; y <= alto; y += 1500) alto = (await muestra(page, y)).alto;
    alto = (await muestra(page, alto)).alto;
    const altos = [];
    for (let y = alto; y >= 0; y -= 1100) altos.push((await muestra(page, y)).alto);
    for (let y = 0; y <= alto; y += 1300) altos.push((await muestra(page, y)).alto);
    const [min, max] = [Math.min(...altos), Math.max(...altos)];
    assert.ok(max - min <= 1, `scroll height moved between ${min} and ${max} px while scrolling: ${altos}`);
    for (const y of [0, Math.round(max / 2), max]) {
      const idle = await muestra(page, y, 30);
      assert.equal(idle.cambios, 0, `the table redrew ${idle.cambios} times while idle at ${y} px`);
    }
  });
});
