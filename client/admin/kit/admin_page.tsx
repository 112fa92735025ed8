// The skeleton of every console page: a header with title, one-line description and actions, and a body that
// scrolls; while the page's main list loads the body shows a spinner, an empty list an empty-state panel.
import type { ReactNode } from 'react';
import { EmptyState, Spinner, type EmptyStateProps } from '../../core/kit';
import './admin_kit.css';

export interface AdminPageProps {
  title: ReactNode;
  description: ReactNode;
  actions?: ReactNode;
  children: ReactNode;
}

export function AdminPage({ title, description, actions, children }: AdminPageProps) {
  return (
    <section className="admin-page">
      <header className="admin-page__header">
        <div className="admin-page__heading">
          <h1 className="admin-page__title">{title}</h1>
          <p className="admin-page__description">{description}</p>
        </div>
        {actions && <div className="admin-page__actions">{actions}</div>}
      </header>
      <div className="admin-page__body">{children}</div>
    </section>
  );
}

export function PageSpinner() {
  return (
    <div className="admin-page__centre">
      <Spinner size="lg" />
    </div>
  );
}

export function PageEmpty(props: EmptyStateProps) {
  return (
    <div className="admin-page__centre">
      <EmptyState {...props} />
    </div>
  );
}

/** The small spinner during a refetch and the polling interval, at the right of a live page's header. */
export function RefreshIndicator({ fetching, text }: { fetching: boolean; text: string }) {
  return (
    <span className="admin-refresh">
      {fetching && <Spinner size="sm" decorative />}
      {text}
    </span>
  );
}
