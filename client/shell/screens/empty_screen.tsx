// A kit empty state centred in the whole content area: the not-found screen and the screens whose features are
// still to come use it.
import type { ReactNode } from 'react';
import type { LucideIcon } from 'lucide-react';
import { EmptyState } from '../../core/kit';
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
      <EmptyState icon={<Icon strokeWidth={1.5} />} title={title} description={description} action={action} />
    </section>
  );
}
