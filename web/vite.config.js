import { fileURLToPath } from 'node:url';
import { build as viteBuild, defineConfig } from 'vite';
import react from '@vitejs/plugin-react';
import tailwindcss from '@tailwindcss/vite';
import { asciiScript } from '../tools/page-build/ascii-script.js';
import { deferPackages } from '../tools/page-build/defer-packages.js';
import { startupMarks } from '../tools/page-build/startup-marks.js';

// bench/startup_trace.sh builds a copy of the page whose modules note when they start to run.
const marks = process.env.CORVANTIS_STARTUP_MARKS === '1';
// A copy built without the start-up helpers below (CORVANTIS_PAGE_WITHOUT=deferred,ascii or
// either), to weigh them again beside this build in bench/startup.sh:
//   (cd web && CORVANTIS_PAGE_WITHOUT=deferred npx vite build --outDir /tmp/without/dist) &&
//   STARTUP_BEFORE=/tmp/without bash bench/startup.sh 21
const without = new Set((process.env.CORVANTIS_PAGE_WITHOUT ?? '').split(','));

export default defineConfig({
  base: '/',
  plugins: [
    react(),
    tailwindcss(),
    // Only the exports use these: their code waits in the script until the first export. Beside a
    // page built without this (the same probe, 15-20 rounds, order turned each round, load average
    // 3-14), by the answer the web process peaked 3.2-4.1 MiB lower and the web and network
    // processes used ~30-35 ms less CPU; a page against its own copy differed by up to 2.5 MiB and
    // 10 ms. The time to the answer did not stand out of that machine's noise.
    ...(without.has('deferred')
      ? []
      : [
          deferPackages({
            packages: { xlsx: ['utils', 'write'], 'file-saver': ['saveAs'] },
            build: viteBuild,
            root: fileURLToPath(new URL('.', import.meta.url)),
            ascii: !without.has('ascii'),
          }),
        ]),
    // The web view holds a script with a character beyond Latin-1 as 16-bit text, twice the bytes.
    // Measured as above: with the deferred packages the web process peaked ~1.4 MiB lower, within
    // that noise (without them, whose code holds such characters, ~3 MiB); time and CPU the same.
    ...(without.has('ascii') ? [] : [asciiScript()]),
    ...(marks ? [startupMarks()] : []),
  ],
  build: {
    outDir: 'dist',
    assetsDir: 'assets',
    emptyOutDir: true,
    // One script and one stylesheet: the shell embeds exactly what is here.
    sourcemap: false,
    chunkSizeWarningLimit: 1024,
    modulePreload: { polyfill: false },
    rollupOptions: {
      // The start page names its script and stylesheet by these fixed paths.
      output: {
        inlineDynamicImports: true,
        entryFileNames: 'assets/index-KvNMthZx.js',
        assetFileNames: (asset) =>
          asset.names?.some((n) => n.endsWith('.css')) ? 'assets/index-YZKtvWin.css' : 'assets/[name]-[hash][extname]',
      },
    },
  },
  test: {
    include: ['tests/unit/**/*.test.{js,jsx}'],
    environment: 'node',
    // Each file in a process of its own: the UTC-date tests move the process's time zone.
    pool: 'forks',
  },
});
