// The model choice: each model with its health, what it can see and how it drives tools.
import { ChevronDown } from 'lucide-react';
import { useTranslation } from 'react-i18next';
import { Badge, Dropdown, type DropdownItem } from '../../core/kit';
import { modelDisplayName, visionCapability } from '../conversations/formats';
import type { ModelRecord } from '../conversations/records';

const MENU_WIDTH = 300;

export interface ModelPickerProps {
  models: readonly ModelRecord[];
  model: string | null;
  onChange: (model: string) => void;
}

export function ModelPicker({ models, model, onChange }: ModelPickerProps) {
  const { t } = useTranslation('chat');
  const chosen = model === null ? undefined : models.find((candidate) => candidate.id === model);
  const shown = chosen ? modelDisplayName(chosen) : (model ?? t('composer.defaultModel'));

  const healthHint = (candidate: ModelRecord) => {
    if (candidate.healthy === false) return t('composer.offline');
    if (candidate.healthy === null) return t('composer.notChecked');
    return undefined;
  };

  const items: DropdownItem[] = models.map((candidate) => ({
    id: candidate.id,
    icon: <span className="composer-health" data-healthy={candidate.healthy === true || undefined} />,
    label: (
      <span className="composer-menu__model">
        <span className="composer-menu__text">{modelDisplayName(candidate)}</span>
        {visionCapability(candidate) === 'yes' && (
          <span title={t('composer.visionHint')}>
            <Badge tone="accent">{t('composer.vision')}</Badge>
          </span>
        )}
        {candidate.tool_mode === 'prompted' && (
          <span title={t('composer.promptedHint')}>
            <Badge tone="warning">{t('composer.prompted')}</Badge>
          </span>
        )}
      </span>
    ),
    hint: healthHint(candidate),
    checked: candidate.id === model,
    onSelect: () => onChange(candidate.id),
  }));

  return (
    <Dropdown
      title={t('composer.model')}
      side="top"
      width={MENU_WIDTH}
      items={items}
      trigger={(props) => (
        <button
          {...props}
          type="button"
          className="composer-picker"
          data-muted={!chosen || chosen.healthy !== true || undefined}
          aria-label={t('composer.pickModel')}
          title={t('composer.pickModel')}
        >
          <span className="composer-picker__text">{shown}</span>
          <ChevronDown size={12} aria-hidden="true" />
        </button>
      )}
    />
  );
}
