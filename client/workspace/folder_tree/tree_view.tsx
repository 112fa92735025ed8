// The tree view: a flattened, indented list of 28 px rows with keyboard use, action buttons, selection mode, and the
// drag-and-drop rules of drop_rules.ts. An instance configures what it shows and which handlers it offers.
import { ChevronRight, FileType, Folder, FolderOpen } from 'lucide-react';
import { useRef, useState, type DragEvent, type KeyboardEvent, type ReactNode } from 'react';
import { acceptsDrop, parsePayload } from './drop_rules';
import { flattenTree } from './flatten';
import { DROP_FOLDER_ATTRIBUTE, useHostDrop, type HostDropHandler } from './host_drop';
import { NameEditor, type NameEditorProps } from './name_editor';
import {
  ROOT_KEY,
  TREE_DATA_TYPE,
  type DragPayload,
  type FlatRow,
  type TreeFile,
  type TreeFolder,
} from './tree_model';
import './folder_tree.css';

export interface TreeViewProps {
  folders: readonly TreeFolder[];
  filesOf: (folderId: string | null) => readonly TreeFile[] | undefined;
  isLoading?: (folderId: string | null) => boolean;
  expanded: ReadonlySet<string>;
  onToggle: (key: string) => void;
  folderActions?: (folder: TreeFolder) => ReactNode;
  fileActions?: (file: TreeFile) => ReactNode;
  renamingId?: string | null;
  /** The parent receiving a new-folder input; undefined when none is being created. */
  creatingIn?: string | null;
  editor?: NameEditorProps;
  rootRow?: { label: string };
  selection?: { selected: string | null; onSelect: (folderId: string | null) => void };
  disabledFolders?: ReadonlySet<string>;
  foldersOnly?: boolean;
  draggable?: boolean;
  onMove?: (target: string | null, payload: DragPayload) => void;
  onFileDrop?: (target: string | null, event: DragEvent) => void;
  /** Operating-system files dropped on the tree in the desktop host, as paths. */
  onHostDrop?: HostDropHandler;
  compact?: boolean;
  emptyState?: ReactNode;
  label: string;
  /** Drawn at the top of the scrolling area (the upload progress). */
  header?: ReactNode;
}

const NO_FOLDERS: ReadonlySet<string> = new Set();
const INDENT_PX = 16;
const INDENT_BASE_PX = 4;

function activatesOn(event: KeyboardEvent): boolean {
  return event.key === 'Enter' || event.key === ' ';
}

