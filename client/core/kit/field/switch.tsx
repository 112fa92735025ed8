// An on/off control with role "switch"; its label and description sit beside it and name and describe it.
import { useId, type ReactNode } from 'react';
import './switch.css';

export interface SwitchProps {
  checked: boolean;
  onCheckedChange: (checked: boolean) => void;
  label?: ReactNode;
  description?: ReactNode;
  disabled?: boolean;
  id?: string;
  /** The accessible name when there is no visible label. */
  'aria-label'?: string;
}

export function Switch({ checked, onCheckedChange, label, description, disabled, id, ...rest }: SwitchProps) {
  const generated = useId();
  const controlId = id ?? generated;
  const descriptionId = `${controlId}-description`;
  const control = (
    <button
      type="button"
      role="switch"
      id={controlId}
      aria-checked={checked}
      aria-label={rest['aria-label']}
      aria-describedby={description ? descriptionId : undefined}
      disabled={disabled}
      className="kit-switch__track"
      onClick={() => onCheckedChange(!checked)}
    >
      <span className="kit-switch__thumb" />
    </button>
  );
  if (!label && !description) return control;
  return (
    <div className="kit-switch" data-disabled={disabled || undefined}>
      {control}
      <div className="kit-switch__text">
        {label && (
          <label className="kit-switch__label" htmlFor={controlId}>
            {label}
          </label>
        )}
        {description && (
          <p id={descriptionId} className="kit-switch__description">
            {description}
          </p>
        )}
      </div>
    </div>
  );
}
