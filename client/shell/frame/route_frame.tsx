// The frame around the routed content, keyed by the route's section: a new key replaces the frame and plays
// the route-in animation, except inside the desktop host and under reduced motion.
import type { ReactNode } from 'react';
import { useLocation } from 'react-router';
import { isDesktopHost } from '../../core/host/bridge';
import { useReducedMotion } from '../../core/motion/reduced_motion';
import { routeFrameKey } from '../routes/route_frame_key';
import './frame.css';

export function RouteFrame({ children }: { children: ReactNode }) {
  const { pathname } = useLocation();
  const reducedMotion = useReducedMotion();
  const animated = !reducedMotion && !isDesktopHost();
  return (
    <div key={routeFrameKey(pathname)} className="route-frame" data-animated={animated ? '' : undefined}>
      {children}
    </div>
  );
}
