// The form of an editor sheet: filled afresh when the sheet opens or shows another record, and left alone when
// the same record is fetched again, so a refetch (a probe refreshes the list) never drops what is being typed.
import { useState } from 'react';

/**
 * `identity` names what the sheet shows: null while closed, a record id, or a marker for a new record. The
 * form is rebuilt whenever it changes.
 */
export function useRefilledForm<Form>(identity: string | null, fill: () => Form) {
  const [state, setState] = useState(() => ({ identity, form: fill() }));
  // Edits always land on what the sheet shows at that moment.
  const setForm = (form: Form) => setState((current) => ({ identity: current.identity, form }));
  if (state.identity !== identity) {
    const next = { identity, form: fill() };
    setState(next);
    return [next.form, setForm] as const;
  }
  return [state.form, setForm] as const;
}
