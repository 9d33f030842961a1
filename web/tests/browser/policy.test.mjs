import { describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { plazo } from '../deadlines.mjs';
import { invoke, sesionDeArchivo } from './harness.mjs';

const s = sesionDeArchivo();

describe('content-security policy of the served page', () => {
  it('refuses foreign scripts, images, fetches, frames and inline scripts; the bridge still runs', async () => {
    const { page } = s;
    assert.ok((await invoke(page, 'obtener_controles_por_tipo', { threatType: 'Accidental' })).length > 0);
    const refusals = await page.evaluate(async (limite) => {
      const seen = new Set();
      document.addEventListener('securitypolicyviolation', (e) => seen.add(e.effectiveDirective));
      const foreign = 'http://192.0.2.1/';
      const script = document.createElement('script');
      script.src = `${foreign}x.js`;
      document.head.append(script);
      const inline = document.createElement('script');
      inline.textContent = 'window.__inline = true;';
      document.head.append(inline);
      const image = new Image();
      image.src = `${foreign}x.png`;
      document.body.append(image);
      const frame = document.createElement('iframe');
      frame.src = foreign;
      document.body.append(frame);
      await fetch(foreign).catch(() => {});
      const end = Date.now() + limite;
      while (seen.size < 4 && Date.now() < end) await new Promise((r) => setTimeout(r, 20));
      return { directives: [...seen].sort(), inline: window.__inline === true };
    }, plazo(5000));
    assert.deepEqual(refusals, {
      directives: ['connect-src', 'frame-src', 'img-src', 'script-src-elem'],
      inline: false,
    });
  });
});
