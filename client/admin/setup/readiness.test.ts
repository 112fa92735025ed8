import { describe, expect, it } from 'vitest';
import type { StatusReport } from '../api/records';
import { endpointDetail, readinessChecks, readinessVerdict } from './readiness';

const READY: StatusReport = {
  endpoints: { state: 'ok', total: 2, healthy: 2, unchecked: 0 },
  models: { total: 3 },
  default_model_set: true,
  knowledge: { kbs: 1, documents_ready: 40, documents_error: 0 },
  org: { users: 12, departments: 3 },
  web_search: { enabled: true, configured: true },
  code_execution: { enabled: true, sandbox: 'full' },
  database: { engine: 'sqlite' },
  backups: { visible: true },
};

describe('readiness checks', () => {
  it('come in their fixed order with the page that fixes each', () => {
    expect(readinessChecks(READY).map((check) => [check.key, check.to])).toEqual([
      ['endpoints', '/admin/endpoints'],
      ['model', '/admin/settings'],
      ['knowledge', '/admin/knowledge'],
      ['org', '/admin/users'],
      ['webSearch', '/admin/settings'],
      ['codeExecution', '/admin/settings'],
    ]);
  });

  it.each<[string, Partial<StatusReport>, string, string, string]>([
    [
      'a fleet state the client does not know',
      { endpoints: { state: 'degraded', total: 1, healthy: 1, unchecked: 0 } },
      'endpoints',
      'blocked',
      'setup.endpoints.healthy',
    ],
    [
      'an empty fleet',
      { endpoints: { state: 'blocked', total: 0, healthy: 0, unchecked: 0 } },
      'endpoints',
      'blocked',
      'setup.endpoints.none',
    ],
    [
      'a warned fleet',
      { endpoints: { state: 'warn', total: 3, healthy: 1, unchecked: 2 } },
      'endpoints',
      'warn',
      'setup.endpoints.healthyUnchecked',
    ],
    ['no default model', { default_model_set: false }, 'model', 'warn', 'setup.model.unset'],
    [
      'no knowledge base',
      { knowledge: { kbs: 0, documents_ready: 0, documents_error: 3 } },
      'knowledge',
      'warn',
      'setup.knowledge.none',
    ],
    [
      'documents that failed',
      { knowledge: { kbs: 2, documents_ready: 5, documents_error: 1 } },
      'knowledge',
      'warn',
      'setup.knowledge.errors',
    ],
    ['the administrator alone', { org: { users: 1, departments: 0 } }, 'org', 'warn', 'setup.org.alone'],
    ['no account at all', { org: { users: 0, departments: 0 } }, 'org', 'warn', 'setup.org.alone'],
    [
      'web search off',
      { web_search: { enabled: false, configured: true } },
      'webSearch',
      'off',
      'setup.webSearch.off',
    ],
    [
      'web search without an address',
      { web_search: { enabled: true, configured: false } },
      'webSearch',
      'warn',
      'setup.webSearch.warn',
    ],
    [
      'code execution off',
      { code_execution: { enabled: false, sandbox: 'full' } },
      'codeExecution',
      'off',
      'setup.codeExecution.off',
    ],
    [
      'code execution without isolation',
      { code_execution: { enabled: true, sandbox: 'runtime' } },
      'codeExecution',
      'warn',
      'setup.codeExecution.warn',
    ],
  ])('%s', (_name, change, key, state, detail) => {
    const check = readinessChecks({ ...READY, ...change }).find((entry) => entry.key === key)!;
    expect([check.state, check.detail]).toEqual([state, detail]);
  });
});

describe('endpoint detail', () => {
  it.each<[number, number, number, string]>([
    [0, 0, 0, 'setup.endpoints.none'],
    [3, 2, 1, 'setup.endpoints.healthyUnchecked'],
    [3, 3, 0, 'setup.endpoints.healthy'],
    [2, 0, 2, 'setup.endpoints.unchecked'],
    [2, 0, 0, 'setup.endpoints.unhealthy'],
  ])('total %d, healthy %d, unchecked %d', (total, healthy, unchecked, detail) => {
    expect(endpointDetail({ state: 'ok', total, healthy, unchecked })).toBe(detail);
  });
});

describe('verdict', () => {
  it.each<[string, Partial<StatusReport>, number, number, string]>([
    ['everything passes', {}, 0, 0, 'success'],
    [
      'switches off count as neither',
      { web_search: { enabled: false, configured: false }, code_execution: { enabled: false, sandbox: '' } },
      0,
      0,
      'success',
    ],
    ['warnings only', { default_model_set: false, org: { users: 1, departments: 0 } }, 0, 2, 'warning'],
    [
      'a blocker outweighs warnings',
      { endpoints: { state: 'blocked', total: 0, healthy: 0, unchecked: 0 }, default_model_set: false },
      1,
      1,
      'danger',
    ],
  ])('%s', (_name, change, blockers, warnings, tone) => {
    expect(readinessVerdict(readinessChecks({ ...READY, ...change }))).toEqual({ blockers, warnings, tone });
  });
});
