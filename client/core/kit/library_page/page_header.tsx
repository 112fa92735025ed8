// The top of a library page (knowledge, projects, skills): the drawer's menu button on a phone, an optional mark,
// the title with its description, and actions that wrap below the text once the width runs out.
import type { ReactNode } from 'react';
import { MenuButton } from '../../drawer/menu_button';
import './library_page.css';

export interface PageHeaderProps {
  leading?: ReactNode;
  title?: ReactNode;
  description?: ReactNode;
  actions?: ReactNode;
}

export function PageHeader({ leading, title, description, actions }: PageHeaderProps) {
  return (
    <header className="page-header">
      <MenuButton />
      {leading}
      {title !== undefined && (
        <div className="page-header__text">
          <h1>{title}</h1>
          {description && <p>{description}</p>}
        </div>
      )}
      {actions && <div className="page-header__actions">{actions}</div>}
    </header>
  );
}
