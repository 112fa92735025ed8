// A menu opened by its trigger: placed by the dropdown placement rules, re-placed at most once per frame on
// resize and scroll, closed by a press outside or Escape; choosing an item closes it, returns focus to the
// trigger and runs the item.
import {
  Fragment,
  useCallback,
  useEffect,
  useId,
  useLayoutEffect,
  useRef,
  useState,
  type KeyboardEvent,
  type ReactElement,
  type ReactNode,
  type RefObject,
} from 'react';
import { createPortal } from 'react-dom';
import { useFrameThrottle } from '../hooks/use_frame_throttle';
import { placeDropdown, type MenuAlign, type MenuSide } from '../placement/dropdown_placement';
import './dropdown.css';

export interface DropdownItem {
  id: string;
  label: ReactNode;
  icon?: ReactNode;
  hint?: ReactNode;
  danger?: boolean;
  disabled?: boolean;
  /** Draws a separator line before this item. */
  separator?: boolean;
  /** Marks the item as the current choice of a menu that picks one value. */
  checked?: boolean;
  onSelect: () => void;
}

export interface DropdownTriggerProps {
  ref: RefObject<HTMLButtonElement | null>;
  id: string;
  onClick: () => void;
  onKeyDown: (event: KeyboardEvent<HTMLElement>) => void;
  'aria-haspopup': 'menu';
  'aria-expanded': boolean;
  'aria-controls': string | undefined;
}

export interface DropdownProps {
  trigger: (props: DropdownTriggerProps) => ReactElement;
  items: readonly DropdownItem[];
  align?: MenuAlign;
  side?: MenuSide;
  width?: number;
  /** A heading inside the menu, which also names it. */
  title?: string;
}

export function Dropdown({ trigger, items, align = 'start', side = 'bottom', width, title }: DropdownProps) {
  const [open, setOpen] = useState(false);
  const triggerRef = useRef<HTMLButtonElement>(null);
  const menuRef = useRef<HTMLDivElement>(null);
  const measured = useRef<{ width: number; height: number } | null>(null);
  const triggerId = useId();
  const menuId = useId();

  const close = useCallback((returnFocus: boolean) => {
    setOpen(false);
    if (returnFocus) triggerRef.current?.focus();
  }, []);

  const place = useCallback(() => {
    const menu = menuRef.current;
    const anchor = triggerRef.current;
    if (!menu || !anchor) return;
    const placement = placeDropdown({
      trigger: anchor.getBoundingClientRect(),
      viewport: { width: window.innerWidth, height: window.innerHeight },
      side,
      align,
      width,
      measured: measured.current,
    });
    Object.assign(menu.style, {
      top: `${placement.top}px`,
      left: `${placement.left}px`,
      width: `${placement.width}px`,
      maxHeight: `${placement.maxHeight}px`,
      visibility: 'visible',
    });
    menu.dataset.side = placement.side;
  }, [align, side, width]);
  const placeSoon = useFrameThrottle(place);

  // Measure the menu's own size once per opening (and when its items change), then place it before paint.
  useLayoutEffect(() => {
    const menu = menuRef.current;
    if (!open || !menu) return;
    Object.assign(menu.style, {
      width: width === undefined ? 'max-content' : `${width}px`,
      maxHeight: 'none',
    });
    measured.current = menu.offsetWidth > 0 ? { width: menu.offsetWidth, height: menu.offsetHeight } : null;
    place();
  }, [open, items, width, place]);

  useEffect(() => {
    if (!open) return;
    firstEnabledItem(menuRef.current)?.focus();
    const pressOutside = (event: PointerEvent) => {
      const target = event.target as Node;
      if (!menuRef.current?.contains(target) && !triggerRef.current?.contains(target)) close(false);
    };
    const scrolled = (event: Event) => {
      // The menu's own scrolling does not move it.
      if (!menuRef.current?.contains(event.target as Node)) placeSoon();
    };
    document.addEventListener('pointerdown', pressOutside, true);
    document.addEventListener('scroll', scrolled, { capture: true, passive: true });
    window.addEventListener('resize', placeSoon);
    return () => {
      document.removeEventListener('pointerdown', pressOutside, true);
      document.removeEventListener('scroll', scrolled, true);
      window.removeEventListener('resize', placeSoon);
    };
  }, [open, close, placeSoon]);

  const choose = (item: DropdownItem) => {
    if (item.disabled) return;
    close(true);
    item.onSelect();
  };

  const onMenuKeyDown = (event: KeyboardEvent<HTMLDivElement>) => {
    if (event.key === 'Escape' || event.key === 'Tab') {
      // Handled here so that a dialog around the menu does not close as well.
      event.preventDefault();
      event.stopPropagation();
      close(true);
      return;
    }
    const enabled = enabledItems(menuRef.current);
    const index = enabled.indexOf(document.activeElement as HTMLElement);
    const next = {
      ArrowDown: enabled[(index + 1) % enabled.length],
      ArrowUp: enabled[(index - 1 + enabled.length) % enabled.length],
      Home: enabled[0],
      End: enabled[enabled.length - 1],
    }[event.key];
    if (next) {
      event.preventDefault();
      next.focus();
    }
  };

  const onTriggerKeyDown = (event: KeyboardEvent<HTMLElement>) => {
    if (event.key === 'ArrowDown' && !open) {
      event.preventDefault();
      setOpen(true);
    } else if (event.key === 'Escape' && open) {
      event.stopPropagation();
      close(true);
    }
  };

  return (
    <>
      {trigger({
        ref: triggerRef,
        id: triggerId,
        onClick: () => setOpen((wasOpen) => !wasOpen),
        onKeyDown: onTriggerKeyDown,
        'aria-haspopup': 'menu',
        'aria-expanded': open,
        'aria-controls': open ? menuId : undefined,
      })}
      {open &&
        createPortal(
          <div
            ref={menuRef}
            id={menuId}
            role="menu"
            aria-labelledby={title ? undefined : triggerId}
            aria-label={title}
            className="kit-menu"
            style={{ visibility: 'hidden', top: 0, left: 0 }}
            onKeyDown={onMenuKeyDown}
          >
            {title && (
              <div className="kit-menu__title" aria-hidden="true">
                {title}
              </div>
            )}
            {items.map((item) => (
              <Fragment key={item.id}>
                {item.separator && <div role="separator" className="kit-menu__separator" />}
                <button
                  type="button"
                  role={item.checked === undefined ? 'menuitem' : 'menuitemradio'}
                  aria-checked={item.checked}
                  tabIndex={-1}
                  disabled={item.disabled}
                  data-danger={item.danger || undefined}
                  className="kit-menu__item"
                  onClick={() => choose(item)}
                >
                  {item.icon && (
                    <span className="kit-menu__icon" aria-hidden="true">
                      {item.icon}
                    </span>
                  )}
                  <span className="kit-menu__label">{item.label}</span>
                  {item.hint && (
                    <>
                      {' '}
                      <span className="kit-menu__hint">{item.hint}</span>
                    </>
                  )}
                </button>
              </Fragment>
            ))}
          </div>,
          document.body,
        )}
    </>
  );
}

function enabledItems(menu: HTMLElement | null): HTMLElement[] {
  return menu ? Array.from(menu.querySelectorAll<HTMLElement>('[role^="menuitem"]:not(:disabled)')) : [];
}

function firstEnabledItem(menu: HTMLElement | null): HTMLElement | undefined {
  return enabledItems(menu)[0];
}
