import { createElement } from 'react';
import { renderToStaticMarkup } from 'react-dom/server';
import { describe, expect, it } from 'vitest';
import NivelBadge from '../../src/components/NivelBadge.jsx';

const pill = 'rounded-full px-3 py-0.5 text-xs font-semibold';

describe('NivelBadge', () => {
  it.each([
    // The carousel card, the asset data block, the threat list and the matrix result.
    [{ nivel: 'Medio' }, `<span class="${pill} bg-amber-500 text-zinc-900">Medio</span>`],
    [
      { nivel: '', className: 'inline-block', children: 'Medio' },
      `<span class="inline-block ${pill} bg-zinc-500 text-white">Medio</span>`,
    ],
    [
      { nivel: 'Alto', className: 'inline-block' },
      `<span class="inline-block ${pill} bg-orange-500 text-white">Alto</span>`,
    ],
    [
      { nivel: 'Crítico', className: 'mt-2 inline-block' },
      `<span class="mt-2 inline-block ${pill} bg-red-600 text-white">Crítico</span>`,
    ],
  ])('draws %j with the level colours after its own classes', (props, html) => {
    expect(renderToStaticMarkup(createElement(NivelBadge, props))).toBe(html);
  });
});
