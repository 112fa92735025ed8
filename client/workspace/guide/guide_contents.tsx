// The table of contents: one entry per section, the active one marked and carrying a highlight that slides from
// the entry active before.
import { useLayoutEffect, useRef, useState } from 'react';
import { useTranslation } from 'react-i18next';
import { GUIDE_SECTIONS } from './guide_sections';

interface Slot {
  top: number;
  height: number;
}

export function GuideContents({ active, onJump }: { active: string; onJump: (id: string) => void }) {
  const { t } = useTranslation('guide');
  const list = useRef<HTMLOListElement>(null);
  const [slot, setSlot] = useState<Slot | null>(null);

  useLayoutEffect(() => {
    const entry = list.current?.querySelector<HTMLElement>(`[data-section="${active}"]`);
    if (entry) setSlot({ top: entry.offsetTop, height: entry.offsetHeight });
  }, [active]);

  return (
    <nav className="guide-contents" aria-labelledby="guide-contents-title">
      <h2 id="guide-contents-title" className="guide-contents__title">
        {t('toc')}
      </h2>
      <ol ref={list} className="guide-contents__list">
        {slot && (
          <li
            className="guide-contents__highlight"
            aria-hidden="true"
            style={{ transform: `translateY(${slot.top}px)`, height: slot.height }}
          />
        )}
        {GUIDE_SECTIONS.map(({ id, icon: Icon }) => (
          <li key={id} data-section={id}>
            <a
              href={`#${id}`}
              className="guide-contents__entry"
              aria-current={id === active ? 'location' : undefined}
              onClick={(event) => {
                // The page lives under a hash route: following the link would replace the route.
                event.preventDefault();
                onJump(id);
              }}
            >
              <Icon size={15} aria-hidden />
              <span>{t(`sections.${id}.title`)}</span>
            </a>
          </li>
        ))}
      </ol>
    </nav>
  );
}
