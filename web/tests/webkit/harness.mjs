// Runs the real program (its window, custom scheme, bridge and downloads folder) under a private
// Xvfb and drives it through WebKitWebDriver.
import { execFileSync, spawn } from 'node:child_process';
import { existsSync, mkdirSync, mkdtempSync, readdirSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { inflateSync } from 'node:zlib';
import { By, Capabilities, WebDriver } from 'selenium-webdriver';
import http from 'selenium-webdriver/http/index.js';
import { plazo } from '../deadlines.mjs';
import { puertoLibre, terminar } from '../processes.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const pausa = (ms) => new Promise((r) => setTimeout(r, ms));

// The built program: CORVANTIS_PROGRAM, else build/corvantis of the tree.
export function rutaPrograma() {
  return process.env.CORVANTIS_PROGRAM || resolve(here, '..', '..', '..', 'build', 'corvantis');
}

// Screenshots for people to look at go beside the program, in webkit-shots/<size>/.
export function carpetaCapturas() {
  return process.env.CORVANTIS_SHOTS_DIR || join(dirname(rutaPrograma()), 'webkit-shots');
}

// A private X server; it writes the display number it took on its standard output. With
// CORVANTIS_WEBKIT_DISPLAY set, that display is used instead, so a person can watch the run.
async function iniciarXvfb() {
  if (process.env.CORVANTIS_WEBKIT_DISPLAY) return { proceso: null, display: process.env.CORVANTIS_WEBKIT_DISPLAY };
  const x = spawn('Xvfb', ['-displayfd', '1', '-screen', '0', '2560x1440x24', '-nolisten', 'tcp'], {
    stdio: ['ignore', 'pipe', 'ignore'],
  });
  const numero = await new Promise((res, rej) => {
    let texto = '';
    x.stdout.on('data', (d) => {
      texto += d;
      if (texto.includes('\n')) res(texto.trim());
    });
    x.once('exit', (c) => rej(new Error(`Xvfb exited with ${c}`)));
  });
  return { proceso: x, display: `:${numero}` };
}

async function esperarDriver(url, proceso, limiteMs = 15000) {
  const fin = Date.now() + plazo(limiteMs);
  while (Date.now() < fin) {
    if (proceso.exitCode !== null) throw new Error(`WebKitWebDriver exited with ${proceso.exitCode}`);
    try {
      const r = await fetch(`${url}/status`);
      if (r.ok) return;
    } catch {
      // not listening yet
    }
    await pausa(50);
  }
  throw new Error(`WebKitWebDriver did not answer at ${url}`);
}

// One X server, one driver and one fresh home (data, config, cache and downloads folders) for a
// whole run; `ventana()` starts the program in it, each time against the same data folder.
export async function iniciarEntorno() {
  const programa = rutaPrograma();
  if (!existsSync(programa)) throw new Error(`program not found: ${programa}`);
  const raiz = mkdtempSync(join(tmpdir(), 'corvantis-webkit-'));
  const home = join(raiz, 'home');
  const descargas = join(home, 'Descargas');
  for (const d of ['.config', '.local/share', '.cache', 'Descargas']) mkdirSync(join(home, d), { recursive: true });
  // The folder the shell saves downloads into comes from the user's XDG folders file.
  writeFileSync(join(home, '.config', 'user-dirs.dirs'), 'XDG_DOWNLOAD_DIR="$HOME/Descargas"\n');
  const x = await iniciarXvfb();
  const port = await puertoLibre();
  const env = {
    ...process.env,
    DISPLAY: x.display,
    HOME: home,
    XDG_CONFIG_HOME: join(home, '.config'),
    XDG_DATA_HOME: join(home, '.local/share'),
    XDG_CACHE_HOME: join(home, '.cache'),
  };
  delete env.WAYLAND_DISPLAY;
  const driver = spawn('WebKitWebDriver', [`--port=${port}`], { env, stdio: ['ignore', 'ignore', 'inherit'] });
  const url = `http://127.0.0.1:${port}`;
  try {
    await esperarDriver(url, driver);
  } catch (e) {
    await terminar(driver);
    await terminar(x.proceso);
    throw e;
  }
  const abiertas = [];
  return {
    home,
    descargas,
    datos: env.XDG_DATA_HOME,
    display: x.display,
    // The driver's process id: the programs it starts are its children.
    driverPid: driver.pid,
    // The window's area of the X screen, where native pop-ups show too (they are not part of the
    // page's screenshot); pixels as in `decodificarPng`, one per CSS pixel.
    pantalla() {
      const xdo = (...a) => execFileSync('xdotool', a, { env: { ...process.env, DISPLAY: x.display } }).toString();
      const [ancho, alto] = xdo('getdisplaygeometry').trim().split(/\s+/).map(Number);
      const ventana = xdo('search', '--onlyvisible', '--name', '^Corvantis$').trim().split('\n')[0];
      const geo = Object.fromEntries(
        xdo('getwindowgeometry', '--shell', ventana)
          .trim()
          .split('\n')
          .map((l) => l.split('=')),
      );
      const rgb = execFileSync('import', ['-display', x.display, '-window', 'root', '-depth', '8', 'rgb:-'], {
        maxBuffer: ancho * alto * 4,
      });
      const [ox, oy, w, hh] = [geo.X, geo.Y, geo.WIDTH, geo.HEIGHT].map(Number);
      const rgba = Buffer.alloc(w * hh * 4);
      for (let y = 0; y < hh; y += 1) {
        for (let c = 0; c < w; c += 1) {
          const i = (oy + y) * ancho + ox + c;
          const o = (y * w + c) * 4;
          rgba[o] = rgb[i * 3];
          rgba[o + 1] = rgb[i * 3 + 1];
          rgba[o + 2] = rgb[i * 3 + 2];
          rgba[o + 3] = 255;
        }
      }
      return { ancho: w, alto: hh, rgba };
    },
    // Real pointer and keyboard input on the X server, for what WebDriver cannot open.
    xdotool(...args) {
      execFileSync('xdotool', args.map(String), { env: { ...process.env, DISPLAY: x.display } });
    },
    // Moves the pointer to a point of the page (CSS pixels from the window's top-left corner).
    apuntar(px, py) {
      const xdo = (...a) => execFileSync('xdotool', a, { env: { ...process.env, DISPLAY: x.display } }).toString();
      const ventana = xdo('search', '--onlyvisible', '--name', '^Corvantis$').trim().split('\n')[0];
      xdo('mousemove', '--window', ventana, String(Math.round(px)), String(Math.round(py)));
    },
    async ventana(args = ['--automation']) {
      const caps = new Capabilities({ 'webkitgtk:browserOptions': { binary: programa, args } });
      const d = await WebDriver.createSession(new http.Executor(new http.HttpClient(url)), caps);
      pantallas.set(d, x.display);
      // A cap for the scripts that wait inside the page; each of them has a deadline of its own.
      await d.manage().setTimeouts({ implicit: 0, script: plazo(30000), pageLoad: plazo(30000) });
      abiertas.push(d);
      return d;
    },
    async cerrar() {
      for (const d of abiertas) {
        try {
          await d.quit();
        } catch {
          // the program ends with its window, before the driver can answer
        }
      }
      await terminar(driver);
      await terminar(x.proceso);
      rmSync(raiz, { recursive: true, force: true });
    },
  };
}

// The X display of each driven window, for the screenshots taken from the X server.
const pantallas = new WeakMap();

// The program's window as the X server shows it: a PNG and its pixels.
function tomaDeVentana(display) {
  const env = { ...process.env, DISPLAY: display };
  const ventana = execFileSync('xdotool', ['search', '--onlyvisible', '--name', '^Corvantis$'], { env })
    .toString()
    .trim()
    .split('\n')[0];
  const png = execFileSync('import', ['-display', display, '-window', ventana, '-depth', '8', '-strip', 'png24:-'], {
    maxBuffer: 64 * 1024 * 1024,
  });
  return { png, ...decodificarPng(png) };
}

// The window sizes every layout check walks, from the start size up, and the navigation column's
// two widths (px) in which each is looked at.
export const tamanos = [
  [800, 600],
  [1024, 768],
  [1280, 800],
  [1920, 1080],
];
export const columnas = [
  ['expandida', 196],
  ['plegada', 64],
];

// Sets the size of the page's viewport (the window has no frame under a bare X server).
export async function tamano(d, ancho, alto) {
  await d.manage().window().setRect({ width: ancho, height: alto });
  const fin = Date.now() + plazo(5000);
  for (;;) {
    const [w, h] = await d.executeScript('return [innerWidth, innerHeight]');
    if (w === ancho && h === alto) return;
    if (Date.now() > fin) throw new Error(`viewport is ${w}x${h}, not ${ancho}x${alto}`);
    await pausa(50);
  }
}

// Waits until `fn()` gives a value that is not false/null/undefined and returns it; `limiteMs` is a
// quiet machine's time (scaled for the load), `que` names what was awaited when it gives up.
export async function esperar(fn, limiteMs = 8000, que = 'condition') {
  const fin = Date.now() + plazo(limiteMs);
  for (;;) {
    const v = await fn();
    if (v !== false && v !== null && v !== undefined) return v;
    if (Date.now() > fin) throw new Error(`${que} not met in time`);
    await pausa(50);
  }
}

const literal = (t) => (t.includes("'") ? `concat('${t.split("'").join(`', "'", '`)}')` : `'${t}'`);

// The first visible element of `buscar()`, waiting for it; an element that a re-render replaces
// while it is looked at counts as not there yet.
function primeraVisible(buscar, que) {
  return esperar(
    async () => {
      try {
        for (const e of await buscar()) {
          if (await e.isDisplayed()) return e;
        }
      } catch (e) {
        if (!/stale|element info/i.test(`${e.name} ${e.message}`)) throw e;
      }
      return null;
    },
    8000,
    que,
  );
}

// The innermost visible element whose text (trimmed) is `texto`, waiting for it.
export function porTexto(d, texto, etiqueta = '*') {
  const xp = `//${etiqueta}[normalize-space(.)=${literal(texto)}]`;
  return primeraVisible(async () => (await d.findElements(By.xpath(xp))).reverse(), `text "${texto}"`);
}

// Clicks the element of `porTexto`, finding it again when a re-render replaced it meanwhile.
export async function pulsar(d, texto, etiqueta = '*') {
  for (let intento = 0; ; intento += 1) {
    try {
      await (await porTexto(d, texto, etiqueta)).click();
      return;
    } catch (e) {
      if (intento >= 3 || !/stale|element info/i.test(`${e.name} ${e.message}`)) throw e;
    }
  }
}

export function porCss(d, css) {
  return primeraVisible(() => d.findElements(By.css(css)), `element ${css}`);
}

export async function escribir(d, css, texto) {
  const e = await porCss(d, css);
  await e.clear();
  await e.sendKeys(texto);
}

// A command through the page's own bridge.
export function invoke(d, command, args = {}) {
  return d.executeScript('return window.__CORVANTIS__.invoke(arguments[0], arguments[1])', command, args);
}

// Holds in the page the answers to `comando` (the bridge's answer events, taken before the page's
// own listener sees them) until the function it resolves with is called: a state that lasts while
// the command is in flight, such as a loading text, stays for the test to read.
export async function retenerRespuestas(d, comando) {
  await d.executeScript(
    `const r = (window.__retencion = window.__retencion || { ids: new Set(), retenidas: [] });
     r.comando = arguments[0];
     r.activa = true;
     if (!r.puesta) {
       r.puesta = true;
       window.addEventListener('corvantis:call', (ev) => {
         const t = String(ev.detail);
         const cut = t.indexOf(':');
         try {
           if (r.activa && JSON.parse(t.slice(cut + 1)).command === r.comando) r.ids.add(t.slice(0, cut));
         } catch {
           // not a command message
         }
       }, true);
       window.addEventListener('corvantis:answer', (ev) => {
         const t = String(ev.detail);
         // Held only while the hold lasts; a later answer goes on at once.
         if (!r.ids.delete(t.slice(0, t.indexOf(':'))) || !r.activa) return;
         ev.stopImmediatePropagation();
         r.retenidas.push(t);
       }, true);
     }`,
    comando,
  );
  return () =>
    d.executeScript(
      `const r = window.__retencion;
       r.activa = false;
       for (const t of r.retenidas.splice(0)) window.dispatchEvent(new CustomEvent('corvantis:answer', { detail: t }));`,
    );
}

// Chooses option `indice` of the first select matching `css`, as a change by the user would.
export function elegir(d, css, indice) {
  return d.executeScript(
    `const s = document.querySelector(arguments[0]);
     const poner = Object.getOwnPropertyDescriptor(HTMLSelectElement.prototype, 'value').set;
     poner.call(s, s.options[arguments[1]].value);
     s.dispatchEvent(new Event('change', { bubbles: true }));`,
    css,
    indice,
  );
}

export async function irA(d, area) {
  await pulsar(d, area, 'p');
}

// Waits until the screen has settled: every block the entrance animation moves is in place.
export async function quieta(d) {
  await esperar(
    () =>
      d.executeScript(
        'return document.getAnimations().every((a) => a.playState !== "running") &&' +
          ' [...document.querySelectorAll("[style]")].every((e) =>' +
          ' (e.style.opacity === "" || e.style.opacity === "1") &&' +
          ' (e.style.transform === "" || e.style.transform === "none"))',
      ),
    5000,
    'entrance animation over',
  );
  await asentada(d);
}

// Waits until the scroll positions (of the page and its main area) and the running animations
// stayed the same over two animation frames, then until a frame with them was painted.
export async function asentada(d, limiteMs = 5000) {
  const limite = plazo(limiteMs);
  const ok = await d.executeAsyncScript(
    `const listo = arguments[arguments.length - 1];
     const fin = performance.now() + arguments[0];
     const foto = () => JSON.stringify([
       ...[document.scrollingElement, ...document.querySelectorAll('main')].map((e) => [e.scrollTop, e.scrollLeft]),
       document.getAnimations().filter((a) => a.playState === 'running').length,
     ]);
     let antes = foto();
     let iguales = 0;
     const paso = () => {
       const ahora = foto();
       iguales = ahora === antes ? iguales + 1 : 0;
       antes = ahora;
       if (iguales >= 2) requestAnimationFrame(() => requestAnimationFrame(() => listo(true)));
       else if (performance.now() > fin) listo(false);
       else requestAnimationFrame(paso);
     };
     requestAnimationFrame(paso);`,
    limite,
  );
  if (!ok) throw new Error('scroll and animations did not settle');
}

// The full viewport as a decoded image, as the user sees it: taken from the X server, so it shows
// the drawing the window really does (composited or not; WebDriver's own screenshots wait for a
// composited frame, which a window painting directly may never give). Shots are taken two painted
// frames apart until two agree; past the deadline (a caret that blinks) the last one counts.
export async function captura(d) {
  const display = pantallas.get(d);
  const fin = Date.now() + plazo(2000);
  let antes = tomaDeVentana(display);
  for (;;) {
    await d.executeAsyncScript(
      'const listo = arguments[arguments.length - 1]; requestAnimationFrame(() => requestAnimationFrame(() => listo()));',
    );
    const ahora = tomaDeVentana(display);
    if (ahora.rgba.equals(antes.rgba) || Date.now() > fin) return ahora;
    antes = ahora;
  }
}

export function guardarCaptura(img, tamanoTexto, nombre) {
  const dir = join(carpetaCapturas(), tamanoTexto);
  mkdirSync(dir, { recursive: true });
  writeFileSync(join(dir, `${nombre}.png`), img.png);
}

export function archivos(dir) {
  return existsSync(dir) ? readdirSync(dir) : [];
}

// 8-bit, non-interlaced RGB or RGBA PNG (what WebKit's screenshots are) to RGBA pixels.
export function decodificarPng(buf) {
  let pos = 8;
  let ancho = 0;
  let alto = 0;
  let tipo = 0;
  const datos = [];
  while (pos < buf.length) {
    const largo = buf.readUInt32BE(pos);
    const nombre = buf.toString('latin1', pos + 4, pos + 8);
    const cuerpo = buf.subarray(pos + 8, pos + 8 + largo);
    if (nombre === 'IHDR') {
      ancho = cuerpo.readUInt32BE(0);
      alto = cuerpo.readUInt32BE(4);
      if (cuerpo[8] !== 8 || cuerpo[12] !== 0) throw new Error('unsupported PNG');
      tipo = cuerpo[9];
    } else if (nombre === 'IDAT') {
      datos.push(cuerpo);
    }
    pos += 12 + largo;
  }
  const bpp = { 2: 3, 6: 4 }[tipo];
  if (!bpp) throw new Error(`unsupported PNG colour type ${tipo}`);
  const crudo = inflateSync(Buffer.concat(datos));
  const fila = ancho * bpp;
  const out = Buffer.alloc(ancho * alto * 4);
  let prev = Buffer.alloc(fila);
  for (let y = 0; y < alto; y += 1) {
    const f = crudo[y * (fila + 1)];
    const linea = Buffer.from(crudo.subarray(y * (fila + 1) + 1, (y + 1) * (fila + 1)));
    for (let i = 0; i < fila; i += 1) {
      const a = i >= bpp ? linea[i - bpp] : 0;
      const b = prev[i];
      const c = i >= bpp ? prev[i - bpp] : 0;
      let p = 0;
      if (f === 1) p = a;
      else if (f === 2) p = b;
      else if (f === 3) p = (a + b) >> 1;
      else if (f === 4) {
        const q = a + b - c;
        const pa = Math.abs(q - a);
        const pb = Math.abs(q - b);
        const pc = Math.abs(q - c);
        p = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      linea[i] = (linea[i] + p) & 255;
    }
    for (let x = 0; x < ancho; x += 1) {
      const o = (y * ancho + x) * 4;
      out[o] = linea[x * bpp];
      out[o + 1] = linea[x * bpp + 1];
      out[o + 2] = linea[x * bpp + 2];
      out[o + 3] = bpp === 4 ? linea[x * bpp + 3] : 255;
    }
    prev = linea;
  }
  return { ancho, alto, rgba: out };
}

// The pixels of the rectangle (CSS pixels; the screenshot's scale is taken from its width).
export function pixeles(img, rect, anchoVista) {
  const s = img.ancho / anchoVista;
  const x0 = Math.max(0, Math.round(rect.x * s));
  const y0 = Math.max(0, Math.round(rect.y * s));
  const x1 = Math.min(img.ancho, Math.round((rect.x + rect.width) * s));
  const y1 = Math.min(img.alto, Math.round((rect.y + rect.height) * s));
  const out = [];
  for (let y = y0; y < y1; y += 1) {
    for (let x = x0; x < x1; x += 1) {
      const o = (y * img.ancho + x) * 4;
      out.push([img.rgba[o], img.rgba[o + 1], img.rgba[o + 2]]);
    }
  }
  return out;
}

// WCAG relative luminance and contrast ratio of two [r, g, b] colours.
export function luminancia([r, g, b]) {
  const c = (v) => {
    const x = v / 255;
    return x <= 0.03928 ? x / 12.92 : ((x + 0.055) / 1.055) ** 2.4;
  };
  return 0.2126 * c(r) + 0.7152 * c(g) + 0.0722 * c(b);
}

export function contraste(a, b) {
  const [l1, l2] = [luminancia(a), luminancia(b)].sort((x, y) => y - x);
  return (l1 + 0.05) / (l2 + 0.05);
}

// The most frequent colour of a set of pixels.
export function colorDominante(px) {
  const cuenta = new Map();
  let mejor = null;
  let max = 0;
  for (const p of px) {
    const k = p.join(',');
    const n = (cuenta.get(k) ?? 0) + 1;
    cuenta.set(k, n);
    if (n > max) {
      max = n;
      mejor = p;
    }
  }
  return mejor;
}

export function saturacion([r, g, b]) {
  const max = Math.max(r, g, b);
  const min = Math.min(r, g, b);
  return max === 0 ? 0 : (max - min) / max;
}

// A fresh program at its start size, showing Home logged out: the environment and its driver.
export async function ventanaInicial() {
  const e = await iniciarEntorno();
  const d = await e.ventana();
  await tamano(d, 800, 600);
  await porTexto(d, 'Dashboard de Riesgos', 'h1');
  return { e, d };
}

// Keys typed into whatever holds the focus.
export function teclas(d, ...k) {
  return d
    .actions({ async: true })
    .sendKeys(...k)
    .perform();
}

// Logs `cuenta` in through the page's own login modal and waits for its e-mail in the sidebar.
export async function entrarPorPagina(d, cuenta) {
  await (await porCss(d, 'div[title="Iniciar sesión"] svg')).click();
  await escribir(d, 'input[placeholder="Ingresa tu email"]', cuenta.email);
  await escribir(d, 'input[placeholder="Ingresa tu contraseña"]', cuenta.password);
  await pulsar(d, 'Iniciar sesión', 'button');
  await porTexto(d, cuenta.email, 'p');
}

// Expands or collapses the navigation column to `ancho` CSS pixels (196 or 64) by its toggle.
export async function anchoColumna(d, ancho) {
  const ahora = await d.executeScript('return document.querySelector("nav").getBoundingClientRect().width');
  if (ahora === ancho) return;
  await (await porCss(d, 'nav button[aria-label="Menú"]')).click();
  await esperar(
    () =>
      d.executeScript(
        `return document.querySelector('nav').getBoundingClientRect().width === arguments[0] &&
           document.getAnimations().every((a) => a.playState !== 'running')`,
        ancho,
      ),
    8000,
    `the column ${ancho} px wide`,
  );
}

// Holds the window's calls of `comando` on the page's side of the bridge, before the back end sees
// them, until `soltarComando`: a test can look at the page while that reply is outstanding.
export function retenerComando(d, comando) {
  return d.executeScript(
    `const comando = arguments[0];
     const r = (window.__retenidos ??= {});
     if (r[comando]) return;
     const h = { llamadas: [], oyente: null };
     h.oyente = (ev) => {
       const t = typeof ev.detail === 'string' ? ev.detail : '';
       try {
         if (JSON.parse(t.slice(t.indexOf(':') + 1)).command !== comando) return;
       } catch {
         return;
       }
       ev.stopImmediatePropagation();
       h.llamadas.push(t);
     };
     window.addEventListener('corvantis:call', h.oyente, true);
     r[comando] = h;`,
    comando,
  );
}

// How many calls of `comando` are held.
export function retenidas(d, comando) {
  return d.executeScript('return window.__retenidos?.[arguments[0]]?.llamadas.length ?? 0', comando);
}

// Lets the held calls of `comando` go on to the back end, in their order, and holds no more.
export function soltarComando(d, comando) {
  return d.executeScript(
    `const h = window.__retenidos?.[arguments[0]];
     if (!h) return;
     delete window.__retenidos[arguments[0]];
     window.removeEventListener('corvantis:call', h.oyente, true);
     for (const t of h.llamadas) window.dispatchEvent(new CustomEvent('corvantis:call', { detail: t }));`,
    comando,
  );
}
