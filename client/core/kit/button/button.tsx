// The kit's buttons: Button with variants, sizes, icons and a busy state, and IconButton whose label is both its
// accessible name and its tooltip.
import type { ButtonHTMLAttributes, ReactNode, Ref } from 'react';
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
  ...rest
}: ButtonProps) {
  const classes = buttonClassName(
    variant,
    size,
    [fullWidth && 'kit-button--full', className].filter(Boolean).join(' '),
  );
  return (
    <button
      {...rest}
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
