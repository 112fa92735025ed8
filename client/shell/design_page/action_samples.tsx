// Design page samples of the controls that act: Button, IconButton, Tooltip, Kbd and Dropdown.
import {
  ChevronDown,
  Copy,
  MoreHorizontal,
  Pencil,
  Plus,
  RotateCw,
  Search,
  Settings,
  Trash2,
} from 'lucide-react';
import { useState } from 'react';
import { useTranslation } from 'react-i18next';
import { Button, Dropdown, IconButton, Tooltip, type ButtonVariant, type DropdownItem } from '../../core/kit';
import { Kbd } from '../../core/kit/kbd/kbd';
import { DemoSection, SampleRow } from './demo_section';

const VARIANTS: readonly ButtonVariant[] = ['primary', 'secondary', 'ghost', 'danger'];
const SIDES = ['top', 'bottom', 'left', 'right'] as const;
// Key caps carry the keys' own names, which are the same in every language.
const KEY_CAPS = ['Ctrl', 'K', '⇧', 'Enter', 'Esc'] as const;
const RENAME_KEY = 'F2';

export function ActionSamples() {
  const { t } = useTranslation();
  const [saving, setSaving] = useState(false);
  const [chosen, setChosen] = useState<string | null>(null);
  const menu: DropdownItem[] = [
    {
      id: 'rename',
      label: t('action.rename'),
      icon: <Pencil />,
      hint: <Kbd>{RENAME_KEY}</Kbd>,
      onSelect: () => setChosen('rename'),
    },
    { id: 'copy', label: t('action.edit'), icon: <Copy />, onSelect: () => setChosen('edit') },
    {
      id: 'retry',
      label: t('action.retry'),
      icon: <RotateCw />,
      disabled: true,
      onSelect: () => setChosen('retry'),
    },
    {
      id: 'delete',
      label: t('action.delete'),
      icon: <Trash2 />,
      danger: true,
      separator: true,
      onSelect: () => setChosen('delete'),
    },
  ];

  return (
    <>
      <DemoSection component="Button">
        <SampleRow>
          {VARIANTS.map((variant) => (
            <Button key={variant} variant={variant}>
              {t('action.save')}
            </Button>
          ))}
        </SampleRow>
        <SampleRow>
          <Button size="sm" leadingIcon={<Plus />}>
            {t('action.create')}
          </Button>
          <Button size="md" trailingIcon={<ChevronDown />}>
            {t('action.edit')}
          </Button>
          <Button size="lg" variant="primary" leadingIcon={<Search />}>
            {t('action.search')}
          </Button>
          <Button disabled>{t('action.confirm')}</Button>
          <Button
            variant="primary"
            loading={saving}
            onClick={() => {
              setSaving(true);
              window.setTimeout(() => setSaving(false), 1500);
            }}
          >
            {saving ? t('state.saving') : t('action.save')}
          </Button>
        </SampleRow>
        <Button fullWidth variant="secondary" leadingIcon={<Plus />}>
          {t('sidebar:newChat')}
        </Button>
      </DemoSection>

      <DemoSection component="IconButton">
        <SampleRow>
          {VARIANTS.map((variant) => (
            <IconButton
              key={variant}
              variant={variant}
              label={t('sidebar:account.settings')}
              icon={<Settings />}
            />
          ))}
          <IconButton size="sm" label={t('action.rename')} icon={<Pencil />} />
          <IconButton size="lg" label={t('action.delete')} icon={<Trash2 />} variant="danger" />
        </SampleRow>
      </DemoSection>

      <DemoSection component="Tooltip">
        <SampleRow>
          {SIDES.map((side) => (
            <Tooltip key={side} content={t('splash.tagline')} side={side}>
              <Button variant="ghost">
                <code>{side}</code>
              </Button>
            </Tooltip>
          ))}
        </SampleRow>
      </DemoSection>

      <DemoSection component="Kbd">
        <SampleRow>
          {KEY_CAPS.map((key) => (
            <Kbd key={key}>{key}</Kbd>
          ))}
        </SampleRow>
      </DemoSection>

      <DemoSection component="Dropdown">
        <SampleRow>
          <Dropdown
            items={menu}
            trigger={(props) => (
              <Button {...props} trailingIcon={<ChevronDown />}>
                {t('sidebar:conversation.actions')}
              </Button>
            )}
          />
          <Dropdown
            items={menu}
            align="end"
            width={240}
            trigger={(props) => <IconButton {...props} label={t('nav.openMenu')} icon={<MoreHorizontal />} />}
          />
          <Dropdown
            items={menu}
            side="top"
            trigger={(props) => (
              <Button {...props} variant="ghost">
                {t('sidebar:account.menu')}
              </Button>
            )}
          />
          {chosen && (
            <output className="design-note">
              <code>{chosen}</code>
            </output>
          )}
        </SampleRow>
      </DemoSection>
    </>
  );
}
