// The theme's colour tokens as swatches with their values, and the four text sizes set in their own size.
import { useState } from 'react';
import { useTranslation } from 'react-i18next';

const COLOUR_TOKENS = [
  'bg',
  'bg-elev',
  'bg-elev-2',
  'border',
  'border-strong',
  'fg',
  'fg-muted',
  'fg-subtle',
  'accent',
  'accent-fg',
  'success',
  'warning',
  'danger',
] as const;

const TYPE_SIZES = ['title', 'body', 'ui', 'meta'] as const;

function tokenValue(name: string): string {
  return getComputedStyle(document.documentElement).getPropertyValue(`--${name}`).trim();
}

export function ColourTokens() {
  // The values are read from the style sheet so the page always shows what the theme really defines.
  const [values] = useState(() => COLOUR_TOKENS.map((name) => [name, tokenValue(name)] as const));
  return (
    <ul className="token-grid">
      {values.map(([name, value]) => (
        <li key={name} className="token-swatch">
          <span className="token-swatch__chip" style={{ background: `var(--${name})` }} />
          <code className="token-swatch__name">{`--${name}`}</code>
          <code className="token-swatch__value">{value}</code>
        </li>
      ))}
    </ul>
  );
}

export function TypeSizes() {
  const { t } = useTranslation();
  const [sizes] = useState(() =>
    TYPE_SIZES.map((size) => [size, tokenValue(`text-${size}`), tokenValue(`leading-${size}`)] as const),
  );
  return (
    <ul className="type-list">
      {sizes.map(([size, fontSize, leading]) => (
        <li key={size} className="type-list__row">
          <code className="type-list__name">{`--text-${size} · ${fontSize} / ${leading}`}</code>
          <span style={{ fontSize: `var(--text-${size})`, lineHeight: `var(--leading-${size})` }}>
            {t('splash.tagline')}
          </span>
        </li>
      ))}
    </ul>
  );
}
