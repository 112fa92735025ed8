// A tooltip shown 350 ms after pointer hover or keyboard focus and hidden at once on leave or blur; placed on
// the asked side of its trigger and kept inside the viewport.
import {
  cloneElement,
  useCallback,
  useEffect,
  useId,
  useLayoutEffect,
  useRef,
  useState,
  type FocusEvent,
  type PointerEvent,
  type ReactElement,
} from 'react';
import { createPortal } from 'react-dom';
import { placeTooltip, type TooltipSide } from '../placement/tooltip_placement';
import './tooltip.css';

export type { TooltipSide };
export const TOOLTIP_DELAY_MS = 350;

export interface TooltipProps {
  content: string;
  side?: TooltipSide;
  /** Links the text to the trigger as its description; off when the text already names the trigger. */
  describes?: boolean;
  children: ReactElement<{ 'aria-describedby'?: string }>;
}

export function Tooltip({ content, side = 'top', describes = true, children }: TooltipProps) {
  const id = useId();
  const anchorRef = useRef<HTMLSpanElement>(null);
  const tipRef = useRef<HTMLDivElement>(null);
  const timer = useRef<number | undefined>(undefined);
  const [open, setOpen] = useState(false);

  const cancel = () => window.clearTimeout(timer.current);
  const show = () => {
    cancel();
    timer.current = window.setTimeout(() => setOpen(true), TOOLTIP_DELAY_MS);
  };
  const hide = useCallback(() => {
    window.clearTimeout(timer.current);
    setOpen(false);
  }, []);
  useEffect(() => () => window.clearTimeout(timer.current), []);

  useLayoutEffect(() => {
    const trigger = anchorRef.current?.firstElementChild ?? anchorRef.current;
    const tip = tipRef.current;
    if (!open || !trigger || !tip) return;
    const { top, left } = placeTooltip(
      trigger.getBoundingClientRect(),
      { width: tip.offsetWidth, height: tip.offsetHeight },
      side,
      { width: window.innerWidth, height: window.innerHeight },
    );
    // Written straight to the element: the size is only known after it rendered, and a second render for the
    // position would show it in the wrong place for one frame.
    Object.assign(tip.style, { top: `${top}px`, left: `${left}px`, visibility: 'visible' });
  }, [open, content, side]);

  const onPointerEnter = (event: PointerEvent) => {
    // A tap on a touch screen is not a hover; the tooltip would only cover what was tapped.
    if (event.pointerType !== 'touch') show();
  };
  const onFocus = (event: FocusEvent) => {
    if (isKeyboardFocus(event.target)) show();
  };

  return (
    <span
      ref={anchorRef}
      className="kit-tooltip-anchor"
      onPointerEnter={onPointerEnter}
      onPointerLeave={hide}
      onPointerDown={hide}
      onFocus={onFocus}
      onBlur={hide}
      onKeyDown={(event) => event.key === 'Escape' && hide()}
    >
      {cloneElement(children, { 'aria-describedby': open && describes ? id : undefined })}
      {open &&
        createPortal(
          <div
            ref={tipRef}
            id={id}
            role="tooltip"
            aria-hidden={describes ? undefined : true}
            className="kit-tooltip"
            data-side={side}
            style={{ visibility: 'hidden', top: 0, left: 0 }}
          >
            {content}
          </div>,
          document.body,
        )}
    </span>
  );
}

function isKeyboardFocus(target: EventTarget): boolean {
  try {
    return !(target instanceof Element) || target.matches(':focus-visible');
  } catch {
    // Engines without :focus-visible treat every focus as keyboard focus.
    return true;
  }
}
