// How the forms keep, discard and check their entries: the new-asset form across closing,
// the detail modals' "Cancelar", required fields, the typed custom threat name and the
// custom-control form.
import { describe, it, before } from 'node:test';
import assert from 'node:assert/strict';
import {
  cuentaRegistrada,
  entrar,
  guardarActivo,
  guardarAmenaza,
  invoke,
  irA,
  loginAparte,
  sesionDeArchivo,
  verDetalle,
} from './harness.mjs';

const s = sesionDeArchivo();
let u;
let idArchivos;
let idBodega;
let inundacion;
let phishing;

const enviadosDesde = async (n, comando) => (await s.comandos()).slice(n).filter((x) => x.command === comando);
const lineasDetalle = async (page) => (await page.locator('div.space-y-2 > p').allInnerTexts()).map((t) => t.trim());

// Placeholders or, for choices, their empty option's label, of the fields the form marks invalid.
async function invalidos(form) {
  return form
    .locator(':invalid')
    .evaluateAll((els) =>
      els
        .filter((e) => e.tagName !== 'FORM')
        .map((e) => e.getAttribute('placeholder') ?? e.querySelector('option')?.textContent ?? e.tagName),
    );
}

describe('forms', () => {
  before(async () => {
    const { c } = await cuentaRegistrada(s.page, 'form');
    u = await loginAparte(s.host, c);
    idArchivos = await guardarActivo(s.page, u.id, {
      name: 'Servidor de archivos',
      type: 'Digital',
      category: 'SW-(Software)',
      owner: 'Infraestructura',
      criticality: 'Medio',
    });
    idBodega = await guardarActivo(s.page, u.id, { name: 'Bodega', type: 'Físico' });
    phishing = await guardarAmenaza(s.page, idArchivos, {
      name: 'Phishing',
      type: 'Humana',
      severity: 'Alto',
      frecuencia: 'Medio',
    });
    inundacion = await guardarAmenaza(s.page, idArchivos, {
      name: 'Inundación',
      description: 'Agua en la sala',
      type: 'Natural',
      severity: 'Bajo',
      frecuencia: 'Crítico',
    });
    await entrar(s.page, c);
  });

  describe('asset screen', () => {
    const formNuevo = (page) =>
      page.locator('form', { has: page.getByRole('button', { name: 'Guardar', exact: true }) });
    const campos = [
      { etiqueta: 'Nombre', poner: (f, v = 'Switch núcleo') => f.getByPlaceholder('Nombre').fill(v) },
      { etiqueta: 'Tipo', poner: (f, v = 'Físico') => f.locator('select').nth(0).selectOption(v) },
      {
        etiqueta: 'Categoría',
        poner: (f, v = 'AUX-(Equipamiento Auxiliar)') => f.locator('select').nth(1).selectOption(v),
      },
      { etiqueta: 'Propietario', poner: (f, v = 'Redes') => f.getByPlaceholder('Propietario').fill(v) },
      { etiqueta: 'Criticidad', poner: (f, v = 'Bajo') => f.locator('select').nth(2).selectOption(v) },
    ];
    const valores = async (f) => [
      await f.getByPlaceholder('Nombre').inputValue(),
      ...(await Promise.all([0, 1, 2].map((i) => f.locator('select').nth(i).inputValue()))),
      await f.getByPlaceholder('Propietario').inputValue(),
    ];

    it('each required field left empty blocks the submission', async () => {
      const { page } = s;
      await irA(page, 'Activos');
      await page.locator('tbody tr').first().waitFor();
      const n = (await s.comandos()).length;
      await page.getByRole('button', { name: 'Nuevo Activo' }).click();
      const f = formNuevo(page);
      for (const vacio of campos) {
        for (const c of campos) await (c === vacio ? c.poner(f, '') : c.poner(f));
        await f.getByRole('button', { name: 'Guardar', exact: true }).click();
        assert.deepEqual(await invalidos(f), [vacio.etiqueta], `${vacio.etiqueta} empty`);
      }
      assert.ok(await page.getByRole('heading', { name: 'Nuevo Activo' }).isVisible());
      assert.deepEqual(await enviadosDesde(n, 'crear_activo'), []);
    });

    it('the new-asset form keeps its entries after closing, and empties after a creation', async () => {
      const { page } = s;
      let f = formNuevo(page);
      for (const c of campos) await c.poner(f);
      const tecleado = await valores(f);
      assert.deepEqual(tecleado, ['Switch núcleo', 'Físico', 'AUX-(Equipamiento Auxiliar)', 'Bajo', 'Redes']);
      await page.getByRole('button', { name: '×' }).click();
      await page.getByRole('button', { name: 'Nuevo Activo' }).click();
      f = formNuevo(page);
      assert.deepEqual(await valores(f), tecleado);
      const n = (await s.comandos()).length;
      await f.getByRole('button', { name: 'Guardar', exact: true }).click();
      await page.getByRole('heading', { name: 'Nuevo Activo' }).waitFor({ state: 'detached' });
      assert.equal((await enviadosDesde(n, 'crear_activo')).length, 1);
      await page.getByRole('button', { name: 'Nuevo Activo' }).click();
      assert.deepEqual(await valores(formNuevo(page)), ['', '', '', '', '']);
      await page.getByRole('button', { name: '×' }).click();
    });

    it('"Cancelar" in the detail modal restores nothing: unsaved entries reappear until it closes', async () => {
      const { page } = s;
      const n = (await s.comandos()).length;
      await verDetalle(page, 'Servidor de archivos');
      await page.getByRole('button', { name: 'Editar' }).click();
      await page.getByPlaceholder('Propietario').fill('Sin guardar');
      await page.locator('form select').nth(2).selectOption('Crítico');
      // An empty required field blocks the save.
      await page.getByPlaceholder('Nombre').fill('');
      await page.getByRole('button', { name: 'Guardar Cambios' }).click();
      assert.deepEqual(await invalidos(page.locator('form')), ['Nombre']);
      await page.getByPlaceholder('Nombre').fill('Servidor de archivos');
      await page.getByRole('button', { name: 'Cancelar' }).click();
      // The view shows the stored record.
      assert.ok((await lineasDetalle(page)).includes('Propietario: Infraestructura'));
      assert.ok((await lineasDetalle(page)).includes('Criticidad: Medio'));
      await page.getByRole('button', { name: 'Editar' }).click();
      assert.equal(await page.getByPlaceholder('Propietario').inputValue(), 'Sin guardar');
      assert.equal(await page.locator('form select').nth(2).inputValue(), 'Crítico');
      await page.getByRole('button', { name: '×' }).click();
      await verDetalle(page, 'Servidor de archivos');
      await page.getByRole('button', { name: 'Editar' }).click();
      assert.equal(await page.getByPlaceholder('Propietario').inputValue(), 'Infraestructura');
      await page.getByRole('button', { name: '×' }).click();
      assert.deepEqual((await s.comandos()).slice(n), []);
    });
  });

  describe('threat screen', () => {
    const formNueva = (page) => page.locator('form', { has: page.getByRole('button', { name: 'Guardar Amenaza' }) });

    async function abrirNueva(page) {
      await page.getByRole('button', { name: 'Nueva Amenaza' }).click();
      const f = formNueva(page);
      await f
        .locator('select')
        .first()
        .locator('option', { hasText: 'Servidor de archivos' })
        .waitFor({ state: 'attached' });
      return f;
    }

    // The whole form filled in, then `vaciar` applied.
    async function llenar(f, nombre, vaciar) {
      const sel = f.locator('select');
      await sel.nth(0).selectOption(String(idArchivos));
      await sel.nth(1).selectOption(nombre);
      if (nombre === 'Personalizada...')
        await f.getByPlaceholder('Escriba su amenaza personalizada').fill('Sabotaje interno');
      await sel.nth(2).selectOption('Accidental');
      await sel.nth(3).selectOption('Medio');
      await sel.nth(4).selectOption('Bajo');
      if (vaciar) await vaciar(f);
    }

    const casos = [
      { vacio: 'Tipo de Amenaza', vaciar: (f) => f.locator('select').nth(2).selectOption('') },
      { vacio: 'Severidad', vaciar: (f) => f.locator('select').nth(3).selectOption('') },
      { vacio: 'frecuencia', vaciar: (f) => f.locator('select').nth(4).selectOption('') },
      { vacio: 'Seleccione una Amenaza', vaciar: (f) => f.locator('select').nth(1).selectOption('') },
      // The asset choice emptied: the name choice is disabled again and so not checked.
      { vacio: 'Seleccione un Activo', vaciar: (f) => f.locator('select').nth(0).selectOption('') },
      {
        vacio: 'Escriba su amenaza personalizada',
        nombre: 'Personalizada...',
        vaciar: (f) => f.getByPlaceholder('Escriba su amenaza personalizada').fill(''),
      },
    ];

    it('each required field left empty blocks the submission, the typed custom name too', async () => {
      const { page } = s;
      await irA(page, 'Amenazas');
      await page.locator('tbody tr').first().waitFor();
      const n = (await s.comandos()).length;
      const f = await abrirNueva(page);
      for (const caso of casos) {
        await llenar(f, caso.nombre ?? 'Phishing', caso.vaciar);
        await f.getByRole('button', { name: 'Guardar Amenaza' }).click();
        assert.deepEqual(await invalidos(f), [caso.vacio], `${caso.vacio} empty`);
      }
      assert.deepEqual(await enviadosDesde(n, 'crear_amenaza'), []);
      // Closing discards the entries: the form opens empty again.
      await page.getByRole('button', { name: 'Cancelar' }).click();
      const otra = await abrirNueva(page);
      assert.deepEqual(await Promise.all([0, 2, 3, 4].map((i) => otra.locator('select').nth(i).inputValue())), [
        '',
        '',
        '',
        '',
      ]);
      assert.equal(await otra.getByPlaceholder('Escriba su amenaza personalizada').count(), 0);
      await page.getByRole('button', { name: '×' }).click();
    });

    it('changing the asset leaves the chosen name as it was', async () => {
      const { page } = s;
      const f = await abrirNueva(page);
      const sel = f.locator('select');
      try {
        await sel.nth(0).selectOption(String(idArchivos));
        // A name that both the digital and the physical lists offer.
        await sel.nth(1).selectOption('Intercepción de datos');
        await sel.nth(0).selectOption(String(idBodega));
        await sel.nth(1).locator('option', { hasText: 'Incendios' }).waitFor({ state: 'attached' });
        assert.equal(
          await sel.nth(1).inputValue(),
          'Intercepción de datos',
          'the name stays chosen after the asset changes',
        );
      } finally {
        await page.getByRole('button', { name: 'Cancelar' }).click();
      }
    });

    it('"Cancelar" in the detail modal leaves the unsaved entries on view until it closes', async () => {
      const { page } = s;
      const n = (await s.comandos()).length;
      await verDetalle(page, 'Inundación');
      await page.getByRole('button', { name: 'Editar' }).click();
      await page.getByPlaceholder('Descripción (opcional)').fill('Texto sin guardar');
      await page.locator('form select').nth(1).selectOption('Crítico');
      await page.getByRole('button', { name: 'Cancelar' }).click();
      assert.deepEqual(await lineasDetalle(page), [
        'Activo: Servidor de archivos',
        'Amenaza: Inundación',
        'Descripción: Texto sin guardar',
        'Tipo: Natural',
        'Severidad: Crítico',
        'frecuencia: Crítico',
      ]);
      await page.getByRole('button', { name: '×' }).click();
      await verDetalle(page, 'Inundación');
      assert.ok((await lineasDetalle(page)).includes('Descripción: Agua en la sala'));
      assert.ok((await lineasDetalle(page)).includes('Severidad: Bajo'));
      await page.getByRole('button', { name: '×' }).click();
      assert.deepEqual((await s.comandos()).slice(n), []);
    });
  });

  describe('custom-control form', () => {
    const campo = (page, p) => page.getByPlaceholder(p, { exact: true });
    const valoresForm = (page) =>
      Promise.all(['Nombre', 'Descripción', 'Tipo', 'Tipo de amenaza'].map((p) => campo(page, p).inputValue()));

    async function elegir(page, nombre) {
      await page.locator('div.cursor-pointer', { hasText: nombre }).click();
      await page.getByText('Controles para la amenaza: ' + nombre).waitFor();
      await page.getByText('Cargando controles...').waitFor({ state: 'detached' });
    }

    it('Cancel keeps the values, another threat keeps the form, Enter submits and empties it', async () => {
      const { page } = s;
      await irA(page, 'Controles');
      await elegir(page, 'Phishing');
      const abrir = page.getByRole('button', { name: 'Agregar control personalizado' });
      await abrir.click();
      // It opens with the type of the threat it was first shown for.
      assert.deepEqual(await valoresForm(page), ['', '', '', 'Humana']);
      await campo(page, 'Nombre').fill('Revisión dual');
      await campo(page, 'Descripción').fill('Dos personas aprueban');
      await campo(page, 'Tipo').fill('Preventivo');
      await abrir.click();
      assert.equal(await campo(page, 'Nombre').inputValue(), 'Revisión dual', 'pressing it again leaves it open');
      await page.getByRole('button', { name: 'Cancelar' }).click();
      assert.equal(await campo(page, 'Nombre').count(), 0);
      await abrir.click();
      const tecleado = ['Revisión dual', 'Dos personas aprueban', 'Preventivo', 'Humana'];
      assert.deepEqual(await valoresForm(page), tecleado);

      // Another threat reloads the lists, keeping the form open with its values.
      await elegir(page, 'Inundación');
      assert.deepEqual(await valoresForm(page), tecleado);

      const n = (await s.comandos()).length;
      await campo(page, 'Tipo').press('Enter');
      await campo(page, 'Nombre').waitFor({ state: 'detached' });
      assert.deepEqual(
        (await enviadosDesde(n, 'agregar_control_personalizado')).map((x) => x.args),
        [
          {
            threatId: inundacion.id,
            name: 'Revisión dual',
            description: 'Dos personas aprueban',
            type: 'Preventivo',
            threatType: 'Humana',
          },
        ],
      );
      await page.getByText('Revisión dual', { exact: true }).waitFor();
      // Emptied, with the type of the threat selected now.
      await abrir.click();
      assert.deepEqual(await valoresForm(page), ['', '', '', 'Natural']);
      await page.getByRole('button', { name: 'Cancelar' }).click();
      assert.deepEqual(
        (await invoke(page, 'obtener_controles_por_amenaza', { threatId: inundacion.id })).map((x) => x.name),
        ['Revisión dual'],
      );
    });

    it('no field is required: all four emptied, "Guardar" still sends four empty texts', async () => {
      const { page } = s;
      await irA(page, 'Home');
      await irA(page, 'Controles');
      await elegir(page, 'Phishing');
      await page.getByRole('button', { name: 'Agregar control personalizado' }).click();
      // The type of the threat fills the last field; it is emptied too.
      for (const p of ['Nombre', 'Descripción', 'Tipo', 'Tipo de amenaza']) await campo(page, p).fill('');
      const form = page.locator('form', { has: campo(page, 'Tipo de amenaza') });
      const n = (await s.comandos()).length;
      await form.getByRole('button', { name: 'Guardar', exact: true }).click();
      assert.deepEqual(await invalidos(form), [], 'no field of the custom-control form blocks the submission');
      await campo(page, 'Nombre').waitFor({ state: 'detached' });
      assert.deepEqual(
        (await enviadosDesde(n, 'agregar_control_personalizado')).map((x) => x.args),
        [{ threatId: phishing.id, name: '', description: '', type: '', threatType: '' }],
      );
    });
  });
});
