// The window at every common size, the navigation column expanded and collapsed, with long
// Spanish data: what the engine computes of every area and modal. One program start serves every
// case; the window is resized through WebDriver.
import { after, before, describe, it } from 'node:test';
import assert from 'node:assert/strict';
import * as h from './harness.mjs';

const { tamanos, columnas } = h;

const cuenta = {
  email: 'direccion.tecnologia.innovacion.seguridad@constructora-andina-occidente.com.co',
  password: 'Clave-Andina-2024!',
  nombreEmpresa: 'Constructora Andina de Occidente y Servicios Integrales de Ingeniería S.A.S.',
  nit: '900123456-7',
};
const propietario = 'Dirección de Tecnología e Innovación — Ñandú';
const activos = [
  ['Servidor principal de nómina y facturación electrónica de la sede Bogotá', 'Digital', 'Crítico'],
  ['Portátil de la gerencia financiera con acceso remoto a la banca en línea', 'Físico', 'Alto'],
  ['Base de datos de clientes y proveedores del programa de fidelización', 'Digital', 'Medio'],
  ['Cámaras de vigilancia del centro de distribución logística de Medellín', 'Físico', 'Bajo'],
  ['Aplicación móvil de pedidos para distribuidores autorizados del Caribe', 'Digital', 'Alto'],
];
const personalizada = 'Suplantación de identidad en el portal de proveedores y pagos electrónicos';

let e;
let d;

before(async () => {
  ({ e, d } = await h.ventanaInicial());
  await sembrar();
});
after(async () => {
  try {
    await d?.quit();
  } catch {
    // the program ends with its window
  }
  await e?.cerrar();
});

async function sembrar() {
  await h.invoke(d, 'registrar_usuario', {
    email: cuenta.email,
    password: cuenta.password,
    nombreEmpresa: cuenta.nombreEmpresa,
    nit: cuenta.nit,
  });
  const u = await h.invoke(d, 'login_usuario', { email: cuenta.email, password: cuenta.password });
  const ids = [];
  for (const [name, type, criticality] of activos) {
    ids.push(
      await h.invoke(d, 'crear_activo', {
        name,
        type,
        category: 'COM-(Redes de Comunicaciones)',
        owner: propietario,
        criticality,
        status: 'Activo',
        lastUpdate: '2025-03-01',
        userId: u.id,
      }),
    );
  }
  const amenaza = (name, severity, description = null) =>
    h.invoke(d, 'crear_amenaza', {
      name,
      description,
      type: 'Técnica',
      severity,
      frecuencia: severity,
      assetId: ids[0],
    });
  const phishing = await amenaza('Phishing', 'Alto');
  await amenaza('Ataques MITM (Man-In-The-Middle)', 'Medio');
  await amenaza(personalizada, 'Crítico', `${propietario}: revisar cada mes los accesos del portal ${cuenta.email}`);
  await h.invoke(d, 'crear_amenaza', {
    name: 'Robo o vandalismo',
    description: null,
    type: 'Humana',
    severity: 'Bajo',
    frecuencia: 'Bajo',
    assetId: ids[1],
  });
  const sugeridos = await h.invoke(d, 'obtener_controles_por_amenaza', { threatId: phishing.id });
  assert.ok(sugeridos.length >= 3, 'the catalogue threat brings its suggested controls');
  await h.invoke(d, 'aplicar_control', { controlId: sugeridos[0].id, threatId: phishing.id, assetId: ids[0] });
}

