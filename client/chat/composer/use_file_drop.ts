// Files dragged onto the chat view, from a browser's drag events and, on the desktop host, from the host's own
// drop events. Nested enter and leave events are counted so that moving across child elements keeps the overlay.
import { useEffect, useLayoutEffect, useRef, useState, type DragEvent } from 'react';
import { useTranslation } from 'react-i18next';
import { toast } from '../../core/toast/toast';
import { isDesktopHost } from '../../core/host/bridge';
import { loadHostService } from '../../core/host/host_services';
import { carriesFiles, sortDrop } from './drop_sorting';
import { receiveDrop, receiveHostDrop, type DropReceiver } from './receive_drop';

export interface FileDrop {
  dragging: boolean;
  handlers: {
    onDragEnter(event: DragEvent): void;
    onDragOver(event: DragEvent): void;
    onDragLeave(event: DragEvent): void;
    onDrop(event: DragEvent): void;
  };
}

// The reader loads with the first drop that carries addresses, which is rare outside the desktop host.
async function readThroughHost(addresses: readonly string[]) {
  const fs = isDesktopHost() ? await loadHostService('fs') : null;
  const { readFileAddresses } = await import('../../core/host/file_addresses');
  return readFileAddresses(addresses, fs);
}

export function useFileDrop(deliver: (files: File[]) => void): FileDrop {
  const { t } = useTranslation('chat');
  const [dragging, setDragging] = useState(false);
  const depth = useRef(0);
  const receiver = useRef<DropReceiver | null>(null);
  useLayoutEffect(() => {
    receiver.current = {
      deliver,
      readAddresses: readThroughHost,
      foldersSkipped: () => toast.message(t('drop.folders')),
      someUnreadable: () => toast.error(t('drop.unreadable')),
    };
  });

  useEffect(() => {
    if (!isDesktopHost()) return;
    let stop: (() => void) | undefined;
    let ended = false;
    void loadHostService('event')
      .then((events) =>
        events.onDragDrop((event) => {
          if (event.type === 'enter' || event.type === 'over') return setDragging(true);
          setDragging(false);
          if (event.type === 'drop' && receiver.current) void receiveHostDrop(event.paths, receiver.current);
        }),
      )
      .then((unlisten) => (ended ? unlisten() : (stop = unlisten)))
      .catch((reason: unknown) => console.warn('Host drop events are unavailable', reason));
    return () => {
      ended = true;
      stop?.();
    };
  }, []);

  const handlers: FileDrop['handlers'] = {
    onDragEnter(event) {
      if (!carriesFiles(Array.from(event.dataTransfer.types))) return;
      event.preventDefault();
      depth.current += 1;
      setDragging(true);
    },
    onDragOver(event) {
      if (!carriesFiles(Array.from(event.dataTransfer.types))) return;
      event.preventDefault();
      event.dataTransfer.dropEffect = 'copy';
    },
    onDragLeave(event) {
      if (!carriesFiles(Array.from(event.dataTransfer.types))) return;
      depth.current = Math.max(0, depth.current - 1);
      if (depth.current === 0) setDragging(false);
    },
    onDrop(event) {
      if (!carriesFiles(Array.from(event.dataTransfer.types))) return;
      event.preventDefault();
      depth.current = 0;
      setDragging(false);
      const sorted = sortDrop(event.dataTransfer);
      if (receiver.current) void receiveDrop(sorted, receiver.current);
    },
  };
  return { dragging, handlers };
}
