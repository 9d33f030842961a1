import js from '@eslint/js';
import globals from 'globals';
import react from 'eslint-plugin-react';
import reactHooks from 'eslint-plugin-react-hooks';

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
  { ignores: ['dist/**', 'node_modules/**', 'reports/**', '.stryker-tmp/**'] },
  js.configs.recommended,
  {
    files: ['**/*.{js,jsx,mjs}'],
    languageOptions: { ecmaVersion: 'latest', sourceType: 'module' },
  },
  {
    files: ['src/**/*.{js,jsx}'],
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
      // Props are plain records the Parts describe; the page has no prop-types.
      'react/prop-types': 'off',
      'react-hooks/rules-of-hooks': 'error',
      'react-hooks/exhaustive-deps': 'error',
      ...importaciones(),
    },
  },
  {
    files: ['src/lib/**'],
    rules: importaciones(nadaPorEncimaDeLib),
  },
  // The one importer of the bridge.
  {
    files: ['src/lib/commands.js'],
    rules: { 'no-restricted-imports': ['error', { patterns: [nadaPorEncimaDeLib] }] },
  },
  {
    files: ['src/components/**'],
    rules: importaciones({
      group: ['../screens/**', '../RootView.jsx'],
      message: 'components/ import only lib/ and each other.',
    }),
  },
  {
    files: ['src/screens/common/**'],
    rules: importaciones(...sinPantallas(pantallas, 'screens/common/ imports no screen folder.')),
  },
  ...pantallas.map((p) => ({
    files: [`src/screens/${p}/**`],
    rules: importaciones(
      ...sinPantallas(
        pantallas.filter((q) => q !== p),
        `screens/${p}/ imports only lib/, components/, screens/common/ and its own folder.`,
      ),
    ),
  })),
  {
    files: ['tests/unit/**'],
    languageOptions: { globals: { ...globals.node, ...globals.browser } },
  },
  {
    files: ['tests/browser/**', 'tests/webkit/**', 'tests/*.mjs', 'art/**', '*.config.js'],
    languageOptions: { globals: { ...globals.node, ...globals.browser } },
  },
];
