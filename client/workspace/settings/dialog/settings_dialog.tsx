// The settings dialog: the search and the section list in a side column, the chosen section beside it. Loaded
// with its first opening; the first section is chosen each time it opens, and a record not loaded yet is loaded.
import { useEffect, useRef, useState } from 'react';
import { useTranslation } from 'react-i18next';
import { useStore } from 'zustand';
import { Dialog } from '../../../core/kit/dialog/dialog';
import { uiStore } from '../../../core/stores/ui_store';
import { customizationStore } from '../customization/customization_store';
import { FIRST_SECTION, type SectionId } from '../search/settings_index';
import { SectionContent } from './section_content';
import { SettingsSideColumn } from './settings_side_column';
import { useFieldHighlight } from './use_field_highlight';
import './settings_dialog.css';

export default function SettingsDialog() {
  const { t } = useTranslation('settings');
  const open = useStore(uiStore, (state) => state.settingsOpen);
  const [section, setSection] = useState<SectionId>(FIRST_SECTION);
  const [search, setSearch] = useState('');
  const content = useRef<HTMLDivElement>(null);
  const { highlight, endHighlight } = useFieldHighlight(content);

  // Each opening starts on the first section with an empty search.
  const [shownOpen, setShownOpen] = useState(open);
  if (shownOpen !== open) {
    setShownOpen(open);
    if (open) {
      setSection(FIRST_SECTION);
      setSearch('');
      endHighlight();
    }
  }

  useEffect(() => {
    if (open && !customizationStore.getState().loaded) void customizationStore.getState().load();
  }, [open]);

  const pickSection = (id: SectionId) => {
    setSection(id);
    setSearch('');
    endHighlight();
  };

  return (
    <Dialog
      open={open}
      onClose={() => uiStore.getState().setSettingsOpen(false)}
      title={t('dialog.title')}
      description={t('dialog.description')}
      size="xl"
      panelClassName="settings-dialog"
      bodyPadding={false}
    >
      <div className="settings-dialog__layout">
        <SettingsSideColumn
          section={section}
          search={search}
          onSearch={setSearch}
          onPickSection={pickSection}
          onPickField={(id, field) => {
            setSection(id);
            setSearch('');
            highlight(field);
          }}
        />
        <div ref={content} className="settings-dialog__content">
          <SectionContent key={section} section={section} />
        </div>
      </div>
    </Dialog>
  );
}