// In the page: every visible text of `raiz` that leaves a box it lies in (a box: an element with a
// ground, a border or a clip). A box that cuts its text with an ellipsis, or clamps it to lines,
// may; a scrolling box shows only part of its content, and what it scrolls away is not counted.
const FUGAS = `
const fugas = (raiz) => {
  const out = [];
  const conCaja = (s) =>
    s.backgroundImage !== 'none' ||
    !/rgba\\(0, 0, 0, 0\\)|transparent/.test(s.backgroundColor) ||
    ['Top', 'Right', 'Bottom', 'Left'].some((l) => parseFloat(s['border' + l + 'Width']) > 0);
  const tw = document.createTreeWalker(raiz, NodeFilter.SHOW_TEXT);
  for (let t = tw.nextNode(); t; t = tw.nextNode()) {
    const texto = t.textContent.trim();
    const el = t.parentElement;
    if (!texto || el.closest('select, option, textarea, script, style')) continue;
    if (getComputedStyle(el).visibility !== 'visible' || el.getClientRects().length === 0) continue;
    const rango = document.createRange();
    rango.selectNodeContents(t);
    for (const r of rango.getClientRects()) {
      if (r.width < 0.5 || r.height < 0.5) continue;
      let q = { l: r.left, r: r.right, t: r.top, b: r.bottom };
      for (let a = el; a; a = a.parentElement) {
        const s = getComputedStyle(a);
        if (s.display === 'inline' || s.display === 'contents') continue;
        const b = a.getBoundingClientRect();
        const recorta = s.overflowX !== 'visible' || s.overflowY !== 'visible';
        const desplaza = /auto|scroll/.test(s.overflowX + s.overflowY);
        const cortaConSigno = s.textOverflow === 'ellipsis' || (s.webkitLineClamp && s.webkitLineClamp !== 'none');
        const sale = q.l < b.left - 1 || q.r > b.right + 1 || q.t < b.top - 1 || q.b > b.bottom + 1;
        if (sale && !desplaza && !cortaConSigno && (recorta || conCaja(s) || a === raiz)) {
          out.push(texto.slice(0, 50) + ' [' + [q.l, q.t, q.r, q.b].map(Math.round) + '] out of <' +
            a.tagName.toLowerCase() + ' class="' + (a.className.baseVal ?? a.className).slice(0, 60) + '"> [' +
            [b.left, b.top, b.right, b.bottom].map(Math.round) + ']');
          break;
        }
        if (recorta) {
          q = { l: Math.max(q.l, b.left), r: Math.min(q.r, b.right), t: Math.max(q.t, b.top), b: Math.min(q.b, b.bottom) };
          if (q.r - q.l < 0.5 || q.b - q.t < 0.5) break;
        }
        if (a === raiz) break;
      }
    }
  }
  return out;
};
// The lines a set of text nodes takes: rects that do not stand below the previous line.
const lineas = (nodos) => {
  const rs = [];
  for (const n of nodos) {
    const rango = document.createRange();
    rango.selectNodeContents(n);
    for (const r of rango.getClientRects()) if (r.width > 0.5) rs.push(r);
  }
  rs.sort((x, y) => x.top - y.top);
  let n = 0;
  let fondo = -1e9;
  for (const r of rs) {
    if (r.top >= fondo - 2) n += 1;
    fondo = Math.max(fondo, r.bottom);
  }
  return n;
};
const textos = (el) => {
  const out = [];
  const tw = document.createTreeWalker(el, NodeFilter.SHOW_TEXT);
  for (let t = tw.nextNode(); t; t = tw.nextNode()) if (t.textContent.trim()) out.push(t);
  return out;
};
const caja = (r) => ({ left: Math.round(r.left), top: Math.round(r.top), right: Math.round(r.right), bottom: Math.round(r.bottom) });
const boton = (texto, dentro = document) => [...dentro.querySelectorAll('button')].find((b) => b.textContent.trim() === texto);
`;

const medir = (cuerpo, ...args) => d.executeScript(`${FUGAS}\n${cuerpo}`, ...args);

// The screen settled: no block of the main area or the modal still entering, no animation
// running, the scroll still over two frames and a frame painted.
async function quieto() {
  await h.esperar(
    () =>
      d.executeScript(
        `return document.getAnimations().every((a) => a.playState !== 'running') &&
           [...document.querySelectorAll('main [style], div.fixed.inset-0 [style]')].every((e) =>
             (e.style.opacity === '' || e.style.opacity === '1') &&
             (e.style.transform === '' || e.style.transform === 'none'))`,
      ),
    8000,
    'entrance animation over',
  );
  await h.asentada(d);
}

// The open modal's box.
const MODAL = `const box = document.querySelector('[role="dialog"]') || document.querySelector('div.fixed.inset-0 > div');`;

