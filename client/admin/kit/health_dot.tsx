// An endpoint's answer to its last probe as a small coloured mark, named for readers and in its tooltip.
import { useTranslation } from 'react-i18next';
import { Tooltip } from '../../core/kit';
import './admin_kit.css';

type Health = 'healthy' | 'unhealthy' | 'unknown';

export function healthOf(healthy: unknown): Health {
  if (healthy === true) return 'healthy';
  if (healthy === false) return 'unhealthy';
  return 'unknown';
}

export function HealthDot({ healthy }: { healthy: boolean | null | undefined }) {
  const { t } = useTranslation('admin');
  const health = healthOf(healthy);
  const name = t(`endpoints.health.${health}`);
  return (
    <Tooltip content={name} describes={false}>
      <span className="admin-health" data-health={health} role="img" aria-label={name} tabIndex={-1} />
    </Tooltip>
  );
}
