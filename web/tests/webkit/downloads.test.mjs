// Exports that cannot be saved, in the real program: a download folder that cannot be made (a
// regular file stands where its parent should be) and one in which no file can be made (/proc,
// which refuses even root, as the tests run). Each export tells the user which file could not be
// saved, where and why, in the program's own dialog (under a WebDriver, WebKit's alert), and
// nothing is saved anywhere else.
import { after, before, describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { readdirSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import * as h from './harness.mjs';

// The files whose names end in ".xlsx" in `dir` (and its folders, with `todo`).
function libros(dir, todo = true) {
  return readdirSync(dir, { recursive: todo }).filter((f) => String(f).endsWith('.xlsx'));
}

const carpetas = [
  {
    caso: 'a download folder that cannot be made',
    preparar(home) {
      writeFileSync(join(home, 'archivo'), 'no es una carpeta\n');
      return join(home, 'archivo', 'Descargas');
    },
  },
  { caso: 'a download folder where no file can be made', preparar: () => '/proc' },
];

for (const { caso, preparar } of carpetas) {
  describe(`exports into ${caso}`, () => {
    let e;
    let d;
    let carpeta;
    before(async () => {
      e = await h.iniciarEntorno();
      carpeta = preparar(e.home);
      writeFileSync(join(e.home, '.config', 'user-dirs.dirs'), `XDG_DOWNLOAD_DIR="${carpeta}"\n`);
      d = await e.ventana();
      await h.tamano(d, 800, 600);
      await h.porTexto(d, 'Dashboard de Riesgos', 'h1');
    });
    after(async () => {
      await e?.cerrar();
    });

    for (const [area, archivo] of [
      ['Activos', 'activos.xlsx'],
      ['Amenazas', 'amenazas.xlsx'],
    ]) {
      it(`"Exportar" on "${area}" tells that "${archivo}" was not saved, where and why`, async () => {
        await h.irA(d, area);
        await h.quieta(d);
        await h.pulsar(d, 'Exportar', 'button');
        const dialogo = await h.esperar(
          async () => {
            try {
              return await d.switchTo().alert();
            } catch {
              return null;
            }
          },
          30000,
          'the dialog of the export that was not saved',
        );
        const texto = await dialogo.getText();
        await dialogo.accept();
        const inicio = `No se pudo guardar "${archivo}" en la carpeta "${carpeta}".\nMotivo: `;
        assert.ok(texto.startsWith(inicio), `dialog text: ${JSON.stringify(texto)}`);
        const motivo = texto.slice(inicio.length);
        assert.ok(motivo.length > 0 && motivo !== 'Load request cancelled', `the system's reason: ${motivo}`);
        assert.deepEqual(libros(e.home), [], 'nothing saved in the home folder');
        assert.deepEqual(libros(process.cwd(), false), [], 'nothing saved in the current folder');
      });
    }
  });
}
