// What a screen shows when it has nothing to list: an icon, a title, a description and an optional action.
import type { ReactNode } from 'react';
import './empty_state.css';

export interface EmptyStateProps {
  icon?: ReactNode;
  title: ReactNode;
  description?: ReactNode;
  action?: ReactNode;
  compact?: boolean;
}

export function EmptyState({ icon, title, description, action, compact = false }: EmptyStateProps) {
  return (
    <div className={compact ? 'kit-empty kit-empty--compact' : 'kit-empty'}>
      {icon && (
        <div className="kit-empty__icon" aria-hidden="true">
          {icon}
        </div>
      )}
      <p className="kit-empty__title">{title}</p>
      {description && <p className="kit-empty__description">{description}</p>}
      {action && <div className="kit-empty__action">{action}</div>}
    </div>
  );
}
