import { describe, it } from 'node:test';
import assert from 'node:assert/strict';
import {
  abrirLogin,
  areaActiva,
  cuentaNueva,
  cuentaRegistrada,
  entornoDeArchivo,
  entrar,
  esperar,
  pintado,
  enviarLogin,
  guardarActivo,
  guardarAmenaza,
  invoke,
  irA,
  registrar,
  registrarYEntrar,
  salir,
} from './harness.mjs';

const entorno = entornoDeArchivo();
const sesion = () => entorno.sesion();

function sinClave(consola, clave) {
  const con = consola.filter((l) => l.includes(clave));
  assert.deepEqual(con, [], 'a console line carries the password');
}

describe('page frame', () => {
  it('serves the start page with its fixed head and one empty root', async () => {
    const html = await (await fetch(`${entorno.host.url}/index.html`)).text();
    assert.match(html, /^<!doctype html>\s*<html lang="en">/i);
    const cabeza = html.slice(html.indexOf('<head>'), html.indexOf('</head>'));
    const orden = [
      '<meta charset="UTF-8" />',
      '<link rel="icon" type="image/svg+xml" href="/favicon.svg" />',
      '<meta name="viewport" content="width=device-width, initial-scale=1.0" />',
      '<title>Corvantis</title>',
      '<script type="module" crossorigin src="/assets/index-KvNMthZx.js"></script>',
      '<link rel="stylesheet" crossorigin href="/assets/index-YZKtvWin.css">',
    ].map((t) => cabeza.indexOf(t));
    assert.ok(
      orden.every((i, k) => i >= 0 && (k === 0 || i > orden[k - 1])),
      String(orden),
    );
    const cuerpo = html.slice(html.indexOf('<body>') + 6, html.indexOf('</body>'));
    assert.equal(cuerpo.trim(), '<div id="root"></div>');
    for (const ruta of ['/assets/index-KvNMthZx.js', '/assets/index-YZKtvWin.css', '/favicon.svg']) {
      assert.equal((await fetch(`${entorno.host.url}${ruta}`)).status, 200, ruta);
    }
  });

  it('starts on Home, logged out, without sending a command', async () => {
    const { page, comandos } = await sesion();
    assert.equal(await areaActiva(page), 'Home');
    await page.locator('nav').getByText('Iniciar sesión', { exact: true }).waitFor();
    assert.ok(await page.getByText('Inicia sesión para ver el resumen.').isVisible());
    await pintado(page);
    assert.deepEqual(await comandos(), []);
  });

  it('only the glyph opens the login modal, not the text beside it', async () => {
    const { page } = await sesion();
    await page.locator('nav').getByText('Iniciar sesión', { exact: true }).click();
    assert.equal(await page.getByPlaceholder('Ingresa tu email').count(), 0);
    await abrirLogin(page);
    assert.equal(
      await page.getByText('¿No tienes una cuenta?').evaluate((p) => p.firstChild.textContent),
      '¿No tienes una cuenta? ',
    );
  });

  it('collapsing hides the logo and the texts; hovering an entry shows its label', async () => {
    const { page } = await sesion();
    const nav = page.locator('nav');
    assert.ok(Math.round((await nav.boundingBox()).width) === 196);
    await nav.locator('svg').first().click();
    const plegada = async () =>
      Math.round((await nav.boundingBox()).width) === 64 &&
      (await page.evaluate(() => document.getAnimations().every((a) => a.playState !== 'running')));
    await esperar(plegada, 5000, 'the column collapsed to 64 px with its animations over');
    assert.equal(Math.round((await page.getByAltText('Logo').boundingBox())?.width ?? 0), 0);
    const entrada = nav.locator('li', { hasText: 'Amenazas' });
    const etiqueta = entrada.locator('p').last();
    assert.equal(Math.round((await etiqueta.boundingBox())?.width ?? 0), 0);
    await entrada.hover();
    await esperar(async () => ((await etiqueta.boundingBox())?.width ?? 0) > 40, 5000, 'the label shown on hover');
    await entrada.click();
    assert.equal(await areaActiva(page), 'Amenazas');
  });

  it('the toggle and every area entry answer Enter and Space', async () => {
    const { page } = await sesion();
    const nav = page.locator('nav');
    // From the page's start, Tab reaches the toggle first, then the five entries in order.
    await page.keyboard.press('Tab');
    assert.equal(await page.evaluate(() => document.activeElement.getAttribute('aria-label')), 'Menú');
    await page.keyboard.press('Enter');
    await esperar(async () => Math.round((await nav.boundingBox()).width) === 64);
    await page.keyboard.press(' ');
    await esperar(async () => Math.round((await nav.boundingBox()).width) === 196);
    for (const [i, area] of ['Home', 'Activos', 'Amenazas', 'Analisis Riesgo', 'Controles'].entries()) {
      await page.keyboard.press('Tab');
      assert.equal(await page.evaluate(() => document.activeElement.getAttribute('aria-label')), area);
      await page.keyboard.press(i % 2 ? ' ' : 'Enter');
      await esperar(async () => (await areaActiva(page)) === area);
    }
  });

  it('signs up, switches to an empty login form, then logs in', async () => {
    const { page, consola, comandos } = await sesion();
    const c = cuentaNueva('alta');
    await registrar(page, c);
    const email = page.getByPlaceholder('Ingresa tu email');
    await email.waitFor();
    assert.equal(await email.inputValue(), '');
    assert.equal(await page.getByPlaceholder('Ingresa tu contraseña').inputValue(), '');
    assert.equal(await page.getByPlaceholder('Correo electrónico').count(), 0);
    // Registration logs nobody in.
    assert.equal(await page.locator('nav').getByText(c.email).count(), 0);

    await enviarLogin(page, c.email, c.password);
    await page.locator('nav').getByText(c.email, { exact: true }).waitFor();
    assert.equal(await page.getByPlaceholder('Ingresa tu email').count(), 0);

    const enviados = (await comandos()).map((x) => x.command);
    assert.deepEqual(enviados.slice(0, 2), ['registrar_usuario', 'login_usuario']);
    assert.ok(enviados.includes('get_activos_by_user'));
    const registro = (await comandos())[0].args;
    assert.deepEqual(registro, {
      email: c.email,
      password: c.password,
      nombreEmpresa: c.nombreEmpresa,
      nit: c.nit,
    });
    assert.ok(consola.some((l) => l.startsWith('Registrando usuario:')));
    assert.ok(consola.some((l) => l.startsWith('Usuario logueado:')));
    assert.ok(consola.some((l) => l.startsWith('Cargando activos para el usuario:')));
    // The password fields say what they hold, so the web view adds no warnings of its own.
    assert.deepEqual(
      consola.filter((l) => l.startsWith('[DOM]')),
      [],
    );
    sinClave(consola, c.password);
  });

  it('a wrong password keeps the modal open with the values typed', async () => {
    const { page, consola, comandos } = await sesion();
    const c = cuentaNueva('mal');
    await registrar(page, c);
    await page.getByPlaceholder('Ingresa tu email').waitFor();
    const mala = `${c.password}x`;
    await enviarLogin(page, c.email, mala);
    await page.getByText('Usuario o contraseña incorrectos', { exact: true }).waitFor();
    assert.equal(await page.getByPlaceholder('Ingresa tu email').inputValue(), c.email);
    assert.equal(await page.getByPlaceholder('Ingresa tu contraseña').inputValue(), mala);
    assert.equal(await page.locator('nav').getByText(c.email).count(), 0);

    // An unknown e-mail reads the same.
    await enviarLogin(page, `nadie-${c.email}`, c.password);
    await page.getByText('Usuario o contraseña incorrectos', { exact: true }).waitFor();

    // The e-mail goes as typed: in other capitals it names no account.
    const n = (await comandos()).length;
    await enviarLogin(page, c.email.toUpperCase(), c.password);
    await esperar(async () => (await comandos()).slice(n).some((x) => x.command === 'login_usuario'));
    const [enviado] = (await comandos()).slice(n).filter((x) => x.command === 'login_usuario');
    assert.equal(enviado.args.email, c.email.toUpperCase(), 'the e-mail is sent exactly as typed');
    await page.getByText('Usuario o contraseña incorrectos', { exact: true }).waitFor();
    assert.equal(await page.locator('nav').getByText(c.email, { exact: true }).count(), 0);
    sinClave(consola, c.password);
    sinClave(consola, mala);
  });

  it('a duplicate e-mail shows the sign-up error and keeps the values', async () => {
    const { page, consola } = await sesion();
    const c = cuentaNueva('dup');
    await registrar(page, c);
    await page.getByPlaceholder('Ingresa tu email').waitFor();
    await page.getByRole('button', { name: 'Registrarse', exact: true }).click();
    const otra = { ...c, password: `${c.password}2`, nombreEmpresa: 'Otra', nit: '1' };
    await page.getByPlaceholder('Correo electrónico').fill(otra.email);
    await page.getByPlaceholder('Contraseña', { exact: true }).fill(otra.password);
    await page.getByPlaceholder('Nombre de la empresa').fill(otra.nombreEmpresa);
    await page.getByPlaceholder('NIT').fill(otra.nit);
    await page.getByRole('button', { name: 'Registrarse', exact: true }).click();
    await page.getByText('Error al registrar usuario', { exact: true }).waitFor();
    assert.equal(await page.getByPlaceholder('Correo electrónico').inputValue(), otra.email);
    assert.equal(await page.getByPlaceholder('NIT').inputValue(), otra.nit);
    assert.ok(consola.some((l) => l.startsWith('Error al registrar usuario:')));
    sinClave(consola, otra.password);
  });

  // Each account modal brought to its error, then closed by "×": reopened, it is empty and silent.
  const cerrados = [
    {
      modal: 'login',
      error: 'Usuario o contraseña incorrectos',
      campos: ['Ingresa tu email', 'Ingresa tu contraseña'],
      abrir: abrirLogin,
      async fallar(page, c) {
        await abrirLogin(page);
        await enviarLogin(page, c.email, `${c.password}x`);
      },
    },
    {
      modal: 'sign-up',
      error: 'Error al registrar usuario',
      campos: ['Correo electrónico', 'Contraseña', 'Nombre de la empresa', 'NIT'],
      async abrir(page) {
        await abrirLogin(page);
        await page.getByRole('button', { name: 'Registrarse', exact: true }).click();
        await page.getByPlaceholder('Correo electrónico').waitFor();
      },
      // The e-mail is already taken: the store refuses the second account.
      fallar: (page, c) => registrar(page, c),
    },
  ];
  for (const caso of cerrados) {
    it(`closing the ${caso.modal} modal with × discards what was typed and its error`, async () => {
      const { page } = await sesion();
      const c = cuentaNueva(`cierre-${caso.modal}`);
      await registrar(page, c);
      await page.getByPlaceholder('Ingresa tu email').waitFor();
      await page.getByRole('button', { name: '×', exact: true }).click();
      await caso.fallar(page, c);
      await page.getByText(caso.error, { exact: true }).waitFor();

      await page.getByRole('button', { name: '×', exact: true }).click();
      assert.equal(await page.getByPlaceholder(caso.campos[0], { exact: true }).count(), 0, 'the modal stayed open');
      await caso.abrir(page);
      for (const campo of caso.campos) {
        assert.equal(
          await page.getByPlaceholder(campo, { exact: true }).inputValue(),
          '',
          `the ${caso.modal} form kept "${campo}"`,
        );
      }
      assert.equal(await page.getByText(caso.error).count(), 0, `the ${caso.modal} modal kept its error`);
    });
  }

  it('the account corner, the account menu and the profile', async () => {
    const { page, consola } = await sesion();
    const c = cuentaNueva('perfil');
    await registrarYEntrar(page, c);

    const empresa = page.locator('nav').getByText(c.nombreEmpresa, { exact: true });
    const correo = page.locator('nav').getByText(c.email, { exact: true });
    const a = await empresa.boundingBox();
    const b = await correo.boundingBox();
    assert.ok(a.y + a.height <= b.y + 1, 'company name stands above the e-mail');
    assert.equal(await page.locator('nav').getByText('Iniciar sesión').count(), 0);

    await page.locator('nav svg').last().click();
    await page.getByText('Mi Cuenta', { exact: true }).waitFor();
    // A press outside the menu closes it.
    await page.mouse.click(900, 400);
    assert.equal(await page.getByText('Mi Cuenta').count(), 0);

    await page.locator('nav svg').last().click();
    await page.getByRole('button', { name: 'Perfil' }).click();
    await page.getByText('Perfil de Usuario', { exact: true }).waitFor();
    assert.equal(await page.getByText('Mi Cuenta').count(), 0);
    for (const t of ['Email:', 'Empresa:', 'NIT:', c.email, c.nombreEmpresa, c.nit]) {
      assert.ok(await page.getByText(t, { exact: true }).last().isVisible(), t);
    }
    await page.getByRole('button', { name: '×', exact: true }).click();
    assert.equal(await page.getByText('Perfil de Usuario').count(), 0);
    sinClave(consola, c.password);
  });

  it('logout keeps the area on show and empties the list', async () => {
    const { page, consola, comandos } = await sesion();
    // An account with an empty e-mail and password, which the commands accept: logging out
    // must not log the back end into it.
    const vacia = { email: '', password: '', nombreEmpresa: 'Empresa sin credenciales', nit: '' };
    await invoke(page, 'registrar_usuario', vacia);
    const uVacia = await invoke(page, 'login_usuario', { email: '', password: '' });
    await guardarActivo(page, uVacia.id, { name: 'Activo sin credenciales' });
    // Data first, so that the login's asset load already holds it.
    const { c, u } = await cuentaRegistrada(page, 'salida');
    const assetId = await guardarActivo(page, u.id, { name: 'Servidor Salida' });
    await guardarAmenaza(page, assetId, { name: 'Amenaza de salida', severity: 'Alto' });
    await entrar(page, c);
    await irA(page, 'Amenazas');
    await page.getByText('Amenaza de salida').first().waitFor();

    await salir(page);
    await page.locator('nav').getByText('Iniciar sesión', { exact: true }).waitFor();
    assert.equal(await areaActiva(page), 'Amenazas');
    await page.getByText('Amenaza de salida').first().waitFor({ state: 'detached' });
    assert.ok(consola.some((l) => l.endsWith('null')));
    sinClave(consola, c.password);

    // The back end has logged the account out as well: its commands are refused.
    const cierre = { command: 'plugin:session|end', args: {} };
    await esperar(async () => (await comandos()).some((x) => JSON.stringify(x) === JSON.stringify(cierre)));
    const rechazos = await page.evaluate(
      async ([userId, idVacia]) => {
        const motivo = (p) =>
          p.then(
            () => 'resolved',
            (e) => e,
          );
        const campos = {
          name: 'n',
          type: 't',
          category: 'c',
          owner: 'o',
          criticality: 'Alto',
          status: 's',
          lastUpdate: 'd',
        };
        return [
          await motivo(window.__CORVANTIS__.invoke('get_activos_by_user', { userId })),
          await motivo(window.__CORVANTIS__.invoke('crear_activo', { ...campos, userId })),
          await motivo(window.__CORVANTIS__.invoke('get_activos_by_user', { userId: idVacia })),
        ];
      },
      [u.id, uVacia.id],
    );
    assert.deepEqual(
      rechazos,
      ['Acceso denegado', 'Acceso denegado', 'Acceso denegado'],
      'no account is logged in after logout',
    );
    const logins = (await comandos()).filter((x) => x.command === 'login_usuario');
    assert.equal(logins.length, 3, 'logout sends no login');
  });
});
