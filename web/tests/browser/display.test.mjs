// What is shown where: every figure of the Home summary in its own card and row, the level
// badges and matrix colours, the carousel's dots, cut table cells, the loading texts, and what
// the search touches and the export holds. Every figure of the data is distinct, so a swap shows.
import { describe, it, before } from 'node:test';
import assert from 'node:assert/strict';
import {
  cuentaRegistrada,
  descargarLibro,
  entrar,
  filasHoja,
  filasTabla,
  guardarActivo,
  guardarAmenaza,
  irA,
  leerContadores,
  loginAparte,
  salir,
  sesionDeArchivo,
} from './harness.mjs';

const s = sesionDeArchivo();
let registro;
let carrusel;

// A summary in which no two figures are alike, and changes of each sign.
const resumen = {
  total_activos: 11,
  total_amenazas: 23,
  total_riesgos: 5,
  total_controles: 17,
  controles_pendientes: 7,
  riesgos_critico: 3,
  riesgos_alto: 9,
  riesgos_medio: 4,
  riesgos_bajo: 2,
  activos_sin_controles: 6,
  cumplimiento_general: 41,
  tiempo_promedio_respuesta: 0,
  cambio_activos: 4,
  cambio_amenazas: -2,
  cambio_riesgos: 0,
  cambio_controles: 12,
};

// The asset register of the first account: counters 5 / 1 / 3 / 2.
const largo = 'Base de clientes con un nombre tan largo que no cabe en la columna de la tabla';
const activos = [
  { name: 'Servidor de nómina', type: 'Digital', category: 'SW-(Software)', owner: 'Finanzas', criticality: 'Crítico' },
  {
    name: 'Switch de planta',
    type: 'Físico',
    category: 'COM-(Redes de Comunicaciones)',
    owner: 'Servidores TI',
    criticality: 'Alto',
  },
  {
    name: largo,
    type: 'Digital',
    category: 'D-(Datos/ Informacion)',
    owner: 'Departamento de operaciones y servicios generales de la sede',
    criticality: 'crítico',
  },
  { name: 'Portátil gerencia', type: 'Digital', category: 'HW-(Hardware)', owner: 'Gerencia', criticality: 'Medio' },
  {
    name: 'Generador',
    type: 'Físico',
    category: 'AUX-(Equipamiento Auxiliar)',
    owner: 'Mantenimiento',
    criticality: 'Bajo',
  },
];

// Threats on three assets: counters 7 / 1 / 2 / 3; severities and frequencies off the words too.
const amenazas = [
  [0, { name: 'Robo de sesión', type: 'Humana', severity: 'Alto', frecuencia: 'Medio' }],
  [0, { name: 'Portal falso', type: 'Técnica', severity: 'alto', frecuencia: 'Alto' }],
  [0, { name: 'Inyección', type: 'Técnica', severity: 'Crítico', frecuencia: 'Bajo' }],
  [1, { name: 'Incendio', type: 'Natural', severity: 'Alto', frecuencia: 'Crítico' }],
  [1, { name: 'Humedad', type: 'Natural', severity: 'Alto ', frecuencia: 'Bajo' }],
  [4, { name: 'Sobrecarga', type: 'Accidental', severity: 'Critico', frecuencia: 'Alto' }],
  [
    4,
    {
      name: 'Vandalismo',
      type: 'Humana',
      description: 'Portal trasero forzado',
      severity: 'Medio',
      frecuencia: 'Alto',
    },
  ],
];

const badge = {
  Crítico: 'bg-red-100 text-red-800 border-red-200',
  Alto: 'bg-yellow-100 text-yellow-800 border-yellow-200',
  Medio: 'bg-blue-100 text-blue-800 border-blue-200',
  gris: 'bg-gray-100 text-gray-800 border-gray-200',
};
const clasesBadge = (nivel) =>
  `inline-flex px-2 py-1 text-xs font-semibold rounded-full border ${badge[nivel] ?? badge.gris}`;
const estilo = {
  Crítico: ['bg-red-600', 'text-white'],
  Alto: ['bg-orange-500', 'text-white'],
  Medio: ['bg-amber-500', 'text-zinc-900'],
  Bajo: ['bg-green-500', 'text-white'],
};

// The class attributes of the badges in each table row, by column.
async function badgesTabla(page) {
  return page
    .getByRole('row')
    .filter({ has: page.getByRole('cell') })
    .evaluateAll((rows) =>
      rows.map((r) =>
        [...r.querySelectorAll('span.rounded-full')].map((b) => [b.textContent, b.getAttribute('class')]),
      ),
    );
}

