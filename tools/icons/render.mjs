// Rasterises web/art/logo.svg at each size given on the command line into OUT/N.png (square,
// transparent) with the system Chromium. Run by make-icons.sh from web/, whose node_modules
// holds playwright-core.
import { createRequire } from 'node:module';
import { readFile, mkdir } from 'node:fs/promises';
import { mkdtempSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

const { chromium } = createRequire(join(process.cwd(), 'package.json'))('playwright-core');

const [svgPath, outDir, ...sizes] = process.argv.slice(2);
const svg = await readFile(svgPath, 'utf8');
await mkdir(outDir, { recursive: true });
const ctx = await chromium.launchPersistentContext(mkdtempSync(join(tmpdir(), 'icons-')), {
  executablePath: '/usr/bin/chromium',
  args: ['--headless', '--no-sandbox', '--disable-gpu'],
  viewport: { width: 512, height: 512 },
});
const page = await ctx.newPage();
for (const size of sizes.map(Number)) {
  // Drawn at the target size so thin lines keep their anti-aliasing instead of being resampled.
  const sized = svg.replace(/width="512" height="512"/, `width="${size}" height="${size}"`);
  await page.setContent(`<html><body style="margin:0;background:transparent;line-height:0">${sized}</body></html>`);
  await page.locator('svg').screenshot({ path: join(outDir, `${size}.png`), omitBackground: true });
}
await ctx.close();
