// The chosen section: its title, its description and its fields.
import type { ComponentType } from 'react';
import { useTranslation } from 'react-i18next';
import type { SectionId } from '../search/settings_index';
import { AboutSection } from '../sections/about_section';
import { AppearanceSection } from '../sections/appearance_section';
import { LanguageSection } from '../sections/language_section';
import { NotificationsSection } from '../sections/notifications_section';
import { PreferencesSection } from '../sections/preferences_section';
import { ProfileSection } from '../sections/profile_section';
import ShortcutsSection from '../shortcuts/shortcuts_section';

const SECTIONS: Record<SectionId, ComponentType> = {
  profile: ProfileSection,
  preferences: PreferencesSection,
  shortcuts: ShortcutsSection,
  appearance: AppearanceSection,
  notifications: NotificationsSection,
  language: LanguageSection,
  about: AboutSection,
};

export function SectionContent({ section }: { section: SectionId }) {
  const { t } = useTranslation('settings');
  const Section = SECTIONS[section];
  return (
    <section className="settings-dialog__section" aria-labelledby="settings-section-title">
      <header className="settings-dialog__section-header">
        <h3 id="settings-section-title" className="settings-dialog__section-title">
          {t(`${section}.title`)}
        </h3>
        <p className="settings-dialog__section-description text-ui">{t(`${section}.description`)}</p>
      </header>
      <Section />
    </section>
  );
}
