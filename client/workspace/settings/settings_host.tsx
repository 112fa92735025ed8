// What the settings feature keeps mounted beside the signed-in screens: the customization store tied to the
// session (so the user's language, font and motion apply), and the dialog, loaded with its first opening and then
// kept so that it can play its closing animation.
import { Suspense, useEffect, useState } from 'react';
import { useStore } from 'zustand';
import { lazyComponent } from '../../core/routing/lazy_screen';
import { uiStore } from '../../core/stores/ui_store';
import { bindOnce } from './customization/session_binding';

const SettingsDialog = lazyComponent(['settings'], () => import('./dialog/settings_dialog'));

export default function SettingsHost() {
  useEffect(bindOnce, []);
  const open = useStore(uiStore, (state) => state.settingsOpen);
  const [used, setUsed] = useState(open);
  if (open && !used) setUsed(true);
  if (!used) return null;
  return (
    <Suspense fallback={null}>
      <SettingsDialog />
    </Suspense>
  );
}
