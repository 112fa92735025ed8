// The frame of one indexed setting: the search finds it by its field id and rings it.
import type { ReactNode } from 'react';

export const FIELD_ATTRIBUTE = 'data-setting-field';

export function SettingField({ id, children }: { id: string; children: ReactNode }) {
  return (
    <div className="settings-field" {...{ [FIELD_ATTRIBUTE]: id }}>
      {children}
    </div>
  );
}
