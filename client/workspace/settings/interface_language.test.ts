import { afterEach, beforeAll, describe, expect, it, vi } from 'vitest';
import { installFakeFetch, unreachable, type Responder } from '../../core/api/fake_fetch';
import { setTestSession } from '../../core/api/test_session';
import { currentLanguage, initCatalogues, setLanguage } from '../../core/i18n/i18n';
import { toast } from '../../core/toast/toast';
import { DEFAULT_PREFERENCES } from './customization/customization_record';
import { customizationStore } from './customization/customization_store';
import { chooseInterfaceLanguage } from './interface_language';

vi.mock('../../core/toast/toast', () => ({ toast: { error: vi.fn(), success: vi.fn() } }));

beforeAll(() => void initCatalogues());
afterEach(async () => {
  vi.mocked(toast.error).mockClear();
  customizationStore.setState({ preferences: DEFAULT_PREFERENCES });
  await setLanguage('en');
});

const accepted: Responder = () => Response.json({});
const refused: Responder = () =>
  Response.json({ detail: 'preferences are read-only today' }, { status: 422 });

describe('chooseInterfaceLanguage', () => {
  it.each<[string, Responder, { stands: boolean; shown: string; toast: string | null }]>([
    ['saved', accepted, { stands: true, shown: 'ru', toast: null }],
    ['refused', refused, { stands: false, shown: 'en', toast: 'preferences are read-only today' }],
    ['unanswered', unreachable, { stands: false, shown: 'en', toast: 'Cannot reach the server' }],
  ])(
    'signed in and %s, shows the language at once and keeps it only when saved',
    async (_name, respond, expected) => {
      await setTestSession({ url: 'http://core.test', token: 'tok' });
      let answer = (): void => undefined;
      const fetch = installFakeFetch(
        (request) => new Promise<Response>((resolve) => (answer = () => resolve(respond(request)))),
      );

      const choice = chooseInterfaceLanguage('ru');
      // The language shows while the save is still unanswered.
      await vi.waitFor(() => expect(currentLanguage()).toBe('ru'));
      expect(fetch.requests).toHaveLength(1);
      answer();
      expect(await choice).toBe(expected.stands);

      const request = fetch.only();
      expect(request.method).toBe('PATCH');
      expect(request.url).toBe('http://core.test/api/v1/me/customization');
      expect(await request.json()).toEqual({ preferences: { ui_language: 'ru' } });
      expect(currentLanguage()).toBe(expected.shown);
      expect(customizationStore.getState().preferences.ui_language).toBe(expected.shown);
      if (expected.toast === null) expect(toast.error).not.toHaveBeenCalled();
      else expect(toast.error).toHaveBeenCalledWith(expected.toast);
    },
  );

  it('signed out, changes the language for the screen and saves nothing', async () => {
    await setTestSession({ url: 'http://core.test', token: null });
    const fetch = installFakeFetch(accepted);
    expect(await chooseInterfaceLanguage('hy')).toBe(true);
    expect(currentLanguage()).toBe('hy');
    expect(fetch.requests).toEqual([]);
    expect(customizationStore.getState().preferences.ui_language).toBe('en');
  });
});
