// The page as its users see it: inside the real program's WebKitGTK window, at the window's start
// size and at a common laptop size. Checks look at what the engine computes and draws.
import { after, before, describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import * as XLSX from 'xlsx';
import { plazo } from '../deadlines.mjs';
import * as h from './harness.mjs';

const tamanos = [
  [800, 600],
  [1280, 800],
];

// An ordinary e-mail and a long company name: wider than the navigation column.
const cuenta = {
  email: 'contabilidad@constructora-andina.com.co',
  password: 'Clave-Andina-2024!',
  nombreEmpresa: 'Constructora Andina de Occidente S.A.S.',
  nit: '900123456-7',
};
const estados = ['Pendiente', 'Implementado', 'Verificado'];

let e;
before(async () => {
  e = await h.iniciarEntorno();
});
after(async () => {
  await e?.cerrar();
});

async function registrarPorLaPagina(d) {
  await (await h.porCss(d, 'div[title="Iniciar sesión"] svg')).click();
  await h.porCss(d, 'input[placeholder="Ingresa tu email"]');
  await h.pulsar(d, 'Registrarse', 'button');
  await h.escribir(d, 'input[placeholder="Correo electrónico"]', cuenta.email);
  await h.escribir(d, 'input[placeholder="Contraseña"]', cuenta.password);
  await h.escribir(d, 'input[placeholder="Nombre de la empresa"]', cuenta.nombreEmpresa);
  await h.escribir(d, 'input[placeholder="NIT"]', cuenta.nit);
  await h.pulsar(d, 'Registrarse', 'button');
  // A successful sign-up leads to the login modal.
  await h.porCss(d, 'input[placeholder="Ingresa tu email"]');
}

async function entrarPorLaPagina(d) {
  if ((await d.findElements({ css: 'input[placeholder="Ingresa tu email"]' })).length === 0) {
    await (await h.porCss(d, 'div[title="Iniciar sesión"] svg')).click();
  }
  await h.escribir(d, 'input[placeholder="Ingresa tu email"]', cuenta.email);
  await h.escribir(d, 'input[placeholder="Ingresa tu contraseña"]', cuenta.password);
  await h.pulsar(d, 'Iniciar sesión', 'button');
  await h.porTexto(d, cuenta.email, 'p');
}

// Two assets; three threats on the first, one with three controls applied, one in each status.
async function sembrarDatos(d) {
  const u = await h.invoke(d, 'login_usuario', { email: cuenta.email, password: cuenta.password });
  const activo = (name, criticality) =>
    h.invoke(d, 'crear_activo', {
      name,
      type: 'Digital',
      category: 'SW-(Software)',
      owner: 'Gerencia TI',
      criticality,
      status: 'Activo',
      lastUpdate: '2025-03-01',
      userId: u.id,
    });
  const servidor = await activo('Servidor de nómina', 'Crítico');
  await activo('Portátil de gerencia', 'Medio');
  const amenaza = (name, severity, frecuencia) =>
    h.invoke(d, 'crear_amenaza', { name, description: null, type: 'Técnica', severity, frecuencia, assetId: servidor });
  const phishing = await amenaza('Phishing', 'Alto', 'Alto');
  await amenaza('Malware / Ransomware', 'Medio', 'Medio');
  await amenaza('Pérdida de datos', 'Bajo', 'Bajo');
  const sugeridos = await h.invoke(d, 'obtener_controles_por_amenaza', { threatId: phishing.id });
  assert.ok(sugeridos.length >= 3, 'the catalogue threat brings its suggested controls');
  for (const c of sugeridos.slice(0, 3)) {
    await h.invoke(d, 'aplicar_control', { controlId: c.id, threatId: phishing.id, assetId: servidor });
  }
  const aplicados = await h.invoke(d, 'obtener_controles_aplicados', { threatId: phishing.id });
  for (const [i, a] of aplicados.entries()) {
    await h.invoke(d, 'actualizar_estado_control', { id: a.id, status: estados[i] });
  }
}

// Every visible select of the screen, one at a time in view: the shown text must stand out from
// the box as computed (colour against the first opaque background) and as drawn (the brightest or
// darkest pixel of the text area against the box's own dominant colour).
async function selectsLegibles(d) {
  const n = await d.executeScript('return document.querySelectorAll("select").length');
  const vistos = [];
  for (let i = 0; i < n; i += 1) {
    const info = await d.executeScript(
      `const s = document.querySelectorAll('select')[arguments[0]];
       if (!s.offsetParent) return null;
       s.scrollIntoView({ block: 'center' });
       const css = (el) => getComputedStyle(el);
       const rgb = (t) => (t.match(/[\\d.]+/g) || []).map(Number);
       let fondo = null;
       for (let el = s; el; el = el.parentElement) {
         const c = rgb(css(el).backgroundColor);
         if (c.length === 3 || (c.length === 4 && c[3] > 0.99)) { fondo = c.slice(0, 3); break; }
       }
       const r = s.getBoundingClientRect();
       return { texto: s.selectedOptions[0]?.text ?? '', color: rgb(css(s).color).slice(0, 3),
                fondo: fondo || [255, 255, 255], rect: { x: r.x, y: r.y, width: r.width, height: r.height },
                vista: innerWidth };`,
      i,
    );
    if (!info) continue;
    const img = await h.captura(d);
    // The text area: inside the border, left of the drop-down arrow.
    const { x, y, width, height } = info.rect;
    const caja = h.pixeles(img, { x: x + 3, y: y + 3, width: width - 6, height: height - 6 }, info.vista);
    const texto = h.pixeles(
      img,
      { x: x + 3, y: y + 3, width: Math.max(4, width - 30), height: height - 6 },
      info.vista,
    );
    const fondoPintado = h.colorDominante(caja);
    const pintado = Math.max(...texto.map((p) => h.contraste(p, fondoPintado)));
    const calculado = h.contraste(info.color, info.fondo);
    vistos.push({ texto: info.texto, calculado: +calculado.toFixed(2), pintado: +pintado.toFixed(2), fondoPintado });
  }
  return vistos;
}

// The first select of the open form, opened by a real click: its native list of options (drawn
// outside the page) must be as legible as the closed box.
async function listaAbiertaLegible(d, ancho) {
  const r = await d.executeScript(
    'const r = document.querySelector("form select").getBoundingClientRect(); return { x: r.x, y: r.y, width: r.width, height: r.height }',
  );
  // The list covers the box or hangs below it; its first rows are below the box.
  const zona = { x: r.x + 2, y: r.y + r.height + 2, width: r.width - 4, height: 60 };
  const cerrada = h.colorDominante(h.pixeles(e.pantalla(), zona, ancho));
  e.apuntar(r.x + 20, r.y + r.height / 2);
  e.xdotool('click', 1);
  try {
    const px = await h.esperar(
      () => {
        const p = h.pixeles(e.pantalla(), zona, ancho);
        return h.contraste(h.colorDominante(p), cerrada) > 1.5 ? p : null;
      },
      3000,
      'native list of options open',
    );
    const fondo = h.colorDominante(px);
    return Math.max(...px.map((p) => h.contraste(p, fondo)));
  } finally {
    e.xdotool('key', 'Escape');
    await h.esperar(
      () => h.contraste(h.colorDominante(h.pixeles(e.pantalla(), zona, ancho)), cerrada) <= 1.5,
      3000,
      'native list of options closed by Escape',
    );
  }
}

function comprobarSelects(vistos, minimo) {
  assert.ok(vistos.length >= minimo, `at least ${minimo} selects on show, saw ${vistos.length}`);
  for (const v of vistos) {
    assert.ok(v.calculado >= 4.5, `select "${v.texto}": computed contrast ${v.calculado}`);
    assert.ok(v.pintado >= 4.5, `select "${v.texto}": drawn contrast ${v.pintado} on ${v.fondoPintado}`);
  }
}

// The account corner: where its text is visible (after the clipping of its boxes), the size of
// the corner and where its glyph stands.
function medirEsquina(d) {
  return d.executeScript(`
    const nav = document.querySelector('nav');
    const esquina = nav.querySelector(':scope > ul + div');
    const col = nav.getBoundingClientRect();
    const fuera = [];
    const recorte = (el) => {
      let r = { l: -1e9, t: -1e9, r: 1e9, b: 1e9 };
      for (let a = el; a && a !== nav; a = a.parentElement) {
        const s = getComputedStyle(a);
        if (s.overflowX !== 'visible' || s.overflowY !== 'visible') {
          const b = a.getBoundingClientRect();
          r = { l: Math.max(r.l, b.left), t: Math.max(r.t, b.top), r: Math.min(r.r, b.right), b: Math.min(r.b, b.bottom) };
        }
      }
      return r;
    };
    const caminante = document.createTreeWalker(esquina, NodeFilter.SHOW_TEXT);
    for (let t = caminante.nextNode(); t; t = caminante.nextNode()) {
      if (!t.textContent.trim()) continue;
      const c = recorte(t.parentElement);
      const rango = document.createRange();
      rango.selectNodeContents(t);
      for (const q of rango.getClientRects()) {
        const l = Math.max(q.left, c.l), r = Math.min(q.right, c.r);
        const tp = Math.max(q.top, c.t), b = Math.min(q.bottom, c.b);
        if (r - l > 0.5 && b - tp > 0.5 && (l < col.left - 0.5 || r > col.right + 0.5)) {
          fuera.push(t.textContent.trim() + ' [' + Math.round(l) + '..' + Math.round(r) + ']');
        }
      }
    }
    for (const el of esquina.querySelectorAll('*')) {
      const b = el.getBoundingClientRect();
      const c = recorte(el.parentElement || el);
      const l = Math.max(b.left, c.l), r = Math.min(b.right, c.r);
      if (b.width > 0.5 && b.height > 0.5 && r - l > 0.5 && (l < col.left - 0.5 || r > col.right + 0.5)) {
        fuera.push('<' + el.tagName.toLowerCase() + '> [' + Math.round(l) + '..' + Math.round(r) + ']');
      }
    }
    // A value cut to fit shows an ellipsis and keeps the whole text on hover.
    const cortes = [...esquina.querySelectorAll('p')].map((p) => ({
      texto: p.textContent, title: p.title, cortado: p.scrollWidth > p.clientWidth + 1,
      elipsis: getComputedStyle(p).textOverflow,
    }));
    const g = esquina.querySelector('svg').getBoundingClientRect();
    const e = esquina.getBoundingClientRect();
    return { columna: col.width, fuera, cortes, alto: e.height, glifo: { x: g.x, y: g.y } };
  `);
}

async function alternarColumna(d, ancho) {
  await (await h.porCss(d, 'nav button[aria-label="Menú"]')).click();
  await h.esperar(
    () => d.executeScript('return document.querySelector("nav").getBoundingClientRect().width === arguments[0]', ancho),
    3000,
    `column ${ancho} px wide`,
  );
  await h.esperar(
    () => d.executeScript('return document.getAnimations().every((a) => a.playState !== "running")'),
    3000,
    'column transition over',
  );
}

// Each emoji (a colour glyph drawn in a white or grey text) must show coloured pixels, not the
// empty box of a font without it.
async function emojiEnColor(d, prefijo) {
  const medir = (desplazar) =>
    d.executeScript(
      `const el = [...document.querySelectorAll('h3')].find((x) => x.textContent.startsWith(arguments[0]));
       if (!el) return null;
       if (arguments[1]) el.scrollIntoView({ block: 'center' });
       const t = [...el.childNodes].find((n) => n.nodeType === 3 && n.textContent.startsWith(arguments[0]));
       const rango = document.createRange();
       rango.setStart(t, 0);
       rango.setEnd(t, arguments[0].length);
       const r = rango.getBoundingClientRect();
       return { x: r.x, y: r.y, width: r.width, height: r.height, vista: innerWidth };`,
      prefijo,
      desplazar,
    );
  // The screen may still re-render after loading; the shot counts when it was taken after the
  // scroll settled and a frame was painted, and the glyph stayed put across it.
  let rect;
  let img;
  let quieto = false;
  for (let intento = 0; intento < 5 && !quieto; intento += 1) {
    rect = await medir(true);
    assert.ok(rect && rect.width > 4, `emoji ${prefijo} on show`);
    await h.quieta(d);
    await h.asentada(d);
    if (JSON.stringify(await medir(false)) !== JSON.stringify(rect)) continue;
    img = await h.captura(d);
    quieto = JSON.stringify(await medir(false)) === JSON.stringify(rect);
  }
  assert.ok(quieto, `emoji ${prefijo}: the screen kept moving, no settled screenshot`);
  const px = h.pixeles(img, rect, rect.vista);
  const coloreados = px.filter((p) => h.saturacion(p) > 0.35 && Math.max(...p) > 60).length;
  assert.ok(coloreados / px.length > 0.08, `emoji ${prefijo}: ${coloreados} of ${px.length} pixels coloured`);
}

for (const [ancho, alto] of tamanos) {
  const nombre = `${ancho}x${alto}`;
  const primero = ancho === tamanos[0][0];
  describe(`real window at ${nombre}`, () => {
    let d;
    after(async () => {
      try {
        await d?.quit();
      } catch {
        // the program ends with its window
      }
    });

    it('logs in through the page', async () => {
      d = await e.ventana();
      await h.tamano(d, ancho, alto);
      await h.porTexto(d, 'Dashboard de Riesgos', 'h1');
      if (primero) {
        await registrarPorLaPagina(d);
        await sembrarDatos(d);
      }
      await entrarPorLaPagina(d);
      await h.porTexto(d, cuenta.nombreEmpresa, 'p');
      await h.quieta(d);
    });

    it('keeps the account corner inside its column, expanded and collapsed', async () => {
      const abierta = await medirEsquina(d);
      assert.equal(abierta.columna, 196);
      assert.deepEqual(abierta.fuera, []);
      for (const c of abierta.cortes) {
        assert.equal(c.title, c.texto, `the whole "${c.texto}" on hover`);
        if (c.cortado) assert.equal(c.elipsis, 'ellipsis', `"${c.texto}" cut with an ellipsis`);
      }
      await alternarColumna(d, 64);
      const cerrada = await medirEsquina(d);
      await alternarColumna(d, 196);
      assert.deepEqual(cerrada.fuera, []);
      assert.ok(
        Math.abs(cerrada.alto - abierta.alto) <= 1,
        `corner ${abierta.alto} px high, collapsed ${cerrada.alto}`,
      );
      assert.deepEqual(cerrada.glifo, abierta.glifo, 'the glyph stays where it was');
    });

    it('shows the assets, their form selects and exports them to the downloads folder', async () => {
      await h.irA(d, 'Activos');
      await h.porTexto(d, 'Servidor de nómina');
      await h.porTexto(d, 'Portátil de gerencia');
      await h.quieta(d);

      const antes = h.archivos(e.descargas);
      await h.pulsar(d, 'Exportar', 'button');
      const nuevo = await h.esperar(
        () => h.archivos(e.descargas).find((f) => !antes.includes(f) && /^activos( \(\d+\))?\.xlsx$/.test(f)),
        8000,
        'export in the downloads folder',
      );
      if (primero) assert.equal(nuevo, 'activos.xlsx');
      const libro = await h.esperar(() => {
        try {
          return XLSX.read(readFileSync(join(e.descargas, nuevo)), { type: 'buffer' });
        } catch {
          return null; // still being written
        }
      });
      const filas = XLSX.utils.sheet_to_json(libro.Sheets[libro.SheetNames[0]], { header: 1 }).flat();
      assert.ok(filas.includes('Servidor de nómina') && filas.includes('Portátil de gerencia'));

      await h.pulsar(d, 'Nuevo Activo', 'button');
      try {
        await h.quieta(d);
        h.guardarCaptura(await h.captura(d), nombre, 'activos-formulario');
        comprobarSelects(await selectsLegibles(d), 3);
        const abierta = await listaAbiertaLegible(d, ancho);
        assert.ok(abierta >= 4.5, `open list of options: contrast ${abierta.toFixed(2)}`);
      } finally {
        await h.pulsar(d, '×', 'button');
      }
    });

    it('shows the threats and their form selects', async () => {
      await h.irA(d, 'Amenazas');
      await h.porTexto(d, 'Phishing');
      await h.porTexto(d, 'Pérdida de datos');
      await h.quieta(d);
      await h.pulsar(d, 'Nueva Amenaza', 'button');
      try {
        // An asset chosen, so the threat names are offered too.
        await h.esperar(() => d.executeScript('return document.querySelector("form select").options.length > 1'));
        await h.elegir(d, 'form select', 1);
        await h.esperar(() => d.executeScript('return !document.querySelectorAll("form select")[1].disabled'));
        await h.quieta(d);
        h.guardarCaptura(await h.captura(d), nombre, 'amenazas-formulario');
        comprobarSelects(await selectsLegibles(d), 2);
      } finally {
        await h.pulsar(d, '×', 'button');
      }
    });

    it('shows the risk analysis of an asset with its emoji in colour', async () => {
      await h.irA(d, 'Analisis Riesgo');
      await h.porTexto(d, 'Servidor de nómina');
      await h.porTexto(d, '🖥️ Información del Activo', 'h3');
      await h.porTexto(d, '🚨 Amenazas Identificadas (3)', 'h3');
      await h.quieta(d);
      await emojiEnColor(d, '🖥️');
      await emojiEnColor(d, '🚨');
    });

    it('shows the controls panel: level beside the heading, every status legible', async () => {
      await h.irA(d, 'Controles');
      await h.porTexto(d, 'Control de Riesgos', 'h1');
      await h.pulsar(d, 'Phishing', 'p');
      await h.porTexto(d, 'Controles aplicados', 'h4');
      for (const s of estados) await h.porTexto(d, `Estado: ${s}`, 'p');
      // The label's own text, measured line by line: a label that wraps inside its box counts.
      const pos = await d.executeScript(`
        const h3 = [...document.querySelectorAll('h3')].find((x) => x.textContent.includes('Controles para la amenaza:'));
        const label = [...document.querySelectorAll('label')].find((x) => x.textContent.includes('Nivel de control%'));
        h3.scrollIntoView({ block: 'start' });
        const texto = [...label.childNodes, ...label.querySelectorAll('*')].flatMap((n) => n.nodeType === 3 ? [n] : [...n.childNodes])
          .find((n) => n.nodeType === 3 && n.textContent.includes('Nivel de control%'));
        const rango = document.createRange();
        rango.selectNodeContents(texto);
        const tops = [...rango.getClientRects()].filter((r) => r.width > 0.5).map((r) => Math.round(r.top));
        const a = h3.getBoundingClientRect(), b = rango.getBoundingClientRect();
        return { h3: { left: a.left, right: a.right, top: a.top, bottom: a.bottom },
                 label: { left: b.left, right: b.right, top: b.top, bottom: b.bottom }, lineas: new Set(tops).size };`);
      await h.quieta(d);
      assert.equal(pos.lineas, 1, `"Nivel de control%" on one line: ${JSON.stringify(pos)}`);
      assert.ok(pos.label.left >= pos.h3.right - 0.5, `label at the heading's right: ${JSON.stringify(pos)}`);
      assert.ok(
        pos.label.top < pos.h3.bottom && pos.label.bottom > pos.h3.top,
        `label level with the heading: ${JSON.stringify(pos)}`,
      );
      const vistos = await selectsLegibles(d);
      assert.deepEqual(
        vistos.map((v) => v.texto).filter((t) => estados.includes(t)),
        estados,
        'one applied control in each status',
      );
      comprobarSelects(vistos, 4);
      await emojiEnColor(d, '🖥️');
      // What the panel looks like scrolled down to the applied controls.
      await d.executeScript(
        "[...document.querySelectorAll('h4')].find((x) => x.textContent === 'Controles aplicados').scrollIntoView({ block: 'start' })",
      );
      await h.quieta(d);
      h.guardarCaptura(await h.captura(d), nombre, 'controles-aplicados');
    });
  });
}

describe('without --automation', () => {
  it('lets no WebDriver session take the window', async () => {
    // Started without the flag the program never answers the driver; a session within a few
    // seconds means automation is on by default.
    const sesion = e.ventana([]).then(
      () => 'session',
      () => 'refused',
    );
    const resultado = await Promise.race([sesion, new Promise((r) => setTimeout(() => r('none'), plazo(4000)))]);
    assert.notEqual(resultado, 'session');
  });
});
