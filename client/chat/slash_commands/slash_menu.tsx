// The list of matching commands over the composer. Pressing a row never takes the focus from the text field,
// so typing goes on where it was.
import { FoldVertical, Send, Zap } from 'lucide-react';
import { useId, useLayoutEffect, useRef, useState } from 'react';
import { useTranslation } from 'react-i18next';
import { menuHeight, menuSide, type CommandEntry } from './slash_commands';
import './slash_menu.css';

interface SlashMenuProps {
  entries: readonly CommandEntry[];
  activeIndex: number;
  onHover: (index: number) => void;
  onSelect: (index: number) => void;
}

export function SlashMenu({ entries, activeIndex, onHover, onSelect }: SlashMenuProps) {
  const { t } = useTranslation('chat');
  const list = useRef<HTMLDivElement>(null);
  const id = useId();
  const [side, setSide] = useState<'above' | 'below'>('above');

  // Placed against the composer that holds it, measured before the browser paints.
  useLayoutEffect(() => {
    const composer = list.current?.parentElement;
    if (composer) setSide(menuSide(composer.getBoundingClientRect().top, entries.length));
  }, [entries.length]);

  useLayoutEffect(() => {
    list.current?.querySelector('[aria-selected="true"]')?.scrollIntoView?.({ block: 'nearest' });
  }, [activeIndex]);

  return (
    <div
      ref={list}
      role="listbox"
      aria-label={t('slash.label')}
      className="slash-menu"
      data-side={side}
      style={{ maxHeight: menuHeight(entries.length) }}
      onMouseDown={(event) => event.preventDefault()}
    >
      {entries.map((entry, index) => (
        <div
          key={entry.id}
          id={`${id}-${index}`}
          role="option"
          aria-selected={index === activeIndex}
          aria-disabled={entry.disabledHint ? true : undefined}
          className="slash-menu__row"
          onMouseEnter={() => onHover(index)}
          onClick={() => onSelect(index)}
        >
          <span className="slash-menu__icon" aria-hidden>
            {entry.kind === 'compact' && <FoldVertical size={14} />}
            {entry.kind === 'custom' && <Zap size={14} />}
          </span>
          <span className="slash-menu__name">{entry.name}</span>
          <span className="slash-menu__description text-meta">{entry.disabledHint ?? entry.description}</span>
          {entry.send && (
            <span className="slash-menu__send" title={t('slash.sends')}>
              <Send size={12} aria-label={t('slash.sends')} />
            </span>
          )}
        </div>
      ))}
    </div>
  );
}
