// A data table in a horizontally scrolling frame: upper-case headings, per-column alignment and monospace
// cells, and rows that can be interactive (click, Enter) and marked as selected.
import { useLayoutEffect, useRef, useState, type KeyboardEvent, type ReactNode, type RefObject } from 'react';
import './table.css';

export interface TableColumn<Row> {
  key: string;
  heading: ReactNode;
  align?: 'left' | 'center' | 'right';
  mono?: boolean;
  width?: number | string;
  cell: (row: Row) => ReactNode;
}

export interface TableProps<Row> {
  columns: readonly TableColumn<Row>[];
  rows: readonly Row[];
  rowKey: (row: Row) => string;
  onRowClick?: (row: Row) => void;
  selectedKey?: string | null;
  /** Names the table (and its scrolling frame, when it scrolls). */
  label?: string;
  /** A closing row drawn with the same columns, such as totals. */
  footer?: Row;
}

export function Table<Row>({
  columns,
  rows,
  rowKey,
  onRowClick,
  selectedKey,
  label,
  footer,
}: TableProps<Row>) {
  const frameRef = useRef<HTMLDivElement>(null);
  const overflowing = useOverflowing(frameRef);
  const activate = (row: Row) => (event: KeyboardEvent<HTMLTableRowElement>) => {
    if (event.key !== 'Enter' || event.target !== event.currentTarget) return;
    event.preventDefault();
    onRowClick?.(row);
  };
  return (
    // A frame that scrolls must be reachable by keyboard, so it takes focus only while it overflows.
    <div
      ref={frameRef}
      className="kit-table"
      tabIndex={overflowing ? 0 : undefined}
      role={overflowing ? 'region' : undefined}
      aria-label={overflowing ? label : undefined}
    >
      <table aria-label={label}>
        <thead>
          <tr>
            {columns.map((column) => (
              <th key={column.key} scope="col" style={{ width: column.width, textAlign: column.align }}>
                {column.heading}
              </th>
            ))}
          </tr>
        </thead>
        <tbody>
          {rows.map((row) => {
            const key = rowKey(row);
            const selected = selectedKey === key;
            return (
              <tr
                key={key}
                className={onRowClick ? 'kit-table__row--interactive' : undefined}
                data-selected={selected || undefined}
                aria-current={selected || undefined}
                tabIndex={onRowClick ? 0 : undefined}
                onClick={onRowClick && (() => onRowClick(row))}
                onKeyDown={onRowClick && activate(row)}
              >
                {columns.map((column) => (
                  <td
                    key={column.key}
                    className={column.mono ? 'kit-table__cell--mono' : undefined}
                    style={{ textAlign: column.align }}
                  >
                    {column.cell(row)}
                  </td>
                ))}
              </tr>
            );
          })}
        </tbody>
        {footer !== undefined && (
          <tfoot>
            <tr>
              {columns.map((column) => (
                <td
                  key={column.key}
                  className={column.mono ? 'kit-table__cell--mono' : undefined}
                  style={{ textAlign: column.align }}
                >
                  {column.cell(footer)}
                </td>
              ))}
            </tr>
          </tfoot>
        )}
      </table>
    </div>
  );
}

function useOverflowing(ref: RefObject<HTMLElement | null>): boolean {
  const [overflowing, setOverflowing] = useState(false);
  useLayoutEffect(() => {
    const element = ref.current;
    if (!element || typeof ResizeObserver === 'undefined') return;
    const check = () => setOverflowing(element.scrollWidth > element.clientWidth);
    const observer = new ResizeObserver(check);
    // The frame changes with the window, the table inside with its rows; either can start or end the overflow.
    observer.observe(element);
    if (element.firstElementChild) observer.observe(element.firstElementChild);
    return () => observer.disconnect();
  }, [ref]);
  return overflowing;
}
