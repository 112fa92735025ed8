// Opens an address with the system's default handler. The host accepts http, https, mailto and tel
// only and rejects anything else with its error text.
import { invoke } from './bridge';

export async function openUrl(url: string): Promise<void> {
  await invoke('opener_open_url', { url });
}
