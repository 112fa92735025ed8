// Modal dialog and its right-docked Sheet (bottom sheets on the phone layout): focus moved in on the next frame
// and returned on close, Tab cycling inside, Escape and backdrop closing unless not dismissible, and a short
// exit animation before unmounting (none under reduced motion).
import { X } from 'lucide-react';
import { useEffect, useId, useRef, useState, type KeyboardEvent, type ReactNode } from 'react';
import { createPortal } from 'react-dom';
import { useTranslation } from 'react-i18next';
import { useReducedMotion } from '../../motion/reduced_motion';
import { IconButton } from '../button/button';
import { nextFocus, visibleFocusables } from './focus_cycle';
import './dialog.css';

/** The longest a closed dialog stays mounted for its exit animation. */
export const DIALOG_EXIT_MS = 600;

export type DialogSize = 'sm' | 'md' | 'lg' | 'xl';

export interface DialogProps {
  open: boolean;
  onClose: () => void;
  title: ReactNode;
  description?: ReactNode;
  size?: DialogSize;
  hideClose?: boolean;
  /** False keeps the dialog open on Escape and on backdrop clicks. */
  dismissible?: boolean;
  bodyPadding?: boolean;
  /** A class of the panel's own, for a dialog that sizes itself. */
  panelClassName?: string;
  footer?: ReactNode;
  children?: ReactNode;
}

export function Dialog(props: DialogProps) {
  return <ModalPanel {...props} kind="dialog" />;
}

export function Sheet(props: DialogProps) {
  return <ModalPanel {...props} kind="sheet" />;
}

function focusedElement(): HTMLElement | null {
  return document.activeElement instanceof HTMLElement ? document.activeElement : null;
}

function ModalPanel({
  open,
  onClose,
  title,
  description,
  size = 'md',
  hideClose = false,
  dismissible = true,
  bodyPadding = true,
  panelClassName,
  footer,
  children,
  kind,
}: DialogProps & { kind: 'dialog' | 'sheet' }) {
  const { t } = useTranslation('common');
  const panelRef = useRef<HTMLDivElement>(null);
  const titleId = useId();
  const descriptionId = useId();
  const reducedMotion = useReducedMotion();
  const [mounted, setMounted] = useState(open);
  if (open && !mounted) setMounted(true);
  // Without an exit animation nothing is left to wait for; a closed panel kept mounted would keep what it shows
  // (and the data it watches) alive behind the next screen.
  if (!open && mounted && reducedMotion) setMounted(false);
  // The opener is read while rendering the opening: by the time effects run, a field inside that focuses itself
  // as it mounts already holds the focus, and closing would hand the focus back to that field.
  const [opener, setOpener] = useState(() => (open ? focusedElement() : null));
  const [openSeen, setOpenSeen] = useState(open);
  if (open !== openSeen) {
    setOpenSeen(open);
    if (open) setOpener(focusedElement());
  }

  useEffect(() => {
    if (open || !mounted) return;
    const timer = window.setTimeout(() => setMounted(false), DIALOG_EXIT_MS);
    return () => window.clearTimeout(timer);
  }, [open, mounted]);

  useEffect(() => {
    if (!open) return;
    // One frame later the panel is laid out, so what is visible inside can be focused.
    // A field inside that asked for focus as it mounted (the one the user is meant to type into) keeps it.
    const frame = requestAnimationFrame(() => {
      const panel = panelRef.current;
      if (panel && !panel.contains(document.activeElement)) (visibleFocusables(panel)[0] ?? panel).focus();
    });
    return () => {
      cancelAnimationFrame(frame);
      if (opener?.isConnected) opener.focus();
    };
  }, [open, opener]);

  const onKeyDown = (event: KeyboardEvent<HTMLDivElement>) => {
    if (!open) return;
    if (event.key === 'Escape') {
      event.stopPropagation();
      event.preventDefault();
      if (dismissible) onClose();
    } else if (event.key === 'Tab' && panelRef.current) {
      // A dialog opened from another one sits inside it in the component tree, so its key events would reach
      // the outer dialog too, which would pull focus back out of the inner one.
      event.stopPropagation();
      event.preventDefault();
      nextFocus(visibleFocusables(panelRef.current), document.activeElement, event.shiftKey)?.focus();
    }
  };

  if (!mounted) return null;
  // While it plays its exit animation, the closing dialog is out of reach of pointer, keyboard and readers.
  return createPortal(
    <div
      className={`kit-modal kit-modal--${kind}`}
      data-state={open ? 'open' : 'closed'}
      aria-hidden={open ? undefined : true}
      inert={!open}
      onKeyDown={onKeyDown}
    >
      <div
        className="kit-modal__backdrop"
        data-testid="dialog-backdrop"
        aria-hidden="true"
        onClick={() => open && dismissible && onClose()}
      />
      <div
        ref={panelRef}
        role="dialog"
        aria-modal="true"
        aria-labelledby={titleId}
        aria-describedby={description ? descriptionId : undefined}
        tabIndex={-1}
        className={[`kit-modal__panel kit-modal__panel--${size}`, panelClassName].filter(Boolean).join(' ')}
        onAnimationEnd={(event) => !open && event.target === event.currentTarget && setMounted(false)}
      >
        <div className="kit-modal__handle" aria-hidden="true" />
        <header className="kit-modal__header">
          <div className="kit-modal__heading">
            <h2 id={titleId} className="kit-modal__title">
              {title}
            </h2>
            {description && (
              <p id={descriptionId} className="kit-modal__description">
                {description}
              </p>
            )}
          </div>
          {!hideClose && <IconButton label={t('action.close')} icon={<X />} size="sm" onClick={onClose} />}
        </header>
        <div className={bodyPadding ? 'kit-modal__body' : 'kit-modal__body kit-modal__body--flush'}>
          {children}
        </div>
        {footer && <footer className="kit-modal__footer">{footer}</footer>}
      </div>
    </div>,
    document.body,
  );
}
