import { render, screen } from '@testing-library/react';
import { useState } from 'react';
import { describe, expect, it, vi } from 'vitest';
import { Table } from '../table/table';
import { setUpKitTest } from '../testing/render_kit';
import { Tabs } from './tabs';

const ITEMS = [
  { value: 'chat', label: 'Chat' },
  { value: 'knowledge', label: 'Knowledge', count: 12 },
  { value: 'skills', label: 'Skills', disabled: true },
  { value: 'projects', label: 'Projects' },
] as const;

function Harness() {
  const [value, setValue] = useState<(typeof ITEMS)[number]['value']>('chat');
  return <Tabs aria-label="Sections" items={ITEMS} value={value} onChange={setValue} />;
}

describe('Tabs', () => {
  it('marks one selected tab, the only one in the tab order, and shows counts', () => {
    setUpKitTest();
    render(<Harness />);
    expect(screen.getByRole('tab', { name: 'Chat' })).toHaveAttribute('aria-selected', 'true');
    expect(screen.getByRole('tab', { name: 'Knowledge 12' })).toHaveAttribute('tabindex', '-1');
    expect(screen.getByRole('tab', { name: 'Skills' })).toBeDisabled();
  });

  it.each([
    ['ArrowRight moves on', ['{ArrowRight}'], 'Knowledge 12'],
    ['ArrowRight skips the disabled tab', ['{ArrowRight}', '{ArrowRight}'], 'Projects'],
    ['ArrowRight wraps round', ['{ArrowRight}', '{ArrowRight}', '{ArrowRight}'], 'Chat'],
    ['ArrowLeft wraps backwards', ['{ArrowLeft}'], 'Projects'],
  ])('%s', async (_name, keys, expected) => {
    const user = setUpKitTest();
    render(<Harness />);
    await user.click(screen.getByRole('tab', { name: 'Chat' }));
    for (const key of keys) await user.keyboard(key);
    const tab = screen.getByRole('tab', { name: expected });
    expect(tab).toHaveAttribute('aria-selected', 'true');
    expect(tab).toHaveFocus();
  });
});

describe('Table', () => {
  const rows = [
    { id: 'a', name: 'Alpha', size: 10 },
    { id: 'b', name: 'Beta', size: 2000 },
  ];
  const columns = [
    { key: 'name', heading: 'Name', cell: (row: (typeof rows)[number]) => row.name },
    {
      key: 'size',
      heading: 'Size',
      align: 'right' as const,
      mono: true,
      cell: (row: (typeof rows)[number]) => row.size,
    },
  ];

  it('runs interactive rows on click and Enter and marks the selected row', async () => {
    const user = setUpKitTest();
    const onRowClick = vi.fn();
    render(
      <Table
        label="Files"
        columns={columns}
        rows={rows}
        rowKey={(row) => row.id}
        selectedKey="b"
        onRowClick={onRowClick}
      />,
    );
    const [, alpha, beta] = screen.getAllByRole('row');
    expect(beta).toHaveAttribute('aria-current', 'true');
    expect(alpha).not.toHaveAttribute('aria-current');
    await user.click(screen.getByText('Alpha'));
    beta!.focus();
    await user.keyboard('{Enter}');
    expect(onRowClick.mock.calls.map(([row]) => (row as { id: string }).id)).toEqual(['a', 'b']);
    expect(screen.getByRole('cell', { name: '2000' })).toHaveClass('kit-table__cell--mono');
    expect(screen.getByRole('cell', { name: '2000' })).toHaveStyle({ textAlign: 'right' });
  });

  it('rows are not focusable when the table is not interactive', () => {
    setUpKitTest();
    render(<Table label="Files" columns={columns} rows={rows} rowKey={(row) => row.id} />);
    for (const row of screen.getAllByRole('row')) expect(row).not.toHaveAttribute('tabindex');
  });
});
