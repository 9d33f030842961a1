// The focus ring in the real window, measured in pixels: in a record modal opened with the mouse,
// a select and the buttons reached by Tab draw a ring at least as visible as the one the engine
// draws around a text field (the page's own), counted as changed pixels per pixel of outline.
import { after, before, describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { Key } from 'selenium-webdriver';
import * as h from './harness.mjs';

const cuenta = {
  email: 'sistemas@clinica-santa-maria.com.co',
  password: 'Clave-Clinica-2024!',
  nombreEmpresa: 'Clínica Santa María',
  nit: '800111222-9',
};

let e;
let d;
before(async () => {
  ({ e, d } = await h.ventanaInicial());
  await h.invoke(d, 'registrar_usuario', cuenta);
  await h.entrarPorPagina(d, cuenta);
  await (await h.porCss(d, 'nav li[aria-label="Activos"]')).click();
  await h.porTexto(d, 'Gestión de Activos', 'h1');
  await h.quieta(d);
});
after(async () => {
  await e?.cerrar();
});

// The focused element's box and a screenshot, once the page has painted it.
async function fotoDelFoco() {
  await h.asentada(d);
  const r = await d.executeScript(
    `const b = document.activeElement.getBoundingClientRect();
     return { x: b.x, y: b.y, width: b.width, height: b.height, nombre: document.activeElement.textContent.trim().slice(0, 20) || document.activeElement.tagName };`,
  );
  return { r, img: await h.captura(d), vista: await d.executeScript('return innerWidth') };
}

// Pixels that differ (by more than a faint anti-aliasing step) between two shots, in `r` grown by
// `borde` CSS pixels on every side, per CSS pixel of `r`'s outline.
function anillo(a, b, r, vista, borde = 6) {
  const caja = { x: r.x - borde, y: r.y - borde, width: r.width + 2 * borde, height: r.height + 2 * borde };
  const pa = h.pixeles(a, caja, vista);
  const pb = h.pixeles(b, caja, vista);
  let distintos = 0;
  for (let i = 0; i < pa.length; i += 1) {
    if (Math.max(...[0, 1, 2].map((c) => Math.abs(pa[i][c] - pb[i][c]))) > 24) distintos += 1;
  }
  const escala = a.ancho / vista;
  return distintos / (escala * escala) / (2 * (r.width + r.height));
}

describe('the focus ring of a record modal opened with the mouse', () => {
  it('a select and the buttons reached by Tab ring as visibly as a text field', async () => {
    await h.pulsar(d, 'Nuevo Activo', 'button');
    await h.porTexto(d, 'Nuevo Activo', 'h2');
    await h.quieta(d);
    // The name field holds the focus: the engine's own ring, the reference.
    const campo = await fotoDelFoco();
    await h.teclas(d, Key.TAB);
    const eleccion = await fotoDelFoco();
    const referencia = anillo(campo.img, eleccion.img, campo.r, campo.vista);
    assert.ok(referencia > 1, `the text field's own ring shows (${referencia.toFixed(2)} px per px)`);
    const medidas = { select: anillo(eleccion.img, campo.img, eleccion.r, campo.vista) };
    // On to the buttons: "Guardar", then "×" (Tab goes round inside the box). Each is measured
    // against a shot with the focus taken off it, then given back as Tab left it.
    for (const boton of ['Guardar', '×']) {
      for (let i = 0; i < 12; i += 1) {
        await h.teclas(d, Key.TAB);
        if ((await d.executeScript('return document.activeElement.textContent.trim()')) === boton) break;
      }
      const con = await fotoDelFoco();
      assert.equal(con.r.nombre, boton, `Tab reached "${boton}"`);
      await d.executeScript('document.activeElement.blur()');
      const sin = await fotoDelFoco();
      medidas[boton] = anillo(con.img, sin.img, con.r, con.vista);
      await d.executeScript(
        `[...document.querySelectorAll('[role="dialog"] button')].find((b) => b.textContent.trim() === arguments[0]).focus({ focusVisible: true })`,
        boton,
      );
    }
    const flojos = Object.entries(medidas).filter(([, v]) => v < 0.9 * referencia);
    assert.deepEqual(
      flojos.map(([k, v]) => `${k}: ${v.toFixed(2)} px per px, the text field ${referencia.toFixed(2)}`),
      [],
    );
  });
});
