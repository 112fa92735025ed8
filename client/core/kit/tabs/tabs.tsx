// A row of tabs whose selected one is marked by a pill that slides to it; arrow keys move between the enabled
// tabs and select them.
import { useLayoutEffect, useRef, type KeyboardEvent, type ReactNode } from 'react';
import './tabs.css';

export interface TabItem<Value extends string> {
  value: Value;
  label: ReactNode;
  icon?: ReactNode;
  count?: number;
  disabled?: boolean;
}

export interface TabsProps<Value extends string> {
  items: readonly TabItem<Value>[];
  value: Value;
  onChange: (value: Value) => void;
  variant?: 'solid' | 'bare';
  fullWidth?: boolean;
  'aria-label'?: string;
}

export function Tabs<Value extends string>({
  items,
  value,
  onChange,
  variant = 'solid',
  fullWidth = false,
  ...rest
}: TabsProps<Value>) {
  const listRef = useRef<HTMLDivElement>(null);
  const pillRef = useRef<HTMLSpanElement>(null);

  useLayoutEffect(() => {
    const list = listRef.current;
    if (!list) return;
    const place = () => {
      const pill = pillRef.current;
      const selected = list.querySelector<HTMLElement>('[aria-selected="true"]');
      if (!pill) return;
      pill.style.opacity = selected ? '1' : '0';
      if (!selected) return;
      pill.style.width = `${selected.offsetWidth}px`;
      pill.style.transform = `translateX(${selected.offsetLeft}px)`;
    };
    place();
    // The selected tab moves whenever the row's width or a label's length changes, not only when it is chosen.
    if (typeof ResizeObserver === 'undefined') return;
    const observer = new ResizeObserver(place);
    observer.observe(list);
    return () => observer.disconnect();
  }, [value, items]);

  const move = (event: KeyboardEvent<HTMLDivElement>) => {
    const step = { ArrowRight: 1, ArrowLeft: -1 }[event.key];
    const enabled = items.filter((item) => !item.disabled);
    if (!step || enabled.length === 0) return;
    event.preventDefault();
    const index = enabled.findIndex((item) => item.value === value);
    const next = enabled[(index + step + enabled.length) % enabled.length];
    if (!next) return;
    onChange(next.value);
    listRef.current?.querySelector<HTMLElement>(`[data-value="${CSS.escape(next.value)}"]`)?.focus();
  };

  const classes = ['kit-tabs', `kit-tabs--${variant}`, fullWidth && 'kit-tabs--full']
    .filter(Boolean)
    .join(' ');
  return (
    <div ref={listRef} role="tablist" aria-label={rest['aria-label']} className={classes} onKeyDown={move}>
      <span ref={pillRef} className="kit-tabs__pill" aria-hidden="true" />
      {items.map((item) => {
        const selected = item.value === value;
        return (
          <button
            key={item.value}
            type="button"
            role="tab"
            data-value={item.value}
            aria-selected={selected}
            tabIndex={selected ? 0 : -1}
            disabled={item.disabled}
            className="kit-tabs__tab"
            onClick={() => onChange(item.value)}
          >
            {item.icon}
            <span>{item.label}</span>
            {/* The space keeps label and count apart in the tab's accessible name; flex layout drops it visually. */}
            {item.count !== undefined && (
              <>
                {' '}
                <span className="kit-tabs__count">{item.count}</span>
              </>
            )}
          </button>
        );
      })}
    </div>
  );
}
