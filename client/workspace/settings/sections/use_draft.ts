// A form's draft of stored values: taken again whenever the stored values change, changed while they differ,
// and saved with a progress flag.
import { useState } from 'react';
import { reportSave } from './save_outcome';

export function useDraft<Value extends object>(stored: Value, save: (draft: Value) => Promise<void>) {
  const [draft, setDraft] = useState(stored);
  const [saving, setSaving] = useState(false);
  const [basis, setBasis] = useState(stored);
  if (basis !== stored) {
    setBasis(stored);
    setDraft(stored);
  }
  const changed = (Object.keys(stored) as (keyof Value)[]).some((key) => draft[key] !== stored[key]);
  return {
    draft,
    edit: (part: Partial<Value>) => setDraft((current) => ({ ...current, ...part })),
    changed,
    saving,
    submit: async () => {
      setSaving(true);
      await reportSave(save(draft), true);
      setSaving(false);
    },
  };
}
