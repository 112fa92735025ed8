// The dashed sheet over the chat view while files are dragged over it.
import { Paperclip } from 'lucide-react';
import { useTranslation } from 'react-i18next';

export function DropOverlay() {
  const { t } = useTranslation('chat');
  return (
    <div className="composer-drop" role="status">
      <div className="composer-drop__frame">
        <Paperclip size={28} aria-hidden="true" />
        <p className="composer-drop__title text-title">{t('drop.title')}</p>
        <p className="composer-drop__hint text-meta">{t('drop.hint')}</p>
      </div>
    </div>
  );
}
