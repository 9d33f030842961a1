// The page's bridge to the back end, placed in the page's global scope before any page script
// runs. window.__CORVANTIS__.invoke(command, args) resolves with the decoded reply or rejects with
// the error text itself (a string). Raw bytes (an ArrayBuffer or a typed view) travel as
// {bytes: [...]}, anything else as {args}; missing args are an empty object. Each host puts its
// own `transport` in place of the marker below: encode(command, payload) gives the message text,
// post(message) a promise that settles as invoke must.
(() => {
  // @transport@
  const payload = (args) => {
    if (args instanceof ArrayBuffer) return { bytes: Array.from(new Uint8Array(args)) };
    if (ArrayBuffer.isView(args)) {
      return { bytes: Array.from(new Uint8Array(args.buffer, args.byteOffset, args.byteLength)) };
    }
    return { args: args === undefined ? {} : args };
  };
  const invoke = (command, args) => {
    let message;
    try {
      message = transport.encode(String(command), payload(args));
    } catch (error) {
      return Promise.reject(String(error));
    }
    return transport.post(message);
  };
  Object.defineProperty(window, '__CORVANTIS__', {
    value: Object.freeze({ invoke }),
    enumerable: false,
    configurable: false,
    writable: false,
  });
})();
