// A titled box around a sparkline with the "N / 60" counter of samples held.
import { Sparkline } from './sparkline';
import { SAMPLE_LIMIT } from './answer_samples';
import './admin_kit.css';

export interface TrendBoxProps {
  title: string;
  label: string;
  values: readonly number[];
  width: number;
  height: number;
}

export function TrendBox({ title, label, values, width, height }: TrendBoxProps) {
  return (
    <div className="admin-trend">
      <p className="admin-trend__head">
        <span>{title}</span>
        <span className="admin-trend__count">
          {values.length} / {SAMPLE_LIMIT}
        </span>
      </p>
      <Sparkline values={values} width={width} height={height} label={label} />
    </div>
  );
}
