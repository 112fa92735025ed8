// The query options of the console's answers; pages take them from here so that keys, paths and polling agree.
import { queryOptions } from '@tanstack/react-query';
import { api } from '../../core/api/api_client';
import { adminKeys, METRICS_POLL_MS } from './admin_keys';
import type {
  EndpointMetrics,
  EndpointRecord,
  OverviewMetrics,
  StatusReport,
  SystemMetrics,
} from './records';
import type { SettingsRecord } from './settings_record';

export function statusQuery() {
  return queryOptions({
    queryKey: adminKeys.status,
    queryFn: ({ signal }) => api.get<StatusReport>('/admin/status', { signal }),
  });
}

export function overviewMetricsQuery() {
  return queryOptions({
    queryKey: adminKeys.overviewMetrics,
    queryFn: ({ signal }) => api.get<OverviewMetrics>('/admin/metrics/overview', { signal }),
    refetchInterval: METRICS_POLL_MS,
  });
}

export function systemMetricsQuery() {
  return queryOptions({
    queryKey: adminKeys.systemMetrics,
    queryFn: ({ signal }) => api.get<SystemMetrics>('/admin/system/metrics', { signal }),
    refetchInterval: METRICS_POLL_MS,
  });
}

export function endpointsQuery() {
  return queryOptions({
    queryKey: adminKeys.endpoints,
    queryFn: ({ signal }) =>
      api.get<{ items: EndpointRecord[] }>('/admin/endpoints', { signal }).then((answer) => answer.items),
  });
}

export function endpointMetricsQuery(id: string) {
  return queryOptions({
    queryKey: adminKeys.endpointMetrics(id),
    queryFn: ({ signal }) =>
      api.get<EndpointMetrics>(`/admin/endpoints/${encodeURIComponent(id)}/metrics`, { signal }),
    refetchInterval: METRICS_POLL_MS,
  });
}

export function settingsQuery() {
  return queryOptions({
    queryKey: adminKeys.settings,
    queryFn: ({ signal }) => api.get<SettingsRecord>('/admin/settings', { signal }),
  });
}
