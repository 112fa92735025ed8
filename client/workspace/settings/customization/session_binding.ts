// Ties the customization store to the session: every change of token starts a new user's state (the held
// record goes back to the defaults, the interface language stays until the new record arrives), and a present
// token loads the record. Bound once, by the first signed-in screen that loads this module.
import { sessionStore } from '../../../core/session/session_store';
import { customizationStore, type CustomizationStore } from './customization_store';

let bound = false;

export function bindCustomizationToSession(
  store: CustomizationStore = customizationStore,
  session = sessionStore,
): () => void {
  if (store.getState().loaded === false && session.getState().token) void store.getState().load();
  return session.subscribe((state, previous) => {
    if (state.token === previous.token) return;
    store.getState().reset();
    if (state.token) void store.getState().load();
  });
}

/** The binding of the window's own stores; later calls do nothing. */
export function bindOnce(): void {
  if (bound) return;
  bound = true;
  bindCustomizationToSession();
}
