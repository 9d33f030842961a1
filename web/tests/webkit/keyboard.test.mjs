// The sidebar by keyboard in the real window: from the page's start, Tab reaches the collapse
// toggle, then the five area entries in order, and each answers Enter and Space.
import { after, before, describe, it } from 'node:test';
import { Key } from 'selenium-webdriver';
import * as h from './harness.mjs';

let e;
let d;
before(async () => {
  ({ e, d } = await h.ventanaInicial());
});
after(async () => {
  await e?.cerrar();
});

const teclas = (...k) => h.teclas(d, ...k);
const enfocado = () => d.executeScript("return document.activeElement.getAttribute('aria-label')");
const anchoColumna = () =>
  d.executeScript("return Math.round(document.querySelector('nav').getBoundingClientRect().width)");
const areaActiva = () =>
  d.executeScript(
    "return [...document.querySelectorAll('nav li')].filter((li) => li.classList.contains('bg-blue-800')).map((li) => li.getAttribute('aria-label')).join('|')",
  );

describe('the sidebar by keyboard', () => {
  it('Tab reaches the toggle and every entry; Enter and Space act as a click', async () => {
    await d.executeScript('document.activeElement?.blur(); window.focus()');
    await teclas(Key.TAB);
    await h.esperar(async () => (await enfocado()) === 'Menú', 8000, 'the toggle focused by Tab');
    await teclas(Key.ENTER);
    await h.esperar(async () => (await anchoColumna()) === 64, 8000, 'the column collapsed by Enter');
    await teclas(' ');
    await h.esperar(async () => (await anchoColumna()) === 196, 8000, 'the column expanded by Space');
    for (const [i, area] of ['Home', 'Activos', 'Amenazas', 'Analisis Riesgo', 'Controles'].entries()) {
      await teclas(Key.TAB);
      await h.esperar(async () => (await enfocado()) === area, 8000, `the entry "${area}" focused by Tab`);
      await teclas(i % 2 ? ' ' : Key.ENTER);
      await h.esperar(async () => (await areaActiva()) === area, 8000, `the area "${area}" chosen by keyboard`);
    }
  });
});
