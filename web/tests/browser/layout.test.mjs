// The screens' layouts at the window's start size (800 × 600) and in a wide window: how many
// cards stand in a row, and which panels stand beside or below one another.
import { describe, it, before } from 'node:test';
import assert from 'node:assert/strict';
import {
  VENTANA_ANCHA,
  VENTANA_INICIAL,
  cuentaRegistrada,
  entornoDeArchivo,
  entrar,
  guardarActivo,
  guardarAmenaza,
  irA,
  loginAparte,
} from './harness.mjs';

const entorno = entornoDeArchivo();
let cuenta;

// How many of the boxes stand in the first row.
async function porFila(locator) {
  const cajas = await locator.evaluateAll((els) => els.map((e) => e.getBoundingClientRect().top));
  assert.ok(cajas.length > 1, 'boxes to measure');
  return cajas.filter((t) => Math.abs(t - cajas[0]) < 2).length;
}

// Where `b` stands from `a`: beside it (to its right) or below it.
async function lugar(a, b) {
  const [x, y] = [await a.boundingBox(), await b.boundingBox()];
  if (y.x >= x.x + x.width - 1 && y.y < x.y + x.height) return 'beside';
  if (y.y >= x.y + x.height - 1) return 'below';
  return `overlapping ${JSON.stringify([x, y])}`;
}

const panel = (page, texto, clase = 'rounded-lg') =>
  page.getByText(texto, { exact: true }).locator(`xpath=ancestor::div[contains(@class,"${clase}")][1]`);

// Each case: the area, what is measured, and the expected result by window.
const casos = [
  {
    caso: 'frame: the column 12.25rem wide and as high as the window, the main area taking the rest',
    area: 'Home',
    async medir(page) {
      const [nav, main] = [await page.locator('nav').boundingBox(), await page.locator('main').boundingBox()];
      const { innerWidth: w, innerHeight: h } = await page.evaluate(() => ({ innerWidth, innerHeight }));
      return {
        columna: [Math.round(nav.width), Math.round(nav.height) === h],
        principal: [Math.round(main.x), Math.round(main.width) === w - 196, Math.round(main.height) === h],
      };
    },
    inicial: { columna: [196, true], principal: [196, true, true] },
    ancha: { columna: [196, true], principal: [196, true, true] },
  },
  {
    caso: 'Home: summary cards in a row',
    area: 'Home',
    medir: (page) => porFila(page.locator('div.rounded-xl.border:has(div.h-1)')),
    inicial: 2,
    ancha: 4,
  },
  {
    caso: 'Home: pending work from the spread',
    area: 'Home',
    medir: (page) =>
      lugar(panel(page, 'Distribución de Riesgos', 'rounded-xl'), panel(page, 'Acciones Rápidas', 'rounded-xl')),
    inicial: 'below',
    ancha: 'beside',
  },
  {
    caso: 'Activos: counters in a row',
    area: 'Activos',
    medir: (page) =>
      porFila(
        page.locator('div.rounded-lg.border', {
          has: page.getByText(/^(Total Activos|Críticos|Activos Digitales|Activos Físicos)$/),
        }),
      ),
    inicial: 2,
    ancha: 4,
  },
  {
    caso: 'Amenazas: counters in a row',
    area: 'Amenazas',
    medir: (page) =>
      porFila(
        page.locator('div.rounded-lg.border', {
          has: page.getByText(/^(Total Amenazas|Críticas|Emergentes|Mitigadas)$/),
        }),
      ),
    inicial: 2,
    ancha: 4,
  },
  {
    caso: 'Analisis Riesgo: asset cards in a row',
    area: 'Analisis Riesgo',
    medir: (page) => porFila(page.locator('button.border-2')),
    inicial: 3,
    ancha: 4,
  },
  {
    caso: 'Analisis Riesgo: the matrix from the asset card',
    area: 'Analisis Riesgo',
    medir: (page) =>
      lugar(panel(page, '🖥️ Información del Activo'), panel(page, '🎯 Matriz de valoracion de Riesgo (4x4)')),
    inicial: 'below',
    ancha: 'beside',
  },
  {
    caso: 'Controles: the control panel from the residual card',
    area: 'Controles',
    async medir(page) {
      await page.locator('div.cursor-pointer', { hasText: 'Ransomware' }).click();
      await page.getByText('Controles para la amenaza: Ransomware').waitFor();
      return lugar(
        panel(page, '🖥️ Información del Activo'),
        page
          .getByText('Controles para la amenaza: Ransomware')
          .locator('xpath=ancestor::div[contains(@class,"rounded-lg")][1]'),
      );
    },
    inicial: 'below',
    ancha: 'beside',
  },
];

