// A fenced or indented code block: the language label from the fence and a button that copies the code. Its
// texts come from the view that draws it, as a link's do.
import type { TFunction } from 'i18next';
import { Check, Copy } from 'lucide-react';
import { useCopyFeedback } from '../copy_feedback';

interface CodeBlockProps {
  code: string;
  language: string;
  t: TFunction<'chat'>;
}

export function CodeBlock({ code, language, t }: CodeBlockProps) {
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
