// The desktop host's clipboard-image check for this composer; none in a browser, where pasting brings files.
import { useEffect, useState } from 'react';
import { isDesktopHost } from '../../core/host/bridge';
import { loadHostService } from '../../core/host/host_services';
import { ClipboardImageCheck } from './clipboard_image_check';
import { encodePng } from './png_encoding';

export function useClipboardImage(addFile: (file: File) => void): ClipboardImageCheck | null {
  const [check] = useState(() =>
    isDesktopHost()
      ? new ClipboardImageCheck({
          readImage: async () => (await loadHostService('clipboard')).readClipboardImage(),
          encodePng,
          addFile,
          now: () => Date.now(),
        })
      : null,
  );
  useEffect(() => () => check?.cancel(), [check]);
  return check;
}
