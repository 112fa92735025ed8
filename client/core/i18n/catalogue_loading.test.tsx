// Catalogues on demand: a screen's namespaces arrive before it is drawn, a switch loads before it switches, the
// last switch asked for wins, and a failed load can be tried again.
import { act, render, screen } from '@testing-library/react';
import { useTranslation } from 'react-i18next';
import { createMemoryRouter, RouterProvider } from 'react-router';
import { afterEach, beforeAll, describe, expect, it, vi } from 'vitest';
import { lazyScreen } from '../routing/lazy_screen';
import { fetchCatalogue, type Language, type Namespace } from './catalogues';
import { currentLanguage, i18n, initCatalogues, loadNamespaces, setLanguage } from './i18n';

vi.mock('./catalogues', async (importOriginal) => {
  const actual = await importOriginal<typeof import('./catalogues')>();
  return { ...actual, fetchCatalogue: vi.fn(actual.fetchCatalogue) };
});

/** Holds back the fetch of one catalogue until `release` is called; other catalogues load as usual. */
function holdBack(language: Language, namespace: Namespace) {
  const fetch = vi.mocked(fetchCatalogue);
  const original = fetch.getMockImplementation()!;
  let release: () => void = () => undefined;
  const gate = new Promise<void>((resolve) => (release = resolve));
  fetch.mockImplementation(async (asked, askedNamespace) => {
    if (asked === language && askedNamespace === namespace) await gate;
    return original(asked, askedNamespace);
  });
  return { release };
}

beforeAll(() => void initCatalogues());
afterEach(async () => {
  await setLanguage('en');
});

/** Records every text it was rendered with. */
function probe(key: string, seen: string[]) {
  return function Probe() {
    const { t } = useTranslation();
    const text = t(key);
    seen.push(text);
    return <p>{text}</p>;
  };
}

describe('a lazily loaded screen', () => {
  it('is first drawn with its texts, never with its keys', async () => {
    const seen: string[] = [];
    const router = createMemoryRouter([
      {
        path: '/',
        lazy: lazyScreen(['sidebar'], () => Promise.resolve({ default: probe('sidebar:newChat', seen) })),
      },
    ]);
    render(<RouterProvider router={router} />);
    expect(await screen.findByText('New chat')).toBeInTheDocument();
    expect(new Set(seen)).toEqual(new Set(['New chat']));
  });

  it('reaches the route error element when its catalogue fails to load', async () => {
    vi.mocked(fetchCatalogue).mockRejectedValueOnce(new Error('offline'));
    const router = createMemoryRouter([
      {
        path: '/',
        lazy: lazyScreen(['viewer'], () => Promise.resolve({ default: () => <p>viewer</p> })),
        errorElement: <p>failed</p>,
      },
    ]);
    render(<RouterProvider router={router} />);
    expect(await screen.findByText('failed')).toBeInTheDocument();
    // The failed load is not remembered: the next attempt fetches it again.
    await expect(loadNamespaces(['viewer'])).resolves.toBeUndefined();
    expect(i18n.hasResourceBundle('en', 'viewer')).toBe(true);
  });
});

describe('switching the language', () => {
  it('loads every namespace in use in the new language first, so no text falls back while it switches', async () => {
    await loadNamespaces(['auth']);
    const seen: string[] = [];
    const Probe = probe('auth:login.title', seen);
    render(<Probe />);
    const held = holdBack('ru', 'auth');
    const switched = setLanguage('ru');
    await act(() => new Promise((resolve) => setTimeout(resolve, 20)));
    expect(currentLanguage()).toBe('en');
    expect(screen.getByText('Sign in')).toBeInTheDocument();
    held.release();
    await act(() => switched);
    expect(currentLanguage()).toBe('ru');
    expect(screen.getByText('Вход')).toBeInTheDocument();
    expect(new Set(seen)).toEqual(new Set(['Sign in', 'Вход']));
  });

  it('a namespace loaded after the switch comes in the current language too', async () => {
    await setLanguage('hy');
    await loadNamespaces(['sidebar']);
    expect(i18n.t('sidebar:newChat')).not.toBe(i18n.getFixedT('en')('sidebar:newChat'));
    expect(i18n.hasResourceBundle('hy', 'sidebar')).toBe(true);
  });

  it('when switches overlap, the last one asked for wins', async () => {
    await loadNamespaces(['auth']);
    const held = holdBack('ru', 'auth');
    const toRussian = setLanguage('ru');
    const toArmenian = setLanguage('hy');
    await toArmenian;
    held.release();
    await toRussian;
    expect(currentLanguage()).toBe('hy');
  });
});
