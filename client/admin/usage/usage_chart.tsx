// The daily requests of the last 30 days as bars that stretch to the box's width, with the first and last day
// named under them. It shows the server's fixed window, whatever the page's filters say.
import { useTranslation } from 'react-i18next';
import { useReducedMotion } from '../../core/motion/reduced_motion';
import type { UsageDay } from '../api/usage_audit';
import { CHART_HEIGHT, CHART_WIDTH, chartBars } from './usage_chart_geometry';

export function UsageChart({ days }: { days: readonly UsageDay[] }) {
  const { t } = useTranslation('admin');
  const reducedMotion = useReducedMotion();
  const bars = chartBars(days.map((day) => day.requests));
  if (!bars) return <p className="admin-usage__chart-empty">{t('usage.chart.empty')}</p>;
  return (
    <>
      <svg
        className="admin-usage__chart"
        role="group"
        aria-label={t('usage.chart.title')}
        viewBox={`0 0 ${CHART_WIDTH} ${CHART_HEIGHT}`}
        preserveAspectRatio="none"
        data-animated={reducedMotion ? undefined : ''}
      >
        <rect x={0} y={CHART_HEIGHT - 1} width={CHART_WIDTH} height={1} fill="var(--border)" />
        {bars.map((bar, index) => {
          const day = days[index]!;
          const label = t('usage.chart.bar', { date: day.label, count: day.requests });
          return (
            <rect
              key={day.key}
              className="admin-usage__bar"
              role="img"
              aria-label={label}
              x={bar.x}
              y={bar.y}
              width={bar.width}
              height={bar.height}
              rx={1}
            >
              <title>{label}</title>
            </rect>
          );
        })}
      </svg>
      <p className="admin-usage__chart-axis">
        <span>{days[0]!.label}</span>
        <span>{days.at(-1)!.label}</span>
      </p>
    </>
  );
}
