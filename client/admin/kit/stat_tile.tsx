// A key figure: label, large value with an optional suffix, an optional hint, and a tone for the value.
import type { ReactNode } from 'react';
import './admin_kit.css';

export type StatTone = 'default' | 'warning' | 'danger';

export interface StatTileProps {
  label: ReactNode;
  value: ReactNode;
  suffix?: ReactNode;
  hint?: ReactNode;
  tone?: StatTone;
}

export function StatTile({ label, value, suffix, hint, tone = 'default' }: StatTileProps) {
  return (
    <div className="admin-stat">
      <p className="admin-stat__label">{label}</p>
      <p className="admin-stat__value" data-tone={tone}>
        {value}
        {suffix !== undefined && suffix !== null && <span className="admin-stat__suffix"> {suffix}</span>}
      </p>
      {hint && <p className="admin-stat__hint">{hint}</p>}
    </div>
  );
}
