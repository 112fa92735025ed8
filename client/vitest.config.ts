// Unit tests: jsdom with Testing Library's matchers; end-to-end specs run under Playwright instead.
import { defineConfig } from 'vitest/config';
import react from '@vitejs/plugin-react';

export default defineConfig({
  plugins: [react()],
  test: {
    environment: 'jsdom',
    setupFiles: ['./core/testing/setup.ts'],
    include: ['**/*.test.{ts,tsx}'],
    exclude: ['node_modules', 'dist', 'dist-demo', 'e2e'],
    restoreMocks: true,
  },
});
