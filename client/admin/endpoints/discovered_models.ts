// The models that pages offer as choices: every model id found on any endpoint, enabled or not, once each, in
// the locale's order. Aliases are other names of the same model and are not offered separately.
import type { EndpointRecord } from '../api/records';

export function discoveredModels(endpoints: readonly Pick<EndpointRecord, 'models'>[]): string[] {
  const ids = new Set<string>();
  for (const endpoint of endpoints) for (const model of endpoint.models ?? []) ids.add(model.id);
  return [...ids].sort((left, right) => left.localeCompare(right));
}
