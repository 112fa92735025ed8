// The frame shared by Input, Textarea and Select: label, the control with its leading icon and trailing
// suffix, and one line below that shows the error when there is one and the hint otherwise.
import { useId, type ReactNode } from 'react';
import './field.css';

export interface FieldProps {
  label?: ReactNode;
  hint?: ReactNode;
  error?: ReactNode;
  leadingIcon?: ReactNode;
  suffix?: ReactNode;
}

export interface ControlWiring {
  id: string;
  'aria-invalid': true | undefined;
  'aria-describedby': string | undefined;
}

interface FrameOwnProps extends FieldProps {
  id?: string;
  className?: string;
}

/** Separates what the frame draws from what goes onto the control element itself. */
export function splitFieldProps<Props extends FrameOwnProps>(props: Props) {
  const { id, label, hint, error, leadingIcon, suffix, className, ...control } = props;
  return { frame: { id, label, hint, error, leadingIcon, suffix, className }, control };
}

interface FieldFrameProps extends FrameOwnProps {
  multiline?: boolean;
  children: (wiring: ControlWiring) => ReactNode;
}

export function FieldFrame({
  id,
  label,
  hint,
  error,
  leadingIcon,
  suffix,
  className,
  multiline,
  children,
}: FieldFrameProps) {
  const generated = useId();
  const controlId = id ?? generated;
  const noteId = `${controlId}-note`;
  const invalid = Boolean(error);
  const note = invalid ? error : hint;
  return (
    <div className={['kit-field', className].filter(Boolean).join(' ')}>
      {label && (
        <label className="kit-field__label" htmlFor={controlId}>
          {label}
        </label>
      )}
      <div
        className="kit-field__box"
        data-invalid={invalid || undefined}
        data-multiline={multiline || undefined}
      >
        {leadingIcon && (
          <span className="kit-field__icon" aria-hidden="true">
            {leadingIcon}
          </span>
        )}
        {children({
          id: controlId,
          'aria-invalid': invalid || undefined,
          'aria-describedby': note ? noteId : undefined,
        })}
        {suffix && <span className="kit-field__suffix">{suffix}</span>}
      </div>
      {note && (
        <p id={noteId} className={invalid ? 'kit-field__error' : 'kit-field__hint'}>
          {note}
        </p>
      )}
    </div>
  );
}
