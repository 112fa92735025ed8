// Vite build of the client. Build parameters (VEYRAK_*) come from the environment, so make, Vite and CMake
// share one set of names; the demonstration edition builds into its own folder.
import { defineConfig } from 'vite';
import react from '@vitejs/plugin-react';

export default defineConfig({
  base: './',
  publicDir: '../assets/public',
  envPrefix: ['VEYRAK_'],
  plugins: [react()],
  worker: { format: 'es' },
  build: {
    target: 'es2022',
    outDir: process.env.VEYRAK_EDITION?.trim().toLowerCase() === 'demo' ? 'dist-demo' : 'dist',
    emptyOutDir: true,
  },
});
