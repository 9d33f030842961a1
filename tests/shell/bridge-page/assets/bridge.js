// Runs the bridge checks inside the real web view and reports what it saw to the test host.
const bridge = window.__CORVANTIS__;

async function outcome(promise) {
  try {
    return { resolved: await promise };
  } catch (error) {
    return { rejected: error, type: typeof error };
  }
}

function download(name, text) {
  const link = document.createElement('a');
  link.href = URL.createObjectURL(new Blob([text], { type: 'text/plain' }));
  link.download = name;
  document.body.appendChild(link);
  link.click();
}

// Frames that try the command channel themselves and tell the page what they got. A sandboxed
// srcdoc frame has the origin "null"; a blob: frame made by the page has the page's origin.
const frameScript =
  `<script>
  const said = { name: document.currentScript.dataset.name };
  said.bridge = typeof window.__CORVANTIS__;
  said.bridgeChannel = typeof (window.webkit && window.webkit.messageHandlers.bridge);
  const send = () => parent.postMessage(said, '*');
  try {
    window.webkit.messageHandlers.corvantis
      .postMessage(JSON.stringify({ command: 'echo', args: { desde: said.name } }))
      .then((answer) => { said.answer = answer; send(); }, (e) => { said.answer = 'rejected ' + e; send(); });
  } catch (e) {
    said.answer = 'unreachable';
    send();
  }
</` + `script>`;

function frameDocument(name) {
  return `<!doctype html><body>${frameScript.replace('<script>', `<script data-name="${name}">`)}</body>`;
}

function frameAnswers(names, waitMs) {
  return new Promise((resolve) => {
    const answers = {};
    const done = () => {
      window.removeEventListener('message', listen);
      resolve(answers);
    };
    const listen = (event) => {
      if (!event.data || !names.includes(event.data.name)) return;
      answers[event.data.name] = event.data;
      if (Object.keys(answers).length === names.length) done();
    };
    window.addEventListener('message', listen);
    setTimeout(done, waitMs);
  });
}

function addFrame(setUp) {
  const frame = document.createElement('iframe');
  setUp(frame);
  document.body.appendChild(frame);
  return frame;
}

function frames(waitMs) {
  const answers = frameAnswers(['srcdoc', 'blob'], waitMs);
  addFrame((f) => {
    f.setAttribute('sandbox', 'allow-scripts');
    f.srcdoc = frameDocument('srcdoc');
  });
  addFrame((f) => {
    f.src = URL.createObjectURL(new Blob([frameDocument('blob')], { type: 'text/html' }));
  });
  return answers;
}

// Resolves with 'load' or 'error' for an element that loads something, or 'none' after a while.
function loadOf(element, parent = document.body) {
  return new Promise((resolve) => {
    element.onload = () => resolve('load');
    element.onerror = () => resolve('error');
    setTimeout(() => resolve('none'), 3000);
    parent.appendChild(element);
  });
}

function element(tag, attributes) {
  const e = document.createElement(tag);
  for (const [k, v] of Object.entries(attributes)) e.setAttribute(k, v);
  return e;
}

// Under the policy: the page's own files, the bridge and a download work; a script, an image, a
// fetch and frames from elsewhere are refused, and so is a script written into the page.
async function policyChecks() {
  const violations = [];
  document.addEventListener('securitypolicyviolation', (e) =>
    violations.push({ directive: e.effectiveDirective, uri: e.blockedURI }),
  );
  const remote = 'http://127.0.0.1:9';
  const r = {};
  r.bridge = await outcome(bridge.invoke('echo', { bajo: 'política' }));
  r.ownStyle = getComputedStyle(document.getElementById('estado')).outlineColor;
  r.ownImage = await loadOf(element('img', { src: '/assets/punto.svg' }));
  await loadOf(element('script', { src: `${remote}/remoto.js` }));
  await loadOf(element('img', { src: `${remote}/remoto.png` }));
  try {
    await fetch(`${remote}/remoto.json`);
  } catch {
    // refused, or nothing listening: the violation report tells them apart
  }
  const inline = document.createElement('script');
  inline.textContent = 'window.escrito = true;';
  document.body.appendChild(inline);
  r.inlineRan = window.escrito === true;
  const remoteFrame = addFrame((f) => {
    f.src = `${remote}/marco.html`;
  });
  r.frames = await frames(2000);
  download('politica.txt', 'con política');
  const blocked = (part, directive) =>
    violations.some((v) => v.uri.includes(part) && v.directive.startsWith(directive));
  r.refused = {
    script: blocked('remoto.js', 'script-src'),
    image: blocked('remoto.png', 'img-src'),
    fetch: blocked('remoto.json', 'connect-src'),
    // The window's navigation rule stops it before the policy sees it: no document is shown.
    frame: (() => {
      try {
        return remoteFrame.contentWindow === null ? 'no document' : remoteFrame.contentWindow.location.href;
      } catch (e) {
        return `a document of another origin (${e})`;
      }
    })(),
    blobFrame: blocked('blob', 'frame-src'),
    inline: violations.some((v) => v.uri === 'inline' && v.directive.startsWith('script-src')),
  };
  return r;
}

