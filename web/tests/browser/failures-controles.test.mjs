// What the risk-analysis and controls screens do when a load or an action is refused: a console
// line made of the step's words and the error text, and the lists the failure empties.
import { describe, it, before } from 'node:test';
import assert from 'node:assert/strict';
import {
  cuentaRegistrada,
  entrar,
  guardarActivo,
  guardarAmenaza,
  invoke,
  irA,
  lineaConsola,
  loginAparte,
  rechazo,
  sesionDeArchivo,
  tablaAusente,
  triggerQueFalla,
} from './harness.mjs';

const s = sesionDeArchivo();
let cuenta;
let otra;
let idNodo;
let phishing;
let corte;
let idRespaldo;
let robo;

const lineaResidual = (page) => page.locator('p', { hasText: / controles aplicados, nivel \d+%\)$/ });
const disponibles = (page) => page.locator('li', { has: page.getByRole('button', { name: 'Aplicar' }) });
const aplicados = (page) => page.locator('li', { has: page.getByTitle('Eliminar control') });
const nombres = async (items) => (await items.locator('p.font-medium').allInnerTexts()).map((t) => t.trim());

const tarjeta = (page, nombre) => page.locator('button.border-2', { hasText: nombre });

// Enters `area` afresh (through Home), so that the screen loads everything again.
async function entrarA(page, area) {
  await irA(page, 'Home');
  await irA(page, area);
}

async function elegirAmenaza(page, nombre) {
  await page.locator('div.cursor-pointer', { hasText: nombre }).click();
  await page.getByText('Controles para la amenaza: ' + nombre).waitFor();
  await page.getByText('Cargando controles...').waitFor({ state: 'detached' });
}

// The console line `prefijo` + the text with which the host refuses `comando` while the fault is in place.
async function lineaDeRechazo(prefijo, comando, args) {
  const texto = await rechazo(s.page, comando, args);
  assert.ok(texto, `${comando} is refused while the fault is in place`);
  return `${prefijo} ${texto}`;
}

