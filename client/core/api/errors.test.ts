import { beforeAll, describe, expect, it } from 'vitest';
import { initCatalogues, setLanguage } from '../i18n/i18n';
import { ApiError, errorText, NetworkError, readErrorResponse } from './errors';

beforeAll(() => initCatalogues());

const html404 = `<!DOCTYPE html><html><head><title>404 Not Found</title></head><body>${'x'.repeat(400)}</body></html>`;
const htmlPage = '<html><body><h1>Bad gateway</h1></body></html>';

function answer(status: number, body: string | null, statusText = '') {
  return new Response(body, { status, statusText });
}

describe('readErrorResponse', () => {
  it.each<[string, Response, string, unknown]>([
    [
      'JSON detail',
      answer(400, '{"detail":"Name taken"}', 'Bad Request'),
      'Name taken',
      { detail: 'Name taken' },
    ],
    ['message when detail is absent', answer(409, '{"message":"Busy"}'), 'Busy', { message: 'Busy' }],
    [
      'message when detail is null',
      answer(409, '{"detail":null,"message":"Busy"}'),
      'Busy',
      { detail: null, message: 'Busy' },
    ],
    [
      'an empty detail does not fall back to message',
      answer(409, '{"detail":"","message":"Busy"}'),
      'HTTP 409',
      { detail: '', message: 'Busy' },
    ],
    [
      'list detail as JSON text',
      answer(422, '{"detail":[{"loc":["body","name"],"msg":"required"}]}'),
      '[{"loc":["body","name"],"msg":"required"}]',
      { detail: [{ loc: ['body', 'name'], msg: 'required' }] },
    ],
    ['empty list detail', answer(422, '{"detail":[]}'), '[]', { detail: [] }],
    ['object detail', answer(400, '{"detail":{"code":7}}'), '{"code":7}', { detail: { code: 7 } }],
    ['numeric detail', answer(400, '{"detail":42}'), '42', { detail: 42 }],
    ['detail 0 gives the status message', answer(400, '{"detail":0}'), 'HTTP 400', { detail: 0 }],
    [
      'detail false gives the status message',
      answer(404, '{"detail":false}', 'Not Found'),
      '404 Not Found',
      { detail: false },
    ],
    [
      'JSON without detail or message',
      answer(404, '{"error":"x"}', 'Not Found'),
      '404 Not Found',
      { error: 'x' },
    ],
    ['JSON that is a bare list', answer(400, '[1,2]'), 'HTTP 400', [1, 2]],
    ['JSON string body', answer(401, '"nope"', 'Unauthorized'), '401 Unauthorized', 'nope'],
    [
      'HTML 404 gives its first 300 characters',
      answer(404, html404, 'Not Found'),
      html404.slice(0, 300),
      html404,
    ],
    ['HTML 500', answer(500, htmlPage), 'The server hit an error. Try again.', htmlPage],
    ['empty 418', answer(418, null, "I'm a teapot"), 'HTTP 418', undefined],
    ['blank 404 body keeps the status line', answer(404, '  \n ', 'Not Found'), '404 Not Found', '  \n '],
    ['status text missing', answer(404, ''), '404', undefined],
  ])('%s', async (_name, response, detail, body) => {
    const error = await readErrorResponse(response);
    expect(error).toBeInstanceOf(ApiError);
    expect(error.name).toBe('ApiError');
    expect(error.status).toBe(response.status);
    expect(error.detail).toBe(detail);
    expect(error.message).toBe(detail);
    expect(error.body).toEqual(body);
  });

  it.each([401, 403, 404, 413, 423, 429])('HTML body of %i is shown', async (status) => {
    expect((await readErrorResponse(answer(status, htmlPage, 'Status'))).detail).toBe(htmlPage);
  });

  it.each([
    [500, 'The server hit an error. Try again.'],
    [502, 'The server is temporarily unavailable. Try again in a moment.'],
    [503, 'The server is temporarily unavailable. Try again in a moment.'],
    [504, 'The server is temporarily unavailable. Try again in a moment.'],
    [501, 'HTTP 501'],
    [400, 'HTTP 400'],
  ])('HTML body of %i gives the status message', async (status, detail) => {
    expect((await readErrorResponse(answer(status, htmlPage, 'Status'))).detail).toBe(detail);
  });

  it('gives the status message in the interface language', async () => {
    await setLanguage('ru');
    try {
      expect((await readErrorResponse(answer(503, ''))).detail).toBe(
        'Сервер временно недоступен. Повторите попытку чуть позже.',
      );
    } finally {
      await setLanguage('en');
    }
  });

  it('survives a body that cannot be read', async () => {
    const broken = new Response(
      new ReadableStream({ pull: (controller) => controller.error(new TypeError('connection reset')) }),
      { status: 503 },
    );
    const error = await readErrorResponse(broken);
    expect(error.detail).toBe('The server is temporarily unavailable. Try again in a moment.');
    expect(error.body).toBeUndefined();
  });
});

