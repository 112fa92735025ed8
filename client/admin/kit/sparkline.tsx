// A trend line over a list of numbers that stretches to its container's width; "collecting…" until two values
// exist.
import { useId } from 'react';
import { useTranslation } from 'react-i18next';
import { areaPath, linePath, sparklinePoints } from './sparkline_geometry';
import './admin_kit.css';

export interface SparklineProps {
  values: readonly number[];
  width?: number;
  height?: number;
  label?: string;
}

export function Sparkline({ values, width = 220, height = 40, label }: SparklineProps) {
  const { t } = useTranslation('admin');
  const gradientId = useId();
  const points = sparklinePoints(values, width, height);
  if (!points) {
    return (
      <div className="admin-sparkline admin-sparkline--collecting" style={{ height }}>
        {t('sparkline.collecting')}
      </div>
    );
  }
  return (
    <svg
      className="admin-sparkline"
      role="img"
      aria-label={label ?? t('sparkline.label')}
      viewBox={`0 0 ${width} ${height}`}
      preserveAspectRatio="none"
      style={{ height }}
    >
      <defs>
        <linearGradient id={gradientId} x1="0" y1="0" x2="0" y2="1">
          <stop offset="0%" stopColor="var(--accent)" stopOpacity={0.18} />
          <stop offset="100%" stopColor="var(--accent)" stopOpacity={0} />
        </linearGradient>
      </defs>
      <path d={areaPath(points, width, height)} fill={`url(#${gradientId})`} stroke="none" />
      <path
        d={linePath(points)}
        fill="none"
        stroke="var(--accent)"
        strokeWidth={1.5}
        strokeLinejoin="round"
        strokeLinecap="round"
        vectorEffect="non-scaling-stroke"
      />
    </svg>
  );
}
