// The page's one road to the back end. The shell places its bridge in the
// global scope; being async, a missing bridge surfaces as a rejection.
export async function invokeCommand(command, args = {}, options) {
  const bridge = typeof window !== 'undefined' ? window.__CORVANTIS__ : undefined;
  if (!bridge || typeof bridge.invoke !== 'function') {
    throw 'El puente de comandos no está disponible';
  }
  return bridge.invoke(command, args, options);
}
