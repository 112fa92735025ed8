// The status of several tool calls shown as one group, and the open/closed state of a call or group: open
// while work runs, until the user decides otherwise.
import { useState } from 'react';
import type { ToolCall } from '../conversations/records';

export type ToolStatus = ToolCall['status'];

export function groupStatus(calls: readonly Pick<ToolCall, 'status'>[]): ToolStatus {
  if (calls.some((call) => call.status === 'running')) return 'running';
  if (calls.some((call) => call.status === 'error')) return 'error';
  return 'done';
}

/** Open while `running` unless the user toggled it; after a toggle the user's choice holds. */
export function useRunningExpansion(running: boolean): { expanded: boolean; toggle: () => void } {
  const [chosen, setChosen] = useState<boolean | null>(null);
  const expanded = chosen ?? running;
  return { expanded, toggle: () => setChosen(!expanded) };
}
