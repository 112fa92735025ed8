// One section of the guide: title, lead and paragraphs, then its points, code sample and note where it has them.
import { Info } from 'lucide-react';
import { useTranslation } from 'react-i18next';
import type { GuideSection } from './guide_sections';

interface Point {
  term: string;
  desc: string;
}

export function GuideSectionView({ section, seen }: { section: GuideSection; seen: boolean }) {
  const { t } = useTranslation('guide');
  const key = (part: string) => `sections.${section.id}.${part}`;
  const body = t(key('body'), { returnObjects: true }) as string[];
  const points = section.points ? (t(key('points'), { returnObjects: true }) as Point[]) : [];
  const Icon = section.icon;
  return (
    <section
      id={section.id}
      className="guide-section"
      data-seen={seen || undefined}
      aria-labelledby={`${section.id}-title`}
    >
      <h2 id={`${section.id}-title`} className="guide-section__title">
        <span className="guide-section__icon" aria-hidden="true">
          <Icon size={18} />
        </span>
        {t(key('title'))}
      </h2>
      <p className="guide-section__lead">{t(key('lead'))}</p>
      {body.map((paragraph) => (
        <p key={paragraph} className="guide-section__paragraph">
          {paragraph}
        </p>
      ))}
      {points.length > 0 && (
        <dl className="guide-section__points">
          {points.map(({ term, desc }) => (
            <div key={term} className="guide-section__point">
              <dt>{term}</dt>
              <dd>{desc}</dd>
            </div>
          ))}
        </dl>
      )}
      {section.code && (
        <figure className="guide-section__code">
          <pre>
            <code>{t(key('code'))}</code>
          </pre>
          <figcaption>{t(key('codeCaption'))}</figcaption>
        </figure>
      )}
      {section.note && (
        <aside className="guide-section__note">
          <Info size={16} aria-hidden />
          <p>{t(key('note'))}</p>
        </aside>
      )}
    </section>
  );
}