describe('refused loads and actions', () => {
  before(async () => {
    cuenta = (await cuentaRegistrada(s.page, 'ctl')).c;
    otra = (await cuentaRegistrada(s.page, 'ctl-otra')).c;
    const u = await loginAparte(s.host, cuenta);
    idNodo = await guardarActivo(s.page, u.id, { name: 'Nodo central', type: 'Digital', criticality: 'Alto' });
    phishing = await guardarAmenaza(s.page, idNodo, {
      name: 'Phishing',
      type: 'Humana',
      severity: 'Alto',
      frecuencia: 'Alto',
    });
    corte = await guardarAmenaza(s.page, idNodo, {
      name: 'Corte eléctrico',
      type: 'Natural',
      severity: 'Bajo',
      frecuencia: 'Bajo',
    });
    const [primero] = await invoke(s.page, 'obtener_controles_por_amenaza', { threatId: phishing.id });
    await invoke(s.page, 'aplicar_control', { controlId: primero.id, threatId: phishing.id, assetId: idNodo });
    idRespaldo = await guardarActivo(s.page, u.id, { name: 'Nodo respaldo', type: 'Físico', criticality: 'Medio' });
    robo = await guardarAmenaza(s.page, idRespaldo, {
      name: 'Robo de equipo',
      type: 'Humana',
      severity: 'Crítico',
      frecuencia: 'Crítico',
    });
    await entrar(s.page, cuenta);
  });

  for (const area of ['Analisis Riesgo', 'Controles']) {
    it(`${area}: a refused asset load writes its line and shows no asset`, async () => {
      const { page } = s;
      const desde = s.consola.length;
      await loginAparte(s.host, otra);
      try {
        await entrarA(page, area);
        await lineaConsola(s, 'Error cargando activos: Acceso denegado', desde);
      } finally {
        await loginAparte(s.host, cuenta);
      }
      await page.getByText('No se encontraron activos').waitFor();
      assert.equal(await page.getByText('🖥️ Información del Activo').count(), 0);
    });

    it(`${area}: a failed threat load writes its line and empties the list`, async () => {
      const { page } = s;
      await entrarA(page, area);
      await page.getByText('🚨 Amenazas Identificadas (2)').waitFor();
      const desde = s.consola.length;
      const volver = tablaAusente(s.host, 'threats');
      try {
        const linea = await lineaDeRechazo('Error cargando amenazas:', 'obtener_amenazas_por_activo', {
          assetId: idRespaldo,
        });
        await tarjeta(page, 'Nodo respaldo').click();
        await lineaConsola(s, linea, desde);
      } finally {
        volver();
      }
      // The threats of the asset shown before do not stay.
      await page.getByText('🚨 Amenazas Identificadas (0)').waitFor();
      if (area === 'Controles') {
        await lineaResidual(page)
          .getByText('0% (Base: 0% – 0 controles aplicados, nivel 5%)', { exact: true })
          .waitFor();
      } else {
        assert.ok(await page.getByText('0%', { exact: true }).isVisible());
        assert.ok(await page.getByText('Frecuencia 1 × Severidad 1 = 1', { exact: true }).isVisible());
      }
    });
  }

  it("Controles: a failed load of the asset's applied controls counts none; the panel's fails too", async () => {
    const { page } = s;
    await entrarA(page, 'Controles');
    await lineaResidual(page).getByText('45% (Base: 50% – 1 controles aplicados, nivel 5%)', { exact: true }).waitFor();
    const desde = s.consola.length;
    const volver = tablaAusente(s.host, 'controls_applied');
    try {
      const linea = await lineaDeRechazo('Error cargando controles en padre:', 'obtener_controles_aplicados', {
        threatId: robo.id,
      });
      await tarjeta(page, 'Nodo respaldo').click();
      await lineaConsola(s, linea, desde);
      // Crítico/Crítico: base 100; the other asset's applied control does not stay counted.
      await lineaResidual(page)
        .getByText('100% (Base: 100% – 0 controles aplicados, nivel 5%)', { exact: true })
        .waitFor();
      await page.locator('div.cursor-pointer', { hasText: 'Robo de equipo' }).click();
      await lineaConsola(s, linea.replace(' en padre', ''), desde);
    } finally {
      volver();
    }
    await page.getByText('No hay controles disponibles').waitFor();
    assert.ok(await page.getByText('No se han aplicado controles').isVisible());
  });

  it("Controles: a failed load of the threat's suggestions empties both of the panel's lists", async () => {
    const { page } = s;
    await entrarA(page, 'Controles');
    await lineaResidual(page).getByText('45% (Base: 50% – 1 controles aplicados, nivel 5%)', { exact: true }).waitFor();
    // The panel first shows another threat's lists; the failed load must not leave them on show.
    await elegirAmenaza(page, 'Phishing');
    await aplicados(page).first().waitFor();
    assert.ok((await disponibles(page).count()) > 0);
    const desde = s.consola.length;
    const volver = tablaAusente(s.host, 'threat_controls');
    try {
      const linea = await lineaDeRechazo('Error cargando controles:', 'obtener_controles_por_amenaza', {
        threatId: corte.id,
      });
      await page.locator('div.cursor-pointer', { hasText: 'Corte eléctrico' }).click();
      await lineaConsola(s, linea, desde);
    } finally {
      volver();
    }
    await page.getByText('Controles para la amenaza: Corte eléctrico').waitFor();
    await page.getByText('Cargando controles...').waitFor({ state: 'detached' });
    assert.ok(await page.getByText('No hay controles disponibles').isVisible());
    assert.ok(await page.getByText('No se han aplicado controles').isVisible());
    assert.ok(await lineaResidual(page).getByText('45% (Base: 50% – 1 controles aplicados, nivel 5%)').isVisible());
  });

  // Each action refused by a trigger: its console line, and nothing else sent or changed.
  const acciones = [
    {
      caso: '"Aplicar"',
      trigger: ['INSERT', 'controls_applied'],
      mensaje: 'Aplicación bloqueada',
      consola: 'Error aplicando control: Aplicación bloqueada',
      comando: 'aplicar_control',
      accion: (page) => disponibles(page).first().getByRole('button', { name: 'Aplicar' }).click(),
    },
    {
      caso: 'a status change',
      trigger: ['UPDATE', 'controls_applied'],
      mensaje: 'Estado congelado',
      consola: 'Error actualizando estado: Estado congelado',
      comando: 'actualizar_estado_control',
      accion: (page) => aplicados(page).first().locator('select').selectOption('Verificado'),
    },
    {
      caso: 'the delete button',
      trigger: ['DELETE', 'controls_applied'],
      mensaje: 'Borrado prohibido',
      consola: 'Error eliminando control: Borrado prohibido',
      comando: 'eliminar_control_aplicado',
      accion: (page) => aplicados(page).first().getByTitle('Eliminar control').click(),
    },
    {
      caso: '"Guardar" of the custom control',
      trigger: ['INSERT', 'controls'],
      mensaje: 'Catálogo cerrado',
      consola: 'Error agregando control personalizado: Catálogo cerrado',
      comando: 'agregar_control_personalizado',
      async accion(page) {
        await page.getByRole('button', { name: 'Agregar control personalizado' }).click();
        await page.getByPlaceholder('Nombre').fill('Doble firma');
        await page.getByRole('button', { name: 'Guardar', exact: true }).click();
      },
      async despues(page) {
        // The form stays open with its values.
        assert.equal(await page.getByPlaceholder('Nombre').inputValue(), 'Doble firma');
        await page.getByRole('button', { name: 'Cancelar' }).click();
      },
    },
  ];

  for (const caso of acciones) {
    it(`Controles: ${caso.caso} refused writes its line and changes nothing`, async () => {
      const { page } = s;
      await entrarA(page, 'Controles');
      await elegirAmenaza(page, 'Phishing');
      const antes = { disponibles: await nombres(disponibles(page)), aplicados: await nombres(aplicados(page)) };
      const desde = s.consola.length;
      const n = (await s.comandos()).length;
      const [operacion, tabla] = caso.trigger;
      const quitar = triggerQueFalla(s.host, 'falla_prueba', operacion, tabla, caso.mensaje);
      try {
        await caso.accion(page);
        await lineaConsola(s, caso.consola, desde);
        await page.evaluate(() => new Promise((r) => setTimeout(r, 0)));
      } finally {
        quitar();
      }
      assert.deepEqual(
        (await s.comandos()).slice(n).map((x) => x.command),
        [caso.comando],
        'no reload follows',
      );
      if (caso.despues) await caso.despues(page);
      assert.deepEqual(
        { disponibles: await nombres(disponibles(page)), aplicados: await nombres(aplicados(page)) },
        antes,
      );
      assert.ok(await aplicados(page).getByText('Estado: Pendiente', { exact: true }).isVisible());
      assert.equal(await aplicados(page).first().locator('select').inputValue(), 'Pendiente');
    });
  }
});
