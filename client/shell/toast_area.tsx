// Where toasts appear: nothing until the page raises its first toast, then the toast stack, which loads with the
// toast library so neither is part of the boot code.
import { lazy, Suspense, useSyncExternalStore } from 'react';
import { onToastsWanted, toastsWanted } from '../core/toast/toast';

const ToastStack = lazy(() => import('./toast_stack'));

export function ToastArea() {
  const wanted = useSyncExternalStore(onToastsWanted, toastsWanted);
  if (!wanted) return null;
  return (
    <Suspense fallback={null}>
      <ToastStack />
    </Suspense>
  );
}
