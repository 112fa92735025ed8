import { beforeEach, describe, expect, it } from 'vitest';
import {
  loadTranslateBuiltinSetting,
  translateBuiltinStore,
  TRANSLATE_BUILTIN_KEY,
} from './translate_builtin_setting';

beforeEach(() => translateBuiltinStore.setState({ translate: true }));

describe('the translate built-in skills setting', () => {
  it.each([
    ['false', false],
    ['true', true],
    ['no', true],
    ['FALSE', true],
    ['"false"', true],
    [null, true],
  ])('stored %j reads as %s', async (stored, expected) => {
    if (stored !== null) localStorage.setItem(TRANSLATE_BUILTIN_KEY, stored);
    await loadTranslateBuiltinSetting();
    expect(translateBuiltinStore.getState().translate).toBe(expected);
  });

  it('writes a change back at once as plain text', () => {
    translateBuiltinStore.getState().setTranslate(false);
    expect(localStorage.getItem(TRANSLATE_BUILTIN_KEY)).toBe('false');
    translateBuiltinStore.getState().setTranslate(true);
    expect(localStorage.getItem(TRANSLATE_BUILTIN_KEY)).toBe('true');
  });
});
