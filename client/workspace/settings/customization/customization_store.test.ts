import { beforeEach, describe, expect, it } from 'vitest';
import { installFakeFetch, unreachable, type Responder } from '../../../core/api/fake_fetch';
import { setTestSession } from '../../../core/api/test_session';
import { DEFAULT_PREFERENCES, DEFAULT_PROFILE, type Preferences } from './customization_record';
import { createCustomizationSaves } from './customization_saves';
import { createCustomizationStore } from './customization_store';

/** A store whose applying only records what it was asked to apply. */
function storeWithLog() {
  const applied: Preferences[] = [];
  const store = createCustomizationStore((preferences) => {
    applied.push(preferences);
    return Promise.resolve();
  });
  return { store, saves: createCustomizationSaves(store), applied };
}

/** Answers held back until the test releases them, in any order. */
function heldAnswers() {
  const waiting: { body: unknown; release(response: Response): void }[] = [];
  const fetch = installFakeFetch(
    async (request) =>
      new Promise<Response>((release) => {
        void request.json().then((body) => waiting.push({ body, release }));
      }),
  );
  const settled = () => new Promise((resolve) => setTimeout(resolve, 0));
  return { fetch, waiting, settled };
}

const refused = () => Response.json({ detail: 'preferences.chat_font: not allowed' }, { status: 422 });

beforeEach(() => setTestSession({ url: 'http://core.test', token: 'tok' }));

describe('load', () => {
  it.each<[string, Responder, Partial<Preferences>, string]>([
    [
      'lays the server groups over the defaults',
      () =>
        Response.json({
          preferences: { chat_font: 'serif', ui_language: 'ru' },
          profile: { call_name: 'Ada' },
        }),
      { chat_font: 'serif', ui_language: 'ru' },
      'Ada',
    ],
    [
      'keeps the defaults for groups that are not objects',
      () => Response.json({ preferences: 'x', profile: [1] }),
      {},
      '',
    ],
    ['counts a refusal as loaded with the values held', () => new Response(null, { status: 500 }), {}, ''],
    ['counts no answer as loaded with the values held', unreachable, {}, ''],
  ])('%s', async (_name, respond, preferences, callName) => {
    installFakeFetch(respond);
    const { store, applied } = storeWithLog();
    await store.getState().load();
    const expected = { ...DEFAULT_PREFERENCES, ...preferences };
    expect(store.getState()).toMatchObject({ loaded: true, preferences: expected });
    expect(store.getState().profile.call_name).toBe(callName);
    expect(applied).toEqual([expected]);
  });

  it('drops an answer that lands after the session changed', async () => {
    const { waiting, settled } = heldAnswersForGet();
    const { store, applied } = storeWithLog();
    const loading = store.getState().load();
    await settled();
    store.getState().reset();
    waiting[0]!(Response.json({ preferences: { chat_font: 'serif' } }));
    await loading;
    expect(store.getState()).toMatchObject({ loaded: false, preferences: DEFAULT_PREFERENCES });
    expect(applied).toEqual([]);
  });
});

function heldAnswersForGet() {
  const waiting: ((response: Response) => void)[] = [];
  installFakeFetch(() => new Promise<Response>((release) => waiting.push(release)));
  return { waiting, settled: () => new Promise((resolve) => setTimeout(resolve, 0)) };
}

