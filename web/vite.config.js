import { defineConfig } from 'vite';
import react from '@vitejs/plugin-react';
import tailwindcss from '@tailwindcss/vite';

export default defineConfig({
  base: '/',
  plugins: [react(), tailwindcss()],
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
          asset.names?.some((n) => n.endsWith('.css'))
            ? 'assets/index-YZKtvWin.css'
            : 'assets/[name]-[hash][extname]',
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
