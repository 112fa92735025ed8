// The idle sign-out: mounted by the always-mounted layer while a signed-in session has an idle limit, it
// watches for activity, warns before the end and signs the session out when the limit is reached.
import { useEffect, useRef, useState } from 'react';
import { useTranslation } from 'react-i18next';
import { useStore } from 'zustand';
import { Button } from '../../core/kit';
import { sessionStore } from '../../core/session/session_store';
import { IDLE_TICK_MS, idleVerdict } from './idle_verdict';
import './idle_watcher.css';

const ACTIVITY_EVENTS = ['pointerdown', 'pointermove', 'keydown', 'wheel', 'scroll', 'touchstart'] as const;

export default function IdleWatcher() {
  const { t } = useTranslation('auth');
  const idleMinutes = useStore(sessionStore, (state) => state.idleMinutes);
  const lastActivity = useRef(0);
  const [warningSeconds, setWarningSeconds] = useState<number | null>(null);

  useEffect(() => {
    const noteActivity = () => {
      lastActivity.current = Date.now();
    };
    const onVisibility = () => document.visibilityState === 'visible' && noteActivity();
    noteActivity();
    // Captured before the page handles them, and passive so that scrolling is never held up.
    for (const type of ACTIVITY_EVENTS) {
      window.addEventListener(type, noteActivity, { capture: true, passive: true });
    }
    document.addEventListener('visibilitychange', onVisibility);
    return () => {
      for (const type of ACTIVITY_EVENTS) window.removeEventListener(type, noteActivity, { capture: true });
      document.removeEventListener('visibilitychange', onVisibility);
    };
  }, []);

  useEffect(() => {
    const timeoutMs = idleMinutes * 60_000;
    const timer = window.setInterval(() => {
      const verdict = idleVerdict(timeoutMs, Date.now() - lastActivity.current);
      if (verdict.kind === 'signOut') sessionStore.getState().logout('idle');
      else setWarningSeconds(verdict.kind === 'warn' ? verdict.seconds : null);
    }, IDLE_TICK_MS);
    return () => window.clearInterval(timer);
  }, [idleMinutes]);

  if (warningSeconds === null) return null;
  const staySignedIn = () => {
    lastActivity.current = Date.now();
    setWarningSeconds(null);
  };
  return (
    <div className="idle-warning text-ui" role="status">
      <span>{t('idle.warning', { seconds: warningSeconds })}</span>
      <Button variant="ghost" size="sm" onClick={staySignedIn}>
        {t('idle.stay')}
      </Button>
    </div>
  );
}
