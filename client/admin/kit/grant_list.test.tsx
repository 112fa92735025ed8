import { render, screen } from '@testing-library/react';
import { beforeAll, describe, expect, it, vi } from 'vitest';
import { loadNamespaces } from '../../core/i18n/i18n';
import { setUpKitTest } from '../../core/kit/testing/render_kit';
import { GrantList, toggleGrant } from './grant_list';

beforeAll(async () => {
  setUpKitTest();
  await loadNamespaces(['admin']);
});

describe('toggling a grant', () => {
  it.each<[string, string[], string, boolean, string[]]>([
    ['ticking appends', ['a'], 'b', true, ['a', 'b']],
    ['ticking what is chosen keeps one', ['a'], 'a', true, ['a']],
    ['unticking removes', ['a', 'b'], 'a', false, ['b']],
    ['values no longer offered stay', ['gone', 'a'], 'a', false, ['gone']],
  ])('%s', (_name, chosen, value, on, expected) => {
    expect(toggleGrant(chosen, value, on)).toEqual(expected);
  });
});

describe('grant list', () => {
  it('counts the chosen offered items and ticks a row', async () => {
    const user = setUpKitTest();
    const onChange = vi.fn();
    render(
      <GrantList
        title="Models"
        options={[
          { value: 'm1', label: 'Model one', hint: 'fast' },
          { value: 'm2', label: 'Model two' },
        ]}
        chosen={['m1', 'retired']}
        onChange={onChange}
      />,
    );
    expect(screen.getByRole('group', { name: 'Models' })).toHaveTextContent('1 of 2');
    await user.click(screen.getByRole('checkbox', { name: 'Model two' }));
    expect(onChange).toHaveBeenCalledWith(['m1', 'retired', 'm2']);
  });

  it('shows its empty text when nothing is offered', () => {
    setUpKitTest();
    render(<GrantList title="Tools" options={[]} chosen={[]} onChange={() => undefined} />);
    expect(screen.getByText('Nothing to grant yet.')).toBeInTheDocument();
  });
});
