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
    localStorage.setItem('nivelReduccion', '42');
    download('prueba.txt', 'hola');
    results.confirm = window.confirm('¿Continuar?');
  } else {
    results.stored = localStorage.getItem('nivelReduccion');
  }
  document.getElementById('estado').textContent = JSON.stringify(results);
  await bridge.invoke('report', results);
}

main().catch((error) => bridge.invoke('report', { crashed: String(error) }));
