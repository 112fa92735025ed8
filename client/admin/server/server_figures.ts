// The Server page's arithmetic: uptime as people read it, the two trend lists, and the cache meter.
import { appendSample } from '../kit/answer_samples';
import type { SystemMetrics } from '../api/records';

const MINUTE_S = 60;
const HOUR_S = 3600;
const DAY_S = 86_400;

export function formatUptime(seconds: number): string {
  const whole = Math.max(0, Math.floor(seconds));
  const days = Math.floor(whole / DAY_S);
  const hours = Math.floor((whole % DAY_S) / HOUR_S);
  const minutes = Math.floor((whole % HOUR_S) / MINUTE_S);
  if (days > 0) return `${days}d ${hours}h`;
  if (hours > 0) return `${hours}h ${minutes}m`;
  if (minutes > 0) return `${minutes}m`;
  return `${whole}s`;
}

export interface ServerTrends {
  cpu: number[];
  inFlight: number[];
}

export const NO_TRENDS: ServerTrends = { cpu: [], inFlight: [] };

/** A null CPU figure adds no CPU sample, while the requests in flight are always sampled. */
export function foldServerTrends(trends: ServerTrends, answer: SystemMetrics): ServerTrends {
  const inFlight = (answer.endpoints ?? []).reduce((sum, load) => sum + (load.in_flight ?? 0), 0);
  return {
    cpu: appendSample(trends.cpu, answer.host?.cpu?.percent),
    inFlight: appendSample(trends.inFlight, inFlight),
  };
}

/** The cache use as a whole percent for the text, and held between 0 and 100 for the meter. */
export function cachePercent(usage: number | null | undefined): { text: number; meter: number } | null {
  if (typeof usage !== 'number' || !Number.isFinite(usage)) return null;
  const text = Math.round(usage * 100);
  return { text, meter: Math.min(100, Math.max(0, text)) };
}
