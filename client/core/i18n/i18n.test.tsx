import { render, screen } from '@testing-library/react';
import { useTranslation } from 'react-i18next';
import { beforeAll, describe, expect, it } from 'vitest';
import { currentLanguage, i18n, initCatalogues, setLanguage } from './i18n';

beforeAll(async () => {
  initCatalogues();
  // Russian's catalogues arrive with a switch to it; back in English they stay for the fixed lookups below.
  await setLanguage('ru');
  await setLanguage('en');
  i18n.addResourceBundle('en', 'probe', {
    onlyEnglish: 'English only',
    fileCount_one: '{{count}} file',
    fileCount_other: '{{count}} files',
    greeting: 'Hello, {{name}}',
  });
  i18n.addResourceBundle('ru', 'probe', {
    fileCount_one: '{{count}} файл',
    fileCount_few: '{{count}} файла',
    fileCount_many: '{{count}} файлов',
    fileCount_other: '{{count}} файла',
  });
});

describe('lookup', () => {
  it('starts in English', () => {
    expect(currentLanguage()).toBe('en');
    expect(i18n.t('common:action.save')).toBe('Save');
  });

  it.each([
    ['en', 0, '0 files'],
    ['en', 1, '1 file'],
    ['en', 3, '3 files'],
    ['en', 5, '5 files'],
    ['en', 11, '11 files'],
    ['en', 21, '21 files'],
    ['ru', 0, '0 файлов'],
    ['ru', 1, '1 файл'],
    ['ru', 3, '3 файла'],
    ['ru', 5, '5 файлов'],
    ['ru', 11, '11 файлов'],
    ['ru', 21, '21 файл'],
    ['ru', 1.5, '1.5 файла'],
  ])('plural in %s for %s', (language, count, expected) => {
    expect(i18n.getFixedT(language, 'probe')('fileCount', { count })).toBe(expected);
  });

  it('falls back to English, then to the key path', () => {
    const ru = i18n.getFixedT('ru');
    expect(ru('probe:onlyEnglish')).toBe('English only');
    expect(ru('common:action.save')).toBe('Сохранить');
    expect(ru('common:no.such.key')).toBe('no.such.key');
    expect(ru('missing.path')).toBe('missing.path');
  });

  it('ignores unsupported languages', async () => {
    await setLanguage('de');
    expect(currentLanguage()).toBe('en');
    await setLanguage('hy');
    expect(currentLanguage()).toBe('hy');
    await setLanguage('en');
  });
});

function Greeting({ name }: { name: string }) {
  const { t } = useTranslation('probe');
  return <p data-testid="greeting">{t('greeting', { name })}</p>;
}

describe('interpolation', () => {
  it('shows markup in a value literally', () => {
    render(<Greeting name={'<b>Ann</b> &amp;'} />);
    const greeting = screen.getByTestId('greeting');
    expect(greeting.textContent).toBe('Hello, <b>Ann</b> &amp;');
    expect(greeting.querySelector('b')).toBeNull();
  });
});
