// The usage line under an answer: tokens, speed, time to the first token and the endpoint that answered.
import type { TFunction } from 'i18next';

export interface Usage {
  prompt_tokens: number;
  completion_tokens: number;
  tokens_per_s?: number | null;
  ttft_ms?: number | null;
  endpoint_name?: string | null;
}

/** Whole numbers with a blank between groups of three digits, whatever the locale. */
export function groupDigits(value: number): string {
  const whole = Math.round(value);
  const digits = String(Math.abs(whole)).replace(/\B(?=(\d{3})+(?!\d))/g, ' ');
  return whole < 0 ? `-${digits}` : digits;
}

export function usageLine(usage: Usage, endpointName: string | null | undefined, t: TFunction): string {
  const parts = [`${groupDigits(usage.prompt_tokens + usage.completion_tokens)} ${t('chat:usage.tok')}`];
  if (usage.tokens_per_s != null)
    parts.push(`${Math.round(usage.tokens_per_s)} ${t('chat:usage.toksPerSec')}`);
  if (usage.ttft_ms != null)
    parts.push(`${t('chat:usage.ttft')} ${groupDigits(usage.ttft_ms)} ${t('chat:usage.ms')}`);
  const endpoint = endpointName || usage.endpoint_name;
  if (endpoint) parts.push(endpoint);
  return parts.join(' · ');
}
