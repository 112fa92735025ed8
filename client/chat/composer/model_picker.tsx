// The model choice: each model with its health, what it can see and how it drives tools.
import { useTranslation } from 'react-i18next';
import { Badge, type DropdownItem } from '../../core/kit';
import { modelDisplayName, visionCapability } from '../conversations/formats';
import type { ModelRecord } from '../conversations/records';
import { ComposerPicker } from './composer_picker';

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
    <ComposerPicker
      title={t('composer.model')}
      label={t('composer.pickModel')}
      items={items}
      shown={shown}
      muted={!chosen || chosen.healthy !== true}
    />
  );
}
