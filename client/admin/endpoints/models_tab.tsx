// The models an endpoint's last probe discovered, with their other names, context length and capabilities.
import type { ModelEntry } from '../api/records';
import { DASH } from '../kit/display';
import { ENDPOINT_TEXTS } from './endpoint_texts';
import { ModalityBadge, ToolModeBadge } from './model_badges';

const TEXTS = ENDPOINT_TEXTS.models;

function contextText(length: number | null | undefined): string {
  return typeof length === 'number' && length > 0 ? `${length.toLocaleString()}${TEXTS.ctx}` : DASH;
}

export function ModelsTab({ models }: { models: readonly ModelEntry[] }) {
  if (models.length === 0) return <p className="admin-muted admin-sheet-note">{TEXTS.none}</p>;
  return (
    <ul className="admin-models">
      {models.map((model) => (
        <li key={model.id} className="admin-models__row">
          <div className="admin-models__name">
            <span className="admin-mono admin-cut">{model.id}</span>
            {model.aliases && model.aliases.length > 0 && (
              <span className="admin-muted admin-models__aliases">
                {TEXTS.alsoServedAs(model.aliases.join(', '))}
              </span>
            )}
          </div>
          <div className="admin-models__facts">
            <span className="admin-muted">{contextText(model.context_length)}</span>
            <ToolModeBadge mode={model.tool_mode} />
            <ModalityBadge vision={model.supports_vision} />
          </div>
        </li>
      ))}
    </ul>
  );
}