// What is wrong with the open modal: texts out of its box, a sideways scroll, a wrong width.
async function revisarModal(nombre, { cuentaAncho = false } = {}) {
  await quieto();
  const m = await medir(`${MODAL}
    if (!box) return null;
    const lateral = [box, ...box.querySelectorAll('*')].filter((el) => {
      if (/^(INPUT|TEXTAREA|SELECT)$/.test(el.tagName)) return false;
      const s = getComputedStyle(el);
      return el === box || /auto|scroll/.test(s.overflowX) ? el.scrollWidth > el.clientWidth + 0.5 : false;
    }).map((el) => {
      // What sticks out: the outermost descendants whose right edge passes the box's.
      const borde = el.getBoundingClientRect().right;
      const fuera = [...el.querySelectorAll('*')].filter((x) => x.getBoundingClientRect().right > borde + 0.5 &&
        !(x.parentElement && x.parentElement !== el && x.parentElement.getBoundingClientRect().right > borde + 0.5));
      return '<' + el.tagName.toLowerCase() + '> content ' + el.scrollWidth + ' px in ' + el.clientWidth + ', out: ' +
        fuera.slice(0, 3).map((x) => '<' + x.tagName.toLowerCase() + ' class="' + x.className + '"> ' + Math.round(x.getBoundingClientRect().width) + ' px').join(', ');
    });
    return { fugas: fugas(box), lateral, ancho: box.getBoundingClientRect().width, vista: innerWidth };`);
  if (!m) return [`${nombre}: no modal open`];
  const fallos = [];
  for (const f of m.fugas) fallos.push(`${nombre}: text leaves its box: ${f}`);
  for (const l of m.lateral) fallos.push(`${nombre}: scrolls sideways: ${l}`);
  if (cuentaAncho && Math.abs(m.ancho - Math.min(384, m.vista)) > 0.5) {
    fallos.push(`${nombre}: box ${m.ancho} px wide, not as wide as the window allows up to 24rem`);
  }
  return fallos;
}

async function cerrarModal() {
  await d.executeScript(
    `${MODAL} if (box) [...box.querySelectorAll('button')].find((b) => b.textContent.trim() === '×').click();`,
  );
  await h.esperar(() => d.executeScript('return !document.querySelector("div.fixed.inset-0")'), 5000, 'modal closed');
}

async function revisarArea(nombre) {
  await quieto();
  const f = await medir('return fugas(document.querySelector("main"));');
  const lateral = await d.executeScript(
    'const m = document.querySelector("main"); return m.scrollWidth > m.clientWidth ? m.scrollWidth + " px in " + m.clientWidth : null',
  );
  return [
    ...f.map((x) => `${nombre}: text leaves its box: ${x}`),
    ...(lateral ? [`${nombre}: the main area scrolls sideways: ${lateral}`] : []),
  ];
}

// The first row's "Ver Detalle", brought into view by scrolling down only: inside the table's
// visible part and the window, and not covered.
async function verDetalleALaVista(nombre) {
  const r = await medir(`
    const main = document.querySelector('main');
    const b = boton('Ver Detalle', document.querySelector('main tbody'));
    if (!b) return { falta: true };
    let r = b.getBoundingClientRect();
    const m = main.getBoundingClientRect();
    main.scrollTop += r.top - (m.top + m.height / 2);
    r = b.getBoundingClientRect();
    let sc = b.parentElement;
    while (sc && !/auto|scroll/.test(getComputedStyle(sc).overflowX)) sc = sc.parentElement;
    const v = sc.getBoundingClientRect();
    const encima = document.elementFromPoint(r.left + r.width / 2, r.top + r.height / 2);
    const dentro = r.left >= Math.max(v.left, 0) - 0.5 && r.right <= Math.min(v.right, innerWidth) + 0.5 &&
      r.top >= 0 && r.bottom <= innerHeight;
    return { dentro, cubierto: !(encima && b.contains(encima)), desplazada: sc.scrollLeft, boton: caja(r), tabla: caja(v) };`);
  if (r.falta) return [`${nombre}: no "Ver Detalle" in the table`];
  if (r.dentro && !r.cubierto && r.desplazada === 0) return [];
  return [`${nombre}: the first row's "Ver Detalle" is not in view without scrolling sideways: ${JSON.stringify(r)}`];
}

// "Exportar" and the creation button end at the right edge of the panel's head.
async function botonesALaDerecha(nombre, textoNuevo) {
  const r = await medir(
    `const exp = boton('Exportar', document.querySelector('main'));
     const nuevo = boton(arguments[0], document.querySelector('main'));
     const cabeza = exp.parentElement.parentElement;
     const s = getComputedStyle(cabeza);
     const derecha = cabeza.getBoundingClientRect().right - parseFloat(s.paddingRight) - parseFloat(s.borderRightWidth);
     return { derecha, exportar: caja(exp.getBoundingClientRect()), nuevo: caja(nuevo.getBoundingClientRect()) };`,
    textoNuevo,
  );
  const ultimo = Math.max(r.exportar.right, r.nuevo.right);
  if (Math.abs(ultimo - r.derecha) <= 1 && r.nuevo.left >= r.exportar.left) return [];
  return [`${nombre}: panel buttons not at the right of the panel's head: ${JSON.stringify(r)}`];
}

