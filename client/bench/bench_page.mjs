// A benchmark page built with the client's own settings and served by the release stand-in, so it loads the
// way the client does: same styles, fonts and chunking, over HTTP from a throw-away folder.
import { spawn } from 'node:child_process';
import { join, resolve } from 'node:path';
import { createInterface } from 'node:readline';
import { build } from 'vite';

const CLIENT = resolve(import.meta.dirname, '..');
const STANDIN = resolve(CLIENT, '../build/standin/veyrak-standin');

async function startStandin(clientFolder, dataFolder) {
  const child = spawn(
    STANDIN,
    ['--listen', '127.0.0.1:0', '--data', dataFolder, '--client', clientFolder, '--test-hooks'],
    { stdio: ['ignore', 'pipe', 'inherit'] },
  );
  const firstLine = await new Promise((resolveLine, reject) => {
    child.once('error', reject);
    createInterface({ input: child.stdout }).once('line', resolveLine);
  });
  const address = /listening on (http:\/\/\S+)/.exec(firstLine)?.[1];
  if (!address) throw new Error(`unexpected first line of the stand-in: ${firstLine}`);
  return { child, address };
}

/**
 * Builds `bench/<name>.html` into `work` and serves it; answers the stand-in process and the page's address. The
 * caller ends the process.
 */
export async function serveBenchPage(name, work) {
  await build({
    root: CLIENT,
    configFile: join(CLIENT, 'vite.config.ts'),
    logLevel: 'warn',
    build: {
      outDir: join(work, 'page'),
      emptyOutDir: true,
      rolldownOptions: { input: join(CLIENT, `bench/${name}.html`) },
    },
  });
  const { child, address } = await startStandin(join(work, 'page'), join(work, 'data'));
  return { child, page: `${address}/bench/${name}.html` };
}
