// A small status label in one of five tones, solid or quiet, optionally led by a (pulsing) dot.
import type { ReactNode } from 'react';
import './badge.css';

export type BadgeTone = 'neutral' | 'accent' | 'success' | 'warning' | 'danger';

export interface BadgeProps {
  tone?: BadgeTone;
  variant?: 'solid' | 'quiet';
  dot?: boolean;
  pulse?: boolean;
  children?: ReactNode;
}

export function Badge({
  tone = 'neutral',
  variant = 'quiet',
  dot = false,
  pulse = false,
  children,
}: BadgeProps) {
  return (
    <span className={`kit-badge kit-badge--${tone} kit-badge--${variant}`}>
      {dot && (
        <span
          className={pulse ? 'kit-badge__dot kit-badge__dot--pulse' : 'kit-badge__dot'}
          aria-hidden="true"
        />
      )}
      {children}
    </span>
  );
}
