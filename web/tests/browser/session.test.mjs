import { describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { cuentaRegistrada, entrar, sesionDeArchivo } from './harness.mjs';

const s = sesionDeArchivo();

// The answer of one command through the bridge: { ok } or { err }.
function respuesta(page, command, args) {
  return page.evaluate(
    ([c, a]) =>
      window.__CORVANTIS__.invoke(c, a).then(
        (ok) => ({ ok }),
        (err) => ({ err: String(err) }),
      ),
    [command, args],
  );
}

describe('back-end session', () => {
  it('a reload of the page logs the back end out as well', async () => {
    const { page } = s;
    const { c, u } = await cuentaRegistrada(page, 'recarga');
    await entrar(page, c);
    assert.deepEqual(await respuesta(page, 'get_activos_by_user', { userId: u.id }), { ok: [] });
    await page.reload();
    await page.getByText('Dashboard de Riesgos').waitFor();
    assert.deepEqual(await respuesta(page, 'get_activos_by_user', { userId: u.id }), { err: 'Acceso denegado' });
    await entrar(page, c);
    assert.deepEqual(await respuesta(page, 'get_activos_by_user', { userId: u.id }), { ok: [] });
  });
});
