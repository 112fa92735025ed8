// A fenced or indented code block: the language label from the fence and a button that copies the code.
import { Check, Copy } from 'lucide-react';
import { useTranslation } from 'react-i18next';
import { useCopyFeedback } from '../copy_feedback';

export function CodeBlock({ code, language }: { code: string; language: string }) {
  const { t } = useTranslation('chat');
  const feedback = useCopyFeedback();
  return (
    <div className="md-code">
      <div className="md-code-bar">
        <span className="md-code-language">{language}</span>
        <button
          type="button"
          className="md-code-copy"
          aria-label={t('markdown.copyCode')}
          onClick={() => void feedback.copy(code)}
        >
          {feedback.copied ? <Check size={14} aria-hidden /> : <Copy size={14} aria-hidden />}
          <span aria-live="polite">{feedback.copied ? t('markdown.copied') : t('markdown.copy')}</span>
        </button>
      </div>
      <pre>
        <code className={language ? `language-${language}` : undefined}>{code}</code>
      </pre>
    </div>
  );
}
