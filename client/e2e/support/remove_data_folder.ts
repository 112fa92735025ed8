// Global teardown of the end-to-end run: removes the stand-in's throw-away data folder.
import { rmSync } from 'node:fs';

export default function removeDataFolder(): void {
  const folder = process.env.VEYRAK_E2E_DATA;
  if (folder) rmSync(folder, { recursive: true, force: true });
}
