// Screens at scale in the real engine: the program's own window, driven by WebKitWebDriver, on
// registers that corvantis-scale-bench filled (DIR/N/velmora.db). For each size it logs in through
// the page and times, inside the page:
//   - Activos until shown: from the click on the area until the table holds rows and the counter
//     "Total Activos" reads every asset;
//   - Amenazas until shown: the same with "Total Amenazas" reading every threat;
//   - the threat gather alone: one obtener_amenazas_por_activo per asset through the window's
//     bridge, 8 in flight as the threat screen sends them, counting refused calls.
// With --chromium the same runs in Chromium against the browser-test host instead.
//
//   xvfb-run -a node bench/screens.mjs --program build/corvantis --dir DIR [--sizes 1000,10000]
//       [--chromium build/tools/corvantis-web-host]
// Prints one JSON line per size. Not part of the test command.
import { spawn } from 'node:child_process';
import { copyFileSync, mkdirSync, mkdtempSync, rmSync } from 'node:fs';
import { createRequire } from 'node:module';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { puertoLibre, terminar } from '../web/tests/processes.mjs';

const require = createRequire(new URL('../web/package.json', import.meta.url));
const { By, Capabilities, WebDriver } = require('selenium-webdriver');
const http = require('selenium-webdriver/http/index.js');

const EMAIL = 'escala@corvantis.test';
const PASSWORD = 'escala-2024';
const IDENTIFIER = 'com.brellik.velmorascope';
const EN_VUELO = 8; // as the threat screen loads
const pausa = (ms) => new Promise((r) => setTimeout(r, ms));

function opciones(argv) {
  const o = { sizes: [1000, 10000, 50000], program: 'build/corvantis', dir: null, chromium: null };
  for (let i = 0; i < argv.length; i += 2) {
    const [flag, value] = [argv[i], argv[i + 1]];
    if (flag === '--sizes') o.sizes = value.split(',').map(Number);
    else if (flag === '--program') o.program = resolve(value);
    else if (flag === '--dir') o.dir = resolve(value);
    else if (flag === '--chromium') o.chromium = resolve(value);
    else throw new Error(`unknown option ${flag}`);
  }
  if (!o.dir) throw new Error('--dir DIR (where corvantis-scale-bench --keep DIR left the files)');
  return o;
}

async function esperarUrl(url, limiteMs = 20000) {
  const fin = Date.now() + limiteMs;
  while (Date.now() < fin) {
    try {
      if ((await fetch(url)).ok) return;
    } catch {
      // not listening yet
    }
    await pausa(100);
  }
  throw new Error(`nothing answered at ${url}`);
}

// Runs in the page: clicks the sidebar entry `area`, then resolves with the milliseconds until
// the counter `titulo` reads `esperado` and the table holds a row.
const MEDIR_AREA = `
const [area, titulo, esperado, listo] = arguments;
const inicio = performance.now();
const entrada = [...document.querySelectorAll('p')].find((p) => p.textContent.trim() === area);
entrada.click();
const mirar = () => {
  const p = [...document.querySelectorAll('p')].find((e) => e.textContent.trim() === titulo);
  const cifra = p && p.nextElementSibling ? p.nextElementSibling.textContent.trim() : '';
  if (cifra === String(esperado) && document.querySelector('tbody tr')) {
    listo({ ms: performance.now() - inicio, filas: document.querySelectorAll('tbody tr').length,
            nodos: document.getElementsByTagName('*').length });
  } else {
    requestAnimationFrame(mirar);
  }
};
requestAnimationFrame(mirar);`;

// Runs in the page: the threat gather through the bridge, EN_VUELO calls in flight.
const MEDIR_RECOGIDA = `
const [ids, enVuelo, listo] = arguments;
const inicio = performance.now();
let siguiente = 0, rechazadas = 0, amenazas = 0, pendientes = ids.length;
const lanzar = () => {
  if (siguiente >= ids.length) return;
  const id = ids[siguiente++];
  window.__CORVANTIS__.invoke('obtener_amenazas_por_activo', { assetId: id })
    .then((l) => { amenazas += (l || []).length; }, () => { rechazadas += 1; })
    .then(() => {
      pendientes -= 1;
      if (pendientes === 0) listo({ ms: performance.now() - inicio, amenazas, rechazadas });
      else lanzar();
    });
};
for (let k = 0; k < Math.min(enVuelo, ids.length); k += 1) lanzar();`;

