// Server-address rules shared by the session store and the connect screen.
import { isDesktopHost } from '../host/bridge';
import { demoServerAddress } from '../build_params';

/** Surrounding white space and every trailing "/" removed; no other check. */
export function trimServerAddress(text: string): string {
  return text.trim().replace(/\/+$/, '');
}

/** A trimmed http(s) address that parses as absolute, else the empty text. */
export function normalizeServerAddress(text: string): string {
  const address = trimServerAddress(text);
  if (!/^https?:\/\//i.test(address)) return '';
  try {
    new URL(address);
  } catch {
    return '';
  }
  return address;
}

/** The page's origin, or the empty text where there is no page (or an opaque origin). */
export function pageOrigin(): string {
  if (typeof window === 'undefined') return '';
  const origin = window.location.origin;
  return origin && origin !== 'null' ? origin : '';
}

export function defaultServerAddress(): string {
  if (typeof window === 'undefined') return '';
  return isDesktopHost() ? normalizeServerAddress(demoServerAddress) : pageOrigin();
}