// Cards of one row have their figures on one line.
async function cifrasAlineadas(nombre) {
  const filas = await medir(`
    const cifras = [...document.querySelectorAll('main p.text-3xl')];
    const porFila = new Map();
    for (const p of cifras) {
      const top = Math.round(p.closest('div.rounded-xl').getBoundingClientRect().top);
      porFila.set(top, [...(porFila.get(top) ?? []), Math.round(p.getBoundingClientRect().top)]);
    }
    return [...porFila.values()];`);
  const total = filas.flat().length;
  const torcidas = filas.filter((f) => Math.max(...f) - Math.min(...f) > 1);
  if (total === 4 && torcidas.length === 0) return [];
  return [`${nombre}: the four figures are not level in their row: ${JSON.stringify(filas)}`];
}

// The controls panel's heading: shown whole, never cut; "Nivel de control%" on one line, it and
// its select beside the heading (at its right, level with it) or under it.
async function encabezadoControles(nombre) {
  const r = await medir(`
    const h3 = [...document.querySelectorAll('main h3')].find((x) => x.textContent.includes('Controles para la amenaza:'));
    const label = [...document.querySelectorAll('main label')].find((x) => x.textContent.includes('Nivel de control%'));
    if (!h3 || !label) return null;
    const texto = textos(label).find((t) => t.textContent.includes('Nivel de control%'));
    const rango = document.createRange();
    rango.selectNodeContents(texto);
    const a = h3.getBoundingClientRect(), t = rango.getBoundingClientRect();
    const s = label.querySelector('select').getBoundingClientRect();
    return { cortado: h3.scrollHeight > h3.clientHeight + 1, lineasLabel: lineas([texto]), titulo: caja(a), label: caja(t), select: caja(s) };`);
  if (!r) return [`${nombre}: no controls panel heading`];
  const fallos = [];
  if (r.cortado) fallos.push(`${nombre}: controls heading is cut: ${JSON.stringify(r)}`);
  if (r.lineasLabel !== 1)
    fallos.push(`${nombre}: "Nivel de control%" takes ${r.lineasLabel} lines: ${JSON.stringify(r)}`);
  // Beside: the label level with the heading, its select beside or under it, right of the heading.
  const aLaDerecha = (x) => x.left >= r.titulo.right - 0.5;
  const aNivel = (x) => x.top < r.titulo.bottom && x.bottom > r.titulo.top;
  const debajo = (x) => x.top >= r.titulo.bottom - 0.5;
  const alLado = aLaDerecha(r.label) && aNivel(r.label) && aLaDerecha(r.select);
  if (!alLado && !(debajo(r.label) && debajo(r.select))) {
    fallos.push(
      `${nombre}: "Nivel de control%" and its select neither beside nor under the heading: ${JSON.stringify(r)}`,
    );
  }
  return fallos;
}

async function columna(ancho) {
  const ahora = await d.executeScript('return document.querySelector("nav").getBoundingClientRect().width');
  if (ahora === ancho) return;
  await (await h.porCss(d, 'nav button[aria-label="Menú"]')).click();
  await h.esperar(
    () =>
      d.executeScript(
        `return document.querySelector('nav').getBoundingClientRect().width === arguments[0] &&
           document.getAnimations().every((a) => a.playState !== 'running')`,
        ancho,
      ),
    5000,
    `column ${ancho} px wide`,
  );
}

// By the menu entry itself: with the column collapsed its label is out of sight.
async function irA(area, listo) {
  await (await h.porCss(d, 'nav ul')).isDisplayed();
  const entrada = await d.findElement({ xpath: `//nav//li[p[normalize-space(.)='${area}']]` });
  await entrada.click();
  await h.porTexto(d, listo);
}

const capturar = async (tam, col, nombre) => {
  await quieto();
  h.guardarCaptura(await h.captura(d), tam, col === 'expandida' ? nombre : `${nombre}-plegada`);
};

