// Optimistic saves of single fields that may overlap: each field keeps the value it had before its first
// unsettled change and the changes made since, in order. A failed change leaves the list; the field then shows
// the latest change still standing, so a failure never undoes a later change, confirmed or still waiting, and
// a failure after a later failure falls back past both.

export interface LedgerEntry<Value> {
  readonly field: string;
  readonly value: Value;
  confirmed: boolean;
}

interface FieldChain<Value> {
  base: Value;
  entries: LedgerEntry<Value>[];
}

export class SaveLedger<Value> {
  private readonly chains = new Map<string, FieldChain<Value>>();

  /** Notes a change of `field` from `current` to `value`; settle the entry when its request answers. */
  begin(field: string, current: Value, value: Value): LedgerEntry<Value> {
    let chain = this.chains.get(field);
    if (!chain) {
      chain = { base: current, entries: [] };
      this.chains.set(field, chain);
    }
    const entry: LedgerEntry<Value> = { field, value, confirmed: false };
    chain.entries.push(entry);
    return entry;
  }

  /** Settles a change and gives the value its field shows afterwards. */
  settle(entry: LedgerEntry<Value>, succeeded: boolean): Value | undefined {
    const chain = this.chains.get(entry.field);
    if (!chain || !chain.entries.includes(entry)) return undefined;
    if (succeeded) entry.confirmed = true;
    else chain.entries.splice(chain.entries.indexOf(entry), 1);
    // Confirmed changes at the head can no longer be fallen back past: they become the base.
    while (chain.entries[0]?.confirmed) chain.base = chain.entries.shift()!.value;
    const shown = chain.entries.at(-1)?.value ?? chain.base;
    if (chain.entries.length === 0) this.chains.delete(entry.field);
    return shown;
  }

  /** Forgets every change (a new session): answers arriving later settle nothing. */
  clear(): void {
    this.chains.clear();
  }
}