async function reloadChecks(results) {
  const mark = sessionStorage.getItem('recargada');
  if (!mark) {
    await bridge.invoke('registrar_usuario', { email: 'r@x.co', password: 'clave', nombreEmpresa: 'E', nit: '1' });
    const user = await bridge.invoke('login_usuario', { email: 'r@x.co', password: 'clave' });
    const before = await outcome(bridge.invoke('get_activos_by_user', { userId: user.id }));
    sessionStorage.setItem('recargada', JSON.stringify({ id: user.id, before }));
    location.reload();
    return false;
  }
  const { id, before } = JSON.parse(mark);
  const fields = { name: 'n', type: 't', category: 'c', owner: 'o', criticality: 'Alto', status: 's', lastUpdate: 'd' };
  results.before = before;
  results.assets = await outcome(bridge.invoke('get_activos_by_user', { userId: id }));
  results.create = await outcome(bridge.invoke('crear_activo', { ...fields, userId: id }));
  return true;
}

// The page's logout ends the back end's session by the shell's built-in, with no login: with an
// account of empty e-mail and password present, nobody is logged in afterwards.
async function logoutChecks(results) {
  await bridge.invoke('registrar_usuario', { email: '', password: '', nombreEmpresa: 'V', nit: '0' });
  await bridge.invoke('registrar_usuario', { email: 's@x.co', password: 'clave', nombreEmpresa: 'S', nit: '2' });
  const user = await bridge.invoke('login_usuario', { email: 's@x.co', password: 'clave' });
  results.loggedIn = await outcome(bridge.invoke('get_activos_by_user', { userId: user.id }));
  results.end = await outcome(bridge.invoke('plugin:session|end', {}));
  results.assets = await outcome(bridge.invoke('get_activos_by_user', { userId: user.id }));
  // The account with the empty credentials was registered just before.
  results.emptyAccount = await outcome(bridge.invoke('get_activos_by_user', { userId: user.id - 1 }));
  results.open = await outcome(bridge.invoke('obtener_controles_por_tipo', { threatType: 'ninguno' }));
}

// Another document of the origin, and the policy on every response of the scheme.
async function elsewhereChecks(results) {
  const found = sessionStorage.getItem('otra');
  if (!found) {
    location.href = '/otra.html';
    return false;
  }
  results.otra = JSON.parse(found);
  results.policy = {};
  for (const path of ['/index.html', '/otra.html', '/assets/otra.js', '/nada']) {
    const response = await fetch(path);
    results.policy[path] = [
      response.status,
      (response.headers.get('content-security-policy') || '').startsWith("default-src 'self'"),
    ];
  }
  return true;
}

async function main() {
  const results = {};
  const phase = await bridge.invoke('phase', {});
  if (phase === 'first') {
    results.echo = await outcome(bridge.invoke('echo', { texto: 'Ñandú "x"', n: 5, lista: [1, null] }));
    results.noArgs = await outcome(bridge.invoke('echo'));
    results.bytes = await outcome(bridge.invoke('echo', new Uint8Array([1, 2, 255])));
    results.fail = await outcome(bridge.invoke('fail', {}));
    results.unknown = await outcome(bridge.invoke('no_existe', {}));
    results.acl = await outcome(bridge.invoke('plugin:app|app_hide', {}));
    results.aclUnknown = await outcome(bridge.invoke('plugin:fs|read_file', {}));
    results.title = await outcome(bridge.invoke('plugin:window|title', {}));
    results.version = await outcome(bridge.invoke('plugin:app|version', {}));
    results.name = await outcome(bridge.invoke('plugin:app|name', {}));
    results.state = await outcome(bridge.invoke('state', {}));
    results.bridgeKeys = Object.keys(bridge);
    // Messages that bypass the bridge: not text, not JSON, nested far too deep.
    const channel = window.webkit.messageHandlers.corvantis;
    const deep = '['.repeat(200000) + ']'.repeat(200000);
    results.raw = [];
    for (const message of [42, '{', '{"command":"echo","args":' + deep + '}']) {
      results.raw.push(await channel.postMessage(message));
    }
    results.afterRaw = await outcome(bridge.invoke('echo', { sigue: true }));
    // Only the bridge reaches the program: the page's own world, a sandboxed frame and a blob:
    // frame posting to the channel themselves are refused.
    results.direct = await channel.postMessage(JSON.stringify({ command: 'echo', args: {} }));
    results.bridgeChannel = typeof window.webkit.messageHandlers.bridge;
    results.frames = await frames(10000);
    localStorage.setItem('nivelReduccion', '42');
    download('prueba.txt', 'hola');
    results.alert = window.alert('Aviso: ñ <b>"x"</b>') === undefined;
    results.confirm = window.confirm('¿Continuar?');
  } else if (phase === 'confirms') {
    // Answered by the test, one way each: Return, Escape, the close button, "Cancelar", "Aceptar".
    results.confirms = [];
    for (let i = 1; i <= 5; i += 1) results.confirms.push(window.confirm(`¿Confirmar ${i}?`));
  } else if (phase === 'second') {
    results.stored = localStorage.getItem('nivelReduccion');
  } else if (phase === 'policy') {
    Object.assign(results, await policyChecks());
  } else if (phase === 'logout') {
    await logoutChecks(results);
  } else if (phase === 'elsewhere') {
    if (!(await elsewhereChecks(results))) return;
  } else if (!(await reloadChecks(results))) {
    return;
  }
  document.getElementById('estado').textContent = JSON.stringify(results);
  await bridge.invoke('report', results);
}

main().catch((error) => bridge.invoke('report', { crashed: String(error) }));
