// Starts a command host on a free port with a fresh database and drives the
// system Chromium against it.
import { execFileSync, spawn } from 'node:child_process';
import { after, before } from 'node:test';
import { mkdtempSync, rmSync, existsSync, readFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, dirname, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';
import * as XLSX from 'xlsx';
import { plazo } from '../deadlines.mjs';
import { puertoLibre } from '../processes.mjs';

const here = dirname(fileURLToPath(import.meta.url));

async function esperarServidor(url, proceso, limiteMs = 20000) {
  const fin = Date.now() + plazo(limiteMs);
  while (Date.now() < fin) {
    if (proceso && proceso.exitCode !== null) throw new Error(`host exited with ${proceso.exitCode}`);
    try {
      const r = await fetch(url);
      if (r.ok) return;
    } catch {
      // not listening yet
    }
    await new Promise((r) => setTimeout(r, 100));
  }
  throw new Error(`host did not answer at ${url}`);
}

// The browser-test host of the build: CORVANTIS_WEB_HOST, else build/tools/ of the tree.
function rutaHost() {
  return process.env.CORVANTIS_WEB_HOST || resolve(here, '..', '..', '..', 'build', 'tools', 'corvantis-web-host');
}

export async function startHost() {
  const ejecutable = rutaHost();
  if (!existsSync(ejecutable)) throw new Error(`browser-test host not found: ${ejecutable}`);
  const dir = mkdtempSync(join(tmpdir(), 'corvantis-web-'));
  const port = await puertoLibre();
  const db = join(dir, 'velmora.db');
  // CORVANTIS_WEB_DIST serves a page built elsewhere (vite build --outDir) instead of the embedded one.
  const pagina = process.env.CORVANTIS_WEB_DIST ? ['--dist', process.env.CORVANTIS_WEB_DIST] : [];
  const proceso = spawn(ejecutable, ['--port', String(port), '--db', db, ...pagina], {
    stdio: ['ignore', 'ignore', 'inherit'],
  });
  const url = `http://127.0.0.1:${port}`;
  try {
    await esperarServidor(`${url}/`, proceso);
  } catch (e) {
    proceso.kill('SIGKILL');
    throw e;
  }
  return {
    url,
    db,
    async stop() {
      if (proceso.exitCode === null && proceso.signalCode === null) {
        const salida = new Promise((r) => proceso.once('exit', r));
        proceso.kill('SIGTERM');
        await salida;
      }
      rmSync(dir, { recursive: true, force: true });
    },
  };
}

export async function launchBrowser() {
  return chromium.launch({
    executablePath: process.env.CHROMIUM_PATH || '/usr/bin/chromium',
    args: [
      '--headless',
      '--no-sandbox',
      '--disable-gpu',
      '--disable-quic',
      '--no-first-run',
      '--disable-background-networking',
      '--disable-component-update',
      '--disable-sync',
    ],
  });
}

// Records every console line and every command the page sends (each command is
// one POST to /invoke carrying its name and arguments).
export const VENTANA_INICIAL = { width: 800, height: 600 };
export const VENTANA_ANCHA = { width: 1280, height: 800 };

// `reloj` (optional): `zona`, the page's time zone, and `instante`, a moment at which its clock stands still.
export async function openPage(browser, url, viewport = VENTANA_ANCHA, reloj = {}) {
  const context = await browser.newContext({ viewport, ...(reloj.zona ? { timezoneId: reloj.zona } : {}) });
  // Every locator wait and action: a quiet machine's 10 s, scaled for the load.
  context.setDefaultTimeout(plazo(10000));
  if (reloj.instante) await context.clock.setFixedTime(new Date(reloj.instante));
  const page = await context.newPage();
  const consola = [];
  const enviados = [];
  const dialogos = [];
  // Dialogs are dismissed unless a test sets its own answer.
  let responder = (d) => d.dismiss();
  page.on('console', (m) => consola.push(m.text()));
  page.on('dialog', (d) => {
    dialogos.push({ type: d.type(), message: d.message() });
    return responder(d);
  });
  page.on('request', (r) => {
    if (r.method() !== 'POST' || new URL(r.url()).pathname !== '/invoke') return;
    const cuerpo = JSON.parse(r.postData() ?? '{}');
    enviados.push({ command: cuerpo.cmd, args: cuerpo.args });
  });
  await page.goto(`${url}/`);
  await page.getByText('Dashboard de Riesgos').waitFor();
  return {
    context,
    page,
    consola,
    dialogos,
    comandos: async () => [...enviados],
    responderDialogos(fn) {
      responder = fn;
    },
  };
}

// One host with a fresh database and one browser for the whole test file, set up
// by a `before` hook (which then runs `alEmpezar`, if given) and torn down, with
// every page opened by `sesion()`, by an `after` hook. The fields are filled in
// once `before` has run. A single hook, as top-level hooks are not run in order.
export function entornoDeArchivo(alEmpezar) {
  const abiertas = [];
  const e = {
    host: null,
    browser: null,
    async sesion(viewport, reloj) {
      const s = await openPage(e.browser, e.host.url, viewport, reloj);
      abiertas.push(s);
      return s;
    },
  };
  before(async () => {
    e.host = await startHost();
    e.browser = await launchBrowser();
    if (alEmpezar) await alEmpezar(e);
  });
  after(async () => {
    for (const s of abiertas) await s.context.close();
    await e.browser?.close();
    await e.host?.stop();
  });
  return e;
}

// The file's environment with one page that all its tests share; the session's
// fields (page, consola, comandos...) are there once `before` has run.
// `s.host` is the file's host (its `url` and database file `db`).
export function sesionDeArchivo() {
  const s = {};
  entornoDeArchivo(async (e) => Object.assign(s, await e.sesion(), { host: e.host }));
  return s;
}

export function invoke(page, command, args = {}) {
  return page.evaluate(([c, a]) => window.__CORVANTIS__.invoke(c, a), [command, args]);
}

let contador = 0;
export function cuentaNueva(prefijo = 'u') {
  contador += 1;
  const n = `${prefijo}${process.pid}-${contador}`;
  return {
    email: `${n}@empresa.test`,
    password: `Clave-${n}-Secreta!`,
    nombreEmpresa: `Empresa ${n}`,
    nit: `900${process.pid}${contador}`,
  };
}

// Registers a fresh account through the bridge and reads its `User`; the page stays logged out.
export async function cuentaRegistrada(page, prefijo) {
  const c = cuentaNueva(prefijo);
  await invoke(page, 'registrar_usuario', c);
  const u = await invoke(page, 'login_usuario', { email: c.email, password: c.password });
  return { c, u };
}

// Stores an asset of `userId` through the bridge; `campos` (with the name) override these.
const activoBase = {
  type: 'Hardware',
  category: 'Infraestructura',
  owner: 'TI',
  criticality: 'Alto',
  status: 'Activo',
  lastUpdate: '2025-01-01',
};
export function guardarActivo(page, userId, campos) {
  const a = { ...activoBase, ...campos };
  return invoke(page, 'crear_activo', {
    name: a.name,
    type: a.type,
    category: a.category,
    owner: a.owner,
    criticality: a.criticality,
    status: a.status,
    lastUpdate: a.lastUpdate,
    userId,
  });
}

// Stores a threat against `assetId` through the bridge; `campos` (name, severity...) override these.
const amenazaBase = { description: null, type: 'Técnica', frecuencia: 'Alto' };
export function guardarAmenaza(page, assetId, campos) {
  const t = { ...amenazaBase, ...campos };
  return invoke(page, 'crear_amenaza', {
    name: t.name,
    description: t.description,
    type: t.type,
    severity: t.severity,
    frecuencia: t.frecuencia,
    assetId,
  });
}

export async function abrirLogin(page) {
  await page.getByTitle('Iniciar sesión').click();
  await page.getByPlaceholder('Ingresa tu email').waitFor();
}

export async function registrar(page, c) {
  await abrirLogin(page);
  await page.getByRole('button', { name: 'Registrarse', exact: true }).click();
  await page.getByPlaceholder('Correo electrónico').fill(c.email);
  await page.getByPlaceholder('Contraseña', { exact: true }).fill(c.password);
  await page.getByPlaceholder('Nombre de la empresa').fill(c.nombreEmpresa);
  await page.getByPlaceholder('NIT').fill(c.nit);
  await page.getByRole('button', { name: 'Registrarse', exact: true }).click();
}

export async function enviarLogin(page, email, password) {
  await page.getByPlaceholder('Ingresa tu email').fill(email);
  await page.getByPlaceholder('Ingresa tu contraseña').fill(password);
  await page.getByRole('button', { name: 'Iniciar sesión', exact: true }).click();
}

// Registers through the sign-up modal, then logs in through the login modal it leads to.
export async function registrarYEntrar(page, c) {
  await registrar(page, c);
  await page.getByPlaceholder('Ingresa tu email').waitFor();
  await enviarLogin(page, c.email, c.password);
  await page.locator('nav').getByText(c.email, { exact: true }).waitFor();
}

export async function areaActiva(page) {
  const activas = await page.$$eval('nav li', (els) =>
    els.filter((e) => e.classList.contains('bg-blue-800')).map((e) => e.querySelector('p').textContent.trim()),
  );
  return activas.join('|');
}

// The rows of the screen's table as arrays of trimmed cell texts.
export async function filasTabla(page) {
  const rows = page.locator('tbody tr');
  const n = await rows.count();
  const out = [];
  for (let i = 0; i < n; i += 1) out.push((await rows.nth(i).locator('td').allInnerTexts()).map((t) => t.trim()));
  return out;
}

// The figure of each counter card titled by one of `titulos`.
export async function leerContadores(page, titulos) {
  const out = {};
  for (const t of titulos) {
    const card = page.locator('div.rounded-lg.border', { has: page.getByText(t, { exact: true }) }).last();
    out[t] = (await card.locator('p').nth(1).innerText()).trim();
  }
  return out;
}

// Presses "Ver Detalle" in the table row that shows `nombre`.
export function verDetalle(page, nombre) {
  return page.locator('tbody tr', { hasText: nombre }).getByRole('button', { name: 'Ver Detalle' }).click();
}

// Clicks `boton` and waits for the download it starts: its suggested name and the workbook in it.
export async function descargarLibro(page, boton) {
  const [descarga] = await Promise.all([page.waitForEvent('download'), boton.click()]);
  const bytes = readFileSync(await descarga.path());
  return { nombre: descarga.suggestedFilename(), libro: XLSX.read(bytes, { type: 'buffer' }) };
}

// The rows of a sheet as arrays of cell texts, and whether every cell is a text cell.
export function filasHoja(hoja) {
  const celdas = Object.keys(hoja).filter((k) => !k.startsWith('!'));
  return {
    filas: XLSX.utils.sheet_to_json(hoja, { header: 1, raw: false, defval: '' }),
    soloTexto: celdas.every((k) => hoja[k].t === 's'),
  };
}

// Logs in through the login modal and waits for the account to show in the column.
export async function entrar(page, c) {
  await abrirLogin(page);
  await enviarLogin(page, c.email, c.password);
  await page.locator('nav').getByText(c.email, { exact: true }).waitFor();
}

export async function irA(page, area) {
  await page.locator('nav li', { hasText: area }).click();
}

// Today's calendar date in UTC, as the page writes it.
export function fechaHoyUTC() {
  return new Date().toISOString().slice(0, 10);
}

// Waits until `cond()` holds (for things the page does outside the DOM, such as dialogs); `que`
// names it when the wait gives up.
export async function esperar(cond, limiteMs = 5000, que = 'condition') {
  const fin = Date.now() + plazo(limiteMs);
  while (!(await cond())) {
    if (Date.now() > fin) throw new Error(`${que} not met in time`);
    await new Promise((r) => setTimeout(r, 20));
  }
}

// Waits for two more painted frames: replies and effects already due have been applied by then,
// so a check that something did not change reads the settled page.
export function pintado(page) {
  return page.evaluate(
    () => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(() => setTimeout(r, 0)))),
  );
}

