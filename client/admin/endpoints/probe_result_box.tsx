// What the last probe from the sheet found: the failure, or the timings, the thinking toggle and each model's
// tool and image support.
import { Badge } from '../../core/kit';
import type { ProbeResult } from '../api/records';
import { DASH, formatFixed } from '../kit/display';
import { ENDPOINT_TEXTS } from './endpoint_texts';
import { ModalityBadge, ToolModeBadge } from './model_badges';

const TEXTS = ENDPOINT_TEXTS.probe;

function thinkingText(toggle: boolean | null | undefined): string {
  if (toggle === true) return TEXTS.supported;
  if (toggle === false) return TEXTS.notSupported;
  return TEXTS.unknown;
}

export function ProbeResultBox({ result }: { result: ProbeResult }) {
  const failed = Boolean(result.error);
  const models = result.models ?? [];
  return (
    <section className="admin-probe" aria-label={TEXTS.heading}>
      <div className="admin-probe__head">
        <h3>{TEXTS.heading}</h3>
        <Badge tone={failed ? 'danger' : 'success'}>{failed ? TEXTS.failed : TEXTS.ok}</Badge>
      </div>
      {failed ? (
        <p className="admin-probe__error">{result.error}</p>
      ) : (
        <>
          <p className="admin-probe__line">
            {TEXTS.figures(
              formatFixed(result.ttft_ms, 0),
              formatFixed(result.tokens_per_s, 1),
              models.length,
            )}
          </p>
          <p className="admin-probe__line">
            {TEXTS.thinking} {thinkingText(result.supports_thinking_toggle)}
          </p>
          <ul className="admin-probe__models">
            {models.map((model) => (
              <li key={model.id}>
                <span className="admin-mono admin-cut">{model.id || DASH}</span>
                <ToolModeBadge mode={model.tool_mode} />
                <ModalityBadge vision={model.supports_vision} />
              </li>
            ))}
          </ul>
        </>
      )}
    </section>
  );
}
