// Shared set-up of the unit tests: DOM matchers, and a clean DOM and host bridge after every test.
import '@testing-library/jest-dom/vitest';
import { cleanup } from '@testing-library/react';
import { afterEach } from 'vitest';
import { removeFakeBridge } from '../host/fake_bridge';

afterEach(() => {
  cleanup();
  removeFakeBridge();
  localStorage.clear();
  sessionStorage.clear();
});
