import { beforeAll, describe, expect, it } from 'vitest';
import { ApiError, errorText, NetworkError } from '../../core/api/errors';
import { installFakeFetch } from '../../core/api/fake_fetch';
import { setTestSession } from '../../core/api/test_session';
import { initCatalogues } from '../../core/i18n/i18n';
import {
  commandProblem,
  normaliseCommand,
  shortcutApi,
  shortcutErrorText,
  type Shortcut,
} from './shortcut_service';

beforeAll(() => initCatalogues());

describe('command names', () => {
  it.each([
    ['standup', 'standup'],
    ['  /Standup ', 'standup'],
    ['///Daily-2', 'daily-2'],
    ['/', ''],
    ['ԺՈՂՈՎ', 'ժողով'],
  ])('%j is stored as %j', (typed, stored) => {
    expect(normaliseCommand(typed)).toBe(stored);
  });

  const list: Shortcut[] = [
    { id: 'a', command: 'standup', text: 'x', mode: 'insert' },
    { id: 'b', command: 'retro', text: 'y', mode: 'send' },
  ];
  it.each([
    ['', undefined, 'required'],
    ['  / ', undefined, 'required'],
    ['stand up', undefined, 'pattern'],
    ['stand_up', undefined, 'pattern'],
    ['ժողով', undefined, 'pattern'],
    ['/TABLE', undefined, 'reserved'],
    ['compact', undefined, 'reserved'],
    ['Standup', undefined, 'duplicate'],
    ['standup', 'a', null],
    ['retro', 'a', 'duplicate'],
    ['daily-2', undefined, null],
  ])('%j (editing %s): %s', (typed, editingId, problem) => {
    expect(commandProblem(typed, list, editingId)).toBe(problem);
  });
});

describe('the error text of a failed shortcut request', () => {
  const validation = (detail: unknown) => new ApiError(422, 'Unprocessable', { detail });
  it.each([
    [
      validation([{ msg: 'Value error, This name belongs to a built-in command.' }]),
      'This name belongs to a built-in command.',
    ],
    [validation([{ msg: 'value error,   You already have one.' }]), 'You already have one.'],
    [validation([{ msg: 'Field required' }, { msg: 'second' }]), 'Field required'],
    [validation([{ msg: '' }]), 'Unprocessable'],
    [validation([{ msg: 42 }]), 'Unprocessable'],
    [validation(['Value error, a bare string']), 'Unprocessable'],
    [validation([]), 'Unprocessable'],
    [validation('Value error, not a list'), 'Unprocessable'],
    [new ApiError(409, 'Taken', 'not json'), 'Taken'],
  ])('%#: %s', (error, text) => {
    expect(shortcutErrorText(error)).toBe(text);
  });

  it.each([new NetworkError('down'), new Error('odd'), 'a plain string'])(
    'falls back to the usual text for %s',
    (error) => {
      expect(shortcutErrorText(error)).toBe(errorText(error));
    },
  );
});

describe('the shortcut requests', () => {
  it.each([
    [404, []],
    [200, [{ id: 's', command: 'x', text: 't', mode: 'insert' }]],
  ])('a list answered %i gives %j', async (status, items) => {
    await setTestSession({ url: 'https://core.test', token: 'tok' });
    installFakeFetch(() => Response.json(status === 200 ? { items } : { detail: 'Not Found' }, { status }));
    expect(await shortcutApi.list()).toEqual(items);
  });

  it('a list without items is empty, and other failures are failures', async () => {
    await setTestSession({ url: 'https://core.test', token: 'tok' });
    installFakeFetch(() => Response.json({}));
    expect(await shortcutApi.list()).toEqual([]);
    installFakeFetch(() => Response.json({ detail: 'boom' }, { status: 500 }));
    await expect(shortcutApi.list()).rejects.toBeInstanceOf(ApiError);
  });

  it('sends normalised names and encodes the id', async () => {
    await setTestSession({ url: 'https://core.test', token: 'tok' });
    const fetch = installFakeFetch(() => Response.json({ id: 'x' }));
    await shortcutApi.create({ command: ' /Standup', text: 'T', mode: 'send' });
    await shortcutApi.update('a/b', { command: '/RETRO' });
    await shortcutApi.update('a/b', { text: 'only text' });
    const sent = await Promise.all(
      fetch.requests.map(async (request) => [request.method, request.url, await request.text()]),
    );
    expect(sent).toEqual([
      ['POST', 'https://core.test/api/v1/me/shortcuts', '{"command":"standup","text":"T","mode":"send"}'],
      ['PATCH', 'https://core.test/api/v1/me/shortcuts/a%2Fb', '{"command":"retro"}'],
      ['PATCH', 'https://core.test/api/v1/me/shortcuts/a%2Fb', '{"text":"only text"}'],
    ]);
  });
});
