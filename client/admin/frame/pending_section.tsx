// What a section shows while its page is not part of this build: its name and a short note, inside the frame,
// so the navigation stays usable.
import { Construction } from 'lucide-react';
import { useTranslation } from 'react-i18next';
import { AdminPage, PageEmpty } from '../kit/admin_page';
import type { SectionKey } from './sections';

export function PendingSection({ section }: { section: SectionKey }) {
  const { t } = useTranslation('admin');
  const title = t(`nav.${section}`);
  return (
    <AdminPage title={title} description={t('pending.description')}>
      <PageEmpty icon={<Construction strokeWidth={1.5} />} title={t('pending.title', { section: title })} />
    </AdminPage>
  );
}
