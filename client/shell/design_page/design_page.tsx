// The design-system page ("/dev/ui"), reachable without signing in: the language demo, the theme's colours and
// type sizes, and every component of the kit with sample content taken from the catalogues.
import { useTranslation } from 'react-i18next';
import { ActionSamples } from './action_samples';
import { DisplaySamples } from './display_samples';
import { FormSamples } from './form_samples';
import { LanguageDemo } from './language_demo';
import { OverlaySamples } from './overlay_samples';
import { DemoSection } from './demo_section';
import { ColourTokens, TypeSizes } from './token_samples';
import './design_page.css';

export default function DesignPage() {
  const { t } = useTranslation();
  return (
    <main className="design-page">
      <header className="design-page__header">
        <h1 className="design-page__title">Design system</h1>
        <p className="design-page__lead">{t('brand')}</p>
      </header>
      <DemoSection title={t('language.label')}>
        <LanguageDemo />
      </DemoSection>
      <DemoSection title="Colour tokens">
        <ColourTokens />
      </DemoSection>
      <DemoSection title="Type sizes">
        <TypeSizes />
      </DemoSection>
      <ActionSamples />
      <FormSamples />
      <DisplaySamples />
      <OverlaySamples />
    </main>
  );
}
