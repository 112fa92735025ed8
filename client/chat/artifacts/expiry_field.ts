// The expiry as a local date-and-time field ("YYYY-MM-DDTHH:MM") and back to an ISO instant. A field the browser
// reports empty because its text is only partly typed must send nothing: taking it for a clear would make a
// public link permanent without anyone asking.

const pad = (value: number) => String(value).padStart(2, '0');

/** The field's text for an ISO instant in local time; empty for null or text that is not a date. */
export function localFieldValue(iso: string | null): string {
  if (!iso) return '';
  const date = new Date(iso);
  if (Number.isNaN(date.getTime())) return '';
  return (
    `${date.getFullYear()}-${pad(date.getMonth() + 1)}-${pad(date.getDate())}` +
    `T${pad(date.getHours())}:${pad(date.getMinutes())}`
  );
}

const LOCAL_FIELD = /^(\d{4})-(\d{2})-(\d{2})T(\d{2}):(\d{2})$/;

export type ExpiryChange = { send: false } | { send: true; expiresAt: string | null };

/**
 * What a change of the field asks the server for. `badInput` is the field's validity flag: set while its text
 * is incomplete, when the browser reports the value as empty.
 */
export function expiryChange(value: string, badInput: boolean): ExpiryChange {
  if (value === '') return badInput ? { send: false } : { send: true, expiresAt: null };
  const parts = LOCAL_FIELD.exec(value);
  if (!parts) return { send: false };
  const [year, month, day, hours, minutes] = parts.slice(1).map(Number) as [
    number,
    number,
    number,
    number,
    number,
  ];
  const date = new Date(year, month - 1, day, hours, minutes);
  // Date rolls impossible days over (31 April becomes 1 May); such text was never a real time.
  if (date.getFullYear() !== year || date.getMonth() !== month - 1 || date.getDate() !== day)
    return { send: false };
  return { send: true, expiresAt: date.toISOString() };
}
