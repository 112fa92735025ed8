// A one-line text field in the kit's field frame.
import type { InputHTMLAttributes, Ref } from 'react';
import { FieldFrame, splitFieldProps, type FieldProps } from './field';

export interface InputProps extends FieldProps, Omit<InputHTMLAttributes<HTMLInputElement>, 'size'> {
  ref?: Ref<HTMLInputElement>;
}

export function Input(props: InputProps) {
  const { frame, control } = splitFieldProps(props);
  return (
    <FieldFrame {...frame}>
      {(wiring) => <input {...control} {...wiring} className="kit-field__control" />}
    </FieldFrame>
  );
}
