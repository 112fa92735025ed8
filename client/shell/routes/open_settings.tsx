// The "settings" route: opens the settings dialog over the chat and leaves the route at "/chat".
import { useEffect } from 'react';
import { Navigate } from 'react-router';
import { uiStore } from '../../core/stores/ui_store';

export function OpenSettings() {
  useEffect(() => {
    uiStore.getState().setSettingsOpen(true);
  }, []);
  return <Navigate to="/chat" replace />;
}
