// Design page samples of the components that show things: Badge, Tabs, Card, Table, EmptyState and Spinner.
import { BookOpen, FolderOpen, MessageSquare, Pencil, Sparkles, Trash2 } from 'lucide-react';
import { useState } from 'react';
import { useTranslation } from 'react-i18next';
import { Badge, Button, EmptyState, IconButton, Spinner, type BadgeTone } from '../../core/kit';
import { Card, CardHeader } from '../../core/kit/card/card';
import { Table, type TableColumn } from '../../core/kit/table/table';
import { Tabs } from '../../core/kit/tabs/tabs';
import { LANGUAGES, type Language } from '../../core/i18n/catalogues';
import { DemoSection, SampleRow } from './demo_section';

const TONES: readonly BadgeTone[] = ['neutral', 'accent', 'success', 'warning', 'danger'];
// Column headings that name code: the wire field of the language and the plural categories its texts carry.
const LANGUAGE_FIELD = 'ui_language';
const PLURAL_SUFFIXES = '_one … _other';
type Section = 'chat' | 'knowledge' | 'projects' | 'skills';

function pluralCategories(language: Language): string {
  return new Intl.PluralRules(language).resolvedOptions().pluralCategories.join(' ');
}

export function DisplaySamples() {
  const { t } = useTranslation();
  const [section, setSection] = useState<Section>('knowledge');
  const [selectedLanguage, setSelectedLanguage] = useState<Language>('ru');
  const [opened, setOpened] = useState(0);

  const tabs = [
    { value: 'chat' as const, label: t('sidebar:newChat'), icon: <MessageSquare /> },
    { value: 'knowledge' as const, label: t('sidebar:nav.knowledge'), icon: <BookOpen />, count: 12 },
    { value: 'projects' as const, label: t('sidebar:nav.projects'), icon: <FolderOpen />, count: 3 },
    { value: 'skills' as const, label: t('sidebar:nav.skills'), icon: <Sparkles />, disabled: true },
  ];

  const columns: TableColumn<Language>[] = [
    { key: 'name', heading: t('language.label'), cell: (language) => t(`language.${language}`) },
    {
      key: 'code',
      heading: <code>{LANGUAGE_FIELD}</code>,
      mono: true,
      align: 'center',
      cell: (language) => language,
    },
    {
      key: 'plurals',
      heading: <code>{PLURAL_SUFFIXES}</code>,
      mono: true,
      cell: pluralCategories,
    },
  ];

  return (
    <>
      <DemoSection component="Badge">
        <SampleRow>
          {TONES.map((tone) => (
            <Badge key={tone} tone={tone}>
              {tone}
            </Badge>
          ))}
        </SampleRow>
        <SampleRow>
          {TONES.map((tone) => (
            <Badge key={tone} tone={tone} variant="solid">
              {tone}
            </Badge>
          ))}
        </SampleRow>
        <SampleRow>
          <Badge tone="success" dot>
            {t('state.saved')}
          </Badge>
          <Badge tone="accent" dot pulse>
            {t('state.saving')}
          </Badge>
          <Badge tone="danger" dot>
            {t('state.error')}
          </Badge>
        </SampleRow>
      </DemoSection>

      <DemoSection component="Tabs">
        <div className="design-stack">
          <Tabs aria-label={t('sidebar:workspace')} items={tabs} value={section} onChange={setSection} />
          <Tabs
            aria-label={t('sidebar:workspace')}
            items={tabs}
            value={section}
            onChange={setSection}
            variant="bare"
          />
          <Tabs
            aria-label={t('language.label')}
            items={LANGUAGES.map((language) => ({ value: language, label: t(`language.${language}`) }))}
            value={selectedLanguage}
            onChange={setSelectedLanguage}
            fullWidth
          />
        </div>
      </DemoSection>

      <DemoSection component="Card">
        <div className="design-grid">
          <Card>
            <CardHeader
              title={t('brand')}
              description={t('splash.tagline')}
              actions={
                <>
                  <IconButton size="sm" label={t('action.edit')} icon={<Pencil />} />
                  <IconButton size="sm" label={t('action.delete')} icon={<Trash2 />} />
                </>
              }
            />
            <p className="design-note">{t('error.modelUnavailable')}</p>
          </Card>
          <Card interactive onClick={() => setOpened((count) => count + 1)}>
            <CardHeader
              title={t('sidebar:nav.knowledge')}
              description={t('sidebar:conversation.emptyDescription')}
            />
            {opened > 0 && <Badge tone="accent">{opened}</Badge>}
          </Card>
        </div>
      </DemoSection>

      <DemoSection component="Table">
        <Table
          label={t('language.label')}
          columns={columns}
          rows={LANGUAGES}
          rowKey={(language) => language}
          selectedKey={selectedLanguage}
          onRowClick={setSelectedLanguage}
        />
      </DemoSection>

      <DemoSection component="EmptyState">
        <div className="design-grid">
          <Card>
            <EmptyState
              icon={<MessageSquare />}
              title={t('sidebar:conversation.emptyTitle')}
              description={t('sidebar:conversation.emptyDescription')}
              action={<Button variant="primary">{t('sidebar:newChat')}</Button>}
            />
          </Card>
          <Card>
            <EmptyState
              compact
              icon={<BookOpen />}
              title={t('state.empty')}
              description={t('state.unavailable')}
            />
          </Card>
        </div>
      </DemoSection>

      <DemoSection component="Spinner">
        <SampleRow>
          <Spinner size="sm" />
          <Spinner />
          <Spinner size="lg" />
        </SampleRow>
      </DemoSection>
    </>
  );
}
