// The two frames HTML is shown in. A document frame may run the document's scripts, but in an origin of its
// own: it never gets same-origin rights (the page and the API share an origin in a browser, so the frame could
// otherwise read the session), nor top navigation or pop-ups. A body frame runs nothing, which is what lets it
// be same-origin so its height can be measured.
import { useCallback, useMemo, useState } from 'react';
import { useTranslation } from 'react-i18next';
import { bodyFrameHeight, withInlinePolicy } from '../frame_rules';
import { READING_STYLE } from './reading_style';

export type DocumentFrameSource = { url: string } | { inline: string };

export function DocumentFrame({ source, onFail }: { source: DocumentFrameSource; onFail?: () => void }) {
  const { t } = useTranslation('viewer');
  const srcDoc = useMemo(() => ('inline' in source ? withInlinePolicy(source.inline) : undefined), [source]);
  return (
    <iframe
      className="viewer-frame viewer-frame--document"
      title={t('html.frameTitle')}
      sandbox="allow-scripts"
      referrerPolicy="no-referrer"
      src={'url' in source ? source.url : undefined}
      srcDoc={srcDoc}
      onError={onFail}
    />
  );
}

export function bodyFrameDocument(html: string): string {
  return `<!doctype html><html><head><meta charset="utf-8"><style>${READING_STYLE}</style></head><body>${html}</body></html>`;
}

export function BodyFrame({ html }: { html: string }) {
  const { t } = useTranslation('viewer');
  const [height, setHeight] = useState<number | undefined>(undefined);
  const srcDoc = useMemo(() => bodyFrameDocument(html), [html]);
  const measure = useCallback((frame: HTMLIFrameElement) => {
    const root = frame.contentDocument?.documentElement;
    if (root) setHeight(bodyFrameHeight(root.scrollHeight));
  }, []);
  return (
    <div className="viewer-body-frame">
      <iframe
        className="viewer-frame viewer-frame--body"
        title={t('html.frameTitle')}
        sandbox="allow-same-origin"
        srcDoc={srcDoc}
        style={height === undefined ? undefined : { height }}
        onLoad={(event) => measure(event.currentTarget)}
      />
    </div>
  );
}
