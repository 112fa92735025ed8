// Web views of the host's windows: listing, placement and the developer tools.
import { invoke } from './bridge';

export interface WebviewBounds {
  x: number;
  y: number;
  width: number;
  height: number;
}

export const listWebviews = () => invoke<string[]>('webview_list');
export const webviewBounds = (label?: string) =>
  invoke<WebviewBounds>('webview_bounds', label === undefined ? {} : { label });
export const toggleDevtools = () => invoke<void>('webview_toggle_devtools');
