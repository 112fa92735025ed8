// Vite build of the client. Build parameters (VEYRAK_*) come from the environment, so make, Vite and CMake
// share one set of names; the demonstration edition builds into its own folder. The self-hosted faces: our own
// @font-face rules (the virtual style sheet "virtual:self-hosted-fonts.css") point at the chosen woff2 files of
// the @fontsource-variable packages, and the build copies those files under /fonts/ with their own names. No
// face is ever fetched from another origin.
import { readFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { basename, dirname, join, relative, sep } from 'node:path';
import { fileURLToPath } from 'node:url';
import { defineConfig, type Plugin } from 'vite';
import react from '@vitejs/plugin-react';

interface FontFace {
  /** The family name the theme tokens ask for. */
  family: string;
  /** The @fontsource-variable package that ships the file. */
  fontsource: string;
  /** The script subset, which names the file and its unicode range in the package. */
  subset: string;
  /** The variation axes of the file: the weight axis, or for Fraunces optical size (with weight). */
  axes: 'wght' | 'opsz';
  weights: string;
}

// Latin for English, Cyrillic for Russian (Source Serif 4 carries the display face's Cyrillic, which Fraunces
// lacks), and a separate face for Armenian, which Inter lacks. Other subsets fall back to the system faces
// rather than growing the asset table.
const FONT_FACES: readonly FontFace[] = [
  { family: 'Inter Variable', fontsource: 'inter', subset: 'latin', axes: 'wght', weights: '100 900' },
  { family: 'Inter Variable', fontsource: 'inter', subset: 'cyrillic', axes: 'wght', weights: '100 900' },
  {
    family: 'Noto Sans Armenian Variable',
    fontsource: 'noto-sans-armenian',
    subset: 'armenian',
    axes: 'wght',
    weights: '100 900',
  },
  {
    family: 'JetBrains Mono Variable',
    fontsource: 'jetbrains-mono',
    subset: 'latin',
    axes: 'wght',
    weights: '100 800',
  },
  {
    family: 'JetBrains Mono Variable',
    fontsource: 'jetbrains-mono',
    subset: 'cyrillic',
    axes: 'wght',
    weights: '100 800',
  },
  { family: 'Fraunces Variable', fontsource: 'fraunces', subset: 'latin', axes: 'opsz', weights: '100 900' },
  {
    family: 'Source Serif 4 Variable',
    fontsource: 'source-serif-4',
    subset: 'latin',
    axes: 'wght',
    weights: '200 900',
  },
  {
    family: 'Source Serif 4 Variable',
    fontsource: 'source-serif-4',
    subset: 'cyrillic',
    axes: 'wght',
    weights: '200 900',
  },
];

/** The Latin faces of the interface and display families: every first screen sets text in both. */
const PRELOADED_FACES = FONT_FACES.filter(
  (face) => face.subset === 'latin' && ['Inter Variable', 'Fraunces Variable'].includes(face.family),
);

const VIRTUAL_ID = 'virtual:self-hosted-fonts.css';
// The leading NUL keeps other plugins off the id; the .css ending sends it through the style pipeline.
const RESOLVED_ID = `\0${VIRTUAL_ID}`;
const FONT_FOLDER = 'fonts';

const require = createRequire(import.meta.url);

function packageFolder(fontsource: string): string {
  return dirname(require.resolve(`@fontsource-variable/${fontsource}/package.json`));
}

/** The file inside its package; the build keeps this name under /fonts/. */
function fontPath(face: FontFace): string {
  return join(
    packageFolder(face.fontsource),
    'files',
    `${face.fontsource}-${face.subset}-${face.axes}-normal.woff2`,
  );
}

function unicodeRange(face: FontFace): string {
  const ranges = JSON.parse(
    readFileSync(join(packageFolder(face.fontsource), 'unicode.json'), 'utf8'),
  ) as Record<string, string>;
  const range = ranges[face.subset];
  if (!range) throw new Error(`@fontsource-variable/${face.fontsource} has no subset "${face.subset}"`);
  return range;
}

function fontFaceRules(faces: readonly FontFace[] = FONT_FACES): string {
  return faces
    .map((face) =>
      [
        '@font-face {',
        `  font-family: '${face.family}';`,
        '  font-style: normal;',
        '  font-display: swap;',
        `  font-weight: ${face.weights};`,
        `  src: url('${fontPath(face)}') format('woff2');`,
        `  unicode-range: ${unicodeRange(face)};`,
        '}',
      ].join('\n'),
    )
    .join('\n');
}

function selfHostedFonts(): Plugin {
  return {
    name: 'veyrak-self-hosted-fonts',
    config: () => ({
      build: {
        rolldownOptions: {
          output: {
            assetFileNames: ({ names }) =>
              names.some((name) => name.endsWith('.woff2'))
                ? `${FONT_FOLDER}/[name][extname]`
                : 'assets/[name]-[hash][extname]',
          },
        },
      },
    }),
    // The faces of the first screen's text are fetched with the boot code, not once its first layout asks for them.
    transformIndexHtml: {
      order: 'post',
      handler: (_html, context) => {
        if (context.server) return [];
        // Relative to the page, which may sit below the root (the benchmark pages do).
        const toRoot = '../'.repeat(context.path.split('/').length - 2) || './';
        return PRELOADED_FACES.map((face) => ({
          tag: 'link',
          attrs: {
            rel: 'preload',
            as: 'font',
            type: 'font/woff2',
            crossorigin: '',
            href: `${toRoot}${FONT_FOLDER}/${basename(fontPath(face))}`,
          },
          injectTo: 'head' as const,
        }));
      },
    },
    resolveId: (id) => (id === VIRTUAL_ID ? RESOLVED_ID : undefined),
    load: (id) => (id === RESOLVED_ID ? fontFaceRules() : undefined),
  };
}

const CLIENT_FOLDER = dirname(fileURLToPath(import.meta.url));
const FEATURE_FOLDER = /^(auth|chat|admin|workspace\/[a-z_]+)\//;
const CATALOGUE_FILE = /^i18n\/([a-z]+)\/([\w-]+)\.json$/;

/**
 * Labels a chunk after what it holds, so the bundle report can say what each one is: a catalogue file's chunk is
 * "i18n-<language>-<namespace>"; a chunk loaded for a module of a feature folder, or shared only by modules of
 * one feature, starts with the feature ("auth-…", "workspace-knowledge-…"); anything else keeps the bundler's
 * name.
 */
function chunkLabel(chunk: {
  name: string;
  moduleIds: readonly string[];
  facadeModuleId: string | null;
}): string {
  const owners = chunk.facadeModuleId === null ? chunk.moduleIds : [chunk.facadeModuleId];
  const paths = owners.map((id) => relative(CLIENT_FOLDER, id).split(sep).join('/'));
  const catalogue = paths.length === 1 ? CATALOGUE_FILE.exec(paths[0]!) : null;
  if (catalogue) return `i18n-${catalogue[1]}-${catalogue[2]}`;
  const features = new Set(paths.flatMap((path) => FEATURE_FOLDER.exec(path)?.[1]?.replace('/', '-') ?? []));
  const [feature] = features;
  return features.size === 1 ? `${feature}-${chunk.name}` : chunk.name;
}

export default defineConfig({
  base: './',
  publicDir: '../assets/public',
  envPrefix: ['VEYRAK_'],
  plugins: [react(), selfHostedFonts()],
  worker: { format: 'es' },
  build: {
    target: 'es2022',
    outDir: process.env.VEYRAK_EDITION?.trim().toLowerCase() === 'demo' ? 'dist-demo' : 'dist',
    emptyOutDir: true,
    rolldownOptions: {
      output: { chunkFileNames: (chunk) => `assets/${chunkLabel(chunk)}-[hash].js` },
    },
  },
});
