import { afterEach, describe, expect, it, vi } from 'vitest';
import { invokeCommand } from '../../src/lib/invokeCommand.js';
import { fadeInUp } from '../../src/lib/motion.js';

describe('invokeCommand', () => {
  afterEach(() => vi.unstubAllGlobals());

  // The rejection is what the screens' console lines carry, so it says why.
  it('rejects, without throwing, with a text naming the missing bridge', async () => {
    vi.stubGlobal('window', {});
    const p = invokeCommand('login_usuario', { email: 'a', password: 'b' });
    expect(p).toBeInstanceOf(Promise);
    await expect(p).rejects.toBe('El puente de comandos no está disponible');
  });

  it('hands the three arguments to the bridge and passes its outcome on', async () => {
    const invoke = vi.fn((command) =>
      command === 'bad' ? Promise.reject('Acceso denegado') : Promise.resolve({ id: 1 }),
    );
    vi.stubGlobal('window', { __CORVANTIS__: { invoke } });
    await expect(invokeCommand('login_usuario', { email: 'x' })).resolves.toEqual({ id: 1 });
    expect(invoke).toHaveBeenLastCalledWith('login_usuario', { email: 'x' }, undefined);
    await invokeCommand('obtener_controles_por_tipo');
    expect(invoke).toHaveBeenLastCalledWith('obtener_controles_por_tipo', {}, undefined);
    await expect(invokeCommand('bad', {})).rejects.toBe('Acceso denegado');
  });

  it('a bridge that throws still gives a rejection', async () => {
    vi.stubGlobal('window', {
      __CORVANTIS__: {
        invoke: () => {
          throw 'roto';
        },
      },
    });
    await expect(invokeCommand('x')).rejects.toBe('roto');
  });
});

describe('fadeInUp', () => {
  it('starts 30 px down and fades in after index × 0.15 s', () => {
    expect(fadeInUp.hidden).toEqual({ opacity: 0, y: 30 });
    expect(fadeInUp.visible(2)).toEqual({ opacity: 1, y: 0, transition: { delay: 0.3, duration: 0.5 } });
    expect(fadeInUp.visible().transition.delay).toBe(0.15);
    expect(fadeInUp.visible(0).transition.delay).toBe(0);
  });
});
