// The window the tests drive draws as users' windows do: on a machine without a GPU render node
// it paints without GPU compositing (no software GL rasterizer in its web process). Started with
// --compositing beside --automation it composites as a machine with a GPU would; both drawings of
// the same screen agree but for anti-aliasing.
import { after, before, describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { existsSync, readdirSync, readFileSync } from 'node:fs';
import * as h from './harness.mjs';

let e;
before(async () => {
  e = await h.iniciarEntorno();
});
after(async () => {
  await e?.cerrar();
});

const sinGpu = !existsSync('/dev/dri') || !readdirSync('/dev/dri').some((n) => n.startsWith('renderD'));

const hijos = (pid) =>
  readdirSync('/proc')
    .filter((n) => /^\d+$/.test(n))
    .filter((n) => {
      try {
        return (
          readFileSync(`/proc/${n}/stat`, 'latin1')
            .replace(/^.*\) /, '')
            .split(' ')[1] === String(pid)
        );
      } catch {
        return false;
      }
    });
const nombre = (pid) => readFileSync(`/proc/${pid}/comm`, 'latin1').trim();

// Whether the web process of the driven program runs Mesa's software rasterizer (its threads are
// named llvmpipe-N): it does only when the page is composited through GL.
function rasterizaPorSoftware() {
  const [programa] = hijos(e.driverPid);
  const web = hijos(programa).find((p) => nombre(p) === 'WebKitWebProces');
  assert.ok(web, 'the program has a web process');
  return readdirSync(`/proc/${web}/task`).some((t) => /^llvmpipe-\d+$/.test(nombre(`${web}/task/${t}`)));
}

// Home logged out with the login modal open, settled, as the X server shows it.
async function pantallaDeInicio(args) {
  const d = await e.ventana(args);
  await h.tamano(d, 800, 600);
  await h.porTexto(d, 'Dashboard de Riesgos', 'h1');
  await (await h.porCss(d, 'div[title="Iniciar sesión"] svg')).click();
  await h.porCss(d, 'input[placeholder="Ingresa tu email"]');
  await h.quieta(d);
  const img = await h.captura(d);
  const software = rasterizaPorSoftware();
  try {
    await d.quit();
  } catch {
    // the program ends with its session, sometimes before the driver answers
  }
  return { img, software };
}

describe('how the driven window draws', () => {
  it('paints as users do, and the same as when composited', async () => {
    const directo = await pantallaDeInicio(['--automation']);
    const compuesto = await pantallaDeInicio(['--automation', '--compositing']);
    h.guardarCaptura(directo.img, 'dibujo', 'directo');
    h.guardarCaptura(compuesto.img, 'dibujo', 'compuesto');
    if (sinGpu) {
      assert.equal(directo.software, false, 'the driven window composites through a software rasterizer');
      assert.equal(compuesto.software, true, '--compositing did not composite');
    }
    assert.deepEqual([directo.img.ancho, directo.img.alto], [compuesto.img.ancho, compuesto.img.alto]);
    // Anti-aliasing may differ a little on edges; anything else shows as a visible difference.
    let distintos = 0;
    for (let i = 0; i < directo.img.rgba.length; i += 4) {
      const d = Math.max(
        Math.abs(directo.img.rgba[i] - compuesto.img.rgba[i]),
        Math.abs(directo.img.rgba[i + 1] - compuesto.img.rgba[i + 1]),
        Math.abs(directo.img.rgba[i + 2] - compuesto.img.rgba[i + 2]),
      );
      if (d > 48) distintos += 1;
    }
    const parte = distintos / (directo.img.ancho * directo.img.alto);
    assert.ok(parte < 0.005, `${(parte * 100).toFixed(2)} % of the pixels differ visibly`);
  });
});
