import { render } from '@testing-library/react';
import { describe, expect, it } from 'vitest';
import { SkillIcon, skillIconName } from './skill_icon';

describe('skill icon lookup', () => {
  it.each([
    ['FileText', 'FileText'],
    ['file-text', 'FileText'],
    ['shield_check', 'ShieldCheck'],
    ['book-open', 'BookOpen'],
    ['  Pen Line ', 'PenLine'],
    ['BRACES', 'Braces'],
    ['Rocket', 'Sparkles'],
    ['', 'Sparkles'],
    [null, 'Sparkles'],
    [undefined, 'Sparkles'],
    ['constructor', 'Sparkles'],
    ['__proto__', 'Sparkles'],
  ])('%j → %s', (name, expected) => {
    expect(skillIconName(name)).toBe(expected);
  });

  it('draws different pictograms for different names and sparkles for unknown ones', () => {
    const markup = (name: string) => render(<SkillIcon name={name} />).container.innerHTML;
    expect(markup('book-open')).toBe(markup('BookOpen'));
    expect(markup('book-open')).not.toBe(markup('Gavel'));
    expect(markup('Rocket')).toBe(markup('Sparkles'));
  });
});
