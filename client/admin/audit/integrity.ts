// What the integrity card says for each outcome of a verification.
import { DASH } from '../kit/display';
import type { ChainVerification } from '../api/usage_audit';

export type Verification =
  { state: 'idle' } | { state: 'failed' } | { state: 'done'; result: ChainVerification };

export interface IntegrityLine {
  key: 'audit.integrity.idle' | 'audit.integrity.failed' | 'audit.integrity.ok' | 'audit.integrity.broken';
  values: Record<string, string | number>;
  tone: 'muted' | 'danger' | 'success';
}

export function integrityLine(verification: Verification): IntegrityLine {
  if (verification.state === 'idle') return { key: 'audit.integrity.idle', values: {}, tone: 'muted' };
  if (verification.state === 'failed') return { key: 'audit.integrity.failed', values: {}, tone: 'danger' };
  const { result } = verification;
  if (result.ok) return { key: 'audit.integrity.ok', values: { count: result.checked }, tone: 'success' };
  return {
    key: 'audit.integrity.broken',
    values: { id: result.first_bad_id || DASH, count: result.checked },
    tone: 'danger',
  };
}