export function TreeView(props: TreeViewProps) {
  const disabled = props.disabledFolders ?? NO_FOLDERS;
  const [dragged, setDragged] = useState<DragPayload | null>(null);
  // The highlighted drop target: a folder id, or the root key for the top level.
  const [highlight, setHighlight] = useState<string | null>(null);
  const treeRef = useRef<HTMLDivElement>(null);
  useHostDrop(treeRef, props.onHostDrop);
  const rows = flattenTree({
    folders: props.folders,
    filesOf: props.filesOf,
    isLoading: props.isLoading ?? (() => false),
    expanded: props.expanded,
    creatingIn: props.creatingIn,
    rootRow: props.rootRow !== undefined,
    foldersOnly: props.foldersOnly,
  });
  const selectionMode = props.selection !== undefined;

  const accepts = (target: string | null, event: DragEvent) =>
    acceptsDrop(target, {
      types: Array.from(event.dataTransfer.types),
      hasFileDrop: props.onFileDrop !== undefined,
      hasMove: props.onMove !== undefined,
      disabled,
      folders: props.folders,
      dragged,
    });

  /** Handlers that make an element the drop target for `target`; a refused drag passes on untouched. */
  const dropTarget = (target: string | null) => ({
    [DROP_FOLDER_ATTRIBUTE]: target ?? ROOT_KEY,
    onDragOver: (event: DragEvent) => {
      if (!accepts(target, event)) return;
      event.preventDefault();
      event.stopPropagation();
      event.dataTransfer.dropEffect = event.dataTransfer.types.includes('Files') ? 'copy' : 'move';
      setHighlight(target ?? ROOT_KEY);
    },
    onDragLeave: (event: DragEvent) => {
      if (event.currentTarget.contains(event.relatedTarget as Node | null)) return;
      setHighlight((current) => (current === (target ?? ROOT_KEY) ? null : current));
    },
    onDrop: (event: DragEvent) => {
      if (!accepts(target, event)) return;
      event.preventDefault();
      event.stopPropagation();
      setHighlight(null);
      setDragged(null);
      if (event.dataTransfer.types.includes('Files')) {
        props.onFileDrop?.(target, event);
        return;
      }
      const payload = parsePayload(event.dataTransfer.getData(TREE_DATA_TYPE));
      if (payload) props.onMove?.(target, payload);
    },
  });

  /** Rows refuse for themselves only: a drag a row does not take ends there instead of reaching the tree's area. */
  const rowDropTarget = (target: string | null) => {
    const handlers = dropTarget(target);
    return {
      ...handlers,
      onDragOver: (event: DragEvent) => {
        handlers.onDragOver(event);
        if (!event.defaultPrevented) event.stopPropagation();
      },
      onDrop: (event: DragEvent) => {
        handlers.onDrop(event);
        if (!event.defaultPrevented) {
          event.preventDefault();
          event.stopPropagation();
          setHighlight(null);
        }
      },
    };
  };

  const dragSource = (payload: DragPayload) =>
    props.draggable
      ? {
          draggable: true,
          onDragStart: (event: DragEvent) => {
            event.dataTransfer.effectAllowed = 'move';
            event.dataTransfer.setData(TREE_DATA_TYPE, JSON.stringify(payload));
            event.dataTransfer.setData('text/plain', payload.id);
            setDragged(payload);
          },
          onDragEnd: () => {
            setDragged(null);
            setHighlight(null);
          },
        }
      : {};

  const pressFolder = (folder: TreeFolder) => {
    if (disabled.has(folder.id)) return;
    if (props.selection) props.selection.onSelect(folder.id);
    else props.onToggle(folder.id);
  };

  const indent = (depth: number) => ({ paddingInlineStart: `${depth * INDENT_PX + INDENT_BASE_PX}px` });

  const renderRow = (row: FlatRow, index: number): ReactNode => {
    switch (row.kind) {
      case 'root': {
        const open = props.expanded.has(ROOT_KEY);
        const press = () => (props.selection ? props.selection.onSelect(null) : props.onToggle(ROOT_KEY));
        return (
          <div
            key="root"
            role="treeitem"
            aria-level={1}
            aria-expanded={open}
            aria-selected={selectionMode ? props.selection?.selected === null : undefined}
            tabIndex={0}
            className={rowClass(
              'folder-tree__row',
              highlight === ROOT_KEY,
              selectionMode && props.selection?.selected === null,
            )}
            style={indent(0)}
            onClick={press}
            onKeyDown={(event) => {
              if (!activatesOn(event)) return;
              event.preventDefault();
              press();
            }}
            {...rowDropTarget(null)}
          >
            <Chevron open={open} onToggle={() => props.onToggle(ROOT_KEY)} />
            {open ? <FolderOpen size={15} aria-hidden="true" /> : <Folder size={15} aria-hidden="true" />}
            <span className="folder-tree__name">{props.rootRow?.label}</span>
          </div>
        );
      }
      case 'folder': {
        const { folder, open } = row;
        const isDisabled = disabled.has(folder.id);
        const renaming = props.renamingId === folder.id;
        const selected = selectionMode && props.selection?.selected === folder.id;
        return (
          <div
            key={`folder-${folder.id}`}
            role="treeitem"
            aria-level={row.depth + 1}
            aria-expanded={open}
            aria-selected={selectionMode ? selected : undefined}
            aria-disabled={isDisabled || undefined}
            tabIndex={isDisabled ? -1 : 0}
            className={rowClass('folder-tree__row', highlight === folder.id, selected, isDisabled, renaming)}
            style={indent(row.depth)}
            onClick={() => pressFolder(folder)}
            onKeyDown={(event) => {
              if (event.target !== event.currentTarget || !activatesOn(event)) return;
              event.preventDefault();
              pressFolder(folder);
            }}
            {...(renaming ? {} : dragSource({ kind: 'folder', id: folder.id }))}
            {...rowDropTarget(folder.id)}
          >
            <Chevron open={open} onToggle={() => props.onToggle(folder.id)} />
            {open ? <FolderOpen size={15} aria-hidden="true" /> : <Folder size={15} aria-hidden="true" />}
            {renaming && props.editor ? (
              <NameEditor {...props.editor} />
            ) : (
              <span className="folder-tree__name" title={folder.name}>
                {folder.name}
              </span>
            )}
            {folder.meta !== undefined && <span className="folder-tree__meta">{folder.meta}</span>}
            {props.folderActions && !renaming && (
              <span className="folder-tree__actions" onClick={(event) => event.stopPropagation()}>
                {props.folderActions(folder)}
              </span>
            )}
          </div>
        );
      }
      case 'input':
        return (
          <div
            key={`input-${index}`}
            role="treeitem"
            aria-level={row.depth + 1}
            className="folder-tree__row folder-tree__row--editing"
            style={indent(row.depth)}
          >
            <span className="folder-tree__chevron-space" />
            <Folder size={15} aria-hidden="true" />
            {props.editor && <NameEditor {...props.editor} />}
          </div>
        );
      case 'loading':
        return (
          <div
            key={`loading-${row.parentId ?? ROOT_KEY}`}
            role="treeitem"
            aria-level={row.depth + 1}
            aria-busy="true"
            className="folder-tree__row"
            style={indent(row.depth)}
          >
            <span className="folder-tree__chevron-space" />
            <span className="folder-tree__skeleton" aria-hidden="true" />
          </div>
        );
      case 'file': {
        const { file } = row;
        const activate = file.activate;
        return (
          <div
            key={`file-${file.id}`}
            role="treeitem"
            aria-level={row.depth + 1}
            tabIndex={activate ? 0 : undefined}
            className={rowClass(
              'folder-tree__row folder-tree__row--file',
              false,
              false,
              false,
              false,
              activate !== undefined,
            )}
            style={indent(row.depth)}
            title={file.title ?? file.name}
            onClick={activate}
            onKeyDown={(event) => {
              if (!activate || event.target !== event.currentTarget || !activatesOn(event)) return;
              event.preventDefault();
              activate();
            }}
            {...dragSource({ kind: 'file', id: file.id })}
            {...(props.onMove || props.onFileDrop || props.onHostDrop ? rowDropTarget(file.folderId) : {})}
          >
            <span className="folder-tree__chevron-space" />
            <FileType size={15} aria-hidden="true" />
            {file.leading}
            <span className="folder-tree__name">{file.name}</span>
            {file.trailing}
            {file.meta !== undefined && (
              <span className="folder-tree__meta folder-tree__meta--mono">{file.meta}</span>
            )}
            {props.fileActions && (
              <span className="folder-tree__actions" onClick={(event) => event.stopPropagation()}>
                {props.fileActions(file)}
              </span>
            )}
          </div>
        );
      }
    }
  };

  const areaTarget = props.rootRow ? {} : dropTarget(null);
  return (
    <div
      ref={treeRef}
      className={[
        'folder-tree',
        props.compact && 'folder-tree--compact',
        highlight === ROOT_KEY && !props.rootRow && 'is-drop-target',
      ]
        .filter(Boolean)
        .join(' ')}
      {...areaTarget}
    >
      {props.header}
      {rows.length === 0 && props.emptyState ? (
        props.emptyState
      ) : (
        <div role="tree" aria-label={props.label} className="folder-tree__rows">
          {rows.map(renderRow)}
        </div>
      )}
    </div>
  );
}

function rowClass(
  base: string,
  target: boolean,
  selected: boolean,
  disabled = false,
  editing = false,
  clickable = true,
) {
  return [
    base,
    target && 'is-drop-target',
    selected && 'is-selected',
    disabled && 'is-disabled',
    editing && 'folder-tree__row--editing',
    !clickable && 'is-inert',
  ]
    .filter(Boolean)
    .join(' ');
}

function Chevron({ open, onToggle }: { open: boolean; onToggle: () => void }) {
  return (
    <span
      className={open ? 'folder-tree__chevron is-open' : 'folder-tree__chevron'}
      aria-hidden="true"
      onClick={(event) => {
        event.stopPropagation();
        onToggle();
      }}
    >
      <ChevronRight size={14} />
    </span>
  );
}
