// A multi-line text field that grows with its content between minRows and maxRows lines and scrolls beyond;
// re-measured on every change and whenever the window resizes (narrower means more wrapped lines).
import {
  useCallback,
  useEffect,
  useImperativeHandle,
  useLayoutEffect,
  useRef,
  type ChangeEvent,
  type Ref,
  type TextareaHTMLAttributes,
} from 'react';
import { FieldFrame, splitFieldProps, type FieldProps } from './field';
import { measureTextarea, textareaHeight } from './textarea_height';

export interface TextareaProps extends FieldProps, Omit<TextareaHTMLAttributes<HTMLTextAreaElement>, 'rows'> {
  minRows?: number;
  maxRows?: number;
  ref?: Ref<HTMLTextAreaElement | null>;
}

export function Textarea(props: TextareaProps) {
  const { frame, control } = splitFieldProps(props);
  const { minRows = 1, maxRows = 12, onChange, ref, ...rest } = control;
  const inner = useRef<HTMLTextAreaElement>(null);
  useImperativeHandle<HTMLTextAreaElement | null, HTMLTextAreaElement | null>(ref, () => inner.current, []);

  const resize = useCallback(() => {
    const element = inner.current;
    if (!element) return;
    const { height, scrolls } = textareaHeight(measureTextarea(element), minRows, maxRows);
    element.style.height = `${height}px`;
    element.style.overflowY = scrolls ? 'auto' : 'hidden';
  }, [minRows, maxRows]);

  useLayoutEffect(resize, [resize, rest.value]);
  useEffect(() => {
    window.addEventListener('resize', resize);
    return () => window.removeEventListener('resize', resize);
  }, [resize]);

  const change = (event: ChangeEvent<HTMLTextAreaElement>) => {
    onChange?.(event);
    resize();
  };

  return (
    <FieldFrame {...frame} multiline>
      {(wiring) => (
        <textarea
          {...rest}
          {...wiring}
          ref={inner}
          rows={minRows}
          onChange={change}
          className="kit-field__control kit-field__control--textarea"
        />
      )}
    </FieldFrame>
  );
}
