// A centred empty state filling the content area: the not-found screen and the screens whose features are
// still to come use it.
import type { ReactNode } from 'react';
import type { LucideIcon } from 'lucide-react';
import './screens.css';

interface EmptyScreenProps {
  icon: LucideIcon;
  title: string;
  description: string;
  action?: ReactNode;
}

export function EmptyScreen({ icon: Icon, title, description, action }: EmptyScreenProps) {
  return (
    <section className="empty-screen">
      <Icon className="empty-screen__icon" aria-hidden strokeWidth={1.5} />
      <h1 className="empty-screen__title text-title">{title}</h1>
      <p className="empty-screen__description text-ui">{description}</p>
      {action}
    </section>
  );
}
