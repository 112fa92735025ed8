// The desktop host's clipboard-image check for this composer; none in a browser, where pasting brings files.
// The check and its encoder load only on the host, and after the composer has appeared.
import { useEffect, useLayoutEffect, useRef, useState } from 'react';
import { isDesktopHost } from '../../core/host/bridge';
import { loadHostService } from '../../core/host/host_services';
import type { ClipboardImageCheck } from './clipboard_image_check';

export function useClipboardImage(addFile: (file: File) => void): ClipboardImageCheck | null {
  const [check, setCheck] = useState<ClipboardImageCheck | null>(null);
  const latestAddFile = useRef(addFile);
  useLayoutEffect(() => {
    latestAddFile.current = addFile;
  });
  useEffect(() => {
    if (!isDesktopHost()) return;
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
        setCheck(created);
      },
    );
    return () => {
      ended = true;
      created?.cancel();
    };
  }, []);
  return check;
}
