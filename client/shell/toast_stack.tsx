// The toast stack: bottom-right, 16 px from the window's edges (plus the safe area) and 8 px apart, at most 4
// visible with older ones collapsed behind the newest, 4000 ms each, expanded while the pointer rests on it.
import { Check, X } from 'lucide-react';
import { Toaster } from 'sonner';
import './toast_stack.css';

export const TOAST_DURATION_MS = 4000;
export const VISIBLE_TOASTS = 4;

const EDGE_OFFSET = {
  right: 'calc(16px + var(--safe-right))',
  bottom: 'calc(16px + var(--safe-bottom))',
};

export default function ToastStack() {
  return (
    <Toaster
      theme="dark"
      position="bottom-right"
      offset={EDGE_OFFSET}
      mobileOffset={EDGE_OFFSET}
      gap={8}
      visibleToasts={VISIBLE_TOASTS}
      duration={TOAST_DURATION_MS}
      icons={{
        success: <Check className="toast-icon toast-icon--success" aria-hidden />,
        error: <X className="toast-icon toast-icon--error" aria-hidden />,
      }}
      toastOptions={{ className: 'toast' }}
    />
  );
}
