// The side column: the search field above either the search results or the list of sections.
import { Search } from 'lucide-react';
import { useRef } from 'react';
import { useTranslation } from 'react-i18next';
import { Input } from '../../../core/kit';
import { searchQuery, searchSettings } from '../search/search_settings';
import { SETTINGS_INDEX, type SectionId } from '../search/settings_index';
import { useChosenEntryInView } from './chosen_entry_in_view';

interface SideColumnProps {
  section: SectionId;
  search: string;
  onSearch: (text: string) => void;
  onPickSection: (id: SectionId) => void;
  onPickField: (section: SectionId, field: string) => void;
}

export function SettingsSideColumn({
  section,
  search,
  onSearch,
  onPickSection,
  onPickField,
}: SideColumnProps) {
  const { t } = useTranslation('settings');
  const query = searchQuery(search);
  const sections = useRef<HTMLElement>(null);
  // The row only exists while no search is shown, so a cleared search brings the chosen entry back into view.
  useChosenEntryInView(sections, `${section} ${query === null}`);
  return (
    <div className="settings-dialog__side">
      <Input
        type="search"
        aria-label={t('search.placeholder')}
        placeholder={t('search.placeholder')}
        leadingIcon={<Search size={16} />}
        value={search}
        onChange={(event) => onSearch(event.target.value)}
      />
      {query === null ? (
        <nav ref={sections} className="settings-dialog__sections" aria-label={t('dialog.sections')}>
          {SETTINGS_INDEX.map(({ id, icon: Icon }) => (
            <button
              key={id}
              type="button"
              className="settings-dialog__section-button text-ui"
              aria-current={id === section ? 'page' : undefined}
              onClick={() => onPickSection(id)}
            >
              <Icon size={16} aria-hidden />
              <span>{t(`${id}.title`)}</span>
            </button>
          ))}
        </nav>
      ) : (
        <SearchResults query={query} onPickField={onPickField} />
      )}
    </div>
  );
}

function SearchResults({
  query,
  onPickField,
}: {
  query: string;
  onPickField: SideColumnProps['onPickField'];
}) {
  const { t } = useTranslation('settings');
  const results = searchSettings(SETTINGS_INDEX, query, (key) => t(key));
  if (results.length === 0) return <p className="settings-dialog__no-results text-ui">{t('search.empty')}</p>;
  return (
    <div className="settings-dialog__results" role="region" aria-label={t('search.results')}>
      <h3 className="settings-dialog__results-title text-meta">{t('search.results')}</h3>
      {results.map(({ section, field }) => (
        <button
          key={field.id}
          type="button"
          className="settings-dialog__result"
          onClick={() => onPickField(section, field.id)}
        >
          <span className="text-ui">{t(field.labelKey)}</span>
          <span className="settings-dialog__result-section text-meta">
            {t('search.inSection', { section: t(`${section}.title`) })}
          </span>
        </button>
      ))}
    </div>
  );
}
