// The form of an editor sheet: filled afresh when the sheet opens or shows another record, and left alone when
// the same record is fetched again, so a refetch (a probe refreshes the list) never drops what is being typed.
import { useState } from 'react';

/**
 * `identity` names what the sheet shows: null while closed, a record id, or a marker for a new record. The
 * form is rebuilt whenever it changes.
 */
export function useRefilledForm<Form>(identity: string | null, fill: () => Form) {
  const [state, setState] = useState(() => ({ identity, form: fill() }));
  if (state.identity !== identity) {
    const next = { identity, form: fill() };
    setState(next);
    return [next.form, (form: Form) => setState({ identity, form })] as const;
  }
  return [state.form, (form: Form) => setState({ identity, form })] as const;
}
