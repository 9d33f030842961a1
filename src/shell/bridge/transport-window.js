// The window: calls cross to the bridge's own script world (world.js) as DOM events on the top
// window carrying "ID:MESSAGE"; answers come back as "ID:R" + reply JSON or "ID:E" + error text.
// What the page could replace later is taken now.
const send = EventTarget.prototype.dispatchEvent.bind(window);
const Call = CustomEvent;
const pending = new Map();
let last = 0;
window.addEventListener('corvantis:answer', (event) => {
  const text = typeof event.detail === 'string' ? event.detail : '';
  const cut = text.indexOf(':');
  const id = Number(text.slice(0, cut));
  const settle = pending.get(id);
  if (cut < 1 || !settle) return;
  pending.delete(id);
  settle(text.slice(cut + 1));
});
const transport = {
  encode: (command, payload) => JSON.stringify(Object.assign({ command }, payload)),
  post: (message) =>
    new Promise((settle) => {
      const id = ++last;
      pending.set(id, settle);
      send(new Call('corvantis:call', { detail: id + ':' + message }));
    }).then((answer) => {
      if (answer[0] === 'R') return JSON.parse(answer.slice(1));
      throw answer.slice(1);
    }),
};
