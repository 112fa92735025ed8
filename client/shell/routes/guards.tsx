// The signed-in and guest guards. They re-evaluate on every change of the session store, so a sign-out from
// anywhere takes effect on the next render.
import type { ReactNode } from 'react';
import { Navigate, useLocation } from 'react-router';
import { useStore } from 'zustand';
import { useShallow } from 'zustand/react/shallow';
import { isDesktopHost } from '../../core/host/bridge';
import { sessionStore } from '../../core/session/session_store';
import { FullScreenSpinner } from '../screens/full_screen_spinner';
import { guestOutcome, signedInOutcome, type GuardOutcome, type GuardSession } from './guard_outcome';

function useGuardSession(): GuardSession {
  return useStore(
    sessionStore,
    useShallow(({ hydrated, url, token, mustChangePassword }) => ({
      hydrated,
      url,
      token,
      mustChangePassword,
    })),
  );
}

function Outcome({ outcome, children }: { outcome: GuardOutcome; children: ReactNode }) {
  if (outcome.kind === 'wait') return <FullScreenSpinner />;
  if (outcome.kind === 'redirect') return <Navigate to={outcome.to} replace />;
  return children;
}

export function SignedInGuard({ children }: { children: ReactNode }) {
  const session = useGuardSession();
  const { pathname } = useLocation();
  return <Outcome outcome={signedInOutcome(session, pathname, isDesktopHost())}>{children}</Outcome>;
}

export function GuestGuard({ children }: { children: ReactNode }) {
  const session = useGuardSession();
  return <Outcome outcome={guestOutcome(session, isDesktopHost())}>{children}</Outcome>;
}
