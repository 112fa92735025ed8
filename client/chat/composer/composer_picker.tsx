// The menu button both pickers under the composer's text share: a compact trigger that names the current
// choice and opens its list upwards, away from the bottom edge the composer sits on.
import { ChevronDown } from 'lucide-react';
import type { ReactNode } from 'react';
import { Dropdown, type DropdownItem } from '../../core/kit';

const MENU_WIDTH = 300;

export interface ComposerPickerProps {
  title: string;
  label: string;
  items: DropdownItem[];
  icon?: ReactNode;
  shown: ReactNode;
  muted: boolean;
}

export function ComposerPicker({ title, label, items, icon, shown, muted }: ComposerPickerProps) {
  return (
    <Dropdown
      title={title}
      side="top"
      width={MENU_WIDTH}
      items={items}
      trigger={(props) => (
        <button
          {...props}
          type="button"
          className="composer-picker"
          data-muted={muted || undefined}
          aria-label={label}
          title={label}
        >
          {icon}
          <span className="composer-picker__text">{shown}</span>
          <ChevronDown size={12} aria-hidden="true" />
        </button>
      )}
    />
  );
}
