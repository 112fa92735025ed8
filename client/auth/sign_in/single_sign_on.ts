// Single sign-on through the system browser: start a session on the server, open its address outside the
// client, then poll the session until it is done, fails, is cancelled or runs past its deadline.
import { useEffect, useRef, useState } from 'react';
import { ApiError, errorText } from '../../core/api/errors';
import type { User } from '../../core/session/user';
import {
  fetchSingleSignOnState,
  startSingleSignOn,
  type SingleSignOnProvider,
  type SingleSignOnState,
} from '../auth_queries';
import type { AuthMessage } from '../card/auth_message';

export const SSO_POLL_INTERVAL_MS = 2000;
export const SSO_WAITING_LIMIT_MS = 300_000;

/** How long to wait: the session's own lifetime when it gives one, never more than the limit. */
export function singleSignOnLimit(expiresIn: unknown): number {
  const asked = typeof expiresIn === 'number' && Number.isFinite(expiresIn) ? expiresIn * 1000 : Infinity;
  return Math.min(asked, SSO_WAITING_LIMIT_MS);
}

export type PollOutcome =
  | { kind: 'done'; token: string; user: User }
  | { kind: 'failed'; message: string | null }
  | { kind: 'pending' };

/** Reads one poll answer; "done" counts only with a token and a user, anything unknown means pending. */
export function readPollAnswer(answer: SingleSignOnState | undefined): PollOutcome {
  if (answer?.status === 'done') {
    const { access_token: token, user } = answer;
    if (typeof token === 'string' && token !== '' && typeof user === 'object' && user !== null) {
      return { kind: 'done', token, user: user as User };
    }
  }
  if (answer?.status === 'error') {
    return {
      kind: 'failed',
      message: typeof answer.error === 'string' && answer.error !== '' ? answer.error : null,
    };
  }
  return { kind: 'pending' };
}

/** A server error while polling may pass; the deadline still ends the wait. */
export function pollFailureEndsWaiting(error: unknown): boolean {
  return !(error instanceof ApiError && error.status >= 500);
}

export type SingleSignOnPhase =
  | { kind: 'idle' }
  | { kind: 'starting'; provider: SingleSignOnProvider }
  | { kind: 'waiting'; provider: SingleSignOnProvider; sessionId: string; deadline: number };

/** What the screen hears back: a text for the alert line, or the session to sign in with. */
export interface SingleSignOnEvents {
  onAlert(message: AuthMessage): void;
  onSignedIn(token: string, user: User): void;
}

export function useSingleSignOn(events: SingleSignOnEvents) {
  const [phase, setPhase] = useState<SingleSignOnPhase>({ kind: 'idle' });
  // The latest handlers, read when an answer lands, so that a new render does not restart the polling.
  const latestEvents = useRef(events);
  useEffect(() => {
    latestEvents.current = events;
  });

  const start = async (provider: SingleSignOnProvider) => {
    setPhase({ kind: 'starting', provider });
    try {
      const session = await startSingleSignOn(provider.id);
      const deadline = Date.now() + singleSignOnLimit(session.expires_in);
      setPhase({ kind: 'waiting', provider, sessionId: session.session_id, deadline });
      // The opener is needed only once a provider is chosen, so it stays off the sign-in screen's first load.
      const { openExternal } = await import('../../core/open_external');
      await openExternal(session.authorize_url);
    } catch (error) {
      setPhase({ kind: 'idle' });
      latestEvents.current.onAlert({ text: errorText(error) });
    }
  };

  const waiting = phase.kind === 'waiting' ? phase : null;
  const sessionId = waiting?.sessionId;
  const deadline = waiting?.deadline;

  useEffect(() => {
    if (sessionId === undefined || deadline === undefined) return;
    let polling = true;
    const finish = () => {
      polling = false;
      window.clearInterval(timer);
      setPhase({ kind: 'idle' });
    };
    const poll = async () => {
      if (Date.now() > deadline) {
        finish();
        latestEvents.current.onAlert({ key: 'login.sso.timeout' });
        return;
      }
      try {
        const outcome = readPollAnswer(await fetchSingleSignOnState(sessionId));
        // An answer that arrives after the waiting ended is dropped.
        if (!polling || outcome.kind === 'pending') return;
        finish();
        if (outcome.kind === 'done') latestEvents.current.onSignedIn(outcome.token, outcome.user);
        else
          latestEvents.current.onAlert(
            outcome.message === null ? { key: 'login.sso.failed' } : { text: outcome.message },
          );
      } catch (error) {
        if (!polling || !pollFailureEndsWaiting(error)) return;
        finish();
        latestEvents.current.onAlert({ text: errorText(error) });
      }
    };
    // Each poll goes out on time, without waiting for the one before.
    const timer = window.setInterval(() => void poll(), SSO_POLL_INTERVAL_MS);
    void poll();
    return () => {
      polling = false;
      window.clearInterval(timer);
    };
  }, [sessionId, deadline]);

  return { phase, start, cancel: () => setPhase({ kind: 'idle' }) };
}
