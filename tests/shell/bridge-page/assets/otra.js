// A document of the program's origin that is not its page: it must find no working bridge. It
// leaves what it found in the session's storage and goes back to the page, which reports it.
const found = { bridge: typeof window.__CORVANTIS__ };

function answerTo(detail, waitMs) {
  return new Promise((resolve) => {
    const listen = (event) => resolve(String(event.detail));
    window.addEventListener('corvantis:answer', listen, { once: true });
    window.dispatchEvent(new CustomEvent('corvantis:call', { detail }));
    setTimeout(() => resolve('no answer'), waitMs);
  });
}

async function look() {
  if (window.__CORVANTIS__) {
    try {
      found.invoke = await window.__CORVANTIS__.invoke('echo', { desde: 'otra' });
    } catch (error) {
      found.invoke = `rejected ${error}`;
    }
  }
  found.call = await answerTo('1:' + JSON.stringify({ command: 'echo', args: {} }), 1500);
  const channel = window.webkit.messageHandlers.corvantis;
  found.direct = await channel.postMessage(JSON.stringify({ command: 'echo', args: {} }));
  found.sessionEnd = await channel.postMessage(JSON.stringify({ command: 'plugin:session|end', args: {} }));
  try {
    found.evalRan = eval('true');
  } catch {
    found.evalRan = false;
  }
  sessionStorage.setItem('otra', JSON.stringify(found));
  location.href = '/index.html';
}

look();
