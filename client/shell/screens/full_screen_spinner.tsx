// The centred spinner shown, and nothing else, while the stored session is still being read.
import { Spinner } from '../../core/kit';
import './screens.css';

export function FullScreenSpinner() {
  return (
    <div className="full-screen-spinner">
      <Spinner size="lg" />
    </div>
  );
}
