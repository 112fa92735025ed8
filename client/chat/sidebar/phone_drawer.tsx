// The sidebar on the phone layout: a panel sliding in from the left over a scrim. Focus stays inside it while
// it is open; Escape, a tap on the scrim, a route change, the settings dialog or a drag to the left close it.
import { useEffect, useRef, useState, type TouchEvent } from 'react';
import { useTranslation } from 'react-i18next';
import { useLocation } from 'react-router';
import { useStore } from 'zustand';
import { nextFocus, visibleFocusables } from '../../core/kit/dialog/focus_cycle';
import { uiStore } from '../../core/stores/ui_store';
import { dragCloses, panelOffset, type TouchSample } from './drawer_gestures';
import { drawerStore } from '../../core/drawer/drawer_store';
import { Sidebar } from './sidebar';
import { useEdgeSwipe } from './use_edge_swipe';

export function PhoneDrawer() {
  const open = useStore(drawerStore, (state) => state.drawerOpen);
  useEdgeSwipe(open);
  useClosingTriggers();
  return open ? <DrawerPanel /> : null;
}

/** The route changing or the settings dialog opening closes the drawer. */
function useClosingTriggers() {
  const { pathname } = useLocation();
  const firstPath = useRef(pathname);
  useEffect(() => {
    if (pathname !== firstPath.current) drawerStore.getState().closeDrawer();
    firstPath.current = pathname;
  }, [pathname]);
  useEffect(
    () =>
      uiStore.subscribe((state) => {
        if (state.settingsOpen) drawerStore.getState().closeDrawer();
      }),
    [],
  );
}

function DrawerPanel() {
  const { t } = useTranslation('sidebar');
  const panel = useRef<HTMLDivElement>(null);
  const [offset, setOffset] = useState(0);
  const drag = useRef<{ start: TouchSample; previous: TouchSample; last: TouchSample } | null>(null);
  const close = () => drawerStore.getState().closeDrawer();

  useEffect(() => {
    const returnTo = document.activeElement;
    const element = panel.current;
    if (element) (visibleFocusables(element)[0] ?? element).focus();
    const onKey = (event: KeyboardEvent) => {
      // Keys meant for a menu or dialog opened from the drawer stay theirs.
      if (!element || event.defaultPrevented || !element.contains(document.activeElement)) return;
      if (event.key === 'Escape') {
        event.preventDefault();
        close();
      } else if (event.key === 'Tab') {
        const target = nextFocus(visibleFocusables(element), document.activeElement, event.shiftKey);
        if (target) {
          event.preventDefault();
          target.focus();
        }
      }
    };
    document.addEventListener('keydown', onKey);
    return () => {
      document.removeEventListener('keydown', onKey);
      if (returnTo instanceof HTMLElement && returnTo.isConnected) returnTo.focus();
    };
  }, []);

  const sample = (event: TouchEvent): TouchSample | null => {
    const touch = event.touches[0] ?? event.changedTouches[0];
    return touch ? { x: touch.clientX, y: touch.clientY, time: event.timeStamp } : null;
  };

  return (
    <div className="sidebar-drawer">
      <div className="sidebar-drawer__scrim" aria-hidden onClick={close} />
      <div
        ref={panel}
        className="sidebar-drawer__panel"
        role="dialog"
        aria-modal="true"
        aria-label={t('drawer')}
        tabIndex={-1}
        style={offset ? { transform: `translateX(${offset}px)`, transition: 'none' } : undefined}
        onTouchStart={(event) => {
          const at = sample(event);
          drag.current = at && { start: at, previous: at, last: at };
        }}
        onTouchMove={(event) => {
          const at = sample(event);
          if (!drag.current || !at) return;
          drag.current = { ...drag.current, previous: drag.current.last, last: at };
          setOffset(panelOffset(at.x - drag.current.start.x));
        }}
        onTouchEnd={() => {
          const gesture = drag.current;
          drag.current = null;
          setOffset(0);
          if (gesture && dragCloses(gesture.start, gesture.previous, gesture.last)) close();
        }}
      >
        <Sidebar inDrawer />
      </div>
    </div>
  );
}
