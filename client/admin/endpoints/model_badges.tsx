// How a model carries tools and whether it takes images, as toned badges with their explanations as tooltips;
// a change of value cross-fades.
import { useTranslation } from 'react-i18next';
import { Badge, Tooltip, type BadgeTone } from '../../core/kit';

function ExplainedBadge({ tone, text, hint }: { tone: BadgeTone; text: string; hint?: string }) {
  // The key makes a changed value a new element, which fades in.
  const badge = (
    <span key={text} className="admin-badge-fade" tabIndex={hint ? 0 : undefined}>
      <Badge tone={tone}>{text}</Badge>
    </span>
  );
  return hint ? <Tooltip content={hint}>{badge}</Tooltip> : badge;
}

export function ToolModeBadge({ mode }: { mode: string | null | undefined }) {
  const { t } = useTranslation('admin');
  if (mode === 'native') return <ExplainedBadge tone="success" text={t('endpoints.toolMode.native')} />;
  if (mode === 'prompted') {
    return (
      <ExplainedBadge
        tone="warning"
        text={t('endpoints.toolMode.prompted')}
        hint={t('endpoints.toolMode.promptedHint')}
      />
    );
  }
  return (
    <ExplainedBadge
      tone="neutral"
      text={t('endpoints.toolMode.unknown')}
      hint={t('endpoints.toolMode.unknownHint')}
    />
  );
}

export function ModalityBadge({ vision }: { vision: boolean | null | undefined }) {
  const { t } = useTranslation('admin');
  if (vision === true) {
    return (
      <ExplainedBadge
        tone="accent"
        text={t('endpoints.modality.vision')}
        hint={t('endpoints.modality.visionHint')}
      />
    );
  }
  if (vision === false) {
    return (
      <ExplainedBadge
        tone="neutral"
        text={t('endpoints.modality.text')}
        hint={t('endpoints.modality.textHint')}
      />
    );
  }
  return (
    <ExplainedBadge
      tone="neutral"
      text={t('endpoints.modality.unknown')}
      hint={t('endpoints.modality.unknownHint')}
    />
  );
}
