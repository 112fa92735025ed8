// The interface root. The route table, query cache, toast area and splash mount here.
import { useTranslation } from 'react-i18next';
import { useStore } from 'zustand';
import { sessionStore } from '../core/session/session_store';

export function App() {
  const { t } = useTranslation();
  const hydrated = useStore(sessionStore, (state) => state.hydrated);
  return (
    <main>
      <h1>{t('brand')}</h1>
      <p>{hydrated ? t('splash.tagline') : t('state.loading')}</p>
    </main>
  );
}
