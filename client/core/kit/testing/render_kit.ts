// Test helper: the catalogues the kit's default labels come from, initialised once, and a user-event session.
import userEvent from '@testing-library/user-event';
import { initCatalogues } from '../../i18n/i18n';

export function setUpKitTest(options?: Parameters<typeof userEvent.setup>[0]) {
  initCatalogues();
  return userEvent.setup(options);
}
