// A bordered panel, optionally interactive (hover and focus styles, activated by click, Enter or Space), and
// its header with title, description and actions.
import type { HTMLAttributes, KeyboardEvent, ReactNode } from 'react';
import './card.css';

export interface CardProps extends HTMLAttributes<HTMLDivElement> {
  interactive?: boolean;
}

export function Card({ interactive = false, className, onClick, onKeyDown, ...rest }: CardProps) {
  const classes = ['kit-card', interactive && 'kit-card--interactive', className].filter(Boolean).join(' ');
  if (!interactive) return <div {...rest} className={classes} onClick={onClick} onKeyDown={onKeyDown} />;
  const activate = (event: KeyboardEvent<HTMLDivElement>) => {
    onKeyDown?.(event);
    if (event.target !== event.currentTarget || (event.key !== 'Enter' && event.key !== ' ')) return;
    event.preventDefault();
    event.currentTarget.click();
  };
  return (
    <div role="button" tabIndex={0} {...rest} className={classes} onClick={onClick} onKeyDown={activate} />
  );
}

export interface CardHeaderProps {
  title: ReactNode;
  description?: ReactNode;
  actions?: ReactNode;
}

export function CardHeader({ title, description, actions }: CardHeaderProps) {
  return (
    <div className="kit-card__header">
      <div className="kit-card__heading">
        <h3 className="kit-card__title">{title}</h3>
        {description && <p className="kit-card__description">{description}</p>}
      </div>
      {actions && <div className="kit-card__actions">{actions}</div>}
    </div>
  );
}
