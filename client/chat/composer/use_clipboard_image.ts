// The desktop host's clipboard-image check for this composer; none in a browser, where pasting brings files.
// The check and its encoder load only on the host, and after the composer has appeared; what is asked of it
// before then waits for it.
import { useEffect, useLayoutEffect, useRef, useState } from 'react';
import { isDesktopHost } from '../../core/host/bridge';
import { loadHostService } from '../../core/host/host_services';
import type { ClipboardImageCheck } from './clipboard_image_check';
import { DeferredClipboardCheck, type ClipboardCheckControl } from './deferred_clipboard_check';

export function useClipboardImage(addFile: (file: File) => void): ClipboardCheckControl | null {
  const [control] = useState(() => (isDesktopHost() ? new DeferredClipboardCheck(() => Date.now()) : null));
  const latestAddFile = useRef(addFile);
  useLayoutEffect(() => {
    latestAddFile.current = addFile;
  });
  useEffect(() => {
    if (!control) return;
    let created: ClipboardImageCheck | null = null;
    let ended = false;
    void Promise.all([import('./clipboard_image_check'), import('./png_encoding')]).then(
      ([{ ClipboardImageCheck }, { encodePng }]) => {
        if (ended) return;
        created = new ClipboardImageCheck({
          readImage: async () => (await loadHostService('clipboard')).readClipboardImage(),
          encodePng,
          addFile: (file) => latestAddFile.current(file),
          now: () => Date.now(),
        });
        control.attach(created);
      },
    );
    return () => {
      ended = true;
      control.detach();
      created?.cancel();
    };
  }, [control]);
  return control;
}
