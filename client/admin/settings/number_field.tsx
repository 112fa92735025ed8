// A number field that keeps the text as typed while it is edited: an emptied field reads as 0 for the form
// but stays empty on screen until the value changes from outside.
import { useState } from 'react';
import { Input, type InputProps } from '../../core/kit';
import { readNumber } from './settings_form';

interface NumberFieldProps extends Omit<InputProps, 'value' | 'onChange' | 'type'> {
  value: number;
  onValueChange: (value: number) => void;
}

export function NumberField({ value, onValueChange, ...rest }: NumberFieldProps) {
  const [text, setText] = useState(String(value));
  const shown = readNumber(text) === value ? text : String(value);
  return (
    <Input
      {...rest}
      type="number"
      inputMode="numeric"
      value={shown}
      onChange={(event) => {
        setText(event.target.value);
        onValueChange(readNumber(event.target.value));
      }}
    />
  );
}