// Holds every reply to `comando` until the returned function is called.
async function retener(page, comando, respuesta) {
  let soltar;
  const suelto = new Promise((r) => {
    soltar = r;
  });
  await page.route('**/invoke', async (route) => {
    if (JSON.parse(route.request().postData() ?? '{}').cmd !== comando) return route.continue();
    await suelto;
    if (respuesta === undefined) return route.continue();
    return route.fulfill({ contentType: 'application/json', body: JSON.stringify({ ok: respuesta }) });
  });
  return soltar;
}

describe('what is shown where', () => {
  before(async () => {
    registro = (await cuentaRegistrada(s.page, 'vista')).c;
    carrusel = (await cuentaRegistrada(s.page, 'carrusel')).c;
    const u = await loginAparte(s.host, registro);
    const ids = [];
    for (const a of activos) ids.push(await guardarActivo(s.page, u.id, a));
    for (const [i, t] of amenazas) await guardarAmenaza(s.page, ids[i], t);
    const v = await loginAparte(s.host, carrusel);
    for (let i = 1; i <= 9; i += 1) {
      const id = await guardarActivo(s.page, v.id, {
        name: `Equipo ${i}`,
        criticality: ['Alto', 'Medio', 'Bajo'][i % 3],
      });
      if (i === 1) await guardarAmenaza(s.page, id, { name: 'Fuga', severity: 'Crítico', frecuencia: 'Medio' });
    }
  });

  it('Home: each summary figure in its card, row and pending line, with "Cargando" until it comes', async () => {
    const { page } = s;
    const soltar = await retener(page, 'obtener_resumen_dashboard', resumen);
    try {
      await entrar(page, registro);
      await page.getByText('Cargando resumen...', { exact: true }).waitFor();
      assert.ok(await page.getByText('Cargando datos...', { exact: true }).isVisible());
    } finally {
      soltar();
    }
    await page.getByText('Tareas pendientes y alertas importantes').waitFor();
    await page.getByText('Total Activos', { exact: true }).waitFor();
    await page.unroute('**/invoke');

    const cards = page.locator('div.rounded-xl.border', { has: page.locator('div.h-1') });
    const leidas = await cards.evaluateAll((els) =>
      els.map((e) => ({
        textos: [...e.querySelectorAll('p')].map((p) => p.textContent),
        cambio: e.querySelectorAll('p')[2].className,
        card: e.className,
        barra: e.querySelector('div.h-1 > div').className,
      })),
    );
    const esperadas = [
      ['Total Activos', '11', '+4', 'text-green-400', 'text-blue-400 border-blue-500/20', 'bg-blue-400'],
      ['Amenazas Activas', '23', '-2', 'text-red-400', 'text-orange-400 border-orange-500/20', 'bg-orange-400'],
      ['Riesgos Críticos', '5', '0', 'text-zinc-400', 'text-red-400 border-red-500/20', 'bg-red-400'],
      ['Controles Activos', '17', '+12', 'text-green-400', 'text-green-400 border-green-500/20', 'bg-green-400'],
    ];
    assert.equal(leidas.length, 4);
    leidas.forEach((l, i) => {
      const [titulo, valor, cambio, claseCambio, claseCard, claseBarra] = esperadas[i];
      assert.deepEqual(l.textos, [titulo, valor, cambio], `card ${i + 1}`);
      assert.ok(l.cambio.split(' ').includes(claseCambio), `${titulo}: change in ${claseCambio}, got ${l.cambio}`);
      for (const c of claseCard.split(' ')) assert.ok(l.card.split(' ').includes(c), `${titulo}: card ${c}`);
      assert.ok(l.barra.includes(claseBarra), `${titulo}: bar ${claseBarra}`);
    });

    // 3, 9, 4, 2 of 18: 16.7, 50, 22.2, 11.1.
    const filas = await page
      .locator('div.justify-between:has(> div > span.h-3.w-3)')
      .evaluateAll((els) =>
        els.map((e) => [
          e.querySelector('span.font-medium').textContent,
          e.querySelector('span.h-3').style.backgroundColor,
          ...[...e.querySelectorAll('div.text-right > div')].map((d) => d.textContent),
        ]),
      );
    assert.deepEqual(filas, [
      ['Crítico', 'rgb(239, 68, 68)', '3', '17%'],
      ['Alto', 'rgb(249, 115, 22)', '9', '50%'],
      ['Medio', 'rgb(59, 130, 246)', '4', '22%'],
      ['Bajo', 'rgb(16, 185, 129)', '2', '11%'],
    ]);
    assert.equal((await page.getByText('Total', { exact: true }).locator('..').innerText()).split('\n')[0], '18');

    const pendientes = await page.locator('div.cursor-pointer', { has: page.locator('svg') }).allInnerTexts();
    assert.deepEqual(
      pendientes.map((t) => t.replace(/\s+/g, ' ').trim()),
      [
        '3 riesgos críticos Requieren atención inmediata',
        '7 controles Pendientes Necesitan revisión periódica',
        '6 activos sin controles Pendientes de evaluación',
      ],
    );
  });

  it('Activos: counters, criticality badges, cells cut at their widths, search on the name only', async () => {
    const { page } = s;
    await irA(page, 'Activos');
    await page.getByRole('cell', { name: 'Generador', exact: true }).waitFor();
    const contadores = () =>
      leerContadores(page, ['Total Activos', 'Críticos', 'Activos Digitales', 'Activos Físicos']);
    const cuentas = { 'Total Activos': '5', Críticos: '1', 'Activos Digitales': '3', 'Activos Físicos': '2' };
    assert.deepEqual(await contadores(), cuentas);
    assert.deepEqual(
      await badgesTabla(page),
      activos.map((a) => [[a.criticality, clasesBadge(a.criticality)]]),
    );

    // Name, category and owner stop at 180 px with an ellipsis; the date column at 130 px.
    const fila = page.getByRole('row').filter({ hasText: 'Base de clientes' });
    const celdas = await fila.getByRole('cell').evaluateAll((tds) =>
      tds.map((td) => {
        const c = getComputedStyle(td);
        return {
          ancho: c.maxWidth,
          corte: c.textOverflow,
          cabe: td.scrollWidth <= td.clientWidth,
          linea: c.whiteSpace,
        };
      }),
    );
    for (const [i, ancho] of [
      [0, '180px'],
      [2, '180px'],
      [3, '180px'],
      [5, '130px'],
    ]) {
      assert.deepEqual(
        [celdas[i].ancho, celdas[i].corte, celdas[i].linea],
        [ancho, 'ellipsis', 'nowrap'],
        `column ${i + 1}`,
      );
    }
    assert.equal(celdas[0].cabe, false, 'the long name is cut');
    assert.ok((await fila.getByRole('cell').first().boundingBox()).width <= 180);
    assert.equal(await fila.getByRole('cell').first().textContent(), largo, 'the whole name stays in the cell');

    // "Servidores TI" is an owner, "SW" a category: neither is searched.
    for (const [busqueda, nombres] of [
      ['SERVIDOR', ['Servidor de nómina']],
      ['sw', ['Switch de planta']],
      ['gerencia', ['Portátil gerencia']],
      ['Finanzas', []],
      ['', activos.map((a) => a.name)],
    ]) {
      await page.getByPlaceholder('Buscar activos...').fill(busqueda);
      assert.deepEqual(
        (await filasTabla(page)).map((r) => r[0]),
        nombres,
        `search "${busqueda}"`,
      );
      assert.deepEqual(await contadores(), cuentas);
    }
  });

  it('Amenazas: exact-word counters, badges of both level columns, search and export of the shown rows', async () => {
    const { page } = s;
    await irA(page, 'Amenazas');
    await page.getByRole('cell', { name: 'Vandalismo', exact: true }).waitFor();
    const contadores = () => leerContadores(page, ['Total Amenazas', 'Críticas', 'Emergentes', 'Mitigadas']);
    // "alto", "Alto " and "Critico" are none of the words; a frequency of "Alto" does not count.
    const cuentas = { 'Total Amenazas': '7', Críticas: '1', Emergentes: '2', Mitigadas: '3' };
    assert.deepEqual(await contadores(), cuentas);
    assert.deepEqual(
      await badgesTabla(page),
      amenazas.map(([, t]) => [
        [t.severity, clasesBadge(t.severity)],
        [t.frecuencia, clasesBadge(t.frecuencia)],
      ]),
    );

    // "Portal" is in a description and no asset is searched: one name only, in any case.
    await page.getByPlaceholder('Buscar amenazas...').fill('PORTAL');
    assert.deepEqual(
      (await filasTabla(page)).map((r) => r[0]),
      ['Portal falso'],
    );
    assert.deepEqual(await contadores(), cuentas);
    const { libro } = await descargarLibro(page, page.getByRole('button', { name: 'Exportar' }));
    assert.deepEqual(filasHoja(libro.Sheets.Amenazas).filas, [
      ['Nombre', 'Descripción', 'Tipo', 'Severidad', 'frecuencia', 'Activo Asociado'],
      ['Portal falso', 'No especificada', 'Técnica', 'alto', 'Alto', 'Servidor de nómina'],
    ]);
    await page.getByPlaceholder('Buscar amenazas...').fill('nómina');
    assert.deepEqual(await filasTabla(page), []);
    await page.getByPlaceholder('Buscar amenazas...').fill('');
  });

  it('Analisis Riesgo: one dot a page, the shown one blue; matrix cells and legend in their level colours', async () => {
    const { page } = s;
    await salir(page);
    await entrar(page, carrusel);
    await irA(page, 'Analisis Riesgo');
    await page.getByText('🚨 Amenazas Identificadas (1)').waitFor();
    const carrusel_ = page.locator('div.rounded-lg', { has: page.getByText('Seleccionar Activo para Análisis') });
    const tarjetas = () => carrusel_.locator('button.border-2 span.font-semibold:not(.rounded-full)').allInnerTexts();
    const puntos = () =>
      carrusel_
        .locator('button.rounded-full.h-3')
        .evaluateAll((b) => b.map((x) => x.className.match(/bg-(blue-500|gray-300)/)[1]));
    assert.deepEqual(await puntos(), ['blue-500', 'gray-300', 'gray-300']);
    await carrusel_.locator('button.rounded-full.h-3').nth(2).click();
    assert.deepEqual(await tarjetas(), ['Equipo 9']);
    assert.deepEqual(await puntos(), ['gray-300', 'gray-300', 'blue-500']);
    await carrusel_.locator('button.rounded-full.h-3').nth(1).click();
    assert.deepEqual(await tarjetas(), ['Equipo 5', 'Equipo 6', 'Equipo 7', 'Equipo 8']);
    assert.deepEqual(await puntos(), ['gray-300', 'blue-500', 'gray-300']);
    // The card badge follows the criticality's level style.
    const badges = await carrusel_
      .locator('button.border-2 span.rounded-full')
      .evaluateAll((b) => b.map((x) => [x.textContent, x.className]));
    for (const [nivel, clases] of badges)
      for (const c of estilo[nivel]) assert.ok(clases.includes(c), `${nivel}: ${c}`);

    const niveles = [
      ['Medio', 'Alto', 'Crítico', 'Crítico'],
      ['Bajo', 'Medio', 'Alto', 'Crítico'],
      ['Bajo', 'Medio', 'Medio', 'Alto'],
      ['Bajo', 'Bajo', 'Bajo', 'Medio'],
    ];
    const celdas = await page
      .locator('div[title^="Impacto: "]')
      .evaluateAll((els) => els.map((e) => [e.title, e.className]));
    const esperadas = niveles.flatMap((fila, r) =>
      fila.map((nivel, c) => {
        const p = 4 - r;
        const i = c + 1;
        return [`Impacto: ${i}, Probabilidad: ${p}, Riesgo: ${i * p} (${nivel})`, nivel];
      }),
    );
    assert.deepEqual(
      celdas.map(([t]) => t),
      esperadas.map(([t]) => t),
    );
    celdas.forEach(([t, clases], k) => {
      for (const c of estilo[esperadas[k][1]]) assert.ok(clases.split(' ').includes(c), `${t}: ${c}`);
    });
    const leyenda = await page
      .locator('div', { has: page.locator('span.h-4.w-4') })
      .last()
      .evaluate((e) => [...e.parentElement.children].map((d) => [d.textContent, d.querySelector('span').className]));
    assert.deepEqual(
      leyenda.map(([t]) => t),
      ['Bajo', 'Medio', 'Alto', 'Crítico'],
    );
    leyenda.forEach(([t, clases]) => assert.ok(clases.split(' ').includes(estilo[t][0]), `legend ${t}`));
  });

  it('Controles: "Cargando controles..." stands for both lists until both replies are in', async () => {
    const { page } = s;
    await irA(page, 'Controles');
    await page.getByText('🚨 Amenazas Identificadas (1)').waitFor();
    const soltar = await retener(page, 'obtener_controles_aplicados');
    try {
      await page.locator('div.cursor-pointer', { hasText: 'Fuga' }).click();
      await page.getByText('Cargando controles...', { exact: true }).waitFor();
      for (const t of ['Controles disponibles', 'Controles aplicados', 'Agregar control personalizado']) {
        assert.equal(await page.getByText(t, { exact: true }).count(), 0, `${t} hidden while loading`);
      }
    } finally {
      soltar();
    }
    await page.getByText('Controles disponibles', { exact: true }).waitFor();
    await page.unroute('**/invoke');
    assert.equal(await page.getByText('Cargando controles...').count(), 0);
  });
});
