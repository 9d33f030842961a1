// Runs in the bridge's own script world, only in the top document of the program's page itself. Calls
// and answers cross to the page's world as DOM events on the top window carrying "ID:TEXT"
// strings: a frame of another origin cannot reach that window.
(() => {
  if (window !== window.top || location.protocol !== 'corvantis:' || location.host !== 'app') return;
  if (location.pathname !== '/' && location.pathname !== '/index.html') return;
  const channel = window.webkit.messageHandlers.bridge;
  window.addEventListener('corvantis:call', (event) => {
    const call = typeof event.detail === 'string' ? event.detail : '';
    const cut = call.indexOf(':');
    if (cut < 1) return;
    const id = call.slice(0, cut);
    const answer = (text) => window.dispatchEvent(new CustomEvent('corvantis:answer', { detail: id + ':' + text }));
    channel.postMessage(call.slice(cut + 1)).then(
      (text) => answer(typeof text === 'string' ? text : 'E' + String(text)),
      (error) => answer('E' + String(error && error.message ? error.message : error)),
    );
  });
})();
