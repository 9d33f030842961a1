// The asset and threat tables in the real window with long Spanish data: at every size from the
// start size up, column expanded and collapsed, every column header lies whole inside the table's
// visible box, with no sideways scroll, and the held action column is in view.
import { after, before, describe, it } from 'node:test';
import assert from 'node:assert/strict';
import * as h from './harness.mjs';

const { tamanos, columnas } = h;
const cuenta = {
  email: 'coordinacion.infraestructura.tecnologica@cooperativa-cafetera-del-sur.org.co',
  password: 'Clave-Sur-2024!',
  nombreEmpresa: 'Cooperativa Cafetera del Sur',
  nit: '800765432-1',
};
const propietario = 'Coordinación de Infraestructura Tecnológica y Comunicaciones — Ñuñoa';
const activos = [
  ['Servidor de contabilidad y nómina de la sede principal en Popayán', 'Digital', 'Crítico'],
  ['Portátil de la gerencia comercial con acceso remoto', 'Físico', 'Medio'],
];
const amenazas = [
  ['Ataques MITM (Man-In-The-Middle)', 'Crítico'],
  ['Suplantación de identidad en el portal de proveedores y pagos electrónicos', 'Bajo'],
];

let e;
let d;
before(async () => {
  ({ e, d } = await h.ventanaInicial());
  await h.invoke(d, 'registrar_usuario', cuenta);
  const u = await h.invoke(d, 'login_usuario', { email: cuenta.email, password: cuenta.password });
  const ids = [];
  for (const [name, type, criticality] of activos) {
    ids.push(
      await h.invoke(d, 'crear_activo', {
        name,
        type,
        category: 'AUX-(Equipamiento Auxiliar)',
        owner: propietario,
        criticality,
        status: 'Activo',
        lastUpdate: '2025-03-01',
        userId: u.id,
      }),
    );
  }
  for (const [name, nivel] of amenazas) {
    await h.invoke(d, 'crear_amenaza', {
      name,
      description: null,
      type: 'Accidental',
      severity: nivel,
      frecuencia: nivel,
      assetId: ids[0],
    });
  }
  await h.entrarPorPagina(d, cuenta);
});
after(async () => {
  await e?.cerrar();
});

// Of the table in the main area: each header's rect against the scrolling box's visible rect, the
// box's sideways overflow, and the last row's action button against that box.
const medirTabla = () =>
  d.executeScript(`
    const tabla = document.querySelector('main table');
    if (!tabla) return null;
    let caja = tabla.parentElement;
    while (caja && !/auto|scroll|hidden/.test(getComputedStyle(caja).overflowX)) caja = caja.parentElement;
    caja = caja || tabla.parentElement;
    const v = caja.getBoundingClientRect();
    const vista = { left: Math.max(v.left, 0), right: Math.min(v.right, innerWidth) };
    const r = (x) => { const b = x.getBoundingClientRect(); return [Math.round(b.left), Math.round(b.right)]; };
    const encabezados = [...tabla.querySelectorAll('thead th')].map((th) => {
      const b = th.getBoundingClientRect();
      const dentro = b.left >= vista.left - 0.5 && b.right <= vista.right + 0.5;
      const visible = dentro ? 100 : Math.max(0, Math.round((Math.min(b.right, vista.right) - Math.max(b.left, vista.left)) / b.width * 100));
      return { texto: th.textContent.trim(), visible, caja: r(th) };
    });
    const botones = [...tabla.querySelectorAll('tbody button')];
    const accion = botones[botones.length - 1];
    const a = accion.getBoundingClientRect();
    return {
      encabezados,
      sobra: caja.scrollWidth - caja.clientWidth,
      accionALaVista: a.left >= vista.left - 0.5 && a.right <= vista.right + 0.5,
      vista: [Math.round(vista.left), Math.round(vista.right)],
    };`);

describe('the tables show every column whole at every size', () => {
  for (const [ancho, alto] of tamanos) {
    for (const [col, px] of columnas) {
      it(`${ancho}x${alto}, column ${col}`, async () => {
        await h.tamano(d, ancho, alto);
        await h.anchoColumna(d, px);
        const fallos = [];
        for (const [area, listo] of [
          ['Activos', activos[0][0]],
          ['Amenazas', amenazas[1][0]],
        ]) {
          await (await h.porCss(d, `nav li[aria-label="${area}"]`)).click();
          await h.porTexto(d, listo);
          await h.quieta(d);
          await d.executeScript("document.querySelector('main table')?.scrollIntoView({ block: 'start' })");
          await h.asentada(d);
          const m = await medirTabla();
          const nombre = `tabla-${area.toLowerCase()}${col === 'plegada' ? '-plegada' : ''}`;
          h.guardarCaptura(await h.captura(d), `${ancho}x${alto}`, nombre);
          const n = `${ancho}x${alto}, column ${col}, ${area}`;
          if (!m) {
            fallos.push(`${n}: no table`);
            continue;
          }
          for (const c of m.encabezados) {
            if (c.visible < 100)
              fallos.push(
                `${n}: "${c.texto}" ${c.visible} % in view ${JSON.stringify(c.caja)} of ${JSON.stringify(m.vista)}`,
              );
          }
          if (m.sobra > 0) fallos.push(`${n}: the table scrolls sideways by ${m.sobra} px`);
          if (!m.accionALaVista) fallos.push(`${n}: the last row's "Ver Detalle" is out of view`);
        }
        assert.deepEqual(fallos, []);
      });
    }
  }
});
