// The one lint configuration of the tree: the page in web/ and the JavaScript around it (the
// bridge scripts, the page build's steps, the benchmarks' drivers, the icon drawing, the test
// pages). Its packages are the page's: run it through web's node_modules (`npm run lint` in web/).
import { createRequire } from 'node:module';

const require = createRequire(new URL('./web/package.json', import.meta.url));
const js = require('@eslint/js');
const globals = require('globals');
const react = require('eslint-plugin-react');
const reactHooks = require('eslint-plugin-react-hooks');

const pantallas = ['home', 'activos', 'amenazas', 'analisis', 'controles'];

// Only the command layer talks to the bridge; everything else calls its named commands.
const soloLaCapaDeComandos = {
  group: ['**/invokeCommand.js'],
  message: 'Send commands through the named functions of lib/commands.js.',
};

// `no-restricted-imports` set once per folder: a later block replaces the whole rule.
function importaciones(...patrones) {
  return { 'no-restricted-imports': ['error', { patterns: [soloLaCapaDeComandos, ...patrones] }] };
}

const nadaPorEncimaDeLib = {
  group: ['../components/**', '../screens/**', '../RootView.jsx'],
  message: 'lib/ holds what the whole page uses and imports nothing above it.',
};

// A screen folder imports lib/, components/, screens/common/ and itself; what two screens share
// moves to screens/common/ or lib/.
function sinPantallas(nombres, porque) {
  return nombres.map((p) => ({ group: [`../${p}/**`, `**/screens/${p}/**`], message: porque }));
}

export default [
  { ignores: ['build*/**', 'web/dist/**', 'web/node_modules/**', 'web/reports/**', 'web/.stryker-tmp/**'] },
  js.configs.recommended,
  {
    files: ['**/*.{js,jsx,mjs}'],
    languageOptions: { ecmaVersion: 'latest', sourceType: 'module' },
  },
  {
    files: ['web/src/**/*.{js,jsx}'],
    ...react.configs.flat.recommended,
    ...react.configs.flat['jsx-runtime'],
    languageOptions: {
      ...react.configs.flat.recommended.languageOptions,
      globals: globals.browser,
    },
    plugins: { react, 'react-hooks': reactHooks },
    settings: { react: { version: '18.3' } },
    rules: {
      ...react.configs.flat.recommended.rules,
      ...react.configs.flat['jsx-runtime'].rules,
      // Props are plain records; the page has no prop-types.
      'react/prop-types': 'off',
      'react-hooks/rules-of-hooks': 'error',
      'react-hooks/exhaustive-deps': 'error',
      ...importaciones(),
    },
  },
  {
    files: ['web/src/lib/**'],
    rules: importaciones(nadaPorEncimaDeLib),
  },
  // The one importer of the bridge.
  {
    files: ['web/src/lib/commands.js'],
    rules: { 'no-restricted-imports': ['error', { patterns: [nadaPorEncimaDeLib] }] },
  },
  {
    files: ['web/src/components/**'],
    rules: importaciones({
      group: ['../screens/**', '../RootView.jsx'],
      message: 'components/ import only lib/ and each other.',
    }),
  },
  {
    files: ['web/src/screens/common/**'],
    rules: importaciones(...sinPantallas(pantallas, 'screens/common/ imports no screen folder.')),
  },
  ...pantallas.map((p) => ({
    files: [`web/src/screens/${p}/**`],
    rules: importaciones(
      ...sinPantallas(
        pantallas.filter((q) => q !== p),
        `screens/${p}/ imports only lib/, components/, screens/common/ and its own folder.`,
      ),
    ),
  })),
  {
    files: ['web/tests/unit/**'],
    languageOptions: { globals: { ...globals.node, ...globals.browser } },
  },
  {
    files: [
      'web/tests/browser/**',
      'web/tests/webkit/**',
      'web/tests/*.mjs',
      'web/art/**',
      'web/*.config.js',
      '*.config.js',
      'tools/page-build/**',
      'tools/icons/**',
      'bench/**',
    ],
    languageOptions: { globals: { ...globals.node, ...globals.browser } },
  },
  // Its character ranges start at NUL on purpose: everything beyond ASCII is escaped.
  {
    files: ['tools/page-build/ascii-script.js'],
    rules: { 'no-control-regex': 'off' },
  },
  {
    files: ['src/app/fallback-page/**', 'tests/shell/bridge-page/**'],
    languageOptions: { globals: globals.browser },
  },
  // The bridge runs as a classic script, before any page script.
  {
    files: ['src/shell/bridge/**'],
    languageOptions: { sourceType: 'script', globals: globals.browser },
  },
  // The bridge is put together at build time: each transport file defines `transport` for bridge.js.
  {
    files: ['src/shell/bridge/bridge.js'],
    languageOptions: { globals: { transport: 'readonly' } },
  },
  {
    files: ['src/shell/bridge/transport-*.js'],
    rules: { 'no-unused-vars': ['error', { varsIgnorePattern: '^transport$' }] },
  },
];
