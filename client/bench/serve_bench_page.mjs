// Serves one benchmark page for a shell benchmark: prints the page's address, then serves until terminated.
// Usage: node bench/serve_bench_page.mjs <name>   (the page is bench/<name>.html)
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { serveBenchPage } from './bench_page.mjs';

const [name] = process.argv.slice(2);
if (!name) throw new Error('usage: serve_bench_page.mjs <name>');
const work = mkdtempSync(join(tmpdir(), `veyrak-${name}-`));
const { child, page } = await serveBenchPage(name, work);
const stop = () => {
  child.kill('SIGTERM');
  rmSync(work, { recursive: true, force: true });
  process.exit(0);
};
process.on('SIGTERM', stop);
process.on('SIGINT', stop);
console.log(page);
