// A titled list of checkboxes that grants items: "2 of 5" beside the title, at most 176 pixels tall, and chosen
// values that are no longer offered kept as they are.
import { useId, type ReactNode } from 'react';
import { useTranslation } from 'react-i18next';
import './admin_kit.css';

export interface GrantOption {
  value: string;
  label: ReactNode;
  hint?: ReactNode;
}

export interface GrantListProps {
  title: ReactNode;
  options: readonly GrantOption[];
  chosen: readonly string[];
  onChange: (chosen: string[]) => void;
  emptyText?: ReactNode;
}

export function toggleGrant(chosen: readonly string[], value: string, on: boolean): string[] {
  if (on) return chosen.includes(value) ? [...chosen] : [...chosen, value];
  return chosen.filter((entry) => entry !== value);
}

export function GrantList({ title, options, chosen, onChange, emptyText }: GrantListProps) {
  const { t } = useTranslation('admin');
  const titleId = useId();
  const chosenOffered = options.filter((option) => chosen.includes(option.value)).length;
  return (
    <div className="admin-grants" role="group" aria-labelledby={titleId}>
      <div className="admin-grants__head">
        <span id={titleId} className="admin-grants__title">
          {title}
        </span>
        <span className="admin-grants__count">
          {t('grants.count', { chosen: chosenOffered, offered: options.length })}
        </span>
      </div>
      {options.length === 0 ? (
        <p className="admin-grants__empty">{emptyText ?? t('grants.empty')}</p>
      ) : (
        <ul className="admin-grants__list">
          {options.map((option) => (
            <li key={option.value}>
              <label className="admin-grants__row">
                <input
                  type="checkbox"
                  checked={chosen.includes(option.value)}
                  onChange={(event) => onChange(toggleGrant(chosen, option.value, event.target.checked))}
                />
                <span>
                  <span className="admin-grants__label">{option.label}</span>
                  {option.hint && <span className="admin-grants__hint">{option.hint}</span>}
                </span>
              </label>
            </li>
          ))}
        </ul>
      )}
    </div>
  );
}
