// Host events: page-to-page messages between windows, and the events the host raises itself
// (operating-system file drops, window creation and its failure).
import { invoke, listenHost } from './bridge';

export { listenHost as listen };

export function emit(event: string, payload: unknown): Promise<void> {
  return invoke<void>('event_emit', { event, payload });
}

export function emitTo(target: string, event: string, payload: unknown): Promise<void> {
  return invoke<void>('event_emit_to', { target, event, payload });
}

export const DRAG_DROP_EVENT = 'drag-drop';

/** A file drag from the operating system; paths are set on enter and drop, positions are logical pixels. */
export interface DragDropEvent {
  type: 'enter' | 'over' | 'drop' | 'leave';
  paths: string[];
  position: { x: number; y: number };
}

const DRAG_TYPES: ReadonlySet<unknown> = new Set(['enter', 'over', 'drop', 'leave']);

function asDragDropEvent(payload: unknown): DragDropEvent | null {
  const event = payload as Partial<DragDropEvent> | null;
  if (!event || !DRAG_TYPES.has(event.type)) return null;
  const paths = Array.isArray(event.paths) ? event.paths.filter((path) => typeof path === 'string') : [];
  const x = Number(event.position?.x ?? 0);
  const y = Number(event.position?.y ?? 0);
  return { type: event.type!, paths, position: { x, y } };
}

/** Subscribes to file drags over this window; malformed payloads are skipped. */
export function onDragDrop(handler: (event: DragDropEvent) => void): Promise<() => void> {
  return listenHost(DRAG_DROP_EVENT, (payload) => {
    const event = asDragDropEvent(payload);
    if (event) handler(event);
  });
}
