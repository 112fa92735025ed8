// Hands what was dropped to the composer: the files at once, then whatever the host could read of the dropped
// addresses, with a word for the user about folders and about files that could not be read.
import type { AddressReading } from '../../core/host/file_addresses';
import type { SortedDrop } from './drop_sorting';

export interface DropReceiver {
  deliver(files: File[]): void;
  readAddresses(addresses: readonly string[]): Promise<AddressReading>;
  foldersSkipped(): void;
  someUnreadable(): void;
}

export async function receiveDrop(sorted: SortedDrop, receiver: DropReceiver): Promise<void> {
  if (sorted.folders > 0) receiver.foldersSkipped();
  if (sorted.files.length > 0) receiver.deliver(sorted.files);
  const addresses = await sorted.addresses;
  if (addresses.length === 0) return;
  const { files } = await receiver.readAddresses(addresses);
  if (files.length > 0) receiver.deliver(files);
  if (files.length < addresses.length) receiver.someUnreadable();
}

/** The host's own drop: plain paths; only a drop of which nothing could be read earns the notice. */
export async function receiveHostDrop(paths: readonly string[], receiver: DropReceiver): Promise<void> {
  if (paths.length === 0) return;
  const { files } = await receiver.readAddresses(paths);
  if (files.length > 0) receiver.deliver(files);
  else receiver.someUnreadable();
}