// What each area shows once loaded, before it is measured.
const listo = {
  Home: 'Tareas pendientes y alertas importantes',
  Activos: 'Portátil 5',
  Amenazas: 'Ransomware',
  'Analisis Riesgo': '🚨 Amenazas Identificadas (1)',
  Controles: '🚨 Amenazas Identificadas (1)',
};

describe('layouts by window size', () => {
  before(async () => {
    const setup = await entorno.sesion();
    cuenta = (await cuentaRegistrada(setup.page, 'ventana')).c;
    const u = await loginAparte(entorno.host, cuenta);
    for (let i = 1; i <= 5; i += 1) {
      const id = await guardarActivo(setup.page, u.id, { name: `Portátil ${i}`, type: 'Digital' });
      if (i === 1) await guardarAmenaza(setup.page, id, { name: 'Ransomware', severity: 'Alto' });
    }
    await setup.context.close();
  });

  for (const [nombre, ventana, clave] of [
    ['start window 800 × 600', VENTANA_INICIAL, 'inicial'],
    ['wide window 1280 × 800', VENTANA_ANCHA, 'ancha'],
  ]) {
    describe(nombre, () => {
      let s;
      before(async () => {
        s = await entorno.sesion(ventana);
        await entrar(s.page, cuenta);
      });

      for (const caso of casos) {
        it(caso.caso, async () => {
          await irA(s.page, caso.area === 'Home' ? 'Activos' : 'Home');
          await irA(s.page, caso.area);
          await s.page.getByText(listo[caso.area], { exact: true }).first().waitFor();
          assert.deepEqual(await caso.medir(s.page), caso[clave]);
        });
      }

      it('the page itself never scrolls sideways', async () => {
        for (const area of Object.keys(listo)) {
          await irA(s.page, area);
          await s.page.getByText(listo[area], { exact: true }).first().waitFor();
          const [ancho, visible] = await s.page.evaluate(() => [
            document.documentElement.scrollWidth,
            window.innerWidth,
          ]);
          assert.ok(ancho <= visible, `${area}: ${ancho} > ${visible}`);
        }
      });
    });
  }
});

// ---------------------------------------------------------------------------------------------
// Modal boxes by window size: how wide each box stands and whether it is centred in the window.
// The account boxes are as wide as the window allows up to 24rem; the screens' record modals
// share the frame but name no width of their own, so their rows hold the frame's 28rem.

const VENTANA_ESTRECHA = { width: 360, height: 640 };

// The box inside the dark layer that covers the window: its width, and whether its centre is the window's.
async function cajaModal(page) {
  return page.evaluate(() => {
    const { clientWidth: w, clientHeight: h } = document.documentElement;
    const capa = [...document.body.querySelectorAll('*')].find((e) => {
      const r = e.getBoundingClientRect();
      return getComputedStyle(e).position === 'fixed' && r.width >= w && r.height >= h;
    });
    if (!capa) return 'no layer over the window';
    const r = capa.firstElementChild.getBoundingClientRect();
    const centrada = Math.abs(r.left + r.width / 2 - w / 2) <= 1 && Math.abs(r.top + r.height / 2 - h / 2) <= 1;
    return { ancho: Math.round(r.width), centrada };
  });
}

const cuentaAncho = 384;
const fichaAncho = 448;

