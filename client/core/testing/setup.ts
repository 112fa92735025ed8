// Shared set-up of the unit tests: DOM matchers, and a clean DOM and host bridge after every test.
import './animation_event';
import '@testing-library/jest-dom/vitest';
import { cleanup, configure } from '@testing-library/react';
import { afterEach } from 'vitest';
import { removeFakeBridge } from '../host/fake_bridge';

// Frame-driven behaviour (focus moved in on the next animation frame) runs late on a loaded two-core machine;
// a longer wait keeps such tests about behaviour rather than about the machine's speed.
configure({ asyncUtilTimeout: 4000 });

afterEach(() => {
  cleanup();
  removeFakeBridge();
  localStorage.clear();
  sessionStorage.clear();
});
