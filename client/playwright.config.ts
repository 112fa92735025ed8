// End-to-end runs in Debian's Chromium (never a downloaded browser) against the release stand-in server, which
// serves the built client and the API from one origin with a fresh data folder per run.
import { defineConfig } from '@playwright/test';
import { mkdtempSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

// Set once in the main process and inherited by the workers, so every process agrees on them. A random port
// lets several checkouts run their end-to-end tests at once on one machine.
process.env.E2E_PORT ??= String(20_000 + Math.floor(Math.random() * 20_000));
const PORT = Number(process.env.E2E_PORT);
process.env.VEYRAK_E2E_DATA ??= mkdtempSync(join(tmpdir(), 'veyrak-e2e-'));
const DATA_FOLDER = process.env.VEYRAK_E2E_DATA;

export default defineConfig({
  testDir: './e2e',
  workers: 1,
  timeout: 30_000,
  reporter: [['list']],
  outputDir: 'test-results',
  globalTeardown: './e2e/support/remove_data_folder.ts',
  use: {
    baseURL: `http://127.0.0.1:${PORT}/`,
    browserName: 'chromium',
    headless: true,
    launchOptions: {
      executablePath: process.env.CHROMIUM_PATH ?? '/usr/bin/chromium',
      args: [
        '--headless',
        '--no-sandbox',
        '--disable-gpu',
        '--disable-quic',
        '--no-first-run',
        '--disable-background-networking',
        '--disable-component-update',
        '--disable-sync',
      ],
    },
  },
  webServer: {
    command: `../build/standin/veyrak-standin --listen 127.0.0.1:${PORT} --data ${DATA_FOLDER} --client dist --test-hooks`,
    url: `http://127.0.0.1:${PORT}/api/v1/health`,
    env: { VEYRAK_ADMIN_PASSWORD: 'e2e administrator password' },
    reuseExistingServer: false,
    timeout: 30_000,
  },
});
