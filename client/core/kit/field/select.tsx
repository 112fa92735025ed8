// A native choice list in the kit's field frame, with its own chevron.
import { ChevronDown } from 'lucide-react';
import type { Ref, SelectHTMLAttributes } from 'react';
import { FieldFrame, type FieldProps } from './field';

export interface SelectProps extends FieldProps, SelectHTMLAttributes<HTMLSelectElement> {
  ref?: Ref<HTMLSelectElement>;
}

export function Select({
  id,
  label,
  hint,
  error,
  leadingIcon,
  suffix,
  className,
  children,
  ...rest
}: SelectProps) {
  return (
    <FieldFrame {...{ id, label, hint, error, leadingIcon, suffix, className }}>
      {(wiring) => (
        <>
          <select {...rest} {...wiring} className="kit-field__control kit-field__control--select">
            {children}
          </select>
          <ChevronDown className="kit-field__chevron" aria-hidden="true" />
        </>
      )}
    </FieldFrame>
  );
}