// Each area with its modals: how to bring it up and what to check.
const areas = [
  {
    area: 'Home',
    captura: 'home',
    listo: 'Tareas pendientes y alertas importantes',
    async revisar(n) {
      await h.porTexto(d, 'Controles Activos', 'p');
      const fallos = [...(await revisarArea(n)), ...(await cifrasAlineadas(n))];
      // The profile, from the account menu.
      await (await h.porCss(d, 'nav > ul + div svg')).click();
      await h.pulsar(d, 'Perfil', 'button');
      await h.porTexto(d, 'Perfil de Usuario', 'h2');
      fallos.push(...(await revisarModal(`${n} · Perfil de Usuario`, { cuentaAncho: true })));
      await cerrarModal();
      return fallos;
    },
  },
  {
    area: 'Activos',
    captura: 'activos',
    listo: activos[0][0],
    async revisar(n) {
      const fallos = [
        ...(await revisarArea(n)),
        ...(await verDetalleALaVista(n)),
        ...(await botonesALaDerecha(n, 'Nuevo Activo')),
      ];
      await h.pulsar(d, 'Nuevo Activo', 'button');
      await h.escribir(d, 'input[placeholder="Nombre"]', activos[0][0]);
      await h.escribir(d, 'input[placeholder="Propietario"]', propietario);
      fallos.push(...(await revisarModal(`${n} · Nuevo Activo`)));
      await cerrarModal();
      await d.executeScript(`${FUGAS} boton('Ver Detalle', document.querySelector('main tbody')).click();`);
      await h.porTexto(d, 'Detalle del Activo', 'h2');
      fallos.push(...(await revisarModal(`${n} · Detalle del Activo`)));
      await h.pulsar(d, 'Editar', 'button');
      await h.porTexto(d, 'Guardar Cambios', 'button');
      fallos.push(...(await revisarModal(`${n} · Detalle del Activo, editing`)));
      await cerrarModal();
      return fallos;
    },
  },
  {
    area: 'Amenazas',
    captura: 'amenazas',
    listo: personalizada,
    async revisar(n) {
      const fallos = [
        ...(await revisarArea(n)),
        ...(await verDetalleALaVista(n)),
        ...(await botonesALaDerecha(n, 'Nueva Amenaza')),
      ];
      await h.pulsar(d, 'Nueva Amenaza', 'button');
      await h.esperar(() => d.executeScript('return document.querySelector("form select").options.length > 1'));
      await h.elegir(d, 'form select', 1);
      await h.esperar(() => d.executeScript('return !document.querySelectorAll("form select")[1].disabled'));
      fallos.push(...(await revisarModal(`${n} · Nueva Amenaza with a long asset name`)));
      await cerrarModal();
      await d.executeScript(`${FUGAS} boton('Ver Detalle', document.querySelector('main tbody')).click();`);
      await h.porTexto(d, 'Detalle de Amenaza', 'h2');
      fallos.push(...(await revisarModal(`${n} · Detalle de Amenaza`)));
      await h.pulsar(d, 'Editar', 'button');
      await h.porTexto(d, 'Guardar Cambios', 'button');
      fallos.push(...(await revisarModal(`${n} · Detalle de Amenaza, editing`)));
      await cerrarModal();
      return fallos;
    },
  },
  {
    area: 'Analisis Riesgo',
    captura: 'analisis',
    listo: '🚨 Amenazas Identificadas (3)',
    revisar: (n) => revisarArea(n),
  },
  {
    area: 'Controles',
    captura: 'controles',
    listo: 'Control de Riesgos',
    async revisar(n) {
      await h.pulsar(d, 'Phishing', 'p');
      await h.porTexto(d, 'Controles aplicados', 'h4');
      return [...(await revisarArea(n)), ...(await encabezadoControles(n))];
    },
  },
];

