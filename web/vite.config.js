import { fileURLToPath } from 'node:url';
import { build as viteBuild, defineConfig } from 'vite';
import react from '@vitejs/plugin-react';
import tailwindcss from '@tailwindcss/vite';
import { asciiScript } from '../tools/page-build/ascii-script.js';
import { deferPackages } from '../tools/page-build/defer-packages.js';
import { startupMarks } from '../tools/page-build/startup-marks.js';

// bench/startup_trace.sh builds a copy of the page whose modules note when they start to run.
const marks = process.env.CORVANTIS_STARTUP_MARKS === '1';

export default defineConfig({
  base: '/',
  plugins: [
    react(),
    tailwindcss(),
    // Only the exports use these: their code waits in the script until the first export.
    deferPackages({
      packages: { xlsx: ['utils', 'write'], 'file-saver': ['saveAs'] },
      build: viteBuild,
      root: fileURLToPath(new URL('.', import.meta.url)),
    }),
    // The web view scans an all-ASCII script as 8-bit text, half the bytes of a 16-bit one.
    asciiScript(),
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
