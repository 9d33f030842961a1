// The controls screen's panel in the real window: its lists and the asset carousels shown as
// loading, never as empty, while their replies are held on the page's side of the bridge; the
// scroll place kept across "Aplicar"; and a long threat name shown whole in the panel's heading.
import { after, afterEach, before, describe, it } from 'node:test';
import assert from 'node:assert/strict';
import * as h from './harness.mjs';

const cuenta = {
  email: 'seguridad@logistica-del-pacifico.com.co',
  password: 'Clave-Pacifico-2024!',
  nombreEmpresa: 'Logística del Pacífico S.A.S.',
  nit: '900555444-3',
};
const ACTIVO = 'Servidor de despachos del puerto de Buenaventura';
// 80 characters, as a custom threat can be named.
const LARGA = 'Suplantación de identidad en el portal de proveedores, pagos y facturas de grupo';
const SIN_CONTROLES = 'Caída del enlace satelital de la bodega';

let e;
let d;
before(async () => {
  assert.equal(LARGA.length, 80);
  ({ e, d } = await h.ventanaInicial());
  await h.invoke(d, 'registrar_usuario', cuenta);
  const u = await h.invoke(d, 'login_usuario', { email: cuenta.email, password: cuenta.password });
  const id = await h.invoke(d, 'crear_activo', {
    name: ACTIVO,
    type: 'Digital',
    category: 'SW-(Software)',
    owner: 'Dirección de Operaciones',
    criticality: 'Alto',
    status: 'Activo',
    lastUpdate: '2025-03-01',
    userId: u.id,
  });
  for (const name of ['Phishing', LARGA, SIN_CONTROLES]) {
    await h.invoke(d, 'crear_amenaza', {
      name,
      description: null,
      type: 'Técnica',
      severity: 'Alto',
      frecuencia: 'Medio',
      assetId: id,
    });
  }
  await h.entrarPorPagina(d, cuenta);
});
after(async () => {
  await e?.cerrar();
});
// A failed case lets its held replies go, so the next one starts from a working page.
afterEach(async () => {
  for (const c of [
    'get_activos_by_user',
    'obtener_amenazas_por_activo',
    'obtener_controles_por_amenaza',
    'obtener_controles_aplicados',
  ]) {
    await h.soltarComando(d, c);
  }
});

const area = async (nombre) => (await h.porCss(d, `nav li[aria-label="${nombre}"]`)).click();

// Records, from before the action, which of `textos` the page showed, in the order first seen.
const vigilar = (textos) =>
  d.executeScript(
    `const textos = arguments[0];
     window.__vistos = [];
     const mirar = () => {
       for (const t of textos) {
         if (window.__vistos.includes(t)) continue;
         if ([...document.querySelectorAll('main p')].some((p) => p.textContent.trim() === t)) window.__vistos.push(t);
       }
     };
     window.__vigia?.disconnect();
     window.__vigia = new MutationObserver(mirar);
     window.__vigia.observe(document.body, { childList: true, subtree: true, characterData: true });
     mirar();`,
    textos,
  );
const vistos = () => d.executeScript('return window.__vistos');
const vigilados = ['Cargando activos...', 'No se encontraron activos', 'Cargando amenazas...'];

