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
    // Only the exports use these: their code waits in the script until the first export. Against
    // a page built without this, by the answer the web process has used ~30 ms less CPU (10-50 ms
    // over four interleaved runs of 16-21 rounds, load average 4-14) and peaked ~3.5 MiB lower
    // (1-3.6 MiB); the answer came 7-80 ms sooner, the more so the busier the machine.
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
    // With the deferred packages, measured as above: the web process peaks ~1.4 MiB lower (without
    // them, whose code holds such characters, ~3 MiB); no change in time or CPU.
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