// Logs out through the account menu of the column.
export async function salir(page) {
  await page.locator('nav svg').last().click();
  await page.getByRole('button', { name: 'Cerrar Sesión' }).click();
}

// The rejection text of a command sent through the page's bridge, or null when it succeeds.
export function rechazo(page, command, args = {}) {
  return page.evaluate(
    ([c, a]) =>
      window.__CORVANTIS__.invoke(c, a).then(
        () => null,
        (e) => String(e),
      ),
    [command, args],
  );
}

// Logs `c` in through a request of its own, as a second window would: the host has one login
// session, so the page's account then gets "Acceso denegado" until it logs in again.
export async function loginAparte(host, c) {
  const r = await fetch(`${host.url}/invoke`, {
    method: 'POST',
    headers: { 'content-type': 'application/json' },
    body: JSON.stringify({ cmd: 'login_usuario', args: { email: c.email, password: c.password } }),
  });
  const answer = await r.json();
  if (!answer.ok) throw new Error(`login of ${c.email} failed: ${JSON.stringify(answer)}`);
  return answer.ok;
}

// Runs SQL on the host's database file beside the host, to plant a fault (a trigger that
// refuses, a renamed table) or to take it away again.
export function sql(host, texto) {
  execFileSync('sqlite3', [host.db, texto], { stdio: ['ignore', 'ignore', 'inherit'] });
}

