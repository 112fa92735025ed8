// The language demo: one button per language (the current one primary) switching the interface language
// through the personal settings, and six catalogue keys with their current translations.
import { useTranslation } from 'react-i18next';
import { Button } from '../../core/kit';
import { LANGUAGES } from '../../core/i18n/catalogues';
import { chooseInterfaceLanguage } from '../../workspace/settings/interface_language';

const SAMPLE_KEYS = [
  'common:action.save',
  'common:state.loading',
  'sidebar:newChat',
  'sidebar:nav.knowledge',
  'sidebar:groups.today',
  'sidebar:account.signOut',
] as const;

export function LanguageDemo() {
  const { t, i18n } = useTranslation();
  return (
    <div className="language-demo">
      <div className="design-row" role="group" aria-label={t('language.label')}>
        {LANGUAGES.map((language) => (
          <Button
            key={language}
            lang={language}
            variant={i18n.language === language ? 'primary' : 'secondary'}
            aria-pressed={i18n.language === language}
            onClick={() => void chooseInterfaceLanguage(language)}
          >
            {t(`language.${language}`)}
          </Button>
        ))}
      </div>
      <dl className="language-demo__keys">
        {SAMPLE_KEYS.map((key) => (
          <div key={key} className="language-demo__row">
            <dt>
              <code>{key}</code>
            </dt>
            <dd data-key={key}>{t(key)}</dd>
          </div>
        ))}
      </dl>
    </div>
  );
}
