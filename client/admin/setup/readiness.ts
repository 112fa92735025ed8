// The Setup page's checklist, derived from the server's status report: six checks in a fixed order, each with
// its state, the catalogue key and values of its detail line, and the console page that fixes it; then the
// verdict over all of them.
import type { ReadinessState, StatusReport } from '../api/records';

export type CheckKey = 'endpoints' | 'model' | 'knowledge' | 'org' | 'webSearch' | 'codeExecution';

export interface ReadinessCheck {
  key: CheckKey;
  state: ReadinessState;
  /** Catalogue key of the detail line, with its values. */
  detail: string;
  values?: Record<string, number>;
  to: string;
}

const FLEET_STATES: readonly string[] = ['ok', 'warn', 'blocked'];

export function endpointDetail({ total, healthy, unchecked }: StatusReport['endpoints']): string {
  if (total === 0) return 'setup.endpoints.none';
  if (healthy > 0) return unchecked > 0 ? 'setup.endpoints.healthyUnchecked' : 'setup.endpoints.healthy';
  if (unchecked > 0) return 'setup.endpoints.unchecked';
  return 'setup.endpoints.unhealthy';
}

function switchState(enabled: boolean, ok: boolean): ReadinessState {
  if (!enabled) return 'off';
  return ok ? 'ok' : 'warn';
}

export function readinessChecks(report: StatusReport): ReadinessCheck[] {
  const { endpoints, knowledge, org } = report;
  const webSearch = switchState(report.web_search.enabled, report.web_search.configured);
  const code = switchState(report.code_execution.enabled, report.code_execution.sandbox === 'full');
  return [
    {
      key: 'endpoints',
      // A state the client does not know is treated as the worst one.
      state: FLEET_STATES.includes(endpoints.state) ? (endpoints.state as ReadinessState) : 'blocked',
      detail: endpointDetail(endpoints),
      values: { total: endpoints.total, healthy: endpoints.healthy, unchecked: endpoints.unchecked },
      to: '/admin/endpoints',
    },
    {
      key: 'model',
      state: report.default_model_set ? 'ok' : 'warn',
      detail: report.default_model_set ? 'setup.model.set' : 'setup.model.unset',
      to: '/admin/settings',
    },
    {
      key: 'knowledge',
      state: knowledge.kbs === 0 || knowledge.documents_error > 0 ? 'warn' : 'ok',
      detail:
        knowledge.kbs === 0
          ? 'setup.knowledge.none'
          : knowledge.documents_error > 0
            ? 'setup.knowledge.errors'
            : 'setup.knowledge.ready',
      values: { count: knowledge.documents_error, kbs: knowledge.kbs, documents: knowledge.documents_ready },
      to: '/admin/knowledge',
    },
    {
      key: 'org',
      state: org.users <= 1 ? 'warn' : 'ok',
      detail: org.users <= 1 ? 'setup.org.alone' : 'setup.org.counts',
      values: { users: org.users, departments: org.departments },
      to: '/admin/users',
    },
    { key: 'webSearch', state: webSearch, detail: `setup.webSearch.${webSearch}`, to: '/admin/settings' },
    { key: 'codeExecution', state: code, detail: `setup.codeExecution.${code}`, to: '/admin/settings' },
  ];
}

export interface Verdict {
  blockers: number;
  warnings: number;
  tone: 'danger' | 'warning' | 'success';
}

export function readinessVerdict(checks: readonly ReadinessCheck[]): Verdict {
  const blockers = checks.filter((check) => check.state === 'blocked').length;
  const warnings = checks.filter((check) => check.state === 'warn').length;
  return { blockers, warnings, tone: blockers > 0 ? 'danger' : warnings > 0 ? 'warning' : 'success' };
}
