// A one-line text field in the kit's field frame.
import type { InputHTMLAttributes, Ref } from 'react';
import { FieldFrame, type FieldProps } from './field';

export interface InputProps extends FieldProps, Omit<InputHTMLAttributes<HTMLInputElement>, 'size'> {
  ref?: Ref<HTMLInputElement>;
}

export function Input({ id, label, hint, error, leadingIcon, suffix, className, ...rest }: InputProps) {
  return (
    <FieldFrame {...{ id, label, hint, error, leadingIcon, suffix, className }}>
      {(wiring) => <input {...rest} {...wiring} className="kit-field__control" />}
    </FieldFrame>
  );
}
