// Checks on what host commands answer, so a wrapper resolves with the type it promises or rejects
// with a plain error text like every other host failure.

const unexpected = (command: string) => Promise.reject(`unexpected answer to ${command}`);

/** Calls a command that answers raw bytes (file contents, pixels). */
export async function invokeForBytes(call: Promise<unknown>, command: string): Promise<Uint8Array> {
  const value = await call;
  if (value instanceof Uint8Array) return value;
  if (value instanceof ArrayBuffer) return new Uint8Array(value);
  return unexpected(command);
}

/** Calls a command that answers a handle the host keeps for the page (an open file, an image). */
export async function invokeForRid(call: Promise<unknown>, command: string): Promise<number> {
  const rid = ((await call) as { rid?: unknown } | null)?.rid;
  return typeof rid === 'number' ? rid : unexpected(command);
}
