// Text and code with a column of line numbers that stays put while long lines scroll sideways.
import { useMemo } from 'react';
import { useTranslation } from 'react-i18next';

export function codeLines(text: string): string[] {
  return text.replace(/\r?\n$/, '').split(/\r?\n/);
}

export function CodeView({ text }: { text: string }) {
  const { t } = useTranslation('viewer');
  const lines = useMemo(() => codeLines(text), [text]);
  const numbers = useMemo(() => lines.map((_, index) => index + 1).join('\n'), [lines]);
  return (
    // Focusable so the keyboard can scroll it.
    <div className="viewer-code" role="region" aria-label={t('code.label')} tabIndex={0}>
      <pre className="viewer-code__numbers" aria-hidden="true">
        {numbers}
      </pre>
      <pre className="viewer-code__text">
        <code>{lines.join('\n')}</code>
      </pre>
    </div>
  );
}
