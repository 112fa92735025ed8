// How long the model has been reasoning, per conversation. A stretch starts with the first reasoning piece and
// ends with the next text, tool call, end or error; a later stretch adds to what the message already has.

interface RunningTimer {
  started: number;
  base: number;
}

export class ReasoningTimers {
  private readonly running = new Map<string, RunningTimer>();

  /** Starts a stretch unless one runs; `base` is the reasoning time the message already has. */
  start(conversationId: string, base: number, now: number): void {
    if (!this.running.has(conversationId)) this.running.set(conversationId, { started: now, base });
  }

  /** Ends the running stretch and gives the message's new total, or nothing when none ran. */
  finish(conversationId: string, now: number): number | undefined {
    const timer = this.running.get(conversationId);
    if (!timer) return undefined;
    this.running.delete(conversationId);
    return timer.base + (now - timer.started);
  }

  clear(): void {
    this.running.clear();
  }
}