describe('saves', () => {
  it.each([
    ['update preferences', { preferences: { chat_font: 'system' } }],
    ['update profile', { profile: { full_name: 'Ada Lovelace', call_name: 'Ada' } }],
    ['set interface language', { preferences: { ui_language: 'hy' } }],
  ] as const)(
    '%s changes the store and applies before the PATCH, which carries only its part',
    async (name, body) => {
      const { store, saves, applied } = storeWithLog();
      let seenWhileSending: unknown = null;
      const fetch = installFakeFetch(() => {
        seenWhileSending = { ...store.getState(), applied: applied.length };
        return Response.json({});
      });
      const operations = {
        'update preferences': () => saves.updatePreferences({ chat_font: 'system' }),
        'update profile': () => saves.updateProfile({ full_name: 'Ada Lovelace', call_name: 'Ada' }),
        'set interface language': () => saves.setInterfaceLanguage('hy'),
      };
      await operations[name]();
      const request = fetch.only();
      expect(request.method).toBe('PATCH');
      expect(request.url).toBe('http://core.test/api/v1/me/customization');
      expect(await request.json()).toEqual(body);
      const [group, part] = Object.entries(body as Record<string, object>)[0]!;
      expect(seenWhileSending).toMatchObject({ [group]: part, applied: group === 'preferences' ? 1 : 0 });
    },
  );

  it('a refusal puts the field back, applies the previous preferences again and fails with the detail', async () => {
    installFakeFetch(refused);
    const { store, saves, applied } = storeWithLog();
    await expect(saves.setInterfaceLanguage('ru')).rejects.toThrow('preferences.chat_font: not allowed');
    expect(store.getState().preferences).toEqual(DEFAULT_PREFERENCES);
    expect(applied.map((preferences) => preferences.ui_language)).toEqual(['ru', 'en']);
  });

  it('a refused profile save puts the profile back without applying anything', async () => {
    installFakeFetch(unreachable);
    const { store, saves, applied } = storeWithLog();
    await expect(saves.updateProfile({ call_name: 'Ada' })).rejects.toThrow('Cannot reach the server');
    expect(store.getState().profile).toEqual(DEFAULT_PROFILE);
    expect(applied).toEqual([]);
  });

  // Overlapping saves: which answers fail, in which order they land, and what the field shows at the end.
  it.each<[string, ('serif' | 'system')[], [number, boolean][], string]>([
    [
      'the later change failing falls back to the earlier one',
      ['serif', 'system'],
      [
        [0, true],
        [1, false],
      ],
      'serif',
    ],
    [
      'the earlier change failing never undoes the later one',
      ['serif', 'system'],
      [
        [1, true],
        [0, false],
      ],
      'system',
    ],
    [
      'the earlier failing while the later still waits',
      ['serif', 'system'],
      [
        [0, false],
        [1, true],
      ],
      'system',
    ],
    [
      'both failing, later first, fall back to the start',
      ['serif', 'system'],
      [
        [1, false],
        [0, false],
      ],
      'inter',
    ],
    [
      'both failing, earlier first, fall back to the start',
      ['serif', 'system'],
      [
        [0, false],
        [1, false],
      ],
      'inter',
    ],
  ])('%s', async (_name, fonts, outcomes, shown) => {
    const { waiting, settled } = heldAnswers();
    const { store, saves } = storeWithLog();
    const pending = fonts.map((font) => saves.updatePreferences({ chat_font: font }).catch(() => 'failed'));
    await settled();
    expect(waiting.map(({ body }) => body)).toEqual(
      fonts.map((font) => ({ preferences: { chat_font: font } })),
    );
    for (const [index, ok] of outcomes) {
      waiting[index]!.release(ok ? Response.json({}) : refused());
      await pending[index];
    }
    expect(store.getState().preferences.chat_font).toBe(shown);
  });

  it('a failed save of one field leaves a later change of another field alone', async () => {
    const { waiting, settled } = heldAnswers();
    const { store, saves } = storeWithLog();
    const font = saves.updatePreferences({ chat_font: 'serif' }).catch(() => 'failed');
    const motion = saves.updatePreferences({ reduce_motion: true });
    await settled();
    waiting[0]!.release(refused());
    waiting[1]!.release(Response.json({}));
    await Promise.all([font, motion]);
    expect(store.getState().preferences).toMatchObject({ chat_font: 'inter', reduce_motion: true });
  });

  it('an answer landing after sign-out changes nothing of the next session', async () => {
    const { waiting, settled } = heldAnswers();
    const { store, saves, applied } = storeWithLog();
    const save = saves.updatePreferences({ chat_font: 'serif' });
    await settled();
    store.getState().reset();
    waiting[0]!.release(refused());
    await save;
    expect(store.getState().preferences.chat_font).toBe('inter');
    expect(applied).toHaveLength(1);
  });
});

describe('reset', () => {
  it('keeps the interface language, forgets the rest, clears loaded and applies nothing', async () => {
    installFakeFetch(() =>
      Response.json({
        preferences: {
          ui_language: 'hy',
          chat_font: 'serif',
          reduce_motion: true,
          personal_instructions: 'Be brief',
        },
        profile: { full_name: 'Ada Lovelace' },
      }),
    );
    const { store, applied } = storeWithLog();
    await store.getState().load();
    store.getState().reset();
    expect(store.getState()).toMatchObject({
      loaded: false,
      preferences: { ...DEFAULT_PREFERENCES, ui_language: 'hy' },
      profile: DEFAULT_PROFILE,
    });
    expect(applied).toHaveLength(1);
  });
});