async function loginPorLaPagina(d) {
  const buscar = async (css) => {
    for (let i = 0; i < 200; i += 1) {
      const e = await d.findElements(By.css(css));
      for (const x of e) if (await x.isDisplayed()) return x;
      await pausa(50);
    }
    throw new Error(`no ${css}`);
  };
  await (await buscar('div[title="Iniciar sesión"] svg')).click();
  await (await buscar('input[placeholder="Ingresa tu email"]')).sendKeys(EMAIL);
  await (await buscar('input[placeholder="Ingresa tu contraseña"]')).sendKeys(PASSWORD);
  await (await buscar('form button[type="submit"], button[type="submit"]')).click();
  for (let i = 0; i < 400; i += 1) {
    const dentro = await d.executeScript(
      `return [...document.querySelectorAll('p')].some((p) => p.textContent.trim() === arguments[0])`,
      EMAIL,
    );
    if (dentro) return;
    await pausa(50);
  }
  throw new Error('login did not finish');
}

async function medirEn(d, cuentas) {
  await d.manage().setTimeouts({ script: 900000 });
  await loginPorLaPagina(d);
  await pausa(500);
  const ids = await d.executeScript(
    `return window.__CORVANTIS__.invoke('get_activos_by_user', { userId: 1 }).then((l) => l.map((a) => a.id))`,
  );
  const recogida = await d.executeAsyncScript(MEDIR_RECOGIDA, ids, EN_VUELO);
  const activos = await d.executeAsyncScript(MEDIR_AREA, 'Activos', 'Total Activos', cuentas.activos);
  const amenazas = await d.executeAsyncScript(MEDIR_AREA, 'Amenazas', 'Total Amenazas', cuentas.amenazas);
  return { activos, amenazas, recogida };
}

async function webkit(o, size, db) {
  const raiz = mkdtempSync(join(tmpdir(), 'corvantis-screens-'));
  const datos = join(raiz, 'share');
  mkdirSync(join(datos, IDENTIFIER), { recursive: true });
  copyFileSync(db, join(datos, IDENTIFIER, 'velmora.db'));
  const env = { ...process.env, HOME: raiz, XDG_DATA_HOME: datos, XDG_CONFIG_HOME: join(raiz, 'config') };
  delete env.WAYLAND_DISPLAY;
  const port = await puertoLibre();
  const driver = spawn('WebKitWebDriver', [`--port=${port}`], { env, stdio: 'ignore' });
  let d;
  try {
    await esperarUrl(`http://127.0.0.1:${port}/status`);
    const caps = new Capabilities({
      'webkitgtk:browserOptions': { binary: o.program, args: ['--automation'] },
    });
    const url = `http://127.0.0.1:${port}`;
    d = await WebDriver.createSession(new http.Executor(new http.HttpClient(url)), caps);
    await d.manage().window().setRect({ width: 1600, height: 1000 });
    return await medirEn(d, { activos: size, amenazas: size });
  } finally {
    try {
      await d?.quit();
    } catch {
      // the program ends with its window
    }
    await terminar(driver);
    rmSync(raiz, { recursive: true, force: true });
  }
}

async function chromium(o, size, db) {
  const { chromium: navegador } = require('playwright-core');
  const raiz = mkdtempSync(join(tmpdir(), 'corvantis-screens-'));
  copyFileSync(db, join(raiz, 'velmora.db'));
  const port = await puertoLibre();
  const host = spawn(o.chromium, ['--port', String(port), '--db', join(raiz, 'velmora.db')], { stdio: 'ignore' });
  const b = await navegador.launch({ executablePath: process.env.CHROMIUM_PATH || '/usr/bin/chromium' });
  try {
    await esperarUrl(`http://127.0.0.1:${port}/`);
    const page = await b.newPage({ viewport: { width: 1600, height: 1000 } });
    await page.goto(`http://127.0.0.1:${port}/`);
    // The same steps through a tiny WebDriver-like adapter.
    const d = {
      manage: () => ({ setTimeouts: async () => {} }),
      findElements: async (by) => {
        const css = by.value ?? by.css;
        const handles = await page.$$(css);
        return handles.map((h) => ({
          isDisplayed: () => h.isVisible(),
          click: () => h.click(),
          sendKeys: (t) => h.type(t),
        }));
      },
      executeScript: (js, ...args) => page.evaluate(({ js, args }) => new Function(js)(...args), { js, args }),
      executeAsyncScript: (js, ...args) =>
        page.evaluate(({ js, args }) => new Promise((listo) => new Function(js)(...args, listo)), { js, args }),
    };
    return await medirEn(d, { activos: size, amenazas: size });
  } finally {
    await b.close();
    await terminar(host);
    rmSync(raiz, { recursive: true, force: true });
  }
}

const o = opciones(process.argv.slice(2));
for (const size of o.sizes) {
  const db = join(o.dir, String(size), 'velmora.db');
  const motor = o.chromium ? 'chromium' : 'webkit';
  const r = o.chromium ? await chromium(o, size, db) : await webkit(o, size, db);
  console.log(JSON.stringify({ motor, size, ...r }));
}
