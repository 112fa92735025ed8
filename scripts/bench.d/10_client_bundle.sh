#!/usr/bin/env bash
# Client bundle as it travels (Brotli, quality 11). First the boot path: every script and style sheet that
# Chromium loads from a cold "#/login" through signing in to the empty chat screen, in three parts: code, the
# message catalogues (English `common` is in the boot code, the rest arrive with their features) and the style
# sheets. Then every chunk of the build, boot or lazy, so that each feature's share is visible. Fails when the
# boot code or the style sheets exceed their budgets.
set -euo pipefail
cd "$(dirname "$0")/../../client"

CODE_BUDGET=$((150 * 1024))
CSS_BUDGET=$((25 * 1024))

# Walks the boot path the way a first visit does, against the release stand-in with a throw-away data folder:
# a cold load of "#/login", signing in through the form, and the empty chat screen. Lists the scripts and style
# sheets it fetched, relative to dist.
loaded=$(node --input-type=module <<'NODE'
import { spawn } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { createInterface } from 'node:readline';
import { chromium } from '@playwright/test';

const data = mkdtempSync(join(tmpdir(), 'veyrak-bench-'));
const server = spawn('../build/standin/veyrak-standin', ['--listen', '127.0.0.1:0', '--data', data, '--client', 'dist', '--test-hooks'], {
  stdio: ['ignore', 'pipe', 'ignore'],
  env: { ...process.env, VEYRAK_ADMIN_PASSWORD: 'bench administrator password' },
});
const origin = await new Promise((resolve, reject) => {
  server.once('exit', (code) => reject(new Error(`the stand-in stopped (${code})`)));
  createInterface({ input: server.stdout }).once('line', (line) => resolve(line.replace(/^listening on /, '')));
});
const browser = await chromium.launch({ executablePath: process.env.CHROMIUM_PATH ?? '/usr/bin/chromium', args: ['--no-sandbox', '--disable-gpu'] });
try {
  const user = { username: 'bench', password: 'bench password 1', display_name: 'Bench' };
  const created = await fetch(`${origin}/api/v1/_test/users`, {
    method: 'POST', headers: { 'Content-Type': 'application/json' }, body: JSON.stringify(user),
  });
  if (created.status !== 201) throw new Error(`creating the account answered ${created.status}`);
  const page = await browser.newPage();
  const files = new Set();
  page.on('request', (request) => {
    const path = new URL(request.url()).pathname;
    if (/\.(js|css)$/.test(path)) files.add(path.replace(/^\//, ''));
  });
  await page.goto(`${origin}/#/login`, { waitUntil: 'networkidle' });
  await page.getByLabel('Username').fill(user.username);
  await page.getByLabel('Password', { exact: true }).fill(user.password);
  await page.getByRole('button', { name: 'Sign in', exact: true }).click();
  await page.waitForURL(/#\/chat$/);
  await page.getByRole('main').waitFor();
  await page.waitForLoadState('networkidle');
  console.log([...files].sort().join('\n'));
} finally {
  await browser.close();
  server.kill();
  rmSync(data, { recursive: true, force: true });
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
