import { describe, expect, it } from 'vitest';
import { ApiError, NetworkError } from '../../core/api/errors';
import type { PreviewRecord } from './preview_api';
import {
  bodyState,
  documentTitle,
  errorDescriptionKey,
  formattedJson,
  isKnownSource,
  isNativeHtml,
  separateFilename,
  windowTitle,
  type BodyInputs,
} from './viewer_state';

const PREVIEW = { kind: 'text', title: 'T', filename: 'a.txt' } as PreviewRecord;
const FAILURE = new ApiError(404, 'Not found', null);
const READY: BodyInputs = { hydrated: true, token: 'tok', loading: false, error: null, preview: PREVIEW };

describe('body state', () => {
  it.each<[string, Partial<BodyInputs>, string]>([
    [
      'not restored wins over everything',
      { hydrated: false, token: null, loading: true, error: FAILURE },
      'skeleton',
    ],
    ['no token wins over loading and errors', { token: null, loading: true, error: FAILURE }, 'no-session'],
    ['an empty token is no token', { token: '' }, 'no-session'],
    ['loading wins over an old error (a retry)', { loading: true, error: FAILURE }, 'skeleton'],
    ['a failure', { error: FAILURE, preview: undefined }, 'error'],
    ['a failure with stale data still shows the failure', { error: FAILURE }, 'error'],
    ['no answer yet and not loading (disabled)', { preview: undefined }, 'skeleton'],
    ['loaded', {}, 'ready'],
  ])('%s', (_name, change, type) => {
    expect(bodyState({ ...READY, ...change }).type).toBe(type);
  });
});

describe('error description', () => {
  it.each<[unknown, string | null]>([
    [new ApiError(401, 'x', null), 'error.expired'],
    [new ApiError(403, 'Password change required', null), 'error.forbidden'],
    [new ApiError(404, 'Document not found', null), 'error.gone'],
    [new ApiError(500, 'The server hit an error. Try again.', null), null],
    [new ApiError(410, 'Gone', null), null],
    [new NetworkError(), null],
    ['a bare text', null],
  ])('%s → %s', (error, key) => {
    expect(errorDescriptionKey(error)).toBe(key);
  });
});

describe('title', () => {
  it.each<[string, Partial<PreviewRecord> | undefined, string | undefined, string]>([
    ['the preview title first', { title: 'Plan', filename: 'plan.md' }, 'Ref', 'Plan'],
    ['the reference title when the preview has none', { title: '', filename: 'plan.md' }, 'Ref', 'Ref'],
    ['the file name when neither has one', { title: '', filename: 'plan.md' }, undefined, 'plan.md'],
    ['blank titles count as none', { title: '  ', filename: 'plan.md' }, ' ', 'plan.md'],
    ['the reference title before the preview arrives', undefined, 'Ref', 'Ref'],
    ['the fallback with nothing at all', undefined, undefined, 'Document'],
    ['the fallback with an empty file name', { title: '', filename: '' }, '', 'Document'],
  ])('%s', (_name, preview, referenceTitle, title) => {
    expect(documentTitle(preview as PreviewRecord | undefined, { title: referenceTitle }, 'Document')).toBe(
      title,
    );
  });

  it.each<[string, string, string | null]>([
    ['Plan', 'plan.md', 'plan.md'],
    ['plan.md', 'plan.md', null],
    ['Plan', '', null],
  ])('beside %j the file %j shows as %j', (title, filename, shown) => {
    expect(separateFilename(title, filename)).toBe(shown);
  });

  it.each<[string, string, string]>([
    ['Plan', 'plan.md', 'Plan'],
    ['', 'plan.md', 'plan.md'],
    ['   ', 'plan.md', 'plan.md'],
  ])('window title of %j and %j is %j', (title, filename, shown) => {
    expect(windowTitle({ title, filename })).toBe(shown);
  });
});

describe('native HTML', () => {
  it.each<[string, boolean]>([
    ['text/html', true],
    ['text/html; charset=utf-8', true],
    [' TEXT/HTML ;charset=x', true],
    ['application/xhtml+xml', true],
    ['application/vnd.openxmlformats-officedocument.wordprocessingml.document', false],
    ['text/htmlx', false],
    ['text/plain; x=text/html', false],
    ['', false],
  ])('%j → %s', (mime, native) => {
    expect(isNativeHtml(mime)).toBe(native);
  });
});

describe('JSON body', () => {
  it.each<[string, string]>([
    ['{"a":[1,{"b":null}]}', '{\n  "a": [\n    1,\n    {\n      "b": null\n    }\n  ]\n}'],
    ['"text"', '"text"'],
    ['{"a":1', '{"a":1'],
    ['', ''],
    ['not json at all', 'not json at all'],
  ])('%j is shown as %j', (content, shown) => {
    expect(formattedJson(content)).toBe(shown);
  });
});

describe('sources in the address', () => {
  it.each<[string | undefined, boolean]>([
    ['files', true],
    ['attachments', true],
    ['documents', true],
    ['project-files', true],
    ['artifacts', true],
    ['folders', false],
    ['Files', false],
    ['', false],
    [undefined, false],
    ['__proto__', false],
  ])('%j → %s', (source, known) => {
    expect(isKnownSource(source)).toBe(known);
  });
});
