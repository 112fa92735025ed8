// The settings feature as the signed-in frame mounts it: the customization store's tie to the session and the
// dialog. Its code arrives with the frame after sign-in, never with the boot code.
import { lazyComponent } from '../../core/routing/lazy_screen';

/** Render it inside Suspense. */
export const SettingsHost = lazyComponent([], () => import('./settings_host'));
