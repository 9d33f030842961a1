// Helpers for the test and benchmark scripts that start their own servers and programs.
import { createServer } from 'node:net';

// A loopback port nobody listens on at the moment of asking.
export function puertoLibre() {
  return new Promise((res, rej) => {
    const s = createServer();
    s.unref();
    s.on('error', rej);
    s.listen(0, '127.0.0.1', () => {
      const { port } = s.address();
      s.close(() => res(port));
    });
  });
}

// Asks a child process to end and resolves once it has; at once when it already has.
export function terminar(proceso) {
  if (!proceso || proceso.exitCode !== null || proceso.signalCode !== null) return Promise.resolve();
  const fin = new Promise((r) => proceso.once('exit', r));
  proceso.kill('SIGTERM');
  return fin;
}
