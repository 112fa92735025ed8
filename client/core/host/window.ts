// Queries and commands of host windows. Without a label they apply to the calling window.
import { invoke } from './bridge';

export interface Size {
  width: number;
  height: number;
}

export interface Position {
  x: number;
  y: number;
}

export interface MonitorInfo {
  name: string | null;
  size: Size;
  position: Position;
  scale_factor: number;
}

export interface WindowInfo {
  label: string;
  title: string;
  inner_size: Size;
  outer_size: Size;
  position: Position;
  scale_factor: number;
  monitor: MonitorInfo | null;
  maximized: boolean;
  minimized: boolean;
  fullscreen: boolean;
  focused: boolean;
  visible: boolean;
  theme: 'dark' | 'light';
}

const labelArgs = (label?: string) => (label === undefined ? {} : { label });

export const listWindows = () => invoke<string[]>('window_list');
export const getWindow = (label?: string) => invoke<WindowInfo>('window_get', labelArgs(label));
export const setWindowTitle = (title: string) => invoke<void>('window_set_title', { title });
export const centerWindow = () => invoke<void>('window_center');
export const closeWindow = () => invoke<void>('window_close');
export const focusWindow = (label?: string) => invoke<void>('window_focus', labelArgs(label));
