// Design page samples of the form fields: Input, Textarea, Select and Switch.
import { Globe, Search } from 'lucide-react';
import { useState } from 'react';
import { useTranslation } from 'react-i18next';
import { Input } from '../../core/kit';
import { Select } from '../../core/kit/field/select';
import { Switch } from '../../core/kit/field/switch';
import { Textarea } from '../../core/kit/field/textarea';
import { Kbd } from '../../core/kit/kbd/kbd';
import { LANGUAGES } from '../../core/i18n/catalogues';
import { DemoSection } from './demo_section';

const SEARCH_KEYS = 'Ctrl K';

export function FormSamples() {
  const { t } = useTranslation();
  const [title, setTitle] = useState('');
  const [notes, setNotes] = useState('');
  const [saved, setSaved] = useState(true);
  const [unavailable, setUnavailable] = useState(false);
  return (
    <>
      <DemoSection component="Input">
        <div className="design-grid">
          <Input
            label={t('action.search')}
            leadingIcon={<Search />}
            placeholder={t('action.search')}
            suffix={<Kbd>{SEARCH_KEYS}</Kbd>}
          />
          <Input
            label={t('sidebar:conversation.titleLabel')}
            value={title}
            onChange={(event) => setTitle(event.target.value)}
            hint={t('sidebar:conversation.emptyDescription')}
            error={title.trim() === '' ? t('state.empty') : undefined}
          />
        </div>
      </DemoSection>

      <DemoSection component="Textarea">
        <Textarea
          label={t('action.edit')}
          value={notes}
          onChange={(event) => setNotes(event.target.value)}
          hint={t('sidebar:password.description')}
          placeholder={t('splash.tagline')}
        />
      </DemoSection>

      <DemoSection component="Select">
        <div className="design-grid">
          <Select
            label={t('language.label')}
            leadingIcon={<Globe />}
            defaultValue="en"
            hint={t('splash.tagline')}
          >
            {LANGUAGES.map((language) => (
              <option key={language} value={language}>
                {t(`language.${language}`)}
              </option>
            ))}
          </Select>
          <Select
            label={t('sidebar:workspace')}
            error={t('state.error')}
            defaultValue=""
            suffix={<code>3</code>}
          >
            <option value="">{t('state.unavailable')}</option>
            <option value="knowledge">{t('sidebar:nav.knowledge')}</option>
            <option value="projects">{t('sidebar:nav.projects')}</option>
          </Select>
        </div>
      </DemoSection>

      <DemoSection component="Switch">
        <div className="design-stack">
          <Switch
            checked={saved}
            onCheckedChange={setSaved}
            label={t('state.saved')}
            description={t('splash.tagline')}
          />
          <Switch checked={unavailable} onCheckedChange={setUnavailable} label={t('state.unavailable')} />
          <Switch checked={false} onCheckedChange={() => undefined} label={t('state.error')} disabled />
        </div>
      </DemoSection>
    </>
  );
}