// Each case: whether it needs a logged-in page, how the modal opens, and the box by window.
const modales = [
  {
    caso: 'login box',
    dentro: false,
    async abrir(page) {
      await page.getByTitle('Iniciar sesión').click();
      await page.getByPlaceholder('Ingresa tu email').waitFor();
    },
  },
  {
    caso: 'sign-up box',
    dentro: false,
    async abrir(page) {
      await page.getByTitle('Iniciar sesión').click();
      await page.getByRole('button', { name: 'Registrarse', exact: true }).click();
      await page.getByPlaceholder('Nombre de la empresa').waitFor();
    },
  },
  {
    caso: 'profile box',
    dentro: true,
    async abrir(page) {
      await page.locator('nav svg').last().click();
      await page.getByRole('button', { name: 'Perfil' }).click();
      await page.getByText('Perfil de Usuario').waitFor();
    },
  },
  {
    caso: '"Nuevo Activo" box',
    dentro: true,
    ficha: true,
    async abrir(page) {
      await irA(page, 'Activos');
      await page.getByRole('button', { name: 'Nuevo Activo' }).click();
      await page.getByRole('heading', { name: 'Nuevo Activo' }).waitFor();
    },
  },
  {
    caso: '"Detalle del Activo" box',
    dentro: true,
    ficha: true,
    async abrir(page) {
      await irA(page, 'Activos');
      await page.locator('tbody tr', { hasText: 'Portátil 1' }).getByRole('button', { name: 'Ver Detalle' }).click();
      await page.getByRole('heading', { name: 'Detalle del Activo' }).waitFor();
    },
  },
  {
    caso: '"Nueva Amenaza" box',
    dentro: true,
    ficha: true,
    async abrir(page) {
      await irA(page, 'Amenazas');
      await page.getByRole('button', { name: 'Nueva Amenaza' }).click();
      await page.getByRole('heading', { name: 'Nueva Amenaza' }).waitFor();
    },
  },
  {
    caso: '"Detalle de Amenaza" box',
    dentro: true,
    ficha: true,
    async abrir(page) {
      await irA(page, 'Amenazas');
      await page.locator('tbody tr', { hasText: 'Ransomware' }).getByRole('button', { name: 'Ver Detalle' }).click();
      await page.getByRole('heading', { name: 'Detalle de Amenaza' }).waitFor();
    },
  },
];

describe('modal boxes by window size', () => {
  let cuentaModal;
  before(async () => {
    const setup = await entorno.sesion();
    cuentaModal = (await cuentaRegistrada(setup.page, 'modal')).c;
    const u = await loginAparte(entorno.host, cuentaModal);
    const id = await guardarActivo(setup.page, u.id, { name: 'Portátil 1', type: 'Digital' });
    await guardarAmenaza(setup.page, id, { name: 'Ransomware', severity: 'Alto' });
    await setup.context.close();
  });

  for (const [nombre, ventana] of [
    ['start window 800 × 600', VENTANA_INICIAL],
    ['wide window 1280 × 800', VENTANA_ANCHA],
    ['narrow window 360 × 640', VENTANA_ESTRECHA],
  ]) {
    describe(nombre, () => {
      const paginas = {};
      before(async () => {
        paginas.fuera = (await entorno.sesion(ventana)).page;
        paginas.dentro = (await entorno.sesion(ventana)).page;
        await entrar(paginas.dentro, cuentaModal);
      });

      for (const m of modales) {
        const tope = m.ficha ? fichaAncho : cuentaAncho;
        const esperado = { ancho: Math.min(tope, ventana.width), centrada: true };
        it(`${m.caso}: ${esperado.ancho} px wide, centred`, async () => {
          const page = m.dentro ? paginas.dentro : paginas.fuera;
          await m.abrir(page);
          try {
            assert.deepEqual(await cajaModal(page), esperado);
          } finally {
            // A box left open would cover the next case's page.
            await page.getByRole('button', { name: '×' }).click();
          }
        });
      }
    });
  }
});