// A trigger that refuses every `operacion` (INSERT, UPDATE or DELETE) on `tabla` with `mensaje`.
export function triggerQueFalla(host, nombre, operacion, tabla, mensaje) {
  sql(host, `CREATE TRIGGER ${nombre} BEFORE ${operacion} ON ${tabla} BEGIN SELECT RAISE(ABORT, '${mensaje}'); END;`);
  return () => sql(host, `DROP TRIGGER ${nombre};`);
}

// Renames `tabla` away, so every statement on it fails with "no such table"; the result puts it back.
export function tablaAusente(host, tabla) {
  sql(host, `ALTER TABLE ${tabla} RENAME TO ${tabla}_fuera;`);
  return () => sql(host, `ALTER TABLE ${tabla}_fuera RENAME TO ${tabla};`);
}

// Waits for the next dialog after `n` dialogs and gives it.
export async function dialogoTras(s, n) {
  await esperar(() => s.dialogos.length > n);
  return s.dialogos[n];
}

// Waits until the console holds `linea` exactly (after the first `desde` lines).
export async function lineaConsola(s, linea, desde = 0) {
  await esperar(() => s.consola.slice(desde).includes(linea)).catch(() => {
    throw new Error(`console line not written: ${JSON.stringify(linea)}\n${s.consola.slice(desde).join('\n')}`);
  });
}