describe('the window at every size, column expanded and collapsed', () => {
  it('logged out: the login and sign-up modals fit their box', async () => {
    const fallos = [];
    for (const [ancho, alto] of tamanos) {
      await h.tamano(d, ancho, alto);
      for (const [col, px] of columnas) {
        await columna(px);
        const n = `${ancho}x${alto}, column ${col}`;
        await (await h.porCss(d, 'div[title="Iniciar sesión"] svg')).click();
        await h.escribir(d, 'input[placeholder="Ingresa tu email"]', cuenta.email);
        fallos.push(...(await revisarModal(`${n} · Iniciar sesión`, { cuentaAncho: true })));
        await h.pulsar(d, 'Registrarse', 'button');
        await h.escribir(d, 'input[placeholder="Nombre de la empresa"]', cuenta.nombreEmpresa);
        fallos.push(...(await revisarModal(`${n} · Regístrate`, { cuentaAncho: true })));
        await cerrarModal();
      }
    }
    await columna(196);
    await h.tamano(d, 800, 600);
    assert.deepEqual(fallos, []);
  });

  it('logs in through the page', async () => {
    await cerrarModal();
    await h.tamano(d, 800, 600);
    await (await h.porCss(d, 'div[title="Iniciar sesión"] svg')).click();
    await h.escribir(d, 'input[placeholder="Ingresa tu email"]', cuenta.email);
    await h.escribir(d, 'input[placeholder="Ingresa tu contraseña"]', cuenta.password);
    await h.pulsar(d, 'Iniciar sesión', 'button');
    await h.porTexto(d, cuenta.email, 'p');
  });

  for (const [ancho, alto] of tamanos) {
    for (const [col, px] of columnas) {
      const tam = `${ancho}x${alto}`;
      it(`${tam}, column ${col}: every area and its modals`, async () => {
        await cerrarModal();
        await h.tamano(d, ancho, alto);
        await columna(px);
        const fallos = [];
        for (const a of areas) {
          await irA(a.area, a.listo);
          fallos.push(...(await a.revisar(`${tam}, column ${col} · ${a.area}`)));
          await d.executeScript('document.querySelector("main").scrollTop = 0');
          await capturar(tam, col, a.captura);
        }
        assert.deepEqual(fallos, []);
      });
    }
  }

  // Scrolled to the bottom of the controls screen, an action reloads the panel's lists: while
  // "Cargando controles..." shows, the page stays where the user left it.
  it('controls: "Aplicar" and a status change keep the scroll place while the panel reloads', async () => {
    await cerrarModal();
    await h.tamano(d, 800, 600);
    await columna(196);
    await irA('Controles', 'Control de Riesgos');
    await h.pulsar(d, 'Phishing', 'p');
    await h.porTexto(d, 'Aplicar', 'button');
    const fallos = [];
    // The panel's list is held in the page until the loading state has been read, so that it
    // shows however fast the reply comes.
    for (const [accion, hacer] of [
      ['"Aplicar"', "boton('Aplicar', document.querySelector('main')).click();"],
      [
        'a status change',
        `const s = [...document.querySelectorAll('main li select')][0];
         const poner = Object.getOwnPropertyDescriptor(HTMLSelectElement.prototype, 'value').set;
         poner.call(s, s.value === 'Implementado' ? 'Verificado' : 'Implementado');
         s.dispatchEvent(new Event('change', { bubbles: true }));`,
      ],
    ]) {
      await h.porTexto(d, 'Controles aplicados', 'h4');
      await quieto();
      const soltar = await h.retenerRespuestas(d, 'obtener_controles_aplicados');
      let antes;
      try {
        // Every scroll place while the loading text shows, noted from before the action on.
        antes = await d.executeScript(
          `${FUGAS}
           const main = document.querySelector('main');
           main.scrollTop = main.scrollHeight;
           const cargando = () => [...main.querySelectorAll('p')].some((p) => p.textContent === 'Cargando controles...');
           const vistos = (window.__vistos = []);
           new MutationObserver(() => { if (cargando()) vistos.push(main.scrollTop); })
             .observe(main, { childList: true, subtree: true, characterData: true });
           const antes = main.scrollTop;
           ${hacer}
           return antes;`,
        );
        await h.esperar(
          () => d.executeScript('return window.__vistos.length > 0'),
          8000,
          `"Cargando controles..." after ${accion}`,
        );
        await h.asentada(d);
        await d.executeScript('window.__vistos.push(document.querySelector("main").scrollTop)');
      } finally {
        await soltar();
      }
      await h.esperar(
        () =>
          d.executeScript(
            `return ![...document.querySelectorAll('main p')].some((p) => p.textContent === 'Cargando controles...')`,
          ),
        8000,
        `the panel reloaded after ${accion}`,
      );
      const vistos = await d.executeScript('return window.__vistos');
      if (antes < 100) fallos.push(`${accion}: the page was not scrolled down (${antes} px)`);
      const movidos = vistos.filter((y) => Math.abs(y - antes) > 1);
      if (movidos.length) fallos.push(`${accion}: the page moved from ${antes} px to ${movidos} px while loading`);
    }
    assert.deepEqual(fallos, []);
  });
});