describe('ApiError derived fields', () => {
  it.each<
    [
      string,
      ApiError,
      {
        isUnauthorized: boolean;
        isLocked: boolean;
        lockedUntil: string | null;
        isPasswordChangeRequired: boolean;
      },
    ]
  >([
    [
      '401',
      new ApiError(401, 'Invalid token'),
      { isUnauthorized: true, isLocked: false, lockedUntil: null, isPasswordChangeRequired: false },
    ],
    [
      '423 with locked_until',
      new ApiError(423, 'Locked', { locked_until: '2026-12-15T12:30:00Z' }),
      {
        isUnauthorized: false,
        isLocked: true,
        lockedUntil: '2026-12-15T12:30:00Z',
        isPasswordChangeRequired: false,
      },
    ],
    [
      '423 with empty locked_until',
      new ApiError(423, 'Locked', { locked_until: '' }),
      { isUnauthorized: false, isLocked: true, lockedUntil: null, isPasswordChangeRequired: false },
    ],
    [
      '423 with a numeric locked_until',
      new ApiError(423, 'Locked', { locked_until: 1765800000 }),
      { isUnauthorized: false, isLocked: true, lockedUntil: null, isPasswordChangeRequired: false },
    ],
    [
      'locked_until in a text body',
      new ApiError(423, 'Locked', 'locked_until'),
      { isUnauthorized: false, isLocked: true, lockedUntil: null, isPasswordChangeRequired: false },
    ],
    [
      '403 password change, capitals',
      new ApiError(403, 'PASSWORD CHANGE REQUIRED'),
      { isUnauthorized: false, isLocked: false, lockedUntil: null, isPasswordChangeRequired: true },
    ],
    [
      '403 password change inside a sentence',
      new ApiError(403, 'Forbidden: Password change required before use'),
      { isUnauthorized: false, isLocked: false, lockedUntil: null, isPasswordChangeRequired: true },
    ],
    [
      '403 other reason',
      new ApiError(403, 'Password expired'),
      { isUnauthorized: false, isLocked: false, lockedUntil: null, isPasswordChangeRequired: false },
    ],
    [
      '400 with the password text',
      new ApiError(400, 'password change required'),
      { isUnauthorized: false, isLocked: false, lockedUntil: null, isPasswordChangeRequired: false },
    ],
  ])('%s', (_name, error, expected) => {
    expect({
      isUnauthorized: error.isUnauthorized,
      isLocked: error.isLocked,
      lockedUntil: error.lockedUntil,
      isPasswordChangeRequired: error.isPasswordChangeRequired,
    }).toEqual(expected);
  });
});

describe('NetworkError', () => {
  it('says the server cannot be reached unless told more precisely', () => {
    expect(new NetworkError()).toMatchObject({ name: 'NetworkError', message: 'Cannot reach the server' });
    expect(new NetworkError('Server returned an empty stream').message).toBe(
      'Server returned an empty stream',
    );
  });
});

describe('errorText', () => {
  it.each<[string, unknown, string]>([
    ['ApiError gives its detail', new ApiError(404, '404 Not Found'), '404 Not Found'],
    ['NetworkError gives its message', new NetworkError(), 'Cannot reach the server'],
    ['any error object gives its message', new SyntaxError('Unexpected token <'), 'Unexpected token <'],
    ['a rejected host call (bare text)', 'command not allowed: fs_write_file', 'Unexpected error'],
    ['an object that only looks like an error', { message: 'spoofed' }, 'Unexpected error'],
    ['nothing', undefined, 'Unexpected error'],
    ['null', null, 'Unexpected error'],
  ])('%s', (_name, error, text) => {
    expect(errorText(error)).toBe(text);
  });
});
