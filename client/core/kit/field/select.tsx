// A native choice list in the kit's field frame, with its own chevron.
import { ChevronDown } from 'lucide-react';
import type { Ref, SelectHTMLAttributes } from 'react';
import { FieldFrame, splitFieldProps, type FieldProps } from './field';

export interface SelectProps extends FieldProps, SelectHTMLAttributes<HTMLSelectElement> {
  ref?: Ref<HTMLSelectElement>;
}

export function Select(props: SelectProps) {
  const { frame, control } = splitFieldProps(props);
  return (
    <FieldFrame {...frame}>
      {(wiring) => (
        <>
          <select {...control} {...wiring} className="kit-field__control kit-field__control--select" />
          <ChevronDown className="kit-field__chevron" aria-hidden="true" />
        </>
      )}
    </FieldFrame>
  );
}
