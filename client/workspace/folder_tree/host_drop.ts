// Files dropped from the operating system onto a tree inside the desktop host. The host does not hand such drops
// to the page: it raises drop events of its own with plain paths and the pointer's position, so the row under that
// position is looked up here and the files are read through the host.
import { useEffect, useLayoutEffect, useRef, type RefObject } from 'react';
import { isDesktopHost } from '../../core/host/bridge';
import { loadHostService } from '../../core/host/host_services';
import { ROOT_KEY } from './tree_model';

/** Marks an element as the drop target of a folder id, or of the top level with the root key. */
export const DROP_FOLDER_ATTRIBUTE = 'data-drop-folder';

export type HostDropHandler = (target: string | null, paths: string[]) => void;

/** The target under a point: a folder id, null for the top level, undefined when the point is off this tree. */
export function dropTargetAt(element: Element | null, tree: Element): string | null | undefined {
  const marked = element?.closest(`[${DROP_FOLDER_ATTRIBUTE}]`);
  if (!marked || !tree.contains(marked)) return undefined;
  const key = marked.getAttribute(DROP_FOLDER_ATTRIBUTE);
  return key === ROOT_KEY ? null : key;
}

/** Listens while a handler is given (it is withdrawn while an upload runs); outside the host nothing listens. */
export function useHostDrop(tree: RefObject<HTMLElement | null>, onDrop: HostDropHandler | undefined) {
  const handler = useRef(onDrop);
  useLayoutEffect(() => {
    handler.current = onDrop;
  });
  const listening = onDrop !== undefined;

  useEffect(() => {
    if (!listening || !isDesktopHost()) return;
    let stop: (() => void) | undefined;
    let ended = false;
    void loadHostService('event')
      .then((events) =>
        events.onDragDrop((event) => {
          if (event.type !== 'drop' || event.paths.length === 0 || !tree.current) return;
          const under = document.elementFromPoint(event.position.x, event.position.y);
          const target = dropTargetAt(under, tree.current);
          if (target !== undefined) handler.current?.(target, event.paths);
        }),
      )
      .then((unlisten) => (ended ? unlisten() : (stop = unlisten)))
      .catch((reason: unknown) => console.warn('Host drop events are unavailable', reason));
    return () => {
      ended = true;
      stop?.();
    };
  }, [listening, tree]);
}
