// Lint: type-aware TypeScript rules, React hooks, import boundaries between layers, and no raw interface text.
import js from '@eslint/js';
import { defineConfig } from 'eslint/config';
import reactHooks from 'eslint-plugin-react-hooks';
import globals from 'globals';
import tseslint from 'typescript-eslint';
import { noRawText } from './eslint/no_raw_text.js';

// Fixed English texts that stay outside the catalogues on purpose.
const FIXED_TEXTS = [
  'Page not found',
  'This route does not exist in Veyrak Pro.',
  'Back to chat',
  'Design system',
  'Colour tokens',
  'Type sizes',
];

const FEATURES = ['auth', 'diag', 'chat', 'workspace', 'admin'];
// Entries other features may import: each an index module naming what it offers; the lazy ones load their code
// on demand.
const PUBLIC_ENTRIES = [
  'chat/composer',
  'chat/conversations',
  'chat/markdown',
  'chat/slash_commands',
  'workspace/skills/display',
];
// A regular expression, not glob patterns: a glob cannot re-admit an entry below a folder it has shut.
const escape = (text) => text.replace(/[.*+?^${}()|[\]\\]/g, '\\$&');
const layerImports = (forbidden, publicEntries = PUBLIC_ENTRIES) => {
  const admitted = publicEntries.filter((entry) => forbidden.includes(entry.split('/')[0])).map(escape);
  const exception = admitted.length > 0 ? `(?!.*(?:^|/)(?:${admitted.join('|')})$)` : '';
  return {
    'no-restricted-imports': [
      'error',
      {
        patterns: [
          {
            regex: `^${exception}.*(?:^|/)(?:${forbidden.map(escape).join('|')})(?:/|$)`,
            message: 'Imports go downward only.',
          },
        ],
      },
    ],
  };
};

export default defineConfig(
  { ignores: ['dist', 'dist-demo', 'node_modules', 'test-results', 'playwright-report'] },
  js.configs.recommended,
  tseslint.configs.recommendedTypeChecked,
  reactHooks.configs.flat.recommended,
  {
    languageOptions: {
      globals: { ...globals.browser, ...globals.node },
      parserOptions: { projectService: true, tsconfigRootDir: import.meta.dirname },
    },
    plugins: { veyrak: { rules: { 'no-raw-text': noRawText } } },
    rules: {
      '@typescript-eslint/no-unused-vars': ['error', { argsIgnorePattern: '^_', varsIgnorePattern: '^_' }],
      'veyrak/no-raw-text': ['error', { allow: FIXED_TEXTS }],
    },
  },
  { files: ['core/**'], rules: layerImports(['shell', ...FEATURES], []) },
  ...FEATURES.map((feature) => ({
    files: [`${feature}/**`],
    rules: layerImports(['shell', ...FEATURES.filter((other) => other !== feature)]),
  })),
  { files: ['**/*.test.{ts,tsx}', 'e2e/**'], rules: { 'veyrak/no-raw-text': 'off' } },
  // The host bridge contract rejects with plain error texts, never Error objects.
  {
    files: ['core/host/**', '**/*.test.{ts,tsx}'],
    rules: { '@typescript-eslint/prefer-promise-reject-errors': 'off' },
  },
  { files: ['**/*.{js,mjs}'], extends: [tseslint.configs.disableTypeChecked] },
);
