// The toolbar of an editable tree: pick files or a whole folder (both go to the top level), start a new top-level
// folder, and the hint about dropping onto rows; in a narrow panel, icon buttons alone. Picking is disabled while
// an upload runs.
import { FolderPlus, FolderUp, Upload } from 'lucide-react';
import { useRef, type ChangeEvent } from 'react';
import { useTranslation } from 'react-i18next';
import { Button, IconButton } from '../../core/kit';
import type { PickedFile } from './ingest_filter';

export interface TreeToolbarProps {
  namespace: string;
  uploading: boolean;
  onPick: (picked: PickedFile[]) => void;
  onNewFolder: () => void;
  /** Icon buttons named by their tooltips, and no hint. */
  compact?: boolean;
}

function pickedFrom(event: ChangeEvent<HTMLInputElement>): PickedFile[] {
  const files = Array.from(event.target.files ?? []);
  // The same selection may be picked again later.
  event.target.value = '';
  return files.map((file) => ({ file, relativePath: file.webkitRelativePath || file.name }));
}

export function TreeToolbar({
  namespace,
  uploading,
  onPick,
  onNewFolder,
  compact = false,
}: TreeToolbarProps) {
  const { t } = useTranslation(namespace);
  const files = useRef<HTMLInputElement>(null);
  const folder = useRef<HTMLInputElement>(null);
  const pickers = (
    <>
      <input ref={files} type="file" multiple hidden onChange={(event) => onPick(pickedFrom(event))} />
      <input
        ref={(element) => {
          folder.current = element;
          element?.setAttribute('webkitdirectory', '');
        }}
        type="file"
        hidden
        onChange={(event) => onPick(pickedFrom(event))}
      />
    </>
  );
  if (compact)
    return (
      <div className="folder-tree__toolbar folder-tree__toolbar--compact">
        <IconButton
          size="sm"
          variant="ghost"
          label={t('tree.upload')}
          icon={<Upload />}
          disabled={uploading}
          onClick={() => files.current?.click()}
        />
        <IconButton
          size="sm"
          variant="ghost"
          label={t('tree.uploadFolder')}
          icon={<FolderUp />}
          disabled={uploading}
          onClick={() => folder.current?.click()}
        />
        <IconButton
          size="sm"
          variant="ghost"
          label={t('tree.newFolder')}
          icon={<FolderPlus />}
          onClick={onNewFolder}
        />
        {pickers}
      </div>
    );
  return (
    <div className="folder-tree__toolbar">
      <Button size="sm" leadingIcon={<Upload />} disabled={uploading} onClick={() => files.current?.click()}>
        {t('tree.upload')}
      </Button>
      <Button
        size="sm"
        leadingIcon={<FolderUp />}
        disabled={uploading}
        onClick={() => folder.current?.click()}
      >
        {t('tree.uploadFolder')}
      </Button>
      <Button size="sm" variant="ghost" leadingIcon={<FolderPlus />} onClick={onNewFolder}>
        {t('tree.newFolder')}
      </Button>
      <span className="folder-tree__hint">{t('tree.dropHint')}</span>
      {pickers}
    </div>
  );
}
