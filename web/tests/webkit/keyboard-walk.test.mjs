// The main road by keyboard alone in the real window: Tab and Shift+Tab to move, Enter and Space
// to act, letters to choose in a select. Log in, add an asset and a threat, treat the threat on
// "Controles" (apply a control, change its status, set the level, add a custom control, remove the
// applied control) and choose it on "Analisis Riesgo".
import { after, before, describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { Key } from 'selenium-webdriver';
import * as h from './harness.mjs';

const cuenta = {
  email: 'auditoria@ferreteria-los-andes.com.co',
  password: 'Clave-Andes-2024!',
  nombreEmpresa: 'Ferretería Los Andes',
  nit: '901777888-2',
};
const ACTIVO = 'Servidor de inventarios de la bodega norte';
const PROPIO = 'Revisión mensual de accesos al portal';

let e;
let d;
before(async () => {
  ({ e, d } = await h.ventanaInicial());
  await h.invoke(d, 'registrar_usuario', cuenta);
});
after(async () => {
  await e?.cerrar();
});

const teclas = (...k) => h.teclas(d, ...k);
const atras = () => d.actions({ async: true }).keyDown(Key.SHIFT).sendKeys(Key.TAB).keyUp(Key.SHIFT).perform();

// What holds the focus: its tag, name (label, title or text) and whether the engine draws its ring.
const FOCO = `const a = document.activeElement;
  const nombre = (a.getAttribute('aria-label') || a.getAttribute('title') || a.getAttribute('placeholder') ||
    (a.tagName === 'SELECT' ? a.options[0]?.text : a.textContent) || '').trim();`;
const foco = () =>
  d.executeScript(`${FOCO}
    const s = getComputedStyle(a);
    return { tag: a.tagName, nombre, anillo: a.matches(':focus-visible') && s.outlineStyle !== 'none' && parseFloat(s.outlineWidth) > 0 };`);

// Tab (or Shift+Tab) until the focused element's name is `nombre` (starts with it, for `prefijo`).
async function tabHasta(nombre, { prefijo = false, hacia = 'adelante', max = 40 } = {}) {
  const vistos = [];
  for (let i = 0; i < max; i += 1) {
    await (hacia === 'adelante' ? teclas(Key.TAB) : atras());
    const f = await foco();
    vistos.push(f.nombre.slice(0, 30));
    if (prefijo ? f.nombre.startsWith(nombre) : f.nombre === nombre) {
      assert.ok(f.anillo, `"${nombre}" holds the focus without a visible ring`);
      return f;
    }
  }
  throw new Error(`Tab never reached "${nombre}"; went through ${JSON.stringify(vistos)}`);
}

const texto = (t, etiqueta) => h.porTexto(d, t, etiqueta);
const escribirAqui = (t) => teclas(t);

describe('the main road by keyboard alone', () => {
  it('logs in', async () => {
    await d.executeScript('document.activeElement?.blur(); window.focus()');
    await tabHasta('Iniciar sesión');
    await teclas(Key.ENTER);
    await texto('Iniciar sesión', 'h2');
    await escribirAqui(cuenta.email);
    await teclas(Key.TAB);
    await escribirAqui(cuenta.password);
    await teclas(Key.ENTER);
    await texto(cuenta.email, 'p');
  });

  it('adds an asset', async () => {
    await tabHasta('Activos', { hacia: 'atras' });
    await teclas(Key.ENTER);
    await texto('Gestión de Activos', 'h1');
    await tabHasta('Nuevo Activo');
    await teclas(Key.ENTER);
    await texto('Nuevo Activo', 'h2');
    await escribirAqui(ACTIVO);
    for (const [campo, letra] of [
      ['Tipo', 'D'],
      ['Categoría', 'H'],
    ]) {
      await tabHasta(campo);
      await teclas(letra);
    }
    await tabHasta('Propietario');
    await escribirAqui('Jefatura de Bodega');
    await tabHasta('Criticidad');
    await teclas('A');
    await tabHasta('Guardar');
    await teclas(Key.ENTER);
    await texto(ACTIVO, 'td');
  });

  it('adds a threat against it', async () => {
    await tabHasta('Amenazas', { hacia: 'atras' });
    await teclas(Key.ENTER);
    await texto('Gestión de Amenazas', 'h1');
    await tabHasta('Nueva Amenaza');
    await teclas(Key.ENTER);
    await texto('Nueva Amenaza', 'h2');
    await h.esperar(
      () =>
        d.executeScript(
          'return document.activeElement.tagName === "SELECT" && document.activeElement.options.length > 1',
        ),
      8000,
      'the asset choice focused and filled',
    );
    await teclas('S');
    await tabHasta('Seleccione una Amenaza');
    await teclas('P');
    for (const [campo, letra] of [
      ['Tipo de Amenaza', 'T'],
      ['Severidad', 'A'],
      ['frecuencia', 'A'],
    ]) {
      await tabHasta(campo);
      await teclas(letra);
    }
    await tabHasta('Guardar Amenaza');
    await teclas(Key.ENTER);
    await texto('Phishing', 'td');
  });

  it('treats the threat on "Controles"', async () => {
    await tabHasta('Controles', { hacia: 'atras' });
    await teclas(Key.ENTER);
    await texto('Control de Riesgos', 'h1');
    await texto('🚨 Amenazas Identificadas (1)', 'h3');
    await tabHasta('⚠️Phishing', { prefijo: true });
    await teclas(Key.ENTER);
    await texto('🛡️ Controles para la amenaza: Phishing', 'h3');
    await texto('Controles disponibles', 'h4');

    // Apply the first suggested control.
    await tabHasta('Aplicar');
    await teclas(Key.ENTER);
    await texto('Estado: Pendiente', 'p');
    // Its status, by the select of the applied control.
    await tabHasta('Pendiente');
    await teclas('I');
    await texto('Estado: Implementado', 'p');
    // The level, by the heading's select.
    await tabHasta('5%', { hacia: 'atras' });
    await teclas('2');
    await h.esperar(
      () => d.executeScript('return localStorage.getItem("nivelReduccion") === "20"'),
      8000,
      'the level 20 stored',
    );
    // A custom control.
    await tabHasta('Agregar control personalizado');
    await teclas(' ');
    await tabHasta('Nombre');
    await escribirAqui(PROPIO);
    await tabHasta('Guardar');
    await teclas(Key.ENTER);
    await texto(PROPIO, 'p');
    // Remove the applied control.
    await tabHasta('Eliminar control', { hacia: 'atras' });
    await teclas(Key.ENTER);
    await texto('No se han aplicado controles', 'p');
  });

  it('chooses the threat on "Analisis Riesgo"', async () => {
    await tabHasta('Analisis Riesgo', { hacia: 'atras' });
    await teclas(Key.ENTER);
    await texto('Análisis de Riesgos', 'h1');
    await texto('🚨 Amenazas Identificadas (1)', 'h3');
    await tabHasta('⚠️Phishing', { prefijo: true });
    await teclas(' ');
    await h.esperar(
      () => d.executeScript('return document.activeElement.getAttribute("aria-pressed") === "true"'),
      8000,
      'the threat chosen by Space',
    );
    await texto('Frecuencia 3 × Severidad 3 = 9', 'p');
  });

  it('pages the carousel by its named arrows and dots', async () => {
    const u = await h.invoke(d, 'login_usuario', { email: cuenta.email, password: cuenta.password });
    for (const n of ['Portátil de caja', 'Router de la bodega', 'Cámara del patio', 'Base de datos de clientes']) {
      await h.invoke(d, 'crear_activo', {
        name: n,
        type: 'Físico',
        category: 'HW-(Hardware)',
        owner: 'Bodega',
        criticality: 'Medio',
        status: 'Activo',
        lastUpdate: '2025-03-01',
        userId: u.id,
      });
    }
    await tabHasta('Home', { hacia: 'atras' });
    await teclas(Key.ENTER);
    await texto('Dashboard de Riesgos', 'h1');
    await tabHasta('Analisis Riesgo');
    await teclas(Key.ENTER);
    await texto(ACTIVO, 'span');
    const sinNombre = await d.executeScript(
      `return [...document.querySelector('main').querySelectorAll('button, [role="button"]')]
         .filter((b) => !(b.getAttribute('aria-label') || b.textContent.trim())).map((b) => b.outerHTML.slice(0, 80));`,
    );
    assert.deepEqual(sinNombre, [], 'every button of the screen has a name');
    await tabHasta('Página siguiente');
    await teclas(Key.ENTER);
    await h.esperar(
      () =>
        d.executeScript(
          'return document.querySelector(\'main button[aria-label="Página 2 de 2"]\')?.getAttribute("aria-current") === "true"',
        ),
      8000,
      'the second page shown by the arrow',
    );
    await tabHasta('Página 1 de 2');
    await teclas(' ');
    await texto(ACTIVO, 'span');
  });
});
