// Rasterises art/logo.svg into public/logo.png (512×512, transparent) with the
// system Chromium; run by hand when the artwork changes.
import { chromium } from 'playwright-core';
import { readFile } from 'node:fs/promises';
import { mkdtempSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, dirname } from 'node:path';
import { fileURLToPath } from 'node:url';

const here = dirname(fileURLToPath(import.meta.url));
const svg = await readFile(join(here, 'logo.svg'), 'utf8');
const ctx = await chromium.launchPersistentContext(mkdtempSync(join(tmpdir(), 'logo-')), {
  executablePath: '/usr/bin/chromium',
  args: ['--headless', '--no-sandbox', '--disable-gpu'],
  viewport: { width: 512, height: 512 },
});
const page = await ctx.newPage();
await page.setContent(`<html><body style="margin:0;background:transparent">${svg}</body></html>`);
await page.locator('svg').screenshot({ path: join(here, '..', 'public', 'logo.png'), omitBackground: true });
await ctx.close();
