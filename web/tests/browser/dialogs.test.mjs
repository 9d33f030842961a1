// Every modal of the page behaves as a dialog: it takes and holds the keyboard, Escape does what
// its "×" does, and the focus goes back where it came from.
import { describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { plazo } from '../deadlines.mjs';
import {
  abrirLogin,
  cuentaRegistrada,
  entornoDeArchivo,
  entrar,
  esperar,
  guardarActivo,
  guardarAmenaza,
  irA,
  verDetalle,
} from './harness.mjs';

const ACTIVO = 'Servidor de facturación';
const AMENAZA = 'Phishing';
const SUELTO = 'Impresora de recepción';

let cuenta;
let activoId;
const sesiones = {};
const entorno = entornoDeArchivo(async (e) => {
  const s = await e.sesion();
  const { c, u } = await cuentaRegistrada(s.page, 'dlg');
  cuenta = c;
  activoId = await guardarActivo(s.page, u.id, { name: ACTIVO, type: 'Digital' });
  await guardarActivo(s.page, u.id, { name: SUELTO, type: 'Físico' });
  await guardarAmenaza(s.page, activoId, { name: AMENAZA, severity: 'Alto' });
  await s.context.close();
});

// One page logged out and one logged in, shared by the cases; each case leaves its modal closed.
async function sesion(dentro) {
  const clave = dentro ? 'dentro' : 'fuera';
  if (!sesiones[clave]) {
    const s = await entorno.sesion();
    if (dentro) await entrar(s.page, cuenta);
    sesiones[clave] = s;
  }
  return sesiones[clave];
}

// The account glyph, logged out or in (the collapse toggle is a button of the column too).
const glifo = (page) => page.locator('nav').locator('[title="Iniciar sesión"], [aria-label="Mi Cuenta"]');
const dialogo = (page) => page.locator('[role="dialog"]');

// What the dialog box holds of the focus, and its labelling.
function estado(page) {
  return page.evaluate(() => {
    const d = document.querySelector('[role="dialog"]');
    const a = document.activeElement;
    const titulo = d && document.getElementById(d.getAttribute('aria-labelledby') ?? '');
    return {
      abiertos: document.querySelectorAll('[role="dialog"]').length,
      modal: d?.getAttribute('aria-modal') ?? null,
      titulo: titulo && d.contains(titulo) && /^H\d$/.test(titulo.tagName) ? titulo.textContent.trim() : null,
      dentro: !!d && d.contains(a),
      foco:
        !a || a === document.body
          ? 'the page'
          : a.getAttribute('placeholder') ||
            (a.tagName === 'SELECT' ? `select ${a.options[0]?.text}` : a.textContent.trim().slice(0, 30)) ||
            a.tagName,
    };
  });
}

// Presses Tab (or Shift+Tab) `veces` times; every stop must be inside the box. Gives the stops.
async function tabular(page, veces, atras = false) {
  const paradas = [];
  for (let i = 0; i < veces; i += 1) {
    await page.keyboard.press(atras ? 'Shift+Tab' : 'Tab');
    const e = await estado(page);
    assert.ok(e.dentro, `${atras ? 'Shift+Tab' : 'Tab'} ${i + 1} left the dialog for "${e.foco}"`);
    paradas.push(e.foco);
  }
  return paradas;
}

// Tab and Shift+Tab over more than a full round: the focus moves through the box and never leaves it.
async function focoRetenido(page) {
  const n = await dialogo(page).evaluate(
    (d) => [...d.querySelectorAll('button, input, select, textarea')].filter((x) => !x.disabled).length,
  );
  const adelante = await tabular(page, n + 2);
  const atras = await tabular(page, n + 2, true);
  assert.ok(new Set(adelante).size >= Math.min(n, 2), `Tab does not move the focus: ${adelante}`);
  assert.ok(new Set(atras).size >= Math.min(n, 2), `Shift+Tab does not move the focus: ${atras}`);
}

const porPlaceholder = (p) => (page) => dialogo(page).getByPlaceholder(p, { exact: true });

// Each modal: how it is opened (giving the control the focus goes back to), the heading, where
// the focus lands, an entry to make, and what reopening shows after closing (kept or discarded).
const casos = [
  {
    modal: 'login',
    dentro: false,
    titulo: 'Iniciar sesión',
    primero: 'Ingresa tu email',
    async abrir(page) {
      await glifo(page).click();
      return glifo(page);
    },
    anotar: (page) => porPlaceholder('Ingresa tu email')(page).fill('borrador@empresa.test'),
    async tras(page) {
      assert.equal(await porPlaceholder('Ingresa tu email')(page).inputValue(), '', 'the login form kept its entry');
    },
  },
  {
    modal: 'sign-up',
    dentro: false,
    titulo: 'Regístrate',
    primero: 'Correo electrónico',
    async abrir(page) {
      await abrirLogin(page);
      await page.getByRole('button', { name: 'Registrarse', exact: true }).click();
      // The login modal it came from is gone: the focus goes back to the glyph that opened that.
      return glifo(page);
    },
    anotar: (page) => porPlaceholder('NIT')(page).fill('900-borrador'),
    async tras(page) {
      assert.equal(await porPlaceholder('NIT')(page).inputValue(), '', 'the sign-up form kept its entry');
    },
  },
  {
    modal: 'profile',
    dentro: true,
    titulo: 'Perfil de Usuario',
    primero: '×',
    async abrir(page) {
      await glifo(page).click();
      await page.getByRole('button', { name: 'Perfil' }).click();
      return glifo(page);
    },
    async tras(page) {
      await dialogo(page).getByText(cuenta.email, { exact: true }).waitFor();
    },
  },
  {
    modal: 'new asset',
    dentro: true,
    area: 'Activos',
    titulo: 'Nuevo Activo',
    primero: 'Nombre',
    async abrir(page) {
      await page.getByRole('button', { name: 'Nuevo Activo' }).click();
      return page.getByRole('button', { name: 'Nuevo Activo' });
    },
    anotar: (page) => porPlaceholder('Nombre')(page).fill('Borrador de activo'),
    async tras(page) {
      // The new-asset form keeps what was typed across closing.
      assert.equal(await porPlaceholder('Nombre')(page).inputValue(), 'Borrador de activo', 'the entry was lost');
      await porPlaceholder('Nombre')(page).fill('');
    },
  },
  {
    modal: 'asset detail',
    dentro: true,
    area: 'Activos',
    titulo: 'Detalle del Activo',
    primero: '×',
    async abrir(page) {
      await verDetalle(page, ACTIVO);
      return page.locator('tbody tr', { hasText: ACTIVO }).getByRole('button', { name: 'Ver Detalle' });
    },
    async anotar(page) {
      // View mode becomes edit mode: the focus follows into the form.
      await dialogo(page).getByRole('button', { name: 'Editar' }).click();
      await esperar(async () => (await estado(page)).foco === 'Nombre');
      await porPlaceholder('Nombre')(page).fill('Nombre sin guardar');
    },
    async tras(page) {
      // Reopened: view mode again, with the stored record.
      await dialogo(page).getByRole('button', { name: 'Editar' }).waitFor();
      await dialogo(page).getByText(`Nombre: ${ACTIVO}`, { exact: true }).waitFor();
    },
  },
  {
    modal: 'new threat',
    dentro: true,
    area: 'Amenazas',
    titulo: 'Nueva Amenaza',
    primero: 'select Seleccione un Activo',
    async abrir(page) {
      await page.getByRole('button', { name: 'Nueva Amenaza' }).click();
      return page.getByRole('button', { name: 'Nueva Amenaza' });
    },
    async anotar(page) {
      const selects = dialogo(page).locator('select');
      await selects.nth(0).selectOption({ label: `${ACTIVO} (Digital)` });
      await selects.nth(1).selectOption('Personalizada...');
      await porPlaceholder('Escriba su amenaza personalizada')(page).fill('Amenaza a medias');
    },
    async tras(page) {
      assert.equal(await dialogo(page).locator('select').nth(0).inputValue(), '', 'the new-threat form kept its asset');
      assert.equal(await porPlaceholder('Escriba su amenaza personalizada')(page).count(), 0);
    },
  },
  {
    modal: 'threat detail',
    dentro: true,
    area: 'Amenazas',
    titulo: 'Detalle de Amenaza',
    primero: '×',
    async abrir(page) {
      await verDetalle(page, AMENAZA);
      return page.locator('tbody tr', { hasText: AMENAZA }).getByRole('button', { name: 'Ver Detalle' });
    },
    async anotar(page) {
      await dialogo(page).getByRole('button', { name: 'Editar' }).click();
      await esperar(async () => (await estado(page)).foco === 'Descripción (opcional)');
      await porPlaceholder('Descripción (opcional)')(page).fill('Nota sin guardar');
    },
    async tras(page) {
      await dialogo(page).getByText('Descripción: Sin descripción', { exact: true }).waitFor();
    },
  },
];

// Closing by the "×" and by Escape, which must do the same.
const cierres = {
  '×': (page) => dialogo(page).getByRole('button', { name: '×' }).click(),
  Escape: (page) => page.keyboard.press('Escape'),
};

// A failed case must not leave its modal over the next one's page.
async function cerrarTodo(page) {
  for (let i = 0; i < 3 && (await dialogo(page).count()) > 0; i += 1) await cierres['×'](page);
}

async function abrirCaso(caso) {
  const { page } = await sesion(caso.dentro);
  if (caso.area) {
    await irA(page, caso.area);
    if (caso.modal.includes('detail')) await page.locator('tbody tr').first().waitFor();
  }
  const abridor = await caso.abrir(page);
  await page.getByRole('heading', { name: caso.titulo, exact: true }).waitFor();
  return { page, abridor };
}

describe('modals as dialogs', () => {
  for (const caso of casos) {
    for (const [cierre, cerrar] of Object.entries(cierres)) {
      it(`${caso.modal}: focus in, held by Tab, closed by ${cierre}, focus back to its opener`, async (t) => {
        const { page, abridor } = await abrirCaso(caso);
        t.after(() => cerrarTodo(page));
        await esperar(async () => (await estado(page)).dentro).catch(() => {});
        const e = await estado(page);
        assert.deepEqual(
          { abiertos: e.abiertos, modal: e.modal, titulo: e.titulo, dentro: e.dentro, foco: e.foco },
          { abiertos: 1, modal: 'true', titulo: caso.titulo, dentro: true, foco: caso.primero },
          'on opening',
        );
        await focoRetenido(page);

        // The dark layer outside the box does nothing.
        await page.mouse.click(3, 3);
        assert.equal((await estado(page)).abiertos, 1, 'a click on the dark layer closed the modal');

        if (caso.anotar) {
          await caso.anotar(page);
          await focoRetenido(page);
        }
        await cerrar(page);
        await dialogo(page)
          .waitFor({ state: 'detached', timeout: plazo(3000) })
          .catch(() => assert.fail(`${cierre} did not close the modal`));
        await esperar(() => abridor.evaluate((el) => el === document.activeElement)).catch(async () => {
          assert.fail(`the focus did not go back to the opener; it is on "${(await estado(page)).foco}"`);
        });

        await caso.abrir(page);
        await page.getByRole('heading', { name: caso.titulo, exact: true }).waitFor();
        await caso.tras(page);
        await cierres['×'](page);
        await dialogo(page).waitFor({ state: 'detached' });
      });
    }
  }

  it('the page under an open modal is inert and hidden, and given back on closing', async () => {
    const { page } = await sesion(true);
    await irA(page, 'Activos');
    const boton = page.getByRole('button', { name: 'Nuevo Activo' });
    await boton.click();
    await dialogo(page).waitFor();
    const bajo = () =>
      page.evaluate(() =>
        ['nav', 'main h1', 'tbody button'].map((css) => {
          const el = document.querySelector(css);
          return [!!el.closest('[inert]'), !!el.closest('[aria-hidden="true"]')];
        }),
      );
    assert.deepEqual(await bajo(), [
      [true, true],
      [true, true],
      [true, true],
    ]);
    await page.keyboard.press('Escape');
    await dialogo(page).waitFor({ state: 'detached' });
    assert.deepEqual(await bajo(), [
      [false, false],
      [false, false],
      [false, false],
    ]);
  });

  it('the confirm of "Eliminar" leaves the dialog holding the focus, and declining keeps it open', async () => {
    const s = await sesion(true);
    const { page, dialogos } = s;
    await irA(page, 'Activos');
    await verDetalle(page, SUELTO);
    await dialogo(page).waitFor();
    const antes = dialogos.length;
    await dialogo(page).getByRole('button', { name: 'Eliminar' }).click();
    await esperar(() => dialogos.length > antes);
    assert.equal(dialogos[antes].type, 'confirm');
    // Declined (the harness dismisses dialogs): the modal is open and still has the keyboard.
    assert.equal((await estado(page)).abiertos, 1);
    await focoRetenido(page);
    await page.keyboard.press('Escape');
    await dialogo(page).waitFor({ state: 'detached' });
    await page.locator('tbody tr', { hasText: SUELTO }).waitFor();
  });

  it('the account glyph opens by keyboard; Escape closes the account menu and gives the glyph the focus', async () => {
    const { page } = await sesion(true);
    await glifo(page).focus();
    await page.keyboard.press('Enter');
    const perfil = page.getByRole('button', { name: 'Perfil' });
    await perfil.waitFor();
    await page.keyboard.press('Escape');
    await perfil
      .waitFor({ state: 'detached', timeout: plazo(3000) })
      .catch(() => assert.fail('Escape did not close the account menu'));
    assert.ok(await glifo(page).evaluate((el) => el === document.activeElement), 'the glyph lost the focus');
    await page.keyboard.press('Space');
    await perfil.waitFor();
    await page.keyboard.press('Escape');
    await perfil.waitFor({ state: 'detached' });
  });

  it('logged out, the glyph opens the login modal by keyboard, which Escape closes', async () => {
    const { page } = await sesion(false);
    await glifo(page).focus();
    await page.keyboard.press('Enter');
    await dialogo(page).waitFor();
    assert.equal((await estado(page)).foco, 'Ingresa tu email');
    await page.keyboard.press('Escape');
    await dialogo(page).waitFor({ state: 'detached' });
    assert.ok(await glifo(page).evaluate((el) => el === document.activeElement), 'the glyph lost the focus');
  });
});
