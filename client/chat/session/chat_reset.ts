// What must not outlive a user's session: run at every sign-in and at every sign-out of a signed-in session.
import { queryClient } from '../../core/api/query_client';
import { documentOverlayStore } from '../../core/documents/document_overlay_store';
import { setSessionResetHook } from '../../core/session/session_reset_hook';
import { uiStore } from '../../core/stores/ui_store';
import { imageCaches } from '../message/image_cache_instance';
import { lightboxStore } from '../message/lightbox_store';
import { forgetProjectFolding } from '../sidebar/folding_reset';
import { chatStore } from './chat_store_instance';

export function resetUserState(): void {
  chatStore.getState().reset();
  queryClient.clear();
  forgetProjectFolding();
  uiStore.setState({ lastModel: null, lastSkillId: null, settingsOpen: false });
  lightboxStore.getState().close();
  documentOverlayStore.getState().close();
  imageCaches.reset();
}

export function registerSessionReset(): void {
  setSessionResetHook(resetUserState);
}
