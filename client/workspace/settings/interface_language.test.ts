import { afterEach, beforeAll, describe, expect, it } from 'vitest';
import { ApiError, NetworkError } from '../../core/api/errors';
import { installFakeFetch, unreachable } from '../../core/api/fake_fetch';
import { setTestSession } from '../../core/api/test_session';
import { currentLanguage, initCatalogues, setLanguage } from '../../core/i18n/i18n';
import { setInterfaceLanguage } from './interface_language';

beforeAll(() => void initCatalogues());
afterEach(() => setLanguage('en'));

describe('setInterfaceLanguage', () => {
  it('switches the language before the save answers, then PATCHes only ui_language with the token', async () => {
    await setTestSession({ url: 'http://core.test', token: 'secret-token' });
    let languageWhileSending = '';
    const fetch = installFakeFetch(() => {
      languageWhileSending = currentLanguage();
      return Response.json({});
    });
    await setInterfaceLanguage('hy');
    const request = fetch.only();
    expect(languageWhileSending).toBe('hy');
    expect(request.method).toBe('PATCH');
    expect(request.url).toBe('http://core.test/api/v1/me/customization');
    expect(request.headers.get('Authorization')).toBe('Bearer secret-token');
    expect(await request.json()).toEqual({ preferences: { ui_language: 'hy' } });
  });

  it.each([
    ['a server refusal', () => Response.json({ detail: 'Not authenticated' }, { status: 401 }), ApiError],
    ['no answer', unreachable, NetworkError],
  ])('on %s rejects to the caller and keeps the new language', async (_name, respond, errorType) => {
    await setTestSession({ url: 'http://core.test', token: null });
    installFakeFetch(respond);
    await expect(setInterfaceLanguage('ru')).rejects.toBeInstanceOf(errorType);
    expect(currentLanguage()).toBe('ru');
  });
});
