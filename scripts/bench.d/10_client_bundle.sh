#!/usr/bin/env bash
# Client bundle as it travels (Brotli, quality 11). First the boot path: every script and style sheet that
# Chromium loads to show "#/login" from the built client, in three parts, code, the message catalogues (English
# `common` is in the boot code, the rest arrive with their features) and the style sheets. Then every chunk of the
# build, boot or lazy, so that each feature's share is visible. Fails when the boot code or the style sheets
# exceed their budgets.
set -euo pipefail
cd "$(dirname "$0")/../../client"

CODE_BUDGET=$((150 * 1024))
CSS_BUDGET=$((25 * 1024))

# Loads the page the way a first visit does and lists the scripts and style sheets it fetched, relative to dist.
loaded=$(node --input-type=module <<'NODE'
import { spawn } from 'node:child_process';
import { createServer } from 'node:net';
import { chromium } from '@playwright/test';

const port = await new Promise((resolve) => {
  const probe = createServer().listen(0, '127.0.0.1', () => {
    const { port } = probe.address();
    probe.close(() => resolve(port));
  });
});
const server = spawn('node', ['e2e/support/static_server.mjs', 'dist', String(port)], { stdio: ['ignore', 'pipe', 'inherit'] });
await new Promise((resolve) => server.stdout.once('data', resolve));
const browser = await chromium.launch({ executablePath: process.env.CHROMIUM_PATH ?? '/usr/bin/chromium', args: ['--no-sandbox', '--disable-gpu'] });
try {
  const page = await browser.newPage();
  const files = new Set();
  page.on('request', (request) => {
    const path = new URL(request.url()).pathname;
    if (/\.(js|css)$/.test(path)) files.add(path.replace(/^\//, ''));
  });
  await page.goto(`http://127.0.0.1:${port}/#/login`, { waitUntil: 'networkidle' });
  if (!page.url().endsWith('#/login')) throw new Error(`expected the sign-in route, got ${page.url()}`);
  console.log([...files].sort().join('\n'));
} finally {
  await browser.close();
  server.kill();
}
NODE
)

code=0 catalogues=0 css=0
while read -r file; do
  size=$(brotli -c -q 11 "dist/$file" | wc -c)
  case "$file" in
    *.css) part=css; css=$((css + size)) ;;
    */i18n-*.js) part=catalogues; catalogues=$((catalogues + size)) ;;
    *) part=code; code=$((code + size)) ;;
  esac
  printf '%8d B br  %-10s  %s\n' "$size" "$part" "$file"
done <<< "$loaded"

echo 'every chunk of the build (* = loaded on the boot path):'
for file in dist/assets/*.js; do
  relative=${file#dist/}
  mark=' '
  grep -qxF "$relative" <<< "$loaded" && mark='*'
  printf '%8d B br %s %s\n' "$(brotli -c -q 11 "$file" | wc -c)" "$mark" "$relative"
done

verdict() { if (($1 <= $2)); then echo "within $(($2 / 1024)) KB"; else echo "OVER $(($2 / 1024)) KB"; fi; }
printf 'boot code        %7d B br  (%s)\n' "$code" "$(verdict "$code" "$CODE_BUDGET")"
printf 'boot catalogues  %7d B br\n' "$catalogues"
printf 'boot code + cat. %7d B br\n' "$((code + catalogues))"
printf 'boot styles      %7d B br  (%s)\n' "$css" "$(verdict "$css" "$CSS_BUDGET")"
((code <= CODE_BUDGET && css <= CSS_BUDGET))