describe('the controls screen', () => {
  for (const [nombre, listo] of [
    ['Analisis Riesgo', 'Análisis de Riesgos'],
    ['Controles', 'Control de Riesgos'],
  ]) {
    it(`${nombre}: the carousel and the threat list read loading until their replies come`, async () => {
      await area('Home');
      await h.porTexto(d, 'Dashboard de Riesgos', 'h1');
      await h.retenerComando(d, 'get_activos_by_user');
      await h.retenerComando(d, 'obtener_amenazas_por_activo');
      await vigilar(vigilados);
      await area(nombre);
      await h.porTexto(d, listo, 'h1');
      await h.esperar(async () => (await h.retenidas(d, 'get_activos_by_user')) > 0, 8000, 'the asset list asked for');
      await h.porTexto(d, 'Cargando activos...', 'p');
      await h.soltarComando(d, 'get_activos_by_user');
      await h.esperar(
        async () => (await h.retenidas(d, 'obtener_amenazas_por_activo')) > 0,
        8000,
        'the threats of the first asset asked for',
      );
      await h.porTexto(d, ACTIVO, 'span');
      await h.porTexto(d, 'Cargando amenazas...', 'p');
      await h.soltarComando(d, 'obtener_amenazas_por_activo');
      await h.porTexto(d, '🚨 Amenazas Identificadas (3)', 'h3');
      await h.porTexto(d, LARGA, 'p');
      assert.deepEqual(await vistos(), ['Cargando activos...', 'Cargando amenazas...']);
    });
  }

  it('the panel reads "Cargando controles..." until both lists come, never their empty texts', async () => {
    await area('Controles');
    await h.porTexto(d, SIN_CONTROLES, 'p');
    await h.retenerComando(d, 'obtener_controles_por_amenaza');
    await h.retenerComando(d, 'obtener_controles_aplicados');
    const textos = ['Cargando controles...', 'No hay controles disponibles', 'No se han aplicado controles'];
    await vigilar(textos);
    await h.pulsar(d, SIN_CONTROLES, 'p');
    await h.porTexto(d, `🛡️ Controles para la amenaza: ${SIN_CONTROLES}`, 'h3');
    await h.esperar(
      async () => (await h.retenidas(d, 'obtener_controles_por_amenaza')) > 0,
      8000,
      'the suggested controls asked for',
    );
    await h.porTexto(d, 'Cargando controles...', 'p');
    assert.deepEqual(await vistos(), ['Cargando controles...'], 'before any reply');
    await h.soltarComando(d, 'obtener_controles_por_amenaza');
    await h.soltarComando(d, 'obtener_controles_aplicados');
    await h.porTexto(d, 'No se han aplicado controles', 'p');
    assert.deepEqual(await vistos(), textos);
  });

  // How the reload's two lists reach the panel: after it has drawn the loading line (their calls
  // held until it shows), or before React draws anything at all (its work held back until both
  // replies are in, as on a busy machine). Either way the loading line is seen, or never.
  const LISTAS = ['obtener_controles_por_amenaza', 'obtener_controles_aplicados'];
  const llegadas = [
    [
      'after the loading line is drawn',
      true,
      async () => {
        for (const c of LISTAS) await h.retenerComando(d, c);
        return async () => {
          await h.esperar(
            async () => (await h.retenidas(d, LISTAS[0])) > 0 && (await h.retenidas(d, LISTAS[1])) > 0,
            8000,
            'both lists asked for',
          );
          await h.porTexto(d, 'Cargando controles...', 'p');
          for (const c of LISTAS) await h.soltarComando(d, c);
        };
      },
    ],
    [
      'before anything is drawn',
      false,
      async () => {
        // React schedules its work through a MessagePort; those posts wait for both replies.
        await d.executeScript(
          `const listas = arguments[0];
           const postear = MessagePort.prototype.postMessage;
           const cola = [];
           const ids = new Set();
           let faltan = listas.length;
           MessagePort.prototype.postMessage = function (...a) {
             if (faltan > 0) cola.push([this, a]);
             else postear.apply(this, a);
           };
           const alLlamar = (ev) => {
             const t = String(ev.detail);
             try {
               if (listas.includes(JSON.parse(t.slice(t.indexOf(':') + 1)).command)) ids.add(t.slice(0, t.indexOf(':')));
             } catch {
               // not a command message
             }
           };
           const alResponder = (ev) => {
             const t = String(ev.detail);
             if (!ids.delete(t.slice(0, t.indexOf(':'))) || --faltan > 0) return;
             window.removeEventListener('corvantis:call', alLlamar, true);
             window.removeEventListener('corvantis:answer', alResponder, true);
             setTimeout(() => {
               MessagePort.prototype.postMessage = postear;
               for (const [puerto, a] of cola.splice(0)) postear.apply(puerto, a);
             });
           };
           window.addEventListener('corvantis:call', alLlamar, true);
           window.addEventListener('corvantis:answer', alResponder, true);`,
          LISTAS,
        );
        return async () => {};
      },
    ],
  ];
  for (const [como, conCargando, preparar] of llegadas) {
    it(`at 800x600, scrolled to the bottom, "Aplicar" leaves the page where it was: lists ${como}`, async () => {
      await h.tamano(d, 800, 600);
      await h.anchoColumna(d, 196);
      await area('Controles');
      await h.pulsar(d, 'Phishing', 'p');
      await h.porTexto(d, '🛡️ Controles para la amenaza: Phishing', 'h3');
      await h.porTexto(d, 'Aplicar', 'button');
      await d.executeScript('const m = document.querySelector("main"); m.scrollTop = m.scrollHeight');
      await h.asentada(d);
      const [antes, aplicados] = await d.executeScript(
        `const m = document.querySelector('main');
         return [m.scrollTop, m.querySelectorAll('li select').length];`,
      );
      assert.ok(antes > 100, `the page scrolled down (${antes} px)`);
      await vigilar(['Cargando controles...']);
      const soltar = await preparar();
      const botones = await d.findElements({ xpath: "//main//button[normalize-space(.)='Aplicar']" });
      await botones[botones.length - 1].click();
      await soltar();
      await h.esperar(
        () =>
          d.executeScript(
            `const m = document.querySelector('main');
             return m.querySelectorAll('li select').length === arguments[0] + 1 &&
               ![...m.querySelectorAll('p')].some((p) => p.textContent === 'Cargando controles...');`,
            aplicados,
          ),
        8000,
        'the applied control listed',
      );
      await h.asentada(d);
      const [despues, max] = await d.executeScript(
        'const m = document.querySelector("main"); return [m.scrollTop, m.scrollHeight - m.clientHeight]',
      );
      assert.deepEqual(await vistos(), conCargando ? ['Cargando controles...'] : [], 'the loading line');
      const esperado = Math.min(antes, max);
      assert.ok(Math.abs(despues - esperado) <= 1, `the page moved from ${antes} px to ${despues} px (end ${max})`);
    });
  }

  for (const [ancho, alto] of [
    [800, 600],
    [1024, 768],
  ]) {
    for (const col of [196, 64]) {
      it(`${ancho}x${alto}, column ${col} px: the heading shows the 80-character name whole`, async () => {
        await h.tamano(d, ancho, alto);
        await h.anchoColumna(d, col);
        await area('Controles');
        await h.pulsar(d, LARGA, 'p');
        await h.porTexto(d, `🛡️ Controles para la amenaza: ${LARGA}`, 'h3');
        await h.porTexto(d, 'Controles aplicados', 'h4');
        const r = await d.executeScript(
          `const h3 = [...document.querySelectorAll('main h3')].find((x) => x.textContent.includes('Controles para la amenaza:'));
           const panel = h3.closest('.rounded-lg');
           const label = [...panel.querySelectorAll('label')].find((x) => x.textContent.includes('Nivel de control%'));
           const caja = h3.getBoundingClientRect();
           const p = panel.getBoundingClientRect();
           const rango = document.createRange();
           rango.selectNodeContents(h3);
           const lineas = [...rango.getClientRects()].filter((x) => x.width > 0.5);
           const fuera = lineas.filter((x) => x.left < caja.left - 1 || x.right > caja.right + 1 || x.top < caja.top - 1 ||
             x.bottom > caja.bottom + 1 || x.right > p.right + 1);
           const l = label.getBoundingClientRect();
           const solapa = l.left < caja.right && l.right > caja.left && l.top < caja.bottom && l.bottom > caja.top;
           const s = getComputedStyle(h3);
           return { cortado: h3.scrollHeight > h3.clientHeight + 1, clamp: s.webkitLineClamp, corte: s.textOverflow,
             fuera: fuera.length, solapa, texto: h3.textContent.trim() };`,
        );
        assert.equal(r.texto, `🛡️ Controles para la amenaza: ${LARGA}`);
        assert.deepEqual(
          [r.cortado, r.fuera, r.solapa, r.corte],
          [false, 0, false, 'clip'],
          `the heading is cut or covered: ${JSON.stringify(r)}`,
        );
        assert.ok(!r.clamp || r.clamp === 'none', `the heading is clamped to ${r.clamp} lines`);
        h.guardarCaptura(
          await h.captura(d),
          `${ancho}x${alto}`,
          `controles-nombre-largo${col === 64 ? '-plegada' : ''}`,
        );
      });
    }
  }
});
