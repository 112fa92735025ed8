// A fenced or indented code block: the language label from the fence and a button that copies the code. Its
// texts come from the view that draws it, as a link's do.
import type { TFunction } from 'i18next';
import { Check, Copy } from 'lucide-react';
import { useCopyFeedback } from '../copy_feedback';

interface CodeBlockTexts {
  copyCode: string;
  copy: string;
  copied: string;
}

// Every code block shows the same three texts; a long answer holds dozens of blocks, so they are looked up once
// per translation function (a new one comes with each language) instead of once per block drawn.
const textsByTranslation = new WeakMap<TFunction<'chat'>, CodeBlockTexts>();

function codeBlockTexts(t: TFunction<'chat'>): CodeBlockTexts {
  let texts = textsByTranslation.get(t);
  if (!texts) {
    texts = { copyCode: t('markdown.copyCode'), copy: t('markdown.copy'), copied: t('markdown.copied') };
    textsByTranslation.set(t, texts);
  }
  return texts;
}

interface CodeBlockProps {
  code: string;
  language: string;
  t: TFunction<'chat'>;
}

export function CodeBlock({ code, language, t }: CodeBlockProps) {
  const feedback = useCopyFeedback();
  const texts = codeBlockTexts(t);
  return (
    <div className="md-code">
      <div className="md-code-bar">
        <span className="md-code-language">{language}</span>
        <button
          type="button"
          className="md-code-copy"
          aria-label={texts.copyCode}
          onClick={() => void feedback.copy(code)}
        >
          {feedback.copied ? <Check size={14} aria-hidden /> : <Copy size={14} aria-hidden />}
          <span aria-live="polite">{feedback.copied ? texts.copied : texts.copy}</span>
        </button>
      </div>
      <pre>
        <code className={language ? `language-${language}` : undefined}>{code}</code>
      </pre>
    </div>
  );
}
