// The kit's buttons: Button with variants, sizes, icons and a busy state, and IconButton whose label is both its
// accessible name and its tooltip.
import {
  useCallback,
  useLayoutEffect,
  useRef,
  type ButtonHTMLAttributes,
  type ReactNode,
  type Ref,
} from 'react';
import { Spinner } from '../spinner/spinner';
import { Tooltip, type TooltipSide } from '../tooltip/tooltip';
import './button.css';

export type ButtonVariant = 'primary' | 'secondary' | 'ghost' | 'danger';
export type ButtonSize = 'sm' | 'md' | 'lg';

type NativeButton = Omit<ButtonHTMLAttributes<HTMLButtonElement>, 'children'>;

export interface ButtonProps extends NativeButton {
  variant?: ButtonVariant;
  size?: ButtonSize;
  leadingIcon?: ReactNode;
  trailingIcon?: ReactNode;
  fullWidth?: boolean;
  loading?: boolean;
  children?: ReactNode;
  ref?: Ref<HTMLButtonElement>;
}

export function buttonClassName(variant: ButtonVariant, size: ButtonSize, extra?: string): string {
  return ['kit-button', `kit-button--${variant}`, `kit-button--${size}`, extra].filter(Boolean).join(' ');
}

export function Button({
  variant = 'secondary',
  size = 'md',
  leadingIcon,
  trailingIcon,
  fullWidth = false,
  loading = false,
  disabled,
  className,
  type = 'button',
  children,
  ref,
  ...rest
}: ButtonProps) {
  const own = useRef<HTMLButtonElement | null>(null);
  const setRef = useCallback(
    (element: HTMLButtonElement | null) => {
      own.current = element;
      if (typeof ref === 'function') ref(element);
      else if (ref) ref.current = element;
    },
    [ref],
  );
  // A busy button is disabled, and the browser takes the focus from a disabled element and leaves it on the page
  // (a frame later, so it is still here when the busy state commits). When the work ends without closing anything,
  // a failed save say, the focus comes back, unless the user has put it somewhere else meanwhile.
  const heldFocus = useRef(false);
  useLayoutEffect(() => {
    const button = own.current;
    if (!button) return;
    if (loading) {
      heldFocus.current = button === document.activeElement;
      return;
    }
    const active = document.activeElement;
    if (heldFocus.current && (active === null || active === document.body)) button.focus();
    heldFocus.current = false;
  }, [loading]);
  const classes = buttonClassName(
    variant,
    size,
    [fullWidth && 'kit-button--full', className].filter(Boolean).join(' '),
  );
  return (
    <button
      {...rest}
      ref={setRef}
      type={type}
      className={classes}
      disabled={disabled || loading}
      aria-busy={loading || undefined}
    >
      {loading ? <Spinner size="sm" decorative /> : leadingIcon}
      {children !== undefined && <span className="kit-button__label">{children}</span>}
      {trailingIcon}
    </button>
  );
}

export interface IconButtonProps extends Omit<NativeButton, 'aria-label'> {
  label: string;
  icon: ReactNode;
  variant?: ButtonVariant;
  size?: ButtonSize;
  tooltipSide?: TooltipSide;
  ref?: Ref<HTMLButtonElement>;
}

export function IconButton({
  label,
  icon,
  variant = 'ghost',
  size = 'md',
  tooltipSide,
  className,
  type = 'button',
  ...rest
}: IconButtonProps) {
  return (
    // The label already names the button, so the tooltip does not describe it a second time.
    <Tooltip content={label} side={tooltipSide} describes={false}>
      <button
        {...rest}
        type={type}
        aria-label={label}
        className={buttonClassName(variant, size, ['kit-button--icon', className].filter(Boolean).join(' '))}
      >
        {icon}
      </button>
    </Tooltip>
  );
}
