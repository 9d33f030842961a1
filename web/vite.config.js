import { defineConfig } from 'vite';
import react from '@vitejs/plugin-react';
import tailwindcss from '@tailwindcss/vite';
import { asciiScript } from '../tools/page-build/ascii-script.js';
import { startupMarks } from '../tools/page-build/startup-marks.js';

// bench/startup_trace.sh builds a copy of the page whose modules note when they start to run.
const marks = process.env.CORVANTIS_STARTUP_MARKS === '1';
// A copy built without the ASCII-only step or without the export's script of its own
// (CORVANTIS_PAGE_WITHOUT=ascii, =split or =ascii,split), to weigh them again beside this build in
// bench/startup.sh:
//   (cd web && CORVANTIS_PAGE_WITHOUT=split npx vite build --outDir /tmp/without/dist) &&
//   STARTUP_BEFORE=/tmp/without bash bench/startup.sh 21
const without = (process.env.CORVANTIS_PAGE_WITHOUT ?? '').split(',');

export default defineConfig({
  base: '/',
  plugins: [
    react(),
    tailwindcss(),
    // The web view holds a script with a character beyond Latin-1 as 16-bit text, twice the bytes.
    // Beside a page built without this (the same probe, 15-20 rounds, order turned each round,
    // load average 3-14) the web process peaked ~3 MiB lower by the answer; time and CPU the same.
    ...(without.includes('ascii') ? [] : [asciiScript()]),
    ...(marks ? [startupMarks()] : []),
  ],
  build: {
    outDir: 'dist',
    assetsDir: 'assets',
    emptyOutDir: true,
    // The start page's script and stylesheet, and the export's libraries in a script of their own,
    // fetched at the first export: SheetJS is half of all the script, and beside a page built with
    // it inline (21 rounds, order turned each round, load average 1.1-1.7) the first answered
    // command came 65 ms sooner and the web process peaked 4.6 MiB lower. The shell embeds
    // exactly what is here.
    sourcemap: false,
    chunkSizeWarningLimit: 1024,
    modulePreload: { polyfill: false },
    rollupOptions: {
      // The start page names its script and stylesheet by these fixed paths.
      output: {
        inlineDynamicImports: without.includes('split'),
        entryFileNames: 'assets/index-KvNMthZx.js',
        chunkFileNames: 'assets/[name]-[hash].js',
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
