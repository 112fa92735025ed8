// The guide: a header, the table of contents beside the sections on wide windows, and "Back to top" once the
// reader has moved past the first section. All text comes from the "guide" catalogue.
import { ArrowUp } from 'lucide-react';
import { useRef } from 'react';
import { useTranslation } from 'react-i18next';
import { MenuButton } from '../../core/drawer/menu_button';
import { Button } from '../../core/kit';
import { useMediaQuery } from '../../core/media/media_query';
import { GuideContents } from './guide_contents';
import { GuideSectionView } from './guide_section_view';
import { FIRST_SECTION_ID, GUIDE_SECTIONS } from './guide_sections';
import { useGuideTracking } from './use_guide_tracking';
import { useSeenOnce } from './use_seen_once';
import './guide.css';

export const CONTENTS_QUERY = '(min-width: 1024px)';

export default function GuidePage() {
  const { t } = useTranslation('guide');
  const scroller = useRef<HTMLDivElement>(null);
  const { active, jumpTo } = useGuideTracking(scroller);
  const seen = useSeenOnce(scroller);
  const wide = useMediaQuery(CONTENTS_QUERY);
  return (
    <div className="guide">
      <header className="guide__header">
        <div className="guide__title-row">
          <MenuButton />
          <h1 className="guide__title">{t('title')}</h1>
        </div>
        <p className="guide__subtitle">{t('subtitle')}</p>
      </header>
      <div ref={scroller} className="guide__scroller">
        <div className="guide__columns">
          {wide && <GuideContents active={active} onJump={jumpTo} />}
          <div className="guide__sections">
            {GUIDE_SECTIONS.map((section) => (
              <GuideSectionView key={section.id} section={section} seen={seen.has(section.id)} />
            ))}
            {active !== FIRST_SECTION_ID && (
              <Button
                className="guide__back"
                variant="ghost"
                leadingIcon={<ArrowUp />}
                onClick={() => jumpTo(FIRST_SECTION_ID)}
              >
                {t('backToTop')}
              </Button>
            )}
          </div>
        </div>
      </div>
    </div>
  );
}
