// The modals as dialogs in the real window at its start size: each takes the focus, holds it
// under Tab and Shift+Tab, and Escape closes it as its "×" does. Also what only WebKitGTK can
// show: the native list of a select, the native confirm, and `inert` on the page under the layer.
import { after, before, describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { Key } from 'selenium-webdriver';
import * as h from './harness.mjs';

const cuenta = {
  email: 'tesoreria@transportes-del-valle.com.co',
  password: 'Clave-Valle-2024!',
  nombreEmpresa: 'Transportes del Valle S.A.S.',
  nit: '901234567-1',
};
const ACTIVO = 'Servidor de facturación';
const SUELTO = 'Impresora de recepción';
const AMENAZA = 'Phishing';

let e;
let d;
before(async () => {
  ({ e, d } = await h.ventanaInicial());
  await h.invoke(d, 'registrar_usuario', cuenta);
  const u = await h.invoke(d, 'login_usuario', { email: cuenta.email, password: cuenta.password });
  const activo = (name, type) =>
    h.invoke(d, 'crear_activo', {
      name,
      type,
      category: 'HW-(Hardware)',
      owner: 'Tesorería',
      criticality: 'Alto',
      status: 'Activo',
      lastUpdate: '2025-03-01',
      userId: u.id,
    });
  const id = await activo(ACTIVO, 'Digital');
  await activo(SUELTO, 'Físico');
  await h.invoke(d, 'crear_amenaza', {
    name: AMENAZA,
    description: null,
    type: 'Técnica',
    severity: 'Alto',
    frecuencia: 'Alto',
    assetId: id,
  });
});
after(async () => {
  await e?.cerrar();
});

const teclas = (...k) => h.teclas(d, ...k);
const atras = () => d.actions({ async: true }).keyDown(Key.SHIFT).sendKeys(Key.TAB).keyUp(Key.SHIFT).perform();

// What the dialog box holds of the focus, and its labelling.
function estado() {
  return d.executeScript(`
    const dlg = document.querySelector('[role="dialog"]');
    const a = document.activeElement;
    const t = dlg && document.getElementById(dlg.getAttribute('aria-labelledby') || '');
    return {
      abiertos: document.querySelectorAll('[role="dialog"]').length,
      modal: dlg ? dlg.getAttribute('aria-modal') : null,
      titulo: t && dlg.contains(t) ? t.textContent.trim() : null,
      dentro: !!dlg && dlg.contains(a),
      foco: !a || a === document.body ? 'the page' : a.getAttribute('placeholder') ||
        (a.tagName === 'SELECT' ? 'select ' + (a.options[0] ? a.options[0].text : '') : a.textContent.trim().slice(0, 30)) ||
        a.tagName,
      abridor: !!a && a.hasAttribute('data-abridor'),
    };`);
}

async function focoRetenido() {
  const n = await d.executeScript(
    `return [...document.querySelector('[role="dialog"]').querySelectorAll('button, input, select, textarea')]
       .filter((x) => !x.disabled).length`,
  );
  for (const [nombre, pulsar] of [
    ['Tab', () => teclas(Key.TAB)],
    ['Shift+Tab', atras],
  ]) {
    const paradas = new Set();
    for (let i = 0; i < n + 2; i += 1) {
      await pulsar();
      const s = await estado();
      assert.ok(s.dentro, `${nombre} ${i + 1} left the dialog for "${s.foco}"`);
      paradas.add(s.foco);
    }
    assert.ok(paradas.size >= Math.min(n, 2), `${nombre} does not move the focus: ${[...paradas]}`);
  }
}

const campo = (css) => `[role="dialog"] ${css}`;

// Marks the control that opens the modal (a CSS match, or the button with the text, within the
// table row that holds `fila`), so the focus coming back to it can be seen.
async function marcar(css, texto = null, fila = null) {
  await h.porCss(d, css);
  await d.executeScript(
    `document.querySelectorAll('[data-abridor]').forEach((x) => x.removeAttribute('data-abridor'));
     const [css, texto, fila] = arguments;
     const dentro = fila ? [...document.querySelectorAll('tbody tr')].find((t) => t.textContent.includes(fila)) : document;
     const el = [...dentro.querySelectorAll(css)].find((x) => texto === null || x.textContent.trim() === texto);
     el.setAttribute('data-abridor', '');`,
    css,
    texto,
    fila,
  );
}

async function pulsarAbridor() {
  await (await h.porCss(d, '[data-abridor]')).click();
}

const casos = [
  {
    modal: 'login',
    titulo: 'Iniciar sesión',
    primero: 'Ingresa tu email',
    async abrir() {
      await marcar('div[title="Iniciar sesión"]');
      await pulsarAbridor();
    },
    anotar: () => h.escribir(d, campo('input[placeholder="Ingresa tu email"]'), 'borrador@valle.test'),
    tras: async () => assert.equal(await (await h.porCss(d, campo('input[type="email"]'))).getAttribute('value'), ''),
  },
  {
    modal: 'sign-up',
    titulo: 'Regístrate',
    primero: 'Correo electrónico',
    async abrir() {
      await marcar('div[title="Iniciar sesión"]');
      await pulsarAbridor();
      await h.pulsar(d, 'Registrarse', 'button');
    },
    anotar: () => h.escribir(d, campo('input[placeholder="NIT"]'), '900-borrador'),
    tras: async () =>
      assert.equal(await (await h.porCss(d, campo('input[placeholder="NIT"]'))).getAttribute('value'), ''),
  },
  {
    modal: 'profile',
    entrar: true,
    titulo: 'Perfil de Usuario',
    primero: '×',
    async abrir() {
      await marcar('nav div[role="button"]');
      await pulsarAbridor();
      await h.pulsar(d, 'Perfil', 'button');
    },
    tras: () => h.porTexto(d, cuenta.email, 'p'),
  },
  {
    modal: 'new asset',
    area: 'Activos',
    titulo: 'Nuevo Activo',
    primero: 'Nombre',
    async abrir() {
      await h.porTexto(d, ACTIVO);
      await marcar('main button', 'Nuevo Activo');
      await pulsarAbridor();
    },
    anotar: () => h.escribir(d, campo('input[placeholder="Nombre"]'), 'Borrador de activo'),
    async tras() {
      const nombre = await h.porCss(d, campo('input[placeholder="Nombre"]'));
      assert.equal(await d.executeScript('return arguments[0].value', nombre), 'Borrador de activo');
      await nombre.clear();
    },
  },
  {
    modal: 'asset detail',
    area: 'Activos',
    titulo: 'Detalle del Activo',
    primero: '×',
    async abrir() {
      await h.porTexto(d, ACTIVO);
      await marcar('tbody button', 'Ver Detalle', ACTIVO);
      await pulsarAbridor();
    },
    async anotar() {
      await h.pulsar(d, 'Editar', 'button');
      await h.esperar(async () => (await estado()).foco === 'Nombre', 3000, 'focus on the first field of edit mode');
      await h.escribir(d, campo('input[placeholder="Nombre"]'), 'Nombre sin guardar');
    },
    tras: () => h.porTexto(d, `Nombre: ${ACTIVO}`, 'p'),
  },
  {
    modal: 'new threat',
    area: 'Amenazas',
    titulo: 'Nueva Amenaza',
    primero: 'select Seleccione un Activo',
    async abrir() {
      await h.porTexto(d, AMENAZA);
      await marcar('main button', 'Nueva Amenaza');
      await pulsarAbridor();
    },
    async anotar() {
      await h.esperar(() => d.executeScript('return document.querySelector("form select").options.length > 1'));
      await h.elegir(d, 'form select', 1);
    },
    tras: async () => assert.equal(await d.executeScript('return document.querySelector("form select").value'), ''),
  },
  {
    modal: 'threat detail',
    area: 'Amenazas',
    titulo: 'Detalle de Amenaza',
    primero: '×',
    async abrir() {
      await h.porTexto(d, AMENAZA);
      await marcar('tbody button', 'Ver Detalle', AMENAZA);
      await pulsarAbridor();
    },
    async anotar() {
      await h.pulsar(d, 'Editar', 'button');
      await h.esperar(async () => (await estado()).foco === 'Descripción (opcional)', 3000, 'focus in edit mode');
      await h.escribir(d, campo('textarea'), 'Nota sin guardar');
    },
    tras: () => h.porTexto(d, 'Descripción: Sin descripción', 'p'),
  },
];

async function cerrarConCruz() {
  await h.pulsar(d, '×', 'button');
  await h.esperar(async () => (await estado()).abiertos === 0, 3000, 'modal closed by ×');
}

// A failed case must not leave its modal over the next one's page.
async function cerrarTodo() {
  for (let i = 0; i < 3 && (await estado()).abiertos > 0; i += 1) await cerrarConCruz();
}

async function entrar() {
  await (await h.porCss(d, 'div[title="Iniciar sesión"]')).click();
  await h.escribir(d, 'input[placeholder="Ingresa tu email"]', cuenta.email);
  await h.escribir(d, 'input[placeholder="Ingresa tu contraseña"]', cuenta.password);
  await h.pulsar(d, 'Iniciar sesión', 'button');
  await h.porTexto(d, cuenta.email, 'p');
}

describe('modals as dialogs in the window at 800 × 600', () => {
  for (const caso of casos) {
    it(`${caso.modal}: focus in, Tab held, Escape closes it as "×" does, focus back`, async (t) => {
      t.after(cerrarTodo);
      if (caso.entrar) await entrar();
      if (caso.area) {
        await h.irA(d, caso.area);
        await h.quieta(d);
      }
      await caso.abrir();
      await h.porTexto(d, caso.titulo);
      const s = await h.esperar(
        async () => {
          const x = await estado();
          return x.dentro ? x : null;
        },
        3000,
        'focus inside the opened dialog',
      );
      assert.deepEqual(
        { abiertos: s.abiertos, modal: s.modal, titulo: s.titulo, foco: s.foco },
        { abiertos: 1, modal: 'true', titulo: caso.titulo, foco: caso.primero },
      );
      await focoRetenido();
      if (caso.anotar) {
        await caso.anotar();
        await focoRetenido();
      }
      await teclas(Key.ESCAPE);
      await h.esperar(async () => (await estado()).abiertos === 0, 3000, 'modal closed by Escape');
      // The sign-up modal's opener ("Registrarse") went with the login modal: its focus goes to
      // the glyph that opened that one.
      await h.esperar(async () => (await estado()).abridor, 3000, 'focus back on the opener');

      await caso.abrir();
      await h.porTexto(d, caso.titulo);
      await caso.tras();
      await cerrarConCruz();
    });
  }

  it("a select's native list takes Escape for itself; the modal stays open", async () => {
    await h.irA(d, 'Activos');
    await h.quieta(d);
    await h.pulsar(d, 'Nuevo Activo', 'button');
    await h.porTexto(d, 'Nuevo Activo', 'h2');
    try {
      const r = await d.executeScript(
        'const r = document.querySelector("form select").getBoundingClientRect(); return { x: r.x, y: r.y, width: r.width, height: r.height }',
      );
      const zona = { x: r.x + 2, y: r.y + r.height + 2, width: r.width - 4, height: 60 };
      const cerrada = h.colorDominante(h.pixeles(e.pantalla(), zona, 800));
      const abierta = () => h.contraste(h.colorDominante(h.pixeles(e.pantalla(), zona, 800)), cerrada) > 1.5;
      e.apuntar(r.x + 20, r.y + r.height / 2);
      e.xdotool('click', 1);
      await h.esperar(abierta, 3000, 'native list of options open');
      e.xdotool('key', 'Escape');
      await h.esperar(() => !abierta(), 3000, 'native list of options closed by Escape');
      assert.equal((await estado()).abiertos, 1, 'Escape on the native list closed the modal too');
      assert.ok((await estado()).dentro, 'the focus left the modal');
    } finally {
      await cerrarConCruz();
    }
  });

  it('the page under the layer is inert: nothing there takes the focus', async () => {
    assert.equal(await d.executeScript("return 'inert' in HTMLElement.prototype"), true);
    await h.irA(d, 'Activos');
    await h.quieta(d);
    await h.pulsar(d, 'Nuevo Activo', 'button');
    await h.porTexto(d, 'Nuevo Activo', 'h2');
    try {
      const r = await d.executeScript(`
        const b = document.querySelector('tbody button');
        b.focus();
        return { inert: !!b.closest('[inert]'), tomado: document.activeElement === b };`);
      assert.deepEqual(r, { inert: true, tomado: false });
    } finally {
      await cerrarConCruz();
    }
  });

  it('the native confirm of "Eliminar" leaves the dialog holding the focus', async () => {
    await h.irA(d, 'Activos');
    await h.quieta(d);
    await h.porTexto(d, SUELTO);
    await d.executeScript(
      `[...document.querySelectorAll('tbody tr')].find((t) => t.textContent.includes(arguments[0]))
         .querySelector('button').click();`,
      SUELTO,
    );
    await h.porTexto(d, 'Detalle del Activo', 'h2');
    try {
      await h.pulsar(d, 'Eliminar', 'button');
      const aviso = await h.esperar(
        async () => {
          try {
            return await d.switchTo().alert();
          } catch {
            return null;
          }
        },
        3000,
        'the confirm dialog',
      );
      assert.equal(await aviso.getText(), '¿Estás seguro de que deseas eliminar este activo?');
      await aviso.dismiss();
      const s = await estado();
      assert.equal(s.abiertos, 1, 'declining closed the modal');
      await focoRetenido();
    } finally {
      await cerrarConCruz();
    }
    await h.porTexto(d, SUELTO);
  });

  it('Escape closes the account menu and gives the glyph the focus', async () => {
    await (await h.porCss(d, 'nav div[role="button"]')).click();
    await h.porTexto(d, 'Mi Cuenta');
    await teclas(Key.ESCAPE);
    await h.esperar(
      () =>
        d.executeScript(
          "return ![...document.querySelectorAll('button')].some((b) => b.textContent.includes('Cerrar Sesión'))",
        ),
      3000,
      'menu closed by Escape',
    );
    assert.equal(
      await d.executeScript('return document.activeElement === document.querySelector(\'nav div[role="button"]\')'),
      true,
    );
  });
});
